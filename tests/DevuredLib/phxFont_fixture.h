#pragma once
// A small library font made in code, and a link that records what the font asks of the engine.
#include <string>
#include <vector>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"

namespace phxfont_fixture {

using namespace phxFont;

// Every printable glyph: 8 wide, advance 10, X offset 1, Y offset 3; its texture X is its code
// times 10, so a drawn glyph tells which it is. Code 13 has an empty glyph when WithReturn.
inline constexpr int32_t kAdvance = 10;
inline constexpr int32_t kLineHeight = 20;

TPHXCharacter Glyph(uint32_t Code, int32_t Width = 8, int32_t Advance = kAdvance);
// The font's "PHXFNT" stream followed by a texture block holding Png.
std::string FontBytes(const std::string& Png = "PNGDATA", bool WithReturn = true);
// The texture block alone.
std::string TextureBlock(const std::string& Png);
// The font of FontBytes read and added to Fonts, which owns it.
TPHXFont* AddFixtureFont(TPHXFontList& Fonts);

struct TDrawnGlyph {
  uint32_t Code;  // from the cut rectangle
  float X, Y;
  uint8_t Alpha;
  uint32_t Flags;
  float W = 0;  // of the sprite before the engine scales it about its middle
  zgl::zglTRect Cut{};
};

// Takes every text, font and 2D state call, and the textures it made (fake handles, never looked
// into); other textures pass on to the link below.
class TRecordingBackend : public phxEngineLink::TPHXRecordingLink {
 public:
  bool Owns(const zgl::zglTTexture* Texture) const override;
  zgl::zglPTexture LoadTextureFromMemory(const std::vector<uint8_t>& Data, const std::string& Extension,
                                         uint32_t TransparentColor, uint32_t Flags) override;
  zgl::zglPTexture LoadTextureFromFile(const std::string& FileName, uint32_t TransparentColor,
                                       uint32_t Flags) override;
  void DeleteTexture(zgl::zglPTexture& Texture) override;
  phxEngineLink::TPHXTextureInfo TextureInfo(const zgl::zglTTexture* Texture) override;
  zgl::zglPFont LoadFont(const std::string& FileName) override;
  void DeleteFont(zgl::zglPFont Font) override;
  void TextDrawEx(zgl::zglPFont Font, float X, float Y, float Scale, float Step, const std::string& Text,
                  uint8_t Alpha, uint32_t Color, uint32_t Flags) override;
  void TextDrawInRectEx(zgl::zglPFont Font, const zgl::zglTRect& Rect, float Scale, float Step,
                        const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) override;
  float TextGetWidth(zgl::zglPFont Font, const std::string& Text, float Step) override;
  float TextGetHeight(zgl::zglPFont Font, float Width, const std::string& Text, float Scale,
                      float Step) override;
  void TextFxSetLength(int32_t Length, zgl::zglTPoint2D* LastCoord) override;
  void Batch2DBegin() override { Calls.push_back("begin"); }
  void Batch2DEnd() override { Calls.push_back("end"); }
  void Batch2DFlush() override { Calls.push_back("flush"); }
  void SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2, uint8_t A3,
              uint8_t A4) override;
  void SetScale(float ScaleX, float ScaleY) override;
  void DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                     const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t Flags) override;

  // The glyphs drawn at full alpha (the faint copies left out), as UTF-8.
  std::string DrawnText() const;

  std::vector<TDrawnGlyph> Glyphs;
  std::vector<std::string> Textures;  // what each loaded texture was made from
  int LiveTextures = 0;
  int LiveFonts = 0;
  zgl::zglTPoint2D* Report = nullptr;
  zgl::zglTPoint2D ReportValue{7, 9};  // written through the report pointer on each engine draw
};

}  // namespace phxfont_fixture
