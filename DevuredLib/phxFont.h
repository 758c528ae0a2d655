#pragma once
// Fonts and text. TPHXFont stands for two kinds of font: a library font read from a "PHXFNT"
// file (glyph rectangles, metrics, kerning and a texture), measured and drawn glyph by glyph, and
// an engine font (any other file), loaded, measured and drawn by the engine's text layer. Every
// operation asks which kind it holds and takes the matching road. Word wrapping, centring and the
// typewriter output build on the single-line operations. TPHXFontList is the game's list of loaded
// fonts, found by name.
//
// Text comes in three forms: UTF-16 (std::u16string), UTF-8 (std::string, the program's text) and
// Windows-1252 bytes (the "Ansi" forms). One-byte text is decoded to UTF-16 before its characters
// are looked up, so a byte means the same character whether it is measured or drawn.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxTypes.h"
#include "engine/zgl_types.h"

namespace zgl {
struct zglTTexture;
struct zglTFont;
}  // namespace zgl

namespace phxFont {

using namespace phxTypes;
using namespace phxClasses;

// Switches the wrapping to the Japanese line-break rule; nothing in the program sets it.
extern bool Japan;

inline constexpr int32_t PHXFONT_VERSION = 6;

// Engine flags the font hands to the drawing and text calls.
inline constexpr uint32_t FONT_FX_BLEND = 0x100000;
inline constexpr uint32_t FONT_FX2D_VCA = 0x000004;
inline constexpr uint32_t FONT_FX2D_SCALE = 0x000010;
inline constexpr uint32_t FONT_TEXT_FX_VCA = 0x100;
inline constexpr uint32_t FONT_TEXT_FX_LENGTH = 0x200;
inline constexpr uint32_t FONT_TEXT_VALIGN_TOP = 0x10;
inline constexpr uint32_t FONT_TEX_NO_COLORKEY = 0xFF000000;
inline constexpr uint32_t FONT_TEX_DEFAULT_2D = 0x432;

// The engine's rectangle: corner and size.
using TFontRect = zgl::zglTRect;

// ---- data -------------------------------------------------------------------------------------

enum TPHXFontType { ftDevured = 0, ftEngine = 1 };

#pragma pack(push, 1)
struct TPHXCharacter {
  uint32_t ID;
  int32_t X, Y;
  int32_t Width, Height;
  int32_t XOffset, YOffset;
  int32_t XAdvance;
};
struct TPHXKerning {
  uint16_t First;
  uint16_t Second;
  int8_t Amount;
};
struct TPHXFontHeader {
  char Ident[6];
  int32_t Version;
};
#pragma pack(pop)
static_assert(sizeof(TPHXCharacter) == 32 && sizeof(TPHXKerning) == 5);
static_assert(sizeof(TPHXFontHeader) == 10);

struct TPHXCharacterBuffer {
  TRectf TexCoord;
  TRectf Vertices;
  float X, Y, w, h;
};

class TPHXTextMetric {
 public:
  virtual ~TPHXTextMetric() = default;
  int32_t GetHeight() const { return FHeight; }
  int32_t GetAscent() const { return FAscent; }
  int32_t GetDescent() const { return FDescent; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  void SetAscent(int32_t Value) { FAscent = Value; }
  void SetDescent(int32_t Value) { FDescent = Value; }
  // Height, ascent, descent: three signed 32-bit values.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  int32_t FHeight = 0;
  int32_t FAscent = 0;
  int32_t FDescent = 0;
};

// Glyphs in file order; grows by the common growth step when an append passes the capacity.
class TPHXCharacterList : public TPHXRecordArray<TPHXCharacter> {
 public:
  void Add(const TPHXCharacter& Character) { AppendGrowingFromCapacity() = Character; }
  void Delete(int32_t Index);
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
  // The first glyph of that code, or -1.
  int32_t Find(uint16_t Character) const;
  int32_t Find(char16_t Character) const { return Find(static_cast<uint16_t>(Character)); }
};

// Kerning pairs: loaded and kept, never applied.
class TPHXKerningList : public TPHXRecordArray<TPHXKerning> {
 public:
  void Add(const TPHXKerning& Kerning) { AppendGrowingFromCapacity() = Kerning; }
  void Delete(int32_t Index);
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
};

// ---- the font ---------------------------------------------------------------------------------

class TPHXFont {
 public:
  // An empty library font; the device is kept, never used.
  explicit TPHXFont(void* ADevice);
  // An empty library font owning ATexture (may be nothing).
  explicit TPHXFont(zgl::zglTTexture* ATexture = nullptr);
  virtual ~TPHXFont();
  TPHXFont(const TPHXFont&) = delete;
  TPHXFont& operator=(const TPHXFont&) = delete;

  void LoadFont(const std::string& FileName);
  // FileName is not stored.
  void LoadFont(const std::string& FileName, TStream& Stream);
  // A ".phxfnt" file is a library font; any other name an engine font.
  void LoadFromFile(const std::string& FileName);
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName, bool AExternalTexture);
  // Everything up to the kerning pairs; no texture block.
  void SaveToStream(TStream& Stream) const;
  // Rebuilds the character map and the per-glyph drawing data from the glyph list.
  void Initialize();
  void Batch() { FBatching = true; }
  void Flush() {}

  int32_t CharWidth(char16_t Character);
  int32_t CharWidthAnsi(char Character);
  TVector2i TextExtent(const std::u16string& Text) const;
  TVector2i TextExtentAnsi(const std::string& Text) const;
  int32_t TextWidth(const std::u16string& Text);
  int32_t TextWidthAnsi(const std::string& Text);
  int32_t TextWidth(const std::string& Utf8);
  int32_t TextHeight(const std::string& Utf8, int32_t AWidth);
  int32_t TextHeight(const std::u16string& Text, int32_t AWidth);
  int32_t TextHeightAnsi(const std::string& Text, int32_t AWidth, float AScale);
  // 1-based positions.
  TRectf SelectionRect(const TRectf& Rect, const std::u16string& Text, int32_t SelStart,
                       int32_t SelLength) const;

  void TextOut(float X, float Y, const std::u16string& Text);
  void TextOut(float X, float Y, const std::u16string& Text, const TColor4f& Color);
  void TextOut(float X, float Y, const std::u16string& Text, const TColor4f& ColorUp,
               const TColor4f& ColorDown);
  void TextOut(float X, float Y, const std::u16string& Text, const TColor4f& ColorUp,
               const TColor4f& ColorDown, float Angle, float Scale);
  void TextOut(const TVector3f& Position, const std::u16string& Text, const TColor4f& Color);
  // ColorA on the top edge and ColorB on the bottom edge of each line.
  void TextOut(const TVector3f& Position, const std::u16string& Text, const TColor4f& ColorA,
               const TColor4f& ColorB, float Angle, float AScale);
  void TextOut(const TRectf& Rect, const std::u16string& Text, TPHXTextAlign Align, const TColor4f& Color,
               float Scale);
  void TextOut(const TRectf& Rect, const std::u16string& Text, TPHXTextAlign Align, const TColor4f& ColorTop,
               const TColor4f& ColorBottom, float Scale);
  void TextOut(const TMatrix4f& Transform, const std::u16string& Text, const TColor4f& Color);
  // Fills Buffer with the text's quads (the previous call's quads are dropped first).
  void TextOut(const TMatrix4f& Transform, const std::u16string& Text, const TColor4f& ColorA,
               const TColor4f& ColorB);

  // Engine fonts only; colours 0xRRGGBB.
  void ZTextOut(const TFontRect& Rect, const std::string& Text, uint32_t Align, uint8_t Alpha,
                uint32_t ColorTop, uint32_t ColorBottom, float Scale);
  void ZTextOut(int32_t AX, int32_t AY, const std::string& Text, uint32_t Align, uint8_t Alpha,
                uint32_t ColorTop, uint32_t ColorBottom, float Scale);

  // Draws Text broken into lines that fit Rect's width. ALetterPos -1 shows it all; otherwise a
  // typewriter shows its first letters. Result described with the implementation.
  TVector2f WrapText(const TRectf& Rect, const std::string& Text, TPHXAlign Align, const TColor4f& ColorTop,
                     const TColor4f& ColorBottom, float ALetterPos, float AScale, bool ACenter);
  void WrapText(const TRectf& Rect, const std::string& Text, TPHXAlign Align);
  void WrapText(const TRectf& Rect, const std::string& Text, TColor4f Color, TPHXAlign Align);
  int32_t WrapTextHeight(const TRectf& Rect, const std::string& Text, TPHXAlign Align, float AScale);
  TVector2f WrapTextCenter(const TRectf& Rect, const std::string& Text, TPHXAlign Align,
                           const TColor4f& ColorTop, const TColor4f& ColorBottom, float ALetterPos,
                           float AScale);

  int32_t GetHeight() const { return FMetric->GetHeight(); }
  void* GetDevice() const { return FDevice; }
  TPHXVertexList& GetBuffer() { return *FBuffer; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& GetAuthor() const { return FAuthor; }
  void SetAuthor(const std::string& Value) { FAuthor = Value; }
  int32_t GetSize() const { return FSize; }
  void SetSize(int32_t Value) { FSize = Value; }
  bool GetBold() const { return FBold; }
  void SetBold(bool Value) { FBold = Value; }
  bool GetItalic() const { return FItalic; }
  void SetItalic(bool Value) { FItalic = Value; }
  TPHXTextMetric& GetMetric() { return *FMetric; }
  TPHXCharacterList& GetCharacters() { return *FCharacters; }
  TPHXKerningList& GetKernings() { return *FKernings; }
  zgl::zglTTexture* GetTexture() const { return FTexture; }
  TPHXFontType GetFontType() const { return FFontType; }
  void SetFontType(TPHXFontType Value) { FFontType = Value; }
  bool GetBatching() const { return FBatching; }
  bool GetExternalTexture() const { return FExternalTexture; }
  zgl::zglTFont* GetEngineFont() const { return fnt; }
  // Index into the glyph list: the placeholder's for a visible character the font lacks (when it
  // has a placeholder), -1 when the font shows nothing for that code.
  int32_t GlyphIndex(uint32_t Code) const { return Code < 65536 ? CharacterMap[Code] : -1; }
  const std::vector<TPHXCharacterBuffer>& GetCharacterBuffer() const { return CharacterBuffer; }

  std::string FileName;

 private:
  struct TWrapLine;
  enum TExtentRule { erAnsi, erWide };
  TVector2i Extent(const std::u16string& Text, TExtentRule Rule) const;
  void DrawCharacter(const TPHXCharacterBuffer& Glyph, float PenX, float PenY, const TColor4f& ColorA,
                     const TColor4f& ColorB, float Angle, float AScale);
  void ReadTextureBlock(TStream& Stream);
  std::vector<TWrapLine> BreakLines(const std::u16string& Text, float Width, float AScale) const;
  TVector2f WrapTextEngine(const TRectf& Rect, const std::string& Text, TPHXAlign Align,
                           const TColor4f& ColorTop, const TColor4f& ColorBottom, float ALetterPos,
                           float AScale, bool ACenter);
  std::u16string JapaneseEngineLines(const std::u16string& Text, float Width, float AScale);

  void* FDevice = nullptr;
  std::unique_ptr<TPHXVertexList> FBuffer;
  std::string FName = "Unnamed";
  std::string FAuthor;
  int32_t FSize = 0;
  bool FBold = false;
  bool FItalic = false;
  std::unique_ptr<TPHXTextMetric> FMetric;
  zgl::zglTTexture* FTexture = nullptr;
  std::unique_ptr<TPHXCharacterList> FCharacters;
  std::unique_ptr<TPHXKerningList> FKernings;
  bool FBatching = false;
  bool FExternalTexture = false;
  TPHXFontType FFontType = ftDevured;
  std::unique_ptr<std::array<int32_t, 65536>> CharacterMapStorage;
  int32_t* CharacterMap = nullptr;
  std::vector<TPHXCharacterBuffer> CharacterBuffer;
  zgl::zglTFont* fnt = nullptr;
};

// ---- the font list ----------------------------------------------------------------------------

class TPHXFontList : public TPHXList {
 public:
  explicit TPHXFontList(void* ADevice = nullptr);
  ~TPHXFontList() override;

  void LoadList(TStream& Stream, int32_t Count) override;
  void SaveList(TStream& Stream, int32_t Count) override;
  int32_t GetCount() const override { return static_cast<int32_t>(FItems.size()); }
  virtual TPHXFont* Add();
  TPHXFont* Add(const std::string& Name);
  // The list owns Font from now on.
  TPHXFont* Add(TPHXFont* Font);

  TPHXFont* LoadFont(const std::string& FileName);
  TPHXFont* LoadFont(const std::string& FileName, const std::string& Name);
  // Logs a missing file and returns the empty font it added.
  TPHXFont* LoadFont(const std::string& FileName, TStream& Stream);
  // Hands AFont back to the caller without freeing it.
  void Unload(TPHXFont* AFont);
  void Clear();
  int32_t IndexOf(const std::string& Name) const;
  TPHXFont* Find(const std::string& Name) const;
  TPHXFont* Find(const std::string& Name, int32_t Size) const;
  TPHXFont* Find(const std::string& Name, int32_t Size, bool Bold, bool Italic) const;
  const std::vector<TPHXFont*>& GetList() const { return FItems; }
  // Raises "List index out of bounds" outside 0..Count-1.
  TPHXFont* GetItem(int32_t Index) const;
  void* GetDevice() const { return FDevice; }

 private:
  void* FDevice = nullptr;
  std::vector<TPHXFont*> FItems;
};

}  // namespace phxFont
