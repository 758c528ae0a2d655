/*
 * Test support for font tests: a glyph and font builder that produces a complete serialized font
 * followed by a texture block, and TRecordingBackend, which stands in for the engine's texture,
 * font and drawing calls. Textures and fonts it creates are fake handles pointing into a small
 * static array, so Owns can tell them from real ones and pass real handles on to
 * TPHXRecordingLink. Drawing and text calls are recorded as lines in Calls, and glyph sprites go
 * to Glyphs. Glyph places each character's cut at X = Code * 10, and DrawCutSprite divides by 10
 * to get the code back.
 */
#include "tests/DevuredLib/phxFont_fixture.h"

#include <cstdio>

namespace phxfont_fixture {

namespace {

// Output longer than 95 characters is cut off by snprintf.
std::string Format(const char* Format, double A, double B) {
  char text[96];
  std::snprintf(text, sizeof(text), Format, A, B);
  return text;
}

// Fake handles: textures and fonts are never looked into, only told apart.
int Handles[64];
int NextHandle = 0;

template <class T>
T* NewHandle() {
  // Handles cycle through the 64 slots, so a 65th handle equals the first. Each handle is only
  // compared, never dereferenced.
  return reinterpret_cast<T*>(&Handles[NextHandle++ % 64]);
}

}  // namespace

TPHXCharacter Glyph(uint32_t Code, int32_t Width, int32_t Advance) {
  // The second field is Code * 10, which lets DrawCutSprite recover the character code from Cut.X;
  // for example 'A' (65) sits at 650.
  return TPHXCharacter{Code, static_cast<int32_t>(Code) * 10, 0, Width, 16, 1, 3, Advance};
}

std::string TextureBlock(const std::string& Png) {
  TMemoryStream s;
  s.WriteBuffer("PHXTEX", 6);
  s.WriteValue<int32_t>(1);
  WriteAnsiString(s, "glyphs");
  s.WriteValue<int32_t>(64);
  s.WriteValue<int32_t>(32);
  s.WriteValue<uint8_t>(3);
  // The size field equals width × height × 4 for the 64×32 header, so the loader's size check
  // passes.
  s.WriteValue<int32_t>(64 * 32 * 4);
  s.WriteBuffer("\x00\x00\x00\x01\x01", 5);
  WriteAnsiString(s, ".png");
  // The PNG bytes follow the ".png" extension, so the backend receives them as texture data.
  s.WriteBuffer(Png.data(), static_cast<int64_t>(Png.size()));
  return s.ToString();
}

std::string FontBytes(const std::string& Png, bool WithReturn) {
  TPHXFont font;
  font.SetName("Test Sans");
  font.SetAuthor("fixture");
  font.SetSize(12);
  font.SetBold(true);
  font.GetMetric().SetHeight(kLineHeight);
  font.GetMetric().SetAscent(16);
  font.GetMetric().SetDescent(4);
  TPHXCharacterList& glyphs = font.GetCharacters();
  for (uint32_t c = 32; c < 127; ++c) glyphs.Add(Glyph(c));
  glyphs.Add(Glyph(0xE9));    // é
  glyphs.Add(Glyph(0x20AC));  // €
  glyphs.Add(Glyph(0x2026));  // …
  // An optional carriage-return glyph with zero width and zero advance, for tests that need one in
  // the character list.
  if (WithReturn) glyphs.Add(Glyph(13, 0, 0));
  font.GetKernings().Add(TPHXKerning{'A', 'V', -3});
  font.GetKernings().Add(TPHXKerning{'T', 'o', -2});
  TMemoryStream s;
  font.SaveToStream(s);
  // The texture block comes right after the font bytes, as the loader reads them.
  return s.ToString() + TextureBlock(Png);
}

TPHXFont* AddFixtureFont(TPHXFontList& Fonts) {
  auto* font = new TPHXFont();
  // Loads through the stream path with FontBytes' default arguments, then returns the raw pointer
  // so tests can inspect the font that Fonts now holds.
  phxStreams::TBytesStream bytes(FontBytes());
  font->LoadFromStream(bytes);
  Fonts.Add(font);
  return font;
}

zgl::zglPTexture TRecordingBackend::LoadTextureFromMemory(const std::vector<uint8_t>& Data,
                                                          const std::string& Extension,
                                                          uint32_t TransparentColor, uint32_t Flags) {
  // Each entry is the extension, a colon, then the raw bytes, so a test can check a prefix such as
  // "PNG:" plus the PNG signature.
  Textures.push_back(Extension + ":" + std::string(Data.begin(), Data.end()));
  char line[64];
  std::snprintf(line, sizeof(line), "texture memory %x %x", TransparentColor, Flags);
  Calls.push_back(line);
  ++LiveTextures;
  return NewHandle<zgl::zglTTexture>();
}

zgl::zglPTexture TRecordingBackend::LoadTextureFromFile(const std::string& FileName,
                                                        uint32_t TransparentColor, uint32_t Flags) {
  Textures.push_back("file:" + FileName);
  ++LiveTextures;
  return NewHandle<zgl::zglTTexture>();
}

// A handle is the fixture's own exactly when its address lies inside Handles, whichever slot it
// uses.
bool TRecordingBackend::Owns(const zgl::zglTTexture* Texture) const {
  const auto* handle = reinterpret_cast<const int*>(Texture);
  return handle >= Handles && handle < Handles + 64;
}

void TRecordingBackend::DeleteTexture(zgl::zglPTexture& Texture) {
  // Foreign handles go to the base link unchanged, and the fixture's own handles are counted down
  // and nulled in the caller.
  if (!Owns(Texture)) return TPHXRecordingLink::DeleteTexture(Texture);
  --LiveTextures;
  Texture = nullptr;
}

phxEngineLink::TPHXTextureInfo TRecordingBackend::TextureInfo(const zgl::zglTTexture* Texture) {
  if (Texture != nullptr && !Owns(Texture)) return TPHXRecordingLink::TextureInfo(Texture);
  // A null texture gives default info, and a fixture handle always reports the 64×32 page written
  // by TextureBlock.
  return Texture == nullptr ? phxEngineLink::TPHXTextureInfo{}
                            : phxEngineLink::TPHXTextureInfo{5, 64, 32, 1, 1};
}

zgl::zglPFont TRecordingBackend::LoadFont(const std::string& FileName) {
  Calls.push_back("font " + FileName);
  ++LiveFonts;
  return NewHandle<zgl::zglTFont>();
}

void TRecordingBackend::DeleteFont(zgl::zglPFont) { --LiveFonts; }

void TRecordingBackend::TextDrawEx(zgl::zglPFont, float X, float Y, float Scale, float Step,
                                   const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) {
  char line[160];
  std::snprintf(line, sizeof(line), "text %g,%g x%g a%u c%06x f%x ", X, Y, Scale, Alpha, Color, Flags);
  Calls.push_back(line + Text);
}

void TRecordingBackend::TextDrawInRectEx(zgl::zglPFont, const zgl::zglTRect& Rect, float Scale, float Step,
                                         const std::string& Text, uint8_t Alpha, uint32_t Color,
                                         uint32_t Flags) {
  char line[160];
  std::snprintf(line, sizeof(line), "rect %g,%g,%g,%g x%g a%u c%06x f%x ", Rect.X, Rect.Y, Rect.W, Rect.H,
                Scale, Alpha, Color, Flags);
  Calls.push_back(line + Text);
  // Reports the last coordinate only when an earlier TextFxSetLength passed a pointer, so that
  // call must come first.
  if (Report != nullptr) *Report = ReportValue;
}

float TRecordingBackend::TextGetWidth(zgl::zglPFont, const std::string& Text, float) {
  // 6.5 per byte, not per character: UTF-8 "café" is 5 bytes and measures 32.5.
  return static_cast<float>(Text.size()) * 6.5f;
}

float TRecordingBackend::TextGetHeight(zgl::zglPFont, float Width, const std::string&, float Scale, float) {
  Calls.push_back(Format("height %g x%g", Width, Scale));
  // A fixed height; the requested width and scale are recorded so tests can check what was asked.
  return 30.5f;
}

void TRecordingBackend::TextFxSetLength(int32_t Length, zgl::zglTPoint2D* LastCoord) {
  Report = LastCoord;
  Calls.push_back("length " + std::to_string(Length) + (LastCoord ? " report" : " none"));
}

void TRecordingBackend::SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2,
                               uint8_t A3, uint8_t A4) {
  char line[96];
  std::snprintf(line, sizeof(line), "vca %06x %06x %06x %06x %u %u %u %u", C1, C2, C3, C4, A1, A2, A3, A4);
  Calls.push_back(line);
}

void TRecordingBackend::SetScale(float ScaleX, float ScaleY) {
  Calls.push_back(Format("scale %g %g", ScaleX, ScaleY));
}

void TRecordingBackend::DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H,
                                      float Angle, const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t Flags) {
  if (!Owns(Texture)) return TPHXRecordingLink::DrawCutSprite(Texture, X, Y, W, H, Angle, Cut, Alpha, Flags);
  // Only sprites on fixture textures are kept as glyphs. The code is recovered as Cut.X / 10, the
  // inverse of Glyph's placement.
  Glyphs.push_back({static_cast<uint32_t>(Cut.X / 10), X, Y, Alpha, Flags, W, Cut});
}

std::string TRecordingBackend::DrawnText() const {
  std::u16string text;
  for (const TDrawnGlyph& glyph : Glyphs) {
    // Glyphs with alpha other than 255 are left out, and each code is cut to one UTF-16 unit.
    if (glyph.Alpha == 255) text += static_cast<char16_t>(glyph.Code);
  }
  return Utf16ToUtf8(text);
}

}  // namespace phxfont_fixture
