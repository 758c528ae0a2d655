/*
 * Implements the engine link two ways: TPHXZglLink hands each call straight to a zgl engine
 * function, and TPHXRecordingLink turns each call into a text line in Calls so tests can check
 * what would have been drawn. EngineLink() returns the link held in Bound, or the built-in engine
 * link when nothing is bound. A recording link binds itself on construction and puts the earlier
 * binding back on destruction, so nested recording links must be destroyed in reverse order of
 * creation. When recording links are stacked, an upper one passes calls to the one below. The
 * lowest therefore collects the lines, while texture calls stay with the link that made the
 * texture.
 */
#include "DevuredLib/phxEngineLink.h"

#include <cstdio>
#include <cstring>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_text.h"

namespace phxEngineLink {

// ---- the engine's own ---------------------------------------------------------------------------

zgl::zglPTexture TPHXZglLink::LoadTextureFromFile(const std::string& FileName, uint32_t TransparentColor,
                                                  uint32_t Flags) {
  return zgl::tex_LoadFromFile(FileName, TransparentColor, Flags);
}

// The loader gets a separate engine block from zgl_GetMem, not Data's storage, and that block is
// freed as soon as tex_LoadFromMemory returns.
zgl::zglPTexture TPHXZglLink::LoadTextureFromMemory(const std::vector<uint8_t>& Data,
                                                    const std::string& Extension, uint32_t TransparentColor,
                                                    uint32_t Flags) {
  // The texture readers take an engine memory block of their own.
  zgl::zglTMemory memory;
  zgl::zgl_GetMem(memory.Memory, static_cast<uint32_t>(Data.size()));
  // The copy is skipped for empty input, where Data.data() may be null; the block is still
  // requested with size 0 and freed below.
  if (!Data.empty()) std::memcpy(memory.Memory, Data.data(), Data.size());
  memory.Size = static_cast<uint32_t>(Data.size());
  zgl::zglPTexture texture = zgl::tex_LoadFromMemory(memory, Extension, TransparentColor, Flags);
  zgl::zgl_FreeMem(memory.Memory);
  return texture;
}

void TPHXZglLink::DeleteTexture(zgl::zglPTexture& Texture) { zgl::tex_Del(Texture); }

TPHXTextureInfo TPHXZglLink::TextureInfo(const zgl::zglTTexture* Texture) {
  // A null texture reads as all zeros.
  if (Texture == nullptr) return {0, 0, 0, 0, 0};
  return {Texture->ID, Texture->Width, Texture->Height, Texture->U, Texture->V};
}

void TPHXZglLink::SetColor(uint32_t Color) { zgl::fx2d_SetColor(Color); }
void TPHXZglLink::SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2,
                         uint8_t A3, uint8_t A4) {
  zgl::fx2d_SetVCA(C1, C2, C3, C4, A1, A2, A3, A4);
}
void TPHXZglLink::SetScale(float ScaleX, float ScaleY) { zgl::fx2d_SetScale(ScaleX, ScaleY); }
void TPHXZglLink::SetBlendMode(uint8_t Mode, bool SeparateAlpha) {
  zgl::fx_SetBlendMode(Mode, SeparateAlpha);
}
void TPHXZglLink::SetColorMode(uint8_t Mode) { zgl::fx_SetColorMode(Mode); }
void TPHXZglLink::Batch2DBegin() { zgl::batch2d_Begin(); }
void TPHXZglLink::Batch2DEnd() { zgl::batch2d_End(); }
void TPHXZglLink::Batch2DFlush() { zgl::batch2d_Flush(); }

void TPHXZglLink::DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                                const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t FX) {
  zgl::csprite2d_Draw(Texture, X, Y, W, H, Angle, Cut, Alpha, FX);
}
void TPHXZglLink::DrawFrameSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                                  uint16_t Frame, uint8_t Alpha, uint32_t FX) {
  zgl::asprite2d_Draw(Texture, X, Y, W, H, Angle, Frame, Alpha, FX);
}
void TPHXZglLink::DrawTriList(zgl::zglPTexture Texture, const zgl::zglTPoint2D* Points,
                              const zgl::zglTPoint2D* TexCoords, int32_t iLo, int32_t iHi, uint32_t Color,
                              uint8_t Alpha, uint32_t FX) {
  zgl::pr2d_TriList(Texture, Points, TexCoords, iLo, iHi, Color, Alpha, FX);
}
void TPHXZglLink::DrawLine(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha,
                           uint32_t FX) {
  zgl::pr2d_Line(X1, Y1, X2, Y2, Color, Alpha, FX);
}
void TPHXZglLink::DrawRect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) {
  zgl::pr2d_Rect(X, Y, W, H, Color, Alpha, FX);
}
void TPHXZglLink::DrawCircle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                             uint32_t FX) {
  zgl::pr2d_Circle(X, Y, Radius, Color, Alpha, Quality, FX);
}

void TPHXZglLink::DrawPicture(phxImage::TPHXImage* Image, int32_t Pattern, float X, float Y, uint8_t Alpha,
                              float Scale, float Angle) {
  // Only position, pattern, scale, angle and alpha come from the caller; color 0xFFFFFF, dfNormal,
  // FX_BLEND and the final 1, 1 are fixed.
  Image->Draw(X, Y, Pattern, Scale, Angle, Alpha, 0xFFFFFF, false, phxImage::dfNormal, phxImage::FX_BLEND, 1,
              1);
}

zgl::zglPFont TPHXZglLink::LoadFont(const std::string& FileName) { return zgl::font_LoadFromFile(FileName); }

void TPHXZglLink::DeleteFont(zgl::zglPFont Font) {
  // Font must not be null, since its Pages are read first; page textures are freed last to first
  // with tex_Del before font_Del frees the font itself.
  for (auto page = Font->Pages.rbegin(); page != Font->Pages.rend(); ++page) zgl::tex_Del(*page);
  zgl::font_Del(Font);
}

void TPHXZglLink::TextDrawEx(zgl::zglPFont Font, float X, float Y, float Scale, float Step,
                             const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) {
  zgl::text_DrawEx(Font, X, Y, Scale, Step, Text, Alpha, Color, Flags);
}
void TPHXZglLink::TextDrawInRectEx(zgl::zglPFont Font, const zgl::zglTRect& Rect, float Scale, float Step,
                                   const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) {
  zgl::text_DrawInRectEx(Font, Rect, Scale, Step, Text, Alpha, Color, Flags);
}
float TPHXZglLink::TextGetWidth(zgl::zglPFont Font, const std::string& Text, float Step) {
  return zgl::text_GetWidth(Font, Text, Step);
}
float TPHXZglLink::TextGetHeight(zgl::zglPFont Font, float Width, const std::string& Text, float Scale,
                                 float Step) {
  return zgl::text_GetHeight(Font, Width, Text, Scale, Step);
}
void TPHXZglLink::TextFxSetLength(int32_t Length, zgl::zglTPoint2D* LastCoord) {
  // The engine call's third argument is always passed as nullptr here.
  zgl::textFx_SetLength(Length, LastCoord, nullptr);
}

// ---- the recording link ---------------------------------------------------------------------------

namespace {
// EngineOwn serves every call while nothing is bound; Bound is set by BindEngineLink and by each
// recording link's constructor and destructor.
TPHXZglLink EngineOwn;
TPHXEngineLink* Bound = nullptr;

// Records a texture by its ID, 0 for null; recording IDs start at 1, so 0 never names a made
// texture.
double TextureID(const zgl::zglTTexture* Texture) { return Texture ? double(Texture->ID) : 0; }
}  // namespace

// FPrevious keeps whatever was bound, for the destructor. FBelow is that same link only if it is a
// recording link. A recording link stacked on the plain engine link, or on nothing, therefore has
// no FBelow and records calls itself.
TPHXRecordingLink::TPHXRecordingLink() : FPrevious(Bound), FBelow(dynamic_cast<TPHXRecordingLink*>(Bound)) {
  Bound = this;
}

// Restores exactly the binding seen at construction, even if BindEngineLink changed Bound in
// between.
TPHXRecordingLink::~TPHXRecordingLink() { Bound = FPrevious; }

std::vector<std::string> TPHXRecordingLink::CallsOf(const std::string& Name) const {
  std::vector<std::string> calls;
  for (const std::string& call : Calls) {
    // A line matches when it starts with Name followed by a space or by nothing, so
    // CallsOf("SetColor") takes "SetColor 255" but not "SetColorMode 1".
    if (call.compare(0, Name.size(), Name) == 0 && (call.size() == Name.size() || call[Name.size()] == ' ')) {
      calls.push_back(call);
    }
  }
  return calls;
}

bool TPHXRecordingLink::Owns(const zgl::zglTTexture* Texture) const {
  for (const auto& texture : FTextures) {
    if (texture.get() == Texture) return true;
  }
  return false;
}

// Texture calls stay here for textures this link made; any other texture goes to FBelow. When
// FBelow is null, the null result makes the caller record the call itself. Example: with B stacked
// on A, B.DeleteTexture(t) for a t not in B goes to A, which has no FBelow and so records it.
TPHXRecordingLink* TPHXRecordingLink::BelowFor(const zgl::zglTTexture* Texture) const {
  return Owns(Texture) ? nullptr : FBelow;
}

void TPHXRecordingLink::Record(const std::string& Name, std::initializer_list<double> Numbers,
                               const std::string& Text) {
  std::string line = Name;
  // Each number is appended as " %g", which keeps six significant digits, so 1.5 gives " 1.5" but
  // a color of 16777215 gives " 1.67772e+07"; expected lines in tests must use that form.
  for (double number : Numbers) {
    char text[32];
    std::snprintf(text, sizeof text, " %g", number);
    line += text;
  }
  // Non-empty text is appended in double quotes, so LoadFont for a.fnt records LoadFont "a.fnt".
  if (!Text.empty()) line += " \"" + Text + "\"";
  Calls.push_back(line);
}

zgl::zglPTexture TPHXRecordingLink::MakeTexture(const std::string& Key) {
  auto texture = std::make_unique<zgl::zglTTexture>();
  // IDs count the textures made so far from 1: the first made is 1, the third is 3.
  texture->ID = static_cast<uint32_t>(FTextures.size() + 1);
  texture->Width = texture->Height = 64;
  // Textures default to 64x64; every TextureSizes entry whose key equals Key is applied in turn,
  // so the last match wins, and sizes are cut to 16 bits.
  for (const auto& [key, size] : TextureSizes) {
    if (key == Key) {
      texture->Width = static_cast<uint16_t>(size.first);
      texture->Height = static_cast<uint16_t>(size.second);
    }
  }
  // The link owns each made texture until it is destroyed, so the returned raw pointer stays valid
  // that long.
  FTextures.push_back(std::move(texture));
  return FTextures.back().get();
}

zgl::zglPTexture TPHXRecordingLink::LoadTextureFromFile(const std::string& FileName,
                                                        uint32_t TransparentColor, uint32_t Flags) {
  // With a recording link below, the whole call goes there and nothing is recorded here; the other
  // non-texture calls follow the same pattern.
  if (FBelow) return FBelow->LoadTextureFromFile(FileName, TransparentColor, Flags);
  Record("LoadTextureFromFile", {double(TransparentColor), double(Flags)}, FileName);
  return MakeTexture(FileName);
}

zgl::zglPTexture TPHXRecordingLink::LoadTextureFromMemory(const std::vector<uint8_t>& Data,
                                                          const std::string& Extension,
                                                          uint32_t TransparentColor, uint32_t Flags) {
  if (FBelow) return FBelow->LoadTextureFromMemory(Data, Extension, TransparentColor, Flags);
  // The key for a memory load is the extension, so TextureSizes entries can be keyed by extension
  // as well as by file name.
  Record("LoadTextureFromMemory", {double(Data.size()), double(TransparentColor), double(Flags)}, Extension);
  return MakeTexture(Extension);
}

void TPHXRecordingLink::DeleteTexture(zgl::zglPTexture& Texture) {
  // Records the ID and nulls the caller's pointer but leaves the object in FTextures, so Owns
  // still recognizes it afterwards.
  if (TPHXRecordingLink* below = BelowFor(Texture)) return below->DeleteTexture(Texture);
  Record("DeleteTexture", {TextureID(Texture)});
  Texture = nullptr;
}

TPHXTextureInfo TPHXRecordingLink::TextureInfo(const zgl::zglTTexture* Texture) {
  if (TPHXRecordingLink* below = BelowFor(Texture)) return below->TextureInfo(Texture);
  if (Texture == nullptr) return {0, 0, 0, 0, 0};
  return {Texture->ID, Texture->Width, Texture->Height, Texture->U, Texture->V};
}

void TPHXRecordingLink::SetColor(uint32_t Color) {
  if (FBelow) return FBelow->SetColor(Color);
  Record("SetColor", {double(Color)});
}

void TPHXRecordingLink::SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2,
                               uint8_t A3, uint8_t A4) {
  if (FBelow) return FBelow->SetVCA(C1, C2, C3, C4, A1, A2, A3, A4);
  Record("SetVCA",
         {double(C1), double(C2), double(C3), double(C4), double(A1), double(A2), double(A3), double(A4)});
}

void TPHXRecordingLink::SetScale(float ScaleX, float ScaleY) {
  if (FBelow) return FBelow->SetScale(ScaleX, ScaleY);
  // The floats go into the number list as doubles directly.
  Record("SetScale", {ScaleX, ScaleY});
}

void TPHXRecordingLink::SetBlendMode(uint8_t Mode, bool SeparateAlpha) {
  if (FBelow) return FBelow->SetBlendMode(Mode, SeparateAlpha);
  Record("SetBlendMode", {double(Mode), double(SeparateAlpha)});
}

void TPHXRecordingLink::SetColorMode(uint8_t Mode) {
  if (FBelow) return FBelow->SetColorMode(Mode);
  Record("SetColorMode", {double(Mode)});
}

void TPHXRecordingLink::Batch2DBegin() {
  if (FBelow) return FBelow->Batch2DBegin();
  Record("Batch2DBegin", {});
}

void TPHXRecordingLink::Batch2DEnd() {
  if (FBelow) return FBelow->Batch2DEnd();
  Record("Batch2DEnd", {});
}

void TPHXRecordingLink::Batch2DFlush() {
  if (FBelow) return FBelow->Batch2DFlush();
  Record("Batch2DFlush", {});
}

void TPHXRecordingLink::DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H,
                                      float Angle, const zgl::zglTRect& Cut, uint8_t Alpha, uint32_t FX) {
  // Sprite and tri-list calls route by texture ownership, not by FBelow alone.
  if (TPHXRecordingLink* below = BelowFor(Texture))
    return below->DrawCutSprite(Texture, X, Y, W, H, Angle, Cut, Alpha, FX);
  Record("DrawCutSprite",
         {TextureID(Texture), X, Y, W, H, Angle, Cut.X, Cut.Y, Cut.W, Cut.H, double(Alpha), double(FX)});
}

void TPHXRecordingLink::DrawFrameSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H,
                                        float Angle, uint16_t Frame, uint8_t Alpha, uint32_t FX) {
  if (TPHXRecordingLink* below = BelowFor(Texture)) {
    return below->DrawFrameSprite(Texture, X, Y, W, H, Angle, Frame, Alpha, FX);
  }
  Record("DrawFrameSprite",
         {TextureID(Texture), X, Y, W, H, Angle, double(Frame), double(Alpha), double(FX)});
}

void TPHXRecordingLink::DrawTriList(zgl::zglPTexture Texture, const zgl::zglTPoint2D* Points,
                                    const zgl::zglTPoint2D* TexCoords, int32_t iLo, int32_t iHi,
                                    uint32_t Color, uint8_t Alpha, uint32_t FX) {
  if (TPHXRecordingLink* below = BelowFor(Texture)) {
    return below->DrawTriList(Texture, Points, TexCoords, iLo, iHi, Color, Alpha, FX);
  }
  // Only the index range, color, alpha and FX are recorded, not the point or texture-coordinate
  // arrays.
  Record("DrawTriList",
         {TextureID(Texture), double(iLo), double(iHi), double(Color), double(Alpha), double(FX)});
}

void TPHXRecordingLink::DrawLine(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha,
                                 uint32_t FX) {
  if (FBelow) return FBelow->DrawLine(X1, Y1, X2, Y2, Color, Alpha, FX);
  Record("DrawLine", {X1, Y1, X2, Y2, double(Color), double(Alpha), double(FX)});
}

void TPHXRecordingLink::DrawRect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha,
                                 uint32_t FX) {
  if (FBelow) return FBelow->DrawRect(X, Y, W, H, Color, Alpha, FX);
  Record("DrawRect", {X, Y, W, H, double(Color), double(Alpha), double(FX)});
}

void TPHXRecordingLink::DrawCircle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha,
                                   uint16_t Quality, uint32_t FX) {
  if (FBelow) return FBelow->DrawCircle(X, Y, Radius, Color, Alpha, Quality, FX);
  Record("DrawCircle", {X, Y, Radius, double(Color), double(Alpha), double(Quality), double(FX)});
}

void TPHXRecordingLink::DrawPicture(phxImage::TPHXImage* Image, int32_t Pattern, float X, float Y,
                                    uint8_t Alpha, float Scale, float Angle) {
  if (FBelow) return FBelow->DrawPicture(Image, Pattern, X, Y, Alpha, Scale, Angle);
  // The image itself is not recorded, only pattern, position, alpha, scale and angle.
  Record("DrawPicture", {double(Pattern), X, Y, double(Alpha), Scale, Angle});
}

zgl::zglPFont TPHXRecordingLink::LoadFont(const std::string& FileName) {
  if (FBelow) return FBelow->LoadFont(FileName);
  Record("LoadFont", {}, FileName);
  // Recording makes no font, so callers get nullptr; the recording text calls never read the font
  // they are given.
  return nullptr;
}

void TPHXRecordingLink::DeleteFont(zgl::zglPFont Font) {
  if (FBelow) return FBelow->DeleteFont(Font);
  // Only the call name is recorded, not the font pointer.
  Record("DeleteFont", {});
}

void TPHXRecordingLink::TextDrawEx(zgl::zglPFont Font, float X, float Y, float Scale, float Step,
                                   const std::string& Text, uint8_t Alpha, uint32_t Color, uint32_t Flags) {
  if (FBelow) return FBelow->TextDrawEx(Font, X, Y, Scale, Step, Text, Alpha, Color, Flags);
  Record("TextDrawEx", {X, Y, Scale, Step, double(Alpha), double(Color), double(Flags)}, Text);
}

void TPHXRecordingLink::TextDrawInRectEx(zgl::zglPFont Font, const zgl::zglTRect& Rect, float Scale,
                                         float Step, const std::string& Text, uint8_t Alpha, uint32_t Color,
                                         uint32_t Flags) {
  if (FBelow) return FBelow->TextDrawInRectEx(Font, Rect, Scale, Step, Text, Alpha, Color, Flags);
  Record("TextDrawInRectEx",
         {Rect.X, Rect.Y, Rect.W, Rect.H, Scale, Step, double(Alpha), double(Color), double(Flags)}, Text);
}

float TPHXRecordingLink::TextGetWidth(zgl::zglPFont Font, const std::string& Text, float Step) {
  // Measurements are not recorded and read as 0 when no recording link sits below.
  return FBelow ? FBelow->TextGetWidth(Font, Text, Step) : 0;
}

float TPHXRecordingLink::TextGetHeight(zgl::zglPFont Font, float Width, const std::string& Text, float Scale,
                                       float Step) {
  return FBelow ? FBelow->TextGetHeight(Font, Width, Text, Scale, Step) : 0;
}

void TPHXRecordingLink::TextFxSetLength(int32_t Length, zgl::zglTPoint2D* LastCoord) {
  if (FBelow) return FBelow->TextFxSetLength(Length, LastCoord);
  // LastCoord is neither recorded nor written.
  Record("TextFxSetLength", {double(Length)});
}

// ---- binding ---------------------------------------------------------------------------------------

TPHXEngineLink& EngineLink() { return Bound != nullptr ? *Bound : EngineOwn; }
// Passing nullptr sends EngineLink() back to the built-in engine link; a live recording link's
// destructor still restores its own saved binding later.
void BindEngineLink(TPHXEngineLink* Link) { Bound = Link; }

}  // namespace phxEngineLink
