/*
 * Loads a font in one of two ways. A .phxfnt file is the library's own format: a header, name,
 * author, size and style, then metrics, glyph and kerning lists, then a texture that is either an
 * embedded PNG block or a .png file beside the font. Any other file is loaded as an engine font.
 * For its own fonts, Initialize builds a 65536-entry CharacterMap from UTF-16 code unit to glyph
 * index, plus per-glyph quad and texture rectangles. Every measuring, drawing and wrapping path
 * looks characters up through that map and skips those mapped to -1. Engine fonts send the same
 * requests to the engine link's text calls instead. TPHXFontList keeps fonts by pointer: Clear
 * deletes every font in the list, while Unload only takes one out.
 */
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxEngineLink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DevuredLib/phxMath.h"
#include "engine/zgl_file.h"
#include "engine/zgl_font.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_text.h"
#include "engine/zgl_textures.h"
#include "platform/exception.h"
#include "platform/rounding.h"

namespace phxFont {

using phxEngineLink::EngineLink;
using phxEngineLink::TPHXEngineLink;
using phxEngineLink::TPHXTextureInfo;

using platform::RoundToInt;

// When set, wrapping may break between any two characters, not only at spaces, and the engine path
// first rebuilds the text with JapaneseEngineLines.
bool Japan = false;

namespace {

// ---- small helpers ----------------------------------------------------------------------------

uint8_t Alpha255(const TColor4f& Color) {
  // Alpha 0.2 gives 51, and anything above 1 clamps to 255.
  return static_cast<uint8_t>(std::clamp(RoundToInt(Color.Alpha * 255.0), 0, 255));
}

// Top corners in Top, bottom corners in Bottom.
void SetVerticalColors(const TColor4f& Top, const TColor4f& Bottom) {
  uint32_t top = ColorToRGB(Top);
  uint32_t bottom = ColorToRGB(Bottom);
  uint8_t topAlpha = Alpha255(Top);
  uint8_t bottomAlpha = Alpha255(Bottom);
  // SetVCA takes its corners as top left, top right, bottom right, bottom left, so the top colour
  // fills the first two and the bottom colour the last two.
  EngineLink().SetVCA(top, top, bottom, bottom, topAlpha, topAlpha, bottomAlpha, bottomAlpha);
}

// Glyph places and sizes are pixels on the font's texture and its metrics pixels of a line, kept
// within the far bound so that measuring and laying out text (which sums them) stays defined.
void KeepMetricsInRange(TPHXTextMetric& Metric, TPHXCharacterList& Characters) {
  using phxMath::KeptCoordinate;
  Metric.SetHeight(KeptCoordinate(Metric.GetHeight()));
  Metric.SetAscent(KeptCoordinate(Metric.GetAscent()));
  Metric.SetDescent(KeptCoordinate(Metric.GetDescent()));
  for (int32_t i = 0; i < Characters.GetCount(); ++i) {
    TPHXCharacter& glyph = Characters[i];
    for (int32_t* value :
         {&glyph.X, &glyph.Y, &glyph.Width, &glyph.Height, &glyph.XOffset, &glyph.YOffset, &glyph.XAdvance})
      *value = KeptCoordinate(*value);
  }
}

TFontRect EngineRect(const TRectf& Rect) {
  // The engine's rectangle is left, top, width and height, not two corners.
  return {Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top};
}

// Vertical centre or top, with the horizontal alignment of Align.
uint32_t WrapAlignFlags(TPHXAlign Align, bool ACenter) {
  // For example, alRight with ACenter gives 0x24. An Align outside the three cases gives 0, with
  // no flags at all.
  uint32_t flags = ACenter ? 0x20 : 0x10;
  switch (Align) {
    case alLeft:
      return flags | 1;
    case alCenter:
      return flags | 2;
    case alRight:
      return flags | 4;
  }
  return 0;
}

// Horizontal 1 left, 2 centre, 4 right; vertical 16 top, 32 centre, 64 bottom.
uint32_t TextAlignFlags(TPHXTextAlign Align) {
  static const uint32_t flags[] = {0x11, 0x12, 0x14, 0x21, 0x22, 0x24, 0x41, 0x42, 0x44};
  // Align is read row by row, top row first. So 0 is top-left (0x11), 5 is vertically centred and
  // right (0x24), and any value of 9 or more gives no flags.
  return static_cast<uint32_t>(Align) < 9 ? flags[Align] : 0;
}

// ANSI text goes through UTF-8, so the ANSI measures use the same character map as wide text.
std::u16string AnsiToWide(const std::string& Ansi) { return Utf8ToUtf16(AnsiToUtf8(Ansi)); }

float TabStop(float Offset, float Position) {
  // Tab stops lie every 100 pixels from Offset, and a pen already on a stop moves to the next one.
  // With Offset 10, pen 250 goes to 310 and pen 110 goes to 210. A pen left of Offset, such as 5,
  // goes to 110.
  return Offset + 100.0f * (static_cast<int32_t>(std::trunc(Position - Offset)) / 100 + 1);
}

std::string BaseName(const std::string& FileName) {
  size_t slash = FileName.find_last_of("/\\");
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

// The extension with its dot, as written; empty when the name has none.
std::string DotExtension(const std::string& FileName) {
  std::string base = BaseName(FileName);
  // Only the base name is searched, so a dot in a folder name is never taken as the extension.
  size_t dot = base.rfind('.');
  return dot == std::string::npos ? std::string() : base.substr(dot);
}

std::string ChangeExtension(const std::string& FileName, const std::string& Extension) {
  std::string ext = DotExtension(FileName);
  // "a/font.phxfnt" becomes "a/font.png". A name without an extension simply gets Extension
  // appended.
  return FileName.substr(0, FileName.size() - ext.size()) + Extension;
}

}  // namespace

// ---- lists and metric -------------------------------------------------------------------------

void TPHXTextMetric::LoadFromStream(TStream& Stream) {
  // The fields are read in the same order SaveToStream writes them: height, ascent, descent.
  FHeight = Stream.ReadValue<int32_t>();
  FAscent = Stream.ReadValue<int32_t>();
  FDescent = Stream.ReadValue<int32_t>();
}

void TPHXTextMetric::SaveToStream(TStream& Stream) const {
  Stream.WriteValue(FHeight);
  Stream.WriteValue(FAscent);
  Stream.WriteValue(FDescent);
}

void TPHXTextMetric::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXTextMetric::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXCharacterList::Delete(int32_t Index) {
  // An index out of range is ignored without an error.
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

void TPHXCharacterList::SetCount(int32_t Value) {
  // The capacity only ever grows. A negative Value sets the count to 0.
  if (Value > FCapacity) SetCapacity(Value);
  FCount = std::max(Value, 0);
}

int32_t TPHXCharacterList::Find(uint16_t Character) const {
  for (int32_t i = 0; i < FCount; ++i) {
    // A linear search where the first glyph with that ID wins. Initialize's map keeps the last one
    // instead.
    if (FList[i].ID == Character) return i;
  }
  return -1;
}

void TPHXKerningList::Delete(int32_t Index) {
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

void TPHXKerningList::SetCount(int32_t Value) {
  if (Value > FCapacity) SetCapacity(Value);
  FCount = std::max(Value, 0);
}

// ---- construction and files -------------------------------------------------------------------

TPHXFont::TPHXFont(void* ADevice) : TPHXFont(static_cast<zgl::zglTTexture*>(nullptr)) { FDevice = ADevice; }

TPHXFont::TPHXFont(zgl::zglTTexture* ATexture)
    : FBuffer(std::make_unique<TPHXVertexList>()),
      FMetric(std::make_unique<TPHXTextMetric>()),
      FTexture(ATexture),
      FCharacters(std::make_unique<TPHXCharacterList>()),
      FKernings(std::make_unique<TPHXKerningList>()),
      CharacterMapStorage(std::make_unique<std::array<int32_t, 65536>>()) {
  // The map lives on the heap behind CharacterMapStorage, and CharacterMap is a raw view into it.
  CharacterMap = CharacterMapStorage->data();
  // Every code starts out with no glyph until Initialize fills the map.
  std::fill(CharacterMap, CharacterMap + 65536, -1);
}

TPHXFont::~TPHXFont() {
  // An engine font hands its font back to the engine. Any texture is deleted for both kinds of
  // font, and DeleteTexture clears the pointer.
  if (FFontType == ftEngine && fnt != nullptr) EngineLink().DeleteFont(fnt);
  if (FTexture != nullptr) EngineLink().DeleteTexture(FTexture);
}

void TPHXFont::LoadFont(const std::string& AFileName) {
  FileName = AFileName;
  LoadFromFile(AFileName);
}

// The name is neither used nor stored; only the stream is read.
void TPHXFont::LoadFont(const std::string&, TStream& Stream) { LoadFromStream(Stream); }

void TPHXFont::LoadFromFile(const std::string& AFileName) {
  FileName = AFileName;
  // The extension is compared as written, so a name ending in ".PHXFNT" is loaded as an engine
  // font.
  if (DotExtension(AFileName) != ".phxfnt") {
    FFontType = ftEngine;
    fnt = EngineLink().LoadFont(AFileName);
    FName = zgl::file_GetName(AFileName);
    return;
  }
  FFontType = ftDevured;
  // This must be decided before LoadFromStream runs, because the stream reader uses it to choose
  // its texture source. When a .png sits beside the font, the embedded texture block is not read
  // at all.
  FExternalTexture = zgl::file_Exists(ChangeExtension(AFileName, ".png"));
  {
    ReadFromFile(AFileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
  }
  TPHXTextureInfo info = EngineLink().TextureInfo(FTexture);
  char line[160];
  // %40s right-aligns the name in 40 columns, and snprintf cuts the line at the buffer's 160
  // bytes.
  std::snprintf(line, sizeof(line), "Font   %40s ID : %u Width : %d Height : %d", BaseName(AFileName).c_str(),
                info.ID, info.Width, info.Height);
  zgl::log_Add(line);
}

void TPHXFont::LoadFromStream(TStream& Stream) {
  TPHXFontHeader header = Stream.ReadValue<TPHXFontHeader>();
  // The check runs before any field is assigned, so a rejected stream leaves the font's name,
  // metrics and glyphs as they were.
  if (std::memcmp(header.Ident, "PHXFNT", 6) != 0) {
    throw platform::Exception("Not a valid Devured font.");
  }
  // Only the exact version is accepted; older and newer files both throw.
  if (header.Version != PHXFONT_VERSION) {
    char message[96];
    std::snprintf(message, sizeof(message), "Font version missmatch: File: %d,  Code: %d.", header.Version,
                  PHXFONT_VERSION);
    throw platform::Exception(message);
  }
  FName = ReadString(Stream);
  FAuthor = ReadString(Stream);
  FSize = Stream.ReadValue<int32_t>();
  FBold = Stream.ReadValue<uint8_t>() != 0;
  FItalic = Stream.ReadValue<uint8_t>() != 0;
  FMetric->LoadFromStream(Stream);
  FCharacters->LoadFromStream(Stream);
  FKernings->LoadFromStream(Stream);
  // The clamping comes before Initialize, so the derived glyph buffers are built from the kept
  // values.
  KeepMetricsInRange(*FMetric, *FCharacters);
  if (FExternalTexture) {
    // This reads FileName, so it relies on LoadFromFile having stored the font's path first.
    FTexture = EngineLink().LoadTextureFromFile(ChangeExtension(FileName, ".png"), FONT_TEX_NO_COLORKEY,
                                                FONT_TEX_DEFAULT_2D);
  } else {
    ReadTextureBlock(Stream);
  }
  Initialize();
}

void TPHXFont::ReadTextureBlock(TStream& Stream) {
  char ident[6];
  // The embedded texture carries its own six-byte ident after the kerning list.
  Stream.ReadBuffer(ident, 6);
  if (std::memcmp(ident, "PHXTEX", 6) != 0) {
    throw platform::Exception("Not a valid Devured texture.");
  }
  // Version, name, size, format, byte count, settings and compressor say nothing the PNG data
  // after them does not.
  Stream.ReadValue<int32_t>();
  ReadAnsiString(Stream);
  Stream.ReadValue<int32_t>();
  Stream.ReadValue<int32_t>();
  Stream.ReadValue<uint8_t>();
  Stream.ReadValue<int32_t>();
  uint8_t settings[5];
  Stream.ReadBuffer(settings, 5);
  ReadAnsiString(Stream);
  // Everything left in the stream is taken as PNG data, so the texture block must be the last
  // thing in the stream. A negative Remaining gives an empty buffer.
  std::vector<uint8_t> png(static_cast<size_t>(std::max<int64_t>(Stream.Remaining(), 0)));
  Stream.ReadBuffer(png.data(), static_cast<int64_t>(png.size()));
  // An earlier texture is freed first, so reloading the same font holds only one texture.
  if (FTexture != nullptr) EngineLink().DeleteTexture(FTexture);
  FTexture = EngineLink().LoadTextureFromMemory(png, "PNG", FONT_TEX_NO_COLORKEY, FONT_TEX_DEFAULT_2D);
}

void TPHXFont::SaveToFile(const std::string& AFileName, bool AExternalTexture) {
  FExternalTexture = AExternalTexture;
  TFileStream file(AFileName, fmCreate);
  SaveToStream(file);
}

void TPHXFont::SaveToStream(TStream& Stream) const {
  TPHXFontHeader header;
  // Writes the same ident, version and field order that LoadFromStream checks and reads.
  std::memcpy(header.Ident, "PHXFNT", 6);
  header.Version = PHXFONT_VERSION;
  Stream.WriteValue(header);
  WriteString(Stream, FName);
  WriteString(Stream, FAuthor);
  Stream.WriteValue(FSize);
  Stream.WriteValue<uint8_t>(FBold ? 1 : 0);
  Stream.WriteValue<uint8_t>(FItalic ? 1 : 0);
  FMetric->SaveToStream(Stream);
  FCharacters->SaveToStream(Stream);
  FKernings->SaveToStream(Stream);
}

void TPHXFont::Initialize() {
  // The map is reset, so glyphs removed since the last call no longer answer.
  std::fill(CharacterMap, CharacterMap + 65536, -1);
  const int32_t count = FCharacters->GetCount();
  CharacterBuffer.assign(static_cast<size_t>(count), TPHXCharacterBuffer{});
  const float descent = static_cast<float>(FMetric->GetDescent());
  for (int32_t i = 0; i < count; ++i) {
    const TPHXCharacter& glyph = (*FCharacters)[i];
    TPHXCharacterBuffer& buffer = CharacterBuffer[static_cast<size_t>(i)];
    buffer.X = static_cast<float>(glyph.XOffset);
    // Glyph tops are shifted up by the font's descent.
    buffer.Y = static_cast<float>(glyph.YOffset) - descent;
    buffer.w = static_cast<float>(glyph.Width);
    buffer.h = static_cast<float>(glyph.Height);
    // These are texture pixels laid out left, right, top, bottom. A glyph at X 10, Y 20, 8 wide
    // and 12 high gives 10, 18, 20, 32.
    buffer.TexCoord = {static_cast<float>(glyph.X), static_cast<float>(glyph.X + glyph.Width),
                       static_cast<float>(glyph.Y), static_cast<float>(glyph.Y + glyph.Height)};
    buffer.Vertices = {buffer.X, buffer.X + buffer.w, buffer.Y, buffer.Y + buffer.h};
    // The map covers the 16-bit codes only; a glyph beyond them cannot be asked for.
    if (glyph.ID < 65536) CharacterMap[glyph.ID] = i;
  }
  // A character the font lacks is measured and drawn as the font's placeholder, so that a name
  // in letters the font was not made with keeps its length and shows where they are.
  const int32_t placeholder = CharacterMap[zgl::FONT_PLACEHOLDER];
  // Without a placeholder glyph, missing characters keep -1 and are skipped everywhere.
  if (placeholder < 0) return;
  for (uint32_t code = 0; code < 65536; ++code) {
    // Only codes still without a glyph take the placeholder; glyphs the font really has are never
    // replaced.
    if (CharacterMap[code] < 0 && zgl::font_ShowsPlaceholder(code)) CharacterMap[code] = placeholder;
  }
}

// ---- measuring --------------------------------------------------------------------------------

TVector2i TPHXFont::Extent(const std::u16string& Text, TExtentRule Rule) const {
  // An empty text measures 0 by 0, not one line high.
  if (Text.empty()) return Vector2i(0, 0);
  // This is how far the glyph's width passes its advance and offset. Width 10, advance 8 and
  // offset 1 give 1, and a missing glyph gives 0.
  auto correction = [this](char16_t c) {
    int32_t index = CharacterMap[c];
    if (index < 0) return 0;
    const TPHXCharacter& glyph = (*FCharacters)[index];
    return glyph.Width - glyph.XAdvance - glyph.XOffset;
  };
  // Summed in 64 bits: a text long enough to pass 32 bits gives the largest extent, not a wrap.
  const int64_t height = FMetric->GetHeight();
  // The height starts at one line, and each carriage return adds another.
  int64_t width = 0, lines = height;
  int64_t lineWidth = correction(Text[0]);
  for (char16_t c : Text) {
    int32_t index = CharacterMap[c];
    // A carriage return is tested before the glyph lookup, so it breaks the line even if the font
    // has no glyph for it, and it adds no advance itself. Under erAnsi, the new line starts with
    // the return glyph's correction; under erWide it starts at 0.
    if (c == 13) {
      lines += height;
      width = std::max(width, lineWidth);
      lineWidth = Rule == erAnsi ? correction(13) : 0;
    } else if (index >= 0) {
      lineWidth += (*FCharacters)[index].XAdvance;
    }
    width = std::max(width, lineWidth);
  }
  auto fit = [](int64_t Value) {
    // The 64-bit sums are clamped into 32 bits. A font of height 20 measuring "ab\rc" gives a
    // height of 40.
    return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
  };
  return Vector2i(fit(width), fit(lines));
}

TVector2i TPHXFont::TextExtent(const std::u16string& Text) const { return Extent(Text, erWide); }

TVector2i TPHXFont::TextExtentAnsi(const std::string& Text) const { return Extent(AnsiToWide(Text), erAnsi); }

int32_t TPHXFont::CharWidth(char16_t Character) {
  if (FFontType == ftEngine) {
    // Engine fonts measure through the engine with step 0, and the result is rounded.
    return RoundToInt(EngineLink().TextGetWidth(fnt, Utf16ToUtf8(std::u16string(1, Character)), 0));
  }
  int32_t index = CharacterMap[Character];
  // The plain advance is used, without the first-character correction that Extent adds. A missing
  // glyph counts 0.
  return index < 0 ? 0 : (*FCharacters)[index].XAdvance;
}

int32_t TPHXFont::CharWidthAnsi(char Character) {
  std::u16string wide = AnsiToWide(std::string(1, Character));
  // A byte that converts to no UTF-16 character counts 0.
  return wide.empty() ? 0 : CharWidth(wide[0]);
}

int32_t TPHXFont::TextWidth(const std::u16string& Text) {
  if (FFontType == ftEngine) return RoundToInt(EngineLink().TextGetWidth(fnt, Utf16ToUtf8(Text), 0));
  return Extent(Text, erWide).X;
}

int32_t TPHXFont::TextWidthAnsi(const std::string& Text) {
  if (FFontType == ftEngine) return RoundToInt(EngineLink().TextGetWidth(fnt, AnsiToUtf8(Text), 0));
  return Extent(AnsiToWide(Text), erAnsi).X;
}

int32_t TPHXFont::TextWidth(const std::string& Utf8) {
  if (FFontType == ftEngine) return RoundToInt(EngineLink().TextGetWidth(fnt, Utf8, 0));
  // UTF-8 text is measured with the ANSI rule after conversion.
  return Extent(Utf8ToUtf16(Utf8), erAnsi).X;
}

int32_t TPHXFont::TextHeight(const std::string& Utf8, int32_t AWidth) {
  if (FFontType == ftEngine) {
    // AWidth only matters to the engine. For the library's own fonts the height counts
    // carriage-return lines only and does no wrapping.
    return RoundToInt(EngineLink().TextGetHeight(fnt, static_cast<float>(AWidth), Utf8, 1, 0));
  }
  return Extent(Utf8ToUtf16(Utf8), erAnsi).Y;
}

int32_t TPHXFont::TextHeight(const std::u16string& Text, int32_t AWidth) {
  if (FFontType == ftEngine) return TextHeight(Utf16ToUtf8(Text), AWidth);
  return Extent(Text, erWide).Y;
}

// AScale reaches only the engine; the library's own fonts return an unscaled height.
int32_t TPHXFont::TextHeightAnsi(const std::string& Text, int32_t AWidth, float AScale) {
  if (FFontType == ftEngine) {
    return RoundToInt(
        EngineLink().TextGetHeight(fnt, static_cast<float>(AWidth), AnsiToUtf8(Text), AScale, 0));
  }
  return Extent(AnsiToWide(Text), erAnsi).Y;
}

TRectf TPHXFont::SelectionRect(const TRectf& Rect, const std::u16string& Text, int32_t SelStart,
                               int32_t SelLength) const {
  // Left and Right both start at Rect.Left. Positions count from 1.
  TRectf result{Rect.Left, Rect.Left, Rect.Top, Rect.Bottom};
  for (int32_t position = 1; position <= static_cast<int32_t>(Text.size()); ++position) {
    int32_t index = CharacterMap[Text[static_cast<size_t>(position - 1)]];
    // A character without a glyph still takes up a position but moves nothing, so if it sits at
    // SelStart the selection stays empty.
    if (index < 0) continue;
    const TPHXCharacter& glyph = (*FCharacters)[index];
    if (position < SelStart) {
      result.Left += static_cast<float>(glyph.XAdvance);
      result.Right = result.Left;
    } else if (position == SelStart) {
      result.Right = result.Left + static_cast<float>(glyph.Width);
    } else {
      // Summed in 64 bits so that SelStart + SelLength cannot overflow. With advance 8, width 7,
      // SelStart 3 and SelLength 2: Left reaches 16, Right is 23 at position 3 and 31 at position
      // 4, and the loop stops at position 5.
      if (position >= int64_t{SelStart} + SelLength) break;
      result.Right += static_cast<float>(glyph.XAdvance);
    }
  }
  return result;
}

// ---- drawing ----------------------------------------------------------------------------------

void TPHXFont::TextOut(float X, float Y, const std::u16string& Text) {
  // Every plain TextOut overload ends in the position overload, with angle 0 and scale 1 unless
  // given.
  TextOut(Vector3f(X, Y, 0), Text, clrWhite, clrWhite, 0, 1);
}

void TPHXFont::TextOut(float X, float Y, const std::u16string& Text, const TColor4f& Color) {
  TextOut(Vector3f(X, Y, 0), Text, Color, Color, 0, 1);
}

void TPHXFont::TextOut(float X, float Y, const std::u16string& Text, const TColor4f& ColorUp,
                       const TColor4f& ColorDown) {
  TextOut(Vector3f(X, Y, 0), Text, ColorUp, ColorDown, 0, 1);
}

void TPHXFont::TextOut(float X, float Y, const std::u16string& Text, const TColor4f& ColorUp,
                       const TColor4f& ColorDown, float Angle, float Scale) {
  TextOut(Vector3f(X, Y, 0), Text, ColorUp, ColorDown, Angle, Scale);
}

void TPHXFont::TextOut(const TVector3f& Position, const std::u16string& Text, const TColor4f& Color) {
  TextOut(Position, Text, Color, Color, 0, 1);
}

void TPHXFont::TextOut(const TVector3f& Position, const std::u16string& Text, const TColor4f& ColorA,
                       const TColor4f& ColorB, float Angle, float AScale) {
  TPHXEngineLink& engine = EngineLink();
  if (FFontType == ftEngine) {
    if (fnt == nullptr) return;
    // One colour is drawn directly. A gradient sets the corner colours and draws in white with the
    // VCA flag, taking its alpha from ColorA.
    if (SameColor(ColorA, ColorB)) {
      engine.TextDrawEx(fnt, Position.X, Position.Y, AScale, 0, Utf16ToUtf8(Text), Alpha255(ColorA),
                        ColorToRGB(ColorA), 0);
    } else {
      SetVerticalColors(ColorA, ColorB);
      engine.TextDrawEx(fnt, Position.X, Position.Y, AScale, 0, Utf16ToUtf8(Text), Alpha255(ColorA), 0xFFFFFF,
                        FONT_TEXT_FX_VCA);
    }
    return;
  }
  // The whole text is drawn between one batch begin and end.
  engine.Batch2DBegin();
  float penX = Position.X;
  float penY = Position.Y;
  const float lineHeight = static_cast<float>(FMetric->GetHeight()) * AScale;
  for (char16_t c : Text) {
    int32_t index = CharacterMap[c];
    // Line breaks work without a glyph, and the pen returns to the text's start X. Code 8 jumps to
    // the next tab stop, although Extent measures it as an ordinary glyph.
    if (c == 13) {
      penX = Position.X;
      penY += lineHeight;
    } else if (c == 8) {
      penX = TabStop(Position.X, penX);
    } else if (index >= 0) {
      DrawCharacter(CharacterBuffer[static_cast<size_t>(index)], penX, penY, ColorA, ColorB, Angle, AScale);
      // The advance is scaled just as the pen is, so the drawn spacing matches the measure times
      // AScale.
      penX += static_cast<float>((*FCharacters)[index].XAdvance) * AScale;
    }
  }
  engine.Batch2DEnd();
}

void TPHXFont::DrawCharacter(const TPHXCharacterBuffer& Glyph, float PenX, float PenY, const TColor4f& ColorA,
                             const TColor4f& ColorB, float Angle, float AScale) {
  TPHXEngineLink& engine = EngineLink();
  // The cut is the glyph's pixel rectangle on the font texture. For example, PenX 100, glyph
  // offset 2, scale 0.5 and cut width 20 put the left edge at 100 + 1 - 5 = 96.
  const TFontRect cut{Glyph.TexCoord.Left, Glyph.TexCoord.Top, Glyph.TexCoord.Right - Glyph.TexCoord.Left,
                      Glyph.TexCoord.Bottom - Glyph.TexCoord.Top};
  SetVerticalColors(ColorA, ColorB);
  engine.SetScale(AScale, AScale);
  // The engine scales a sprite about its middle, which moves a scaled glyph by half of what its
  // own width loses: glyphs of unlike widths would stand unevenly apart. The glyph's left edge
  // is set where the scaled pen and offset put it, as the text was measured.
  const float left = PenX + Glyph.X * AScale - cut.W * (1 - AScale) / 2;
  // A faint copy one pixel down and right, then the glyph itself hanging from the pen's Y.
  const uint8_t faint = static_cast<uint8_t>(std::clamp(RoundToInt(ColorA.Alpha * 100.0), 0, 255));
  // Only the second draw asks for the corner colours set above; the copy is drawn without the VCA
  // flag.
  engine.DrawCutSprite(FTexture, left + 1, PenY + 1, cut.W, cut.H, Angle, cut, faint,
                       FONT_FX_BLEND | FONT_FX2D_SCALE);
  engine.DrawCutSprite(FTexture, left, PenY, cut.W, cut.H, Angle, cut, 255,
                       FONT_FX_BLEND | FONT_FX2D_VCA | FONT_FX2D_SCALE);
  // Resets the scale, so sprites drawn after the text are not scaled.
  engine.SetScale(1, 1);
}

void TPHXFont::TextOut(const TRectf& Rect, const std::u16string& Text, TPHXTextAlign Align,
                       const TColor4f& Color, float Scale) {
  TextOut(Rect, Text, Align, Color, Color, Scale);
}

void TPHXFont::TextOut(const TRectf& Rect, const std::u16string& Text, TPHXTextAlign Align,
                       const TColor4f& ColorTop, const TColor4f& ColorBottom, float Scale) {
  TPHXEngineLink& engine = EngineLink();
  if (FFontType == ftEngine) {
    if (fnt == nullptr) return;
    // The gradient comes from the corner colours, so the text is drawn at full alpha and white.
    SetVerticalColors(ColorTop, ColorBottom);
    engine.SetScale(Scale, Scale);
    engine.TextDrawInRectEx(fnt, EngineRect(Rect), Scale, 0, Utf16ToUtf8(Text), 255, 0xFFFFFF,
                            TextAlignFlags(Align) | FONT_TEXT_FX_VCA | FONT_TEXT_VALIGN_TOP);
    engine.SetScale(1, 1);
    return;
  }
  // Flushes what is already batched before starting this text's batch.
  engine.Batch2DFlush();
  engine.Batch2DBegin();
  // Measured unscaled, then scaled and rounded to whole pixels.
  TVector2i extent = TextExtent(Text);
  const float w = static_cast<float>(RoundToInt(extent.X * Scale));
  const float h = static_cast<float>(RoundToInt(extent.Y * Scale));
  const float centreX = Rect.Left + (Rect.Right - Rect.Left - w) * 0.5f;
  const float centreY = Rect.Top + (Rect.Bottom - Rect.Top - h) * 0.5f;
  const float column[] = {Rect.Left, centreX, Rect.Right - w};
  const float row[] = {Rect.Top, centreY, Rect.Bottom - h};
  // Column is align % 3 and row is align / 3, and values of 9 or more count as 0. For a 200 by 100
  // rect, an 80 by 20 text and Align 4, the text starts at 60, 40.
  const int align = static_cast<int>(Align) < 9 ? static_cast<int>(Align) : 0;
  // The inner TextOut opens and closes its own batch inside this one.
  TextOut(Vector3f(column[align % 3], row[align / 3], 0), Text, ColorTop, ColorBottom, 0, Scale);
  engine.Batch2DEnd();
}

void TPHXFont::TextOut(const TMatrix4f& Transform, const std::u16string& Text, const TColor4f& Color) {
  TextOut(Transform, Text, Color, Color);
}

void TPHXFont::TextOut(const TMatrix4f& Transform, const std::u16string& Text, const TColor4f& ColorA,
                       const TColor4f& ColorB) {
  // Nothing draws these quads; the buffer holds the last text's only, so it never grows.
  FBuffer->Clear();
  TMatrix4f matrix = Transform;
  for (char16_t c : Text) {
    int32_t index = CharacterMap[c];
    if (c == 13) {
      // Elements 12 and 13 serve as the pen's X and Y. A carriage return puts 12 back to the start
      // and moves 13 down one unscaled line height.
      matrix[12] = Transform[12];
      matrix[13] += static_cast<float>(FMetric->GetHeight());
    } else if (c == 8) {
      matrix[12] = TabStop(Transform[12], matrix[12]);
    } else if (index >= 0) {
      const TPHXCharacterBuffer& glyph = CharacterBuffer[static_cast<size_t>(index)];
      // Alloc returns the index of the first of four new vertices.
      int32_t first = FBuffer->Alloc(4);
      const TVector2f corners[4] = {{glyph.Vertices.Left, glyph.Vertices.Top},
                                    {glyph.Vertices.Right, glyph.Vertices.Top},
                                    {glyph.Vertices.Right, glyph.Vertices.Bottom},
                                    {glyph.Vertices.Left, glyph.Vertices.Bottom}};
      const TVector2f texels[4] = {{glyph.TexCoord.Left, glyph.TexCoord.Top},
                                   {glyph.TexCoord.Right, glyph.TexCoord.Top},
                                   {glyph.TexCoord.Right, glyph.TexCoord.Bottom},
                                   {glyph.TexCoord.Left, glyph.TexCoord.Bottom}};
      for (int k = 0; k < 4; ++k) {
        TPHXVertex& vertex = (*FBuffer)[first + k];
        vertex.Position = phxMath::Matrix_Transform(matrix, Vector3f(corners[k].X, corners[k].Y, 0));
        vertex.TexCoord = texels[k];
        // The top two corners take ColorA and the bottom two take ColorB.
        vertex.Color = k < 2 ? ColorA : ColorB;
      }
      matrix[12] += static_cast<float>((*FCharacters)[index].XAdvance);
    }
  }
  if (!FBatching) Flush();
}

void TPHXFont::ZTextOut(const TFontRect& Rect, const std::string& Text, uint32_t Align, uint8_t Alpha,
                        uint32_t ColorTop, uint32_t ColorBottom, float Scale) {
  // Only an engine font is drawn here; with no engine font, nothing happens.
  if (fnt == nullptr) return;
  TPHXEngineLink& engine = EngineLink();
  if (ColorTop == ColorBottom) {
    // Align is ORed with 0x10, the top flag in the flag table above. The colours are 0xRRGGBB.
    engine.TextDrawInRectEx(fnt, Rect, Scale, 0, Text, Alpha, ColorTop, Align | 0x10);
    return;
  }
  engine.SetVCA(ColorTop, ColorTop, ColorBottom, ColorBottom, Alpha, Alpha, Alpha, Alpha);
  engine.SetScale(Scale, Scale);
  // The extra 0x100 is set only on this gradient path, together with SetVCA.
  engine.TextDrawInRectEx(fnt, Rect, Scale, 0, Text, Alpha, 0xFFFFFF, Align | 0x110);
  engine.SetScale(1, 1);
}

void TPHXFont::ZTextOut(int32_t AX, int32_t AY, const std::string& Text, uint32_t Align, uint8_t Alpha,
                        uint32_t ColorTop, uint32_t ColorBottom, float Scale) {
  if (fnt == nullptr) return;
  TPHXEngineLink& engine = EngineLink();
  const float x = static_cast<float>(AX);
  const float y = static_cast<float>(AY);
  if (ColorTop == ColorBottom) {
    engine.TextDrawEx(fnt, x, y, Scale, 0, Text, Alpha, ColorTop, Align | 0x10);
    return;
  }
  engine.SetVCA(ColorTop, ColorTop, ColorBottom, ColorBottom, Alpha, Alpha, Alpha, Alpha);
  engine.SetScale(Scale, Scale);
  engine.TextDrawEx(fnt, x, y, Scale, 0, Text, Alpha, 0xFFFFFF, Align | 0x110);
  engine.SetScale(1, 1);
}

// ---- wrapping ---------------------------------------------------------------------------------

struct TPHXFont::TWrapLine {
  std::u16string Text;
};

namespace {

// Characters the Japanese rule keeps off a line's start: the ellipsis and the question mark.
bool JapaneseMark(char16_t c) { return c == u'\x2026' || c == u'?'; }

}  // namespace

// Lines of Text that fit Width, counted in characters (UTF-16 code units). A line ends at a
// carriage return the font has a glyph for, or at the last space before the text overflows; the
// space or return it ends at is dropped. A word wider than Width runs on to the next space.
std::vector<TPHXFont::TWrapLine> TPHXFont::BreakLines(const std::u16string& Text, float Width,
                                                      float AScale) const {
  std::vector<TWrapLine> lines;
  const size_t n = Text.size();
  // Once set, it stays set for the remaining lines of this call.
  bool quebrouJapan = false;
  size_t index = 0;
  while (index < n) {
    int32_t lineWidth = 0;
    size_t lineStart = index;
    size_t lineEnd = index;
    size_t lastWord = index;
    for (; lineEnd < n; ++lineEnd) {
      const char16_t c = Text[lineEnd];
      int32_t glyph = CharacterMap[c];
      // Characters without a glyph add no width, and they can be neither a break point nor a line
      // end.
      if (glyph < 0) continue;
      // Each advance is scaled and rounded before summing. Three advances of 6 at scale 1.3 give
      // 24, not 23.
      lineWidth += RoundToInt(AScale * static_cast<float>((*FCharacters)[glyph].XAdvance));
      if (c == 13) break;
      if (c == 32) lastWord = lineEnd;
      if (Japan && lineWidth > Width && lineEnd > lineStart + 1) {
        // Break before the character that overflowed; keep an ellipsis or question mark with
        // the character before it. Lines always keep at least one character.
        lastWord = lineEnd - 1;
        // A mark before the overflowing character counts only when that character is not the
        // text's last.
        bool markBefore = lineEnd + 1 < n && JapaneseMark(Text[lineEnd - 1]);
        if ((markBefore || JapaneseMark(Text[lineEnd])) && lineEnd > lineStart + 2) {
          lastWord = lineEnd - 2;
          lineEnd = lastWord;
          quebrouJapan = true;
        }
      }
      // With Width 30 and advances of 10, "ab cd" overflows at c; the line becomes "ab" and the
      // next one starts at "cd".
      if (lineWidth > Width && lastWord != lineStart) {
        lineEnd = lastWord;
        if (Japan) quebrouJapan = true;
        break;
      }
    }
    // A loop that ran off the end leaves lineEnd at n, so the line takes the rest of the text.
    lines.push_back({Text.substr(lineStart, std::min(lineEnd, n) - lineStart)});
    // The Japanese rule gives the character it broke at to the next line.
    size_t next = quebrouJapan ? lineEnd : lineEnd + 1;
    // Each line moves on by at least one character, so the loop always ends.
    index = std::max(next, lineStart + 1);
  }
  return lines;
}

TVector2f TPHXFont::WrapText(const TRectf& Rect, const std::string& Text, TPHXAlign Align,
                             const TColor4f& ColorTop, const TColor4f& ColorBottom, float ALetterPos,
                             float AScale, bool ACenter) {
  TVector2f result{0, 0};
  // An empty text returns (0, 0) without drawing.
  if (Text.empty()) return result;
  if (FFontType == ftEngine) {
    return WrapTextEngine(Rect, Text, Align, ColorTop, ColorBottom, ALetterPos, AScale, ACenter);
  }
  const float width = Rect.Right - Rect.Left;
  const float lineHeight = AScale * static_cast<float>(FMetric->GetHeight());
  float penY = Rect.Top;
  // An ALetterPos of -1 draws every line whole. Otherwise letterIndex is one more than the number
  // of characters shown so far.
  float letterIndex = 1;
  for (const TWrapLine& line : BreakLines(Utf8ToUtf16(Text), width, AScale)) {
    float penX = Rect.Left;
    if (Align == alCenter) {
      // TextWidth measures unscaled, so it is scaled here to match the drawing.
      penX = Rect.Left + (width - AScale * TextWidth(line.Text)) * 0.5f;
    } else if (Align == alRight) {
      penX = Rect.Right - AScale * TextWidth(line.Text);
    }
    // This is only true on the first line. The result starts at that line's start X and the middle
    // of its height.
    if (penY == Rect.Top) result = Vector2f(penX, penY + lineHeight / 2);
    if (ALetterPos == -1) {
      TextOut(Vector3f(penX, penY, 0), line.Text, ColorTop, ColorBottom, 0, AScale);
    } else if (!line.Text.empty()) {
      // Characters j = 1, 2, ... with letterIndex + j <= ALetterPos.
      float room = std::floor(ALetterPos - letterIndex);
      // With ALetterPos 5, a first line of "hello world" shows "hell". The next line then has no
      // room, and the call returns.
      size_t shown = room <= 0 ? 0 : std::min(line.Text.size(), static_cast<size_t>(room));
      if (shown == 0) return result;
      letterIndex += static_cast<float>(shown);
      std::u16string letters = line.Text.substr(0, shown);
      TextOut(Vector3f(penX, penY, 0), letters, ColorTop, ColorBottom, 0, AScale);
      // The result becomes the end of the last letters drawn, at the middle of their line. A line
      // left empty in this mode is skipped but still moves the pen down.
      result = Vector2f(penX + AScale * TextWidth(letters), penY + lineHeight / 2);
    }
    penY += lineHeight;
  }
  return result;
}

TVector2f TPHXFont::WrapTextEngine(const TRectf& Rect, const std::string& Text, TPHXAlign Align,
                                   const TColor4f& ColorTop, const TColor4f& ColorBottom, float ALetterPos,
                                   float AScale, bool ACenter) {
  TPHXEngineLink& engine = EngineLink();
  std::u16string wide = Utf8ToUtf16(Text);
  if (Japan) wide = JapaneseEngineLines(wide, Rect.Right - Rect.Left, AScale);
  // The typewriter length is the whole text, or ALetterPos rounded.
  const int32_t length = ALetterPos == -1 ? static_cast<int32_t>(wide.size()) : RoundToInt(ALetterPos);
  zgl::zglTPoint2D lastCoord{0, 0};
  // The engine writes the last drawn character's position into lastCoord, which is what this call
  // returns.
  engine.TextFxSetLength(length, &lastCoord);
  // ACenter picks vertical centring over top alignment.
  const uint32_t flags = WrapAlignFlags(Align, ACenter) | FONT_TEXT_FX_LENGTH;
  if (fnt != nullptr) {
    if (SameColor(ColorTop, ColorBottom)) {
      engine.TextDrawInRectEx(fnt, EngineRect(Rect), AScale, 0, Utf16ToUtf8(wide), Alpha255(ColorTop),
                              ColorToRGB(ColorTop), flags);
    } else {
      SetVerticalColors(ColorTop, ColorBottom);
      engine.TextDrawInRectEx(fnt, EngineRect(Rect), AScale, 0, Utf16ToUtf8(wide), Alpha255(ColorTop),
                              0xFFFFFF, flags | FONT_TEXT_FX_VCA);
    }
  }
  // The report must not keep pointing at this call's local result.
  engine.TextFxSetLength(length, nullptr);
  return Vector2f(lastCoord.X, lastCoord.Y);
}

// Rebuilds Text line by line so that no line is wider than Width, giving the last character of
// an overflowing line to the next one (with the character before it when the last one is a
// closing mark), and joining the lines with single spaces for the engine to break at.
std::u16string TPHXFont::JapaneseEngineLines(const std::u16string& Text, float Width, float AScale) {
  auto closingMark = [](char32_t c) {
    return c == 0x3002 || c == 0xFF01 || c == 0x2026 || c == 0x2C || c == 0xFF0C;
  };
  auto characterLength = [](const std::u16string& s, size_t at) -> size_t {
    // A high surrogate followed by a low one is kept together, so a pair is never split across
    // lines.
    bool pair =
        at + 1 < s.size() && s[at] >= 0xD800 && s[at] < 0xDC00 && s[at + 1] >= 0xDC00 && s[at + 1] < 0xE000;
    return pair ? 2 : 1;
  };
  // Start of the last character of s.
  auto lastStart = [](const std::u16string& s) -> size_t {
    size_t at = s.size() - 1;
    if (at > 0 && s[at] >= 0xDC00 && s[at] < 0xE000 && s[at - 1] >= 0xD800 && s[at - 1] < 0xDC00) {
      --at;
    }
    return at;
  };
  std::u16string result;
  std::u16string line;
  for (size_t at = 0; at < Text.size();) {
    size_t count = characterLength(Text, at);
    line.append(Text, at, count);
    at += count;
    // The whole line is measured again after each added character, and a line of a single code
    // unit is never split.
    if (line.size() < 2 || EngineLink().TextGetWidth(fnt, Utf16ToUtf8(line), 0) * AScale <= Width) {
      continue;
    }
    size_t cut = lastStart(line);
    // A closing mark goes down with the character before it. An overflowing "ABC。" sends "C。" to
    // the next line and keeps "AB".
    if (closingMark(line[cut]) && cut > 0) {
      cut = lastStart(line.substr(0, cut));
    }
    if (cut == 0) continue;  // a line keeps at least one character
    std::u16string carry = line.substr(cut);
    line.resize(cut);
    // The single space is where the engine's own wrapping is expected to break.
    result += line + u" ";
    line = carry;
  }
  return result + line;
}

void TPHXFont::WrapText(const TRectf& Rect, const std::string& Text, TPHXAlign Align) {
  WrapText(Rect, Text, Align, clrWhite, clrWhite, -1, 1, false);
}

void TPHXFont::WrapText(const TRectf& Rect, const std::string& Text, TColor4f Color, TPHXAlign Align) {
  if (FFontType == ftEngine) {
    if (fnt == nullptr) return;
    // The engine path ignores Align and uses 0x22, which centres the text both ways.
    EngineLink().TextDrawInRectEx(fnt, EngineRect(Rect), 1, 0, Text, 255, ColorToRGB(Color), 0x22);
    return;
  }
  WrapText(Rect, Text, Align, Color, Color, -1, 1, false);
}

int32_t TPHXFont::WrapTextHeight(const TRectf& Rect, const std::string& Text, TPHXAlign Align, float AScale) {
  if (FFontType == ftEngine) {
    // Engine fonts measure at scale 1. Align is unused on both paths.
    return RoundToInt(EngineLink().TextGetHeight(fnt, Rect.Right - Rect.Left, Text, 1, 0));
  }
  if (Text.empty()) return 0;
  float penY = Rect.Top;
  const float lineHeight = AScale * static_cast<float>(FMetric->GetHeight());
  // The height is the number of broken lines times the scaled line height. Three lines of height
  // 20 at scale 1.5 give 90.
  for (size_t i = BreakLines(Utf8ToUtf16(Text), Rect.Right - Rect.Left, AScale).size(); i > 0; --i) {
    penY += lineHeight;
  }
  return RoundToInt(penY - Rect.Top);
}

TVector2f TPHXFont::WrapTextCenter(const TRectf& Rect, const std::string& Text, TPHXAlign Align,
                                   const TColor4f& ColorTop, const TColor4f& ColorBottom, float ALetterPos,
                                   float AScale) {
  TRectf rect = Rect;
  if (FFontType != ftEngine) {
    // Measured at the scale it is drawn at.
    int32_t height = WrapTextHeight(Rect, Text, Align, AScale);
    // Half the spare height, rounded, is taken off each side. A 100-high rect with 60 of text
    // becomes the middle 60, and a text taller than the rect makes d negative and the rect larger.
    float d = static_cast<float>(RoundToInt((Rect.Bottom - Rect.Top - height) / 2.0));
    rect.Top += d;
    rect.Bottom -= d;
  }
  // Engine fonts keep the whole rect and get the vertical centre flag instead.
  return WrapText(rect, Text, Align, ColorTop, ColorBottom, ALetterPos, AScale, true);
}

// ---- the font list ----------------------------------------------------------------------------

TPHXFontList::TPHXFontList(void* ADevice) : FDevice(ADevice) {}

// Deleting the list deletes every font still in it.
TPHXFontList::~TPHXFontList() { Clear(); }

void TPHXFontList::LoadList(TStream& Stream, int32_t Count) {
  Clear();
  // Existing fonts are deleted first, then Count fonts are read one after another from the same
  // stream.
  for (int32_t i = 0; i < Count; ++i) Add()->LoadFromStream(Stream);
}

void TPHXFontList::SaveList(TStream& Stream, int32_t Count) {
  // At most the fonts present are saved, even when Count is larger.
  for (int32_t i = 0; i < Count && i < GetCount(); ++i) FItems[static_cast<size_t>(i)]->SaveToStream(Stream);
}

// A new font gets the list's device, and the list deletes it on Clear.
TPHXFont* TPHXFontList::Add() { return Add(new TPHXFont(FDevice)); }

TPHXFont* TPHXFontList::Add(const std::string& Name) {
  TPHXFont* font = Add();
  font->SetName(Name);
  return font;
}

TPHXFont* TPHXFontList::Add(TPHXFont* Font) {
  // A font added by pointer is deleted by Clear along with the others.
  FItems.push_back(Font);
  return Font;
}

TPHXFont* TPHXFontList::LoadFont(const std::string& FileName) {
  TPHXFont* font = Add();
  // The font joins the list before loading, so it stays there if loading throws.
  font->LoadFont(FileName);
  return font;
}

TPHXFont* TPHXFontList::LoadFont(const std::string& FileName, const std::string& Name) {
  TPHXFont* font = LoadFont(FileName);
  font->SetName(Name);
  return font;
}

TPHXFont* TPHXFontList::LoadFont(const std::string& FileName, TStream& Stream) {
  TPHXFont* font = Add();
  // Only the file's existence is checked; the font itself is read from Stream. A missing file is
  // logged, and an unloaded font is still added and returned.
  if (zgl::file_Exists(FileName)) {
    font->LoadFont(FileName, Stream);
  } else {
    zgl::log_Add("Font " + FileName + " not found...");
  }
  return font;
}

void TPHXFontList::Unload(TPHXFont* AFont) {
  auto it = std::find(FItems.begin(), FItems.end(), AFont);
  // The font is only removed from the list, not deleted, so the caller is left holding it.
  if (it != FItems.end()) FItems.erase(it);
}

void TPHXFontList::Clear() {
  for (TPHXFont* font : FItems) delete font;
  FItems.clear();
}

int32_t TPHXFontList::IndexOf(const std::string& Name) const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    // Names match ignoring ASCII case, and the first match wins.
    if (SameTextAscii(FItems[i]->GetName(), Name)) return static_cast<int32_t>(i);
  }
  return -1;
}

TPHXFont* TPHXFontList::Find(const std::string& Name) const {
  int32_t index = IndexOf(Name);
  return index < 0 ? nullptr : FItems[static_cast<size_t>(index)];
}

TPHXFont* TPHXFontList::Find(const std::string& Name, int32_t Size) const {
  for (TPHXFont* font : FItems) {
    if (SameTextAscii(font->GetName(), Name) && font->GetSize() == Size) return font;
  }
  return nullptr;
}

TPHXFont* TPHXFontList::Find(const std::string& Name, int32_t Size, bool Bold, bool Italic) const {
  for (TPHXFont* font : FItems) {
    if (SameTextAscii(font->GetName(), Name) && font->GetSize() == Size && font->GetBold() == Bold &&
        font->GetItalic() == Italic) {
      return font;
    }
  }
  return nullptr;
}

TPHXFont* TPHXFontList::GetItem(int32_t Index) const {
  // Unlike Find, a bad index throws instead of returning nullptr.
  if (Index < 0 || Index >= GetCount()) throw platform::Exception("List index out of bounds");
  return FItems[static_cast<size_t>(Index)];
}

}  // namespace phxFont
