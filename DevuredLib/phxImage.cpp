/*
 * Holds a picture as one engine texture plus a list of named rectangular patterns and tags. It
 * loads the picture from a .phximg file, from a texture with an .xml atlas beside it, or from a
 * plain picture file, and draws patterns through the engine link. Loaders set FTexture, FWidth,
 * FHeight and the patterns, delete any previous texture before replacing it, and most end with
 * Initialize. The image owns FTexture until its destructor deletes it. The draw calls set engine
 * scale, colour and blend for one sprite and put them back afterwards, and several cache the last
 * drawn pattern in FPattern.
 */
#include "DevuredLib/phxImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage_shared.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_utils.h"
#include "platform/files.h"
#include "platform/rounding.h"

namespace phxImage {

using phxEngineLink::EngineLink;
using phxEngineLink::TPHXEngineLink;

namespace {

std::string IntText(int32_t value) { return std::to_string(value); }

}  // namespace

// A missing file raises the file-open error.
std::string ReadWholeFile(const std::string& FileName) {
  // Without an open archive the file is read through a stream sized to the file; with one, the
  // engine's memory loader fetches it and a failed load raises EFOpenError.
  if (!zgl::file_ArchiveIsOpen()) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
  }
  zgl::zglTMemory memory;
  if (!zgl::mem_LoadFromFile(memory, FileName)) throw EFOpenError("Cannot open file \"" + FileName + "\".");
  std::string bytes;
  // An empty load leaves the result empty without reading Memory; the bytes are copied, so the
  // engine buffer can be freed right after.
  if (memory.Size > 0) bytes.assign(static_cast<const char*>(memory.Memory), memory.Size);
  zgl::mem_Free(memory);
  return bytes;
}

// ---- image ----------------------------------------------------------------------------------

TPHXImage::TPHXImage(phxDevice::TPHXDevice* ADevice)
    : FDevice(ADevice),
      FPatterns(std::make_unique<TPHXPatternList>()),
      FTags(std::make_unique<TPHXTagList>(this)) {}

// Wraps an existing texture under the name "Image" with no device; the image then owns it and the
// destructor deletes it.
TPHXImage::TPHXImage(zgl::zglTTexture* ATexture) : TPHXImage(static_cast<phxDevice::TPHXDevice*>(nullptr)) {
  FName = "Image";
  FTexture = ATexture;
}

TPHXImage::~TPHXImage() {
  if (FTexture) EngineLink().DeleteTexture(FTexture);
}

// Names are stored in lower case together with their hash; code that assigns FName directly leaves
// FHashValue unchanged.
void TPHXImage::SetName(const std::string& Value) {
  FName = LowerAscii(Value);
  FHashValue = NameHash(FName);
}

// Header layout: 6-byte "PHXIMG", an int32 version that must equal PHXIMAGE_VERSION, name, width,
// height, then the pattern and tag lists; a wrong magic or version throws before any field
// changes.
void TPHXImage::LoadHeaderFromStream(TStream& Stream) {
  // Zero-filled, so a short read fails the magic check instead of comparing stale bytes.
  char ident[6] = {};
  Stream.Read(ident, 6);
  if (std::memcmp(ident, "PHXIMG", 6) != 0) {
    throw platform::Exception("Not a valid Devured image. " + FFileName);
  }
  int32_t version = Stream.ReadValue<int32_t>();
  if (version != PHXIMAGE_VERSION) {
    throw platform::Exception("Image version missmatch [File: " + IntText(version) +
                              " Code: " + IntText(PHXIMAGE_VERSION) + "].");
  }
  FName = ReadString(Stream);
  FWidth = KeptCoordinate(Stream.ReadValue<int32_t>());
  FHeight = KeptCoordinate(Stream.ReadValue<int32_t>());
  FPatterns->LoadFromStream(Stream);
  FTags->LoadFromStream(Stream);
}

// Writes the header fields in the order LoadHeaderFromStream reads them, with no texture block
// after them, so LoadFromFile reads such a file only when a .png of the same base name sits beside
// it.
void TPHXImage::SaveToStream(TStream& Stream) const {
  Stream.WriteBuffer("PHXIMG", 6);
  Stream.WriteValue<int32_t>(PHXIMAGE_VERSION);
  WriteWideString(Stream, FName);
  Stream.WriteValue<int32_t>(FWidth);
  Stream.WriteValue<int32_t>(FHeight);
  FPatterns->SaveToStream(Stream);
  FTags->SaveToStream(Stream);
}

void TPHXImage::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// Replaces the patterns with a grid stepped by the pattern size, row by row, and edge cells are
// not clipped: a 100x64 image with 32x32 cells gives columns at 0, 32, 64 and 96 and rows at 0 and
// 32, eight patterns named Pattern 0 to Pattern 7, the last column reaching 128.
void TPHXImage::GenerateRectangularPatterns(int32_t PatternWidth, int32_t PatternHeight, bool CenterPivots) {
  // An image without size keeps its patterns.
  if (FWidth == 0 || FHeight == 0) return;
  // A step of at least 1 keeps the loops finite; the int64 counters cannot overflow when a step is
  // added near the int32 limit.
  PatternWidth = std::max(PatternWidth, 1);
  PatternHeight = std::max(PatternHeight, 1);
  FPatterns->Clear();
  for (int64_t y = 0; y < FHeight; y += PatternHeight) {
    for (int64_t x = 0; x < FWidth; x += PatternWidth) {
      int32_t pivotX = CenterPivots ? PatternWidth / 2 : 0;
      int32_t pivotY = CenterPivots ? PatternHeight / 2 : 0;
      FPatterns->Add("Pattern " + IntText(FPatterns->GetCount()), int32_t(x), int32_t(y), PatternWidth,
                     PatternHeight, pivotX, pivotY);
    }
  }
  Initialize();
}

// Adds one pattern covering the whole image, named after it, to the existing patterns; a centred
// pivot uses integer halves, so 33 wide gives 16.
void TPHXImage::GenerateSinglePattern(bool CenterPivot) {
  FPatterns->Add(FName, 0, 0, FWidth, FHeight, CenterPivot ? FWidth / 2 : 0, CenterPivot ? FHeight / 2 : 0);
  Initialize();
}

void TPHXImage::ChangePivot(int32_t PatternIndex, const TVector2i& Pivot) {
  PHXAssert(PatternIndex >= 0 && PatternIndex < FPatterns->GetCount(), "List index out of bounds");
  // The pattern is copied, its pivot changed and the copy written back with SetItem.
  TPHXPattern pattern = (*FPatterns)[PatternIndex];
  pattern.Pivot = Pivot;
  FPatterns->SetItem(PatternIndex, pattern);
}

// ---- the engine, through the library's link -----------------------------------------------

namespace {

// Images load without colour key, as default 2D textures.
zgl::zglTTexture* LoadImageTexture(const std::string& FileName) {
  return EngineLink().LoadTextureFromFile(FileName, zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
}

// PNG data held in Bytes.
zgl::zglTTexture* LoadImageTextureFromPng(const std::string& Bytes) {
  return EngineLink().LoadTextureFromMemory(std::vector<uint8_t>(Bytes.begin(), Bytes.end()), "PNG",
                                            zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
}

// Keeps the part after the last / or \, so "a/b\c.png" gives "c.png"; a name without a separator
// is returned whole.
std::string FilePart(const std::string& FileName) {
  size_t slash = FileName.find_last_of("/\\");
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

// While the engine's file layer reads from an archive, image files are taken out of it: the
// archive holds them by their file names alone. Otherwise the file system serves.
std::string LoadName(const std::string& FileName) {
  return zgl::file_ArchiveIsOpen() ? FilePart(FileName) : FileName;
}

// Replaces the extension, Extension including its dot: "pic.png" gives "pic.xml", while in
// "data/v1.2/pic" the dot belongs to a folder and ".xml" is appended.
std::string WithExtension(const std::string& FileName, const std::string& Extension) {
  size_t dot = FileName.rfind('.');
  size_t slash = FileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileName + Extension;
  return FileName.substr(0, dot) + Extension;
}

uint8_t AlphaByte(float alpha) { return static_cast<uint8_t>(platform::RoundToInt(alpha * 255) & 0xFF); }

zgl::zglTRect SourceRect(const TPHXPattern& p) {
  return zgl::zglTRect{float(p.X), float(p.Y), float(p.Width), float(p.Height)};
}

}  // namespace

// Turns two corners into origin and size: (10, 20, 50, 80) gives X 10, Y 20, W 40, H 60.
zgl::zglTRect getzglTRect(float X, float Y, float X2, float Y2) {
  return zgl::zglTRect{X, Y, X2 - X, Y2 - Y};
}

// ---- loading --------------------------------------------------------------------------------

namespace {
void LogTexture(const std::string& FileName, TPHXEngineLink& engine, zgl::zglTTexture* texture) {
  char line[512];
  std::snprintf(line, sizeof line, "Texture %40s ID : %d Width : %d Height : %d", FilePart(FileName).c_str(),
                int(engine.TextureInfo(texture).ID), engine.TextureInfo(texture).Width,
                engine.TextureInfo(texture).Height);
  zgl::log_Add(line);
}
}  // namespace

// Does not delete the previous texture, so callers do that first; the size is then taken from the
// new texture.
void TPHXImage::SetTexture(zgl::zglTTexture* Value) {
  FTexture = Value;
  UpdateSize();
}

void TPHXImage::UpdateSize() {
  FWidth = EngineLink().TextureInfo(FTexture).Width;
  FHeight = EngineLink().TextureInfo(FTexture).Height;
}

// The path is chosen by extension and neighbour file. A .phximg file loads through LoadFromFile. A
// picture with an .xml of the same base name loads as an atlas. Any other picture becomes one
// full-size pattern, and the atlas name it lacks is kept for PieceIndex to report.
void TPHXImage::LoadImage(const std::string& AFileName) {
  FFileName = AFileName;
  std::string loadName = LoadName(AFileName);
  std::string baseName = zgl::file_GetName(AFileName);
  if (SameTextAscii(zgl::file_GetExtension(loadName), "phximg")) {
    LoadFromFile(loadName);
    SetName(baseName);
    return;
  }
  FMissingAtlas.clear();
  if (zgl::file_Exists(WithExtension(loadName, ".xml"))) {
    LoadSparrowFromFile(AFileName);
  } else {
    FMissingAtlas = WithExtension(loadName, ".xml");
    if (FTexture) EngineLink().DeleteTexture(FTexture);
    FTexture = LoadImageTexture(loadName);
    UpdateSize();
    // Added after UpdateSize so the pattern takes the texture's size; it joins any patterns
    // already in the list.
    FPatterns->Add(baseName, 0, 0, FWidth, FHeight);
  }
  LogTexture(FFileName, EngineLink(), FTexture);
  SetName(baseName);
  UpdateSize();
  Initialize();
}

void TPHXImage::LoadImage(const std::string& FileName, TStream& Stream) {
  // A .phximg name reads header and texture from Stream; any other name loads the texture from the
  // named file, leaves Stream unread, and takes the file part as name without lower-casing.
  if (SameTextAscii(zgl::file_GetExtension(FileName), "phximg")) {
    LoadFromStream(Stream);
  } else {
    if (FTexture) EngineLink().DeleteTexture(FTexture);
    FTexture = LoadImageTexture(FileName);
    FName = FilePart(FileName);
    UpdateSize();
  }
  LogTexture(FileName, EngineLink(), FTexture);
}

// The patterns are filled from the .xml of the same base name only when that file exists.
void TPHXImage::LoadSparrowFromFile(const std::string& FileName) {
  std::string loadName = LoadName(FileName);
  if (FTexture) EngineLink().DeleteTexture(FTexture);
  FTexture = LoadImageTexture(loadName);
  LogTexture(FileName, EngineLink(), FTexture);
  SetName(zgl::file_GetName(FileName));
  UpdateSize();
  std::string atlas = WithExtension(loadName, ".xml");
  if (zgl::file_Exists(atlas)) FPatterns->LoadFromXml(atlas);
}

void TPHXImage::LoadFromFile(const std::string& FileName) {
  FFileName = FileName;
  // A .png with the same base name beside the file is used as the texture instead of the block
  // inside the file; FFileName is set first because LoadFromStream builds that .png name from it.
  FExternalTexture = zgl::file_Exists(WithExtension(FileName, ".png"));
  {
    // The whole file is read into memory first, so archive and file system both load through the
    // same byte stream.
    TBytesStream file(ReadWholeFile(FileName));
    NamingFile(FileName, [&] { LoadFromStream(file); });
  }
  LogTexture(FileName, EngineLink(), FTexture);
}

void TPHXImage::LoadFromStream(TStream& Stream) {
  LoadHeaderFromStream(Stream);
  if (FExternalTexture) {
    if (FTexture) EngineLink().DeleteTexture(FTexture);
    FTexture = LoadImageTexture(WithExtension(FFileName, ".png"));
  } else {
    LoadTextureFromStream(Stream);
  }
  Initialize();
}

// Texture block: "PHXTEX", int32 version, name, width, height, format byte, int32 size, texture
// settings, compressor name, then PNG data up to the end of the stream, so the block must be the
// last thing in it.
void TPHXImage::LoadTextureFromStream(TStream& Stream) {
  char ident[6] = {};
  Stream.Read(ident, 6);
  if (std::memcmp(ident, "PHXTEX", 6) != 0)
    throw platform::Exception("Not a valid Devured texture." + FFileName);
  Stream.ReadValue<int32_t>();  // the version is not checked
  FName = ReadAnsiString(Stream);
  FWidth = Stream.ReadValue<int32_t>();
  FHeight = Stream.ReadValue<int32_t>();
  Stream.ReadValue<uint8_t>();  // format
  Stream.ReadValue<int32_t>();  // size
  TPHXTextureSettings settings;
  settings.LoadFromStream(Stream);
  ReadAnsiString(Stream);  // compressor
  std::string png(static_cast<size_t>(Stream.Remaining()), '\0');
  Stream.ReadBuffer(png.data(), static_cast<int64_t>(png.size()));
  if (FTexture) EngineLink().DeleteTexture(FTexture);
  // SetTexture resets width and height from the decoded PNG, overriding the values just read.
  SetTexture(LoadImageTextureFromPng(png));
}

// Reports a missing atlas once: the first failed lookup of a non-empty name logs and clears
// FMissingAtlas, so later misses of any name are silent; the index is returned either way.
int32_t TPHXImage::PieceIndex(const std::string& Name) {
  const int32_t index = FPatterns->IndexOf(Name);
  if (index < 0 && !Name.empty() && !FMissingAtlas.empty()) {
    zgl::log_Add("Cannot open file \"" + platform::ResolveName(FMissingAtlas) + "\": the picture " + FName +
                 " has no piece " + Name + ".");
    FMissingAtlas.clear();
  }
  return index;
}

zgl::zglTRect TPHXImage::ImageRect() const { return getzglTRect(0, 0, float(FWidth), float(FHeight)); }

zgl::zglTRect TPHXImage::PatternRect(int32_t APatternIndex) {
  // A lone pattern of zero width is given the texture's size and stored, so it is sized only on
  // the first call.
  if (FPatterns->GetCount() == 1 && (*FPatterns)[0].Width == 0) {
    TPHXPattern fixed = (*FPatterns)[0];
    fixed.Width = EngineLink().TextureInfo(FTexture).Width;
    fixed.Height = EngineLink().TextureInfo(FTexture).Height;
    FPatterns->SetItem(0, fixed);
  }
  TPHXPattern p = FPatterns->GetItem(APatternIndex);
  // A pattern at 16, 8 of size 32x32 gives corners 16, 8, 48, 40 and so the rect 16, 8, 32, 32.
  return getzglTRect(float(p.X), float(p.Y), float(p.X + p.Width), float(p.Y + p.Height));
}

void TPHXImage::PatternRect(const std::string& APatternName, zgl::zglTRect& Rect) {
  int32_t index = FPatterns->IndexOf(APatternName);
  if (index >= 0) Rect = PatternRect(index);
}

// ---- drawing --------------------------------------------------------------------------------

void TPHXImage::Draw(float X, float Y, int32_t PatternIndex, float AScale, float Angle, int32_t Alpha,
                     uint32_t Color, bool DoCenter, TDrawEffect DrawEffect, uint32_t FX, float AScaleX,
                     float AScaleY) {
  // Draws nothing without a texture, with Alpha 0 or below, or with zero scale.
  if (!FTexture || Alpha <= 0 || AScale == 0) return;
  TPHXEngineLink& engine = EngineLink();
  zgl::zglTRect source;
  // Without patterns the whole texture is the source; otherwise the pattern is also cached in
  // FPattern, which the by-name Draw compares against.
  if (FPatterns->GetCount() == 0) {
    source = zgl::zglTRect{0, 0, float(engine.TextureInfo(FTexture).Width),
                           float(engine.TextureInfo(FTexture).Height)};
  } else {
    FPattern = FPatterns->GetItem(PatternIndex);
    source = SourceRect(FPattern);
  }
  if (AScale != 1 || AScaleX != 1 || AScaleY != 1) {
    // Only an axis scale of exactly -1 becomes a flip with scale 1; other negative values pass on
    // as scale.
    if (AScaleX == -1) {
      AScaleX = 1;
      FX |= FX2D_FLIPX;
    }
    if (AScaleY == -1) {
      AScaleY = 1;
      FX |= FX2D_FLIPY;
    }
    engine.SetScale(AScale * AScaleX, AScale * AScaleY);
    FX |= FX2D_SCALE;
  }
  if (Color != 0xFFFFFF) engine.SetColor(Color);
  if (!DoCenter) {
    X -= source.W * AScale * AScaleX / 2;
    Y -= source.H * AScale * AScaleY / 2;
  }
  if (DrawEffect == dfADD) engine.SetBlendMode(FX_BLEND_ADD, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_SET);
  // Alpha is masked to a byte, so values above 255 wrap: 300 draws as 44.
  engine.DrawCutSprite(FTexture, X, Y, source.W, source.H, Angle, source, uint8_t(Alpha & 0xFF),
                       FX | FX_COLOR);
  // State is reset unconditionally, so the next draw starts white, unscaled and with normal
  // blending.
  engine.SetColor(0xFFFFFF);
  engine.SetScale(1, 1);
  engine.SetBlendMode(FX_BLEND_NORMAL, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_MIX);
}

void TPHXImage::Draw(float X, float Y, const std::string& PatternName, float AScale, float Angle,
                     int32_t Alpha, uint32_t Color, bool DoCenter, TDrawEffect DrawEffect) {
  TPHXEngineLink& engine = EngineLink();
  uint32_t fx = FX_BLEND;
  // The pattern is looked up only when the name differs from the cached one, and the lookup uses
  // the lower-cased name.
  if (PatternName != FPattern.Name) FPatterns->Find(LowerAscii(PatternName), FPattern);
  zgl::zglTRect source = SourceRect(FPattern);
  if (AScale != 1) {
    engine.SetScale(AScale, AScale);
    fx |= FX2D_SCALE;
  }
  // Shifts X and Y back by half the scaled size: a 64-wide pattern at scale 2 moves 64 to the
  // left.
  if (DoCenter) {
    X -= source.W * AScale / 2;
    Y -= source.H * AScale / 2;
  }
  if (Color != 0xFFFFFF) engine.SetColor(Color);
  if (DrawEffect == dfADD) engine.SetBlendMode(FX_BLEND_ADD, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_SET);
  engine.DrawCutSprite(FTexture, X, Y, source.W, source.H, Angle, source, uint8_t(Alpha & 0xFF),
                       fx | FX_COLOR);
  if (Color != 0xFFFFFF) engine.SetColor(0xFFFFFF);
  if (DrawEffect == dfADD) engine.SetBlendMode(FX_BLEND_NORMAL, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_MIX);
  engine.SetScale(1, 1);
}

void TPHXImage::DrawEx(const TVector3f& Position, const TVector2f& Scale, float Rotation,
                       const TColor4f& Color, int32_t PatternIndex) {
  // Only X and Y of Position and the X scale are used; the colour's alpha becomes the draw alpha.
  DrawCompleto(this, PatternIndex, Position.X, Position.Y, Color, Rotation, Scale.X, false, dfNormal);
}

void TPHXImage::StrechDraw(const TRectf& Rect, const TColor4f& Color, bool KeepAspect, int32_t PatternIndex,
                           float Angle, bool DoCenter) {
  TPHXEngineLink& engine = EngineLink();
  float x = Rect.Left, y = Rect.Top;
  zgl::zglTRect source;
  if (FPatterns->GetCount() == 0) {
    source = zgl::zglTRect{0, 0, float(engine.TextureInfo(FTexture).Width),
                           float(engine.TextureInfo(FTexture).Height)};
  } else {
    FPattern = FPatterns->GetItem(PatternIndex);
    source = SourceRect(FPattern);
  }
  // The scales map the source onto the rectangle; KeepAspect takes the larger one, so a 100x100
  // source in a 200x100 rect draws 200x200 and overflows the height.
  float scaleX = (Rect.Right - Rect.Left) / source.W;
  float scaleY = (Rect.Bottom - Rect.Top) / source.H;
  if (KeepAspect) scaleX = scaleY = std::max(scaleX, scaleY);
  engine.SetScale(scaleX, scaleY);
  engine.SetColor(ColorToRGB(Color));
  if (DoCenter) {
    // The shift uses the unscaled source size rounded half to even: 33 wide gives 16.5, rounded to
    // 16.
    x -= float(platform::RoundHalfEven(source.W / 2));
    y -= float(platform::RoundHalfEven(source.H / 2));
  }
  engine.DrawCutSprite(FTexture, x, y, source.W, source.H, Angle, source, AlphaByte(Color.Alpha),
                       FX_BLEND | FX_COLOR | FX2D_SCALE);
  // Put the state back, so the next draw is not tinted or scaled.
  engine.SetScale(1, 1);
  engine.SetColor(0xFFFFFF);
}

void TPHXImage::DrawArea(int32_t X, int32_t Y, const TRecti& Area, int32_t PatternIndex, uint32_t Color,
                         uint8_t Alpha) {
  if (Alpha == 0) return;
  TPHXEngineLink& engine = EngineLink();
  FPattern = FPatterns->GetItem(PatternIndex);
  // Area is in pattern coordinates, offset by the pattern's origin, and only its height is capped
  // at the pattern's: a pattern at 64, 0 of height 32 with area 8, 4, 24, 50 gives a source at 72,
  // 4, 16 wide and 32 high.
  float height = float(std::min(Area.Bottom - Area.Top, FPattern.Height));
  zgl::zglTRect source{float(FPattern.X + Area.Left), float(FPattern.Y + Area.Top),
                       float(Area.Right - Area.Left), height};
  engine.SetColor(Color);
  engine.DrawCutSprite(FTexture, float(X), float(Y), source.W, source.H, 0, source, Alpha,
                       FX_BLEND | FX_COLOR);
  engine.SetColor(0xFFFFFF);
}

void TPHXImage::DrawArea(int32_t X, int32_t Y, const TRecti& Area, int32_t PatternIndex,
                         const TColor4f& Color1, const TColor4f& Color2, const TColor4f& Color3,
                         const TColor4f& Color4, uint32_t FX) {
  TPHXEngineLink& engine = EngineLink();
  FPattern = FPatterns->GetItem(PatternIndex);
  zgl::zglTRect source{float(FPattern.X + Area.Left), float(FPattern.Y + Area.Top),
                       float(Area.Right - Area.Left), float(Area.Bottom - Area.Top)};
  // Additive blend with per-corner colours and alphas shapes the sprite; the overall alpha stays
  // 255 and the blend is reset afterwards.
  engine.SetBlendMode(FX_BLEND_ADD, true);
  engine.SetVCA(ColorToRGB(Color1), ColorToRGB(Color2), ColorToRGB(Color3), ColorToRGB(Color4),
                AlphaByte(Color1.Alpha), AlphaByte(Color2.Alpha), AlphaByte(Color3.Alpha),
                AlphaByte(Color4.Alpha));
  engine.DrawCutSprite(FTexture, float(X), float(Y), source.W, source.H, 0, source, 255,
                       FX | FX2D_VCA | FX_COLOR);
  engine.SetBlendMode(FX_BLEND_NORMAL, true);
}

void TPHXImage::TileDraw(float, float, int32_t, int32_t, int32_t PatternIndex) {
  PHXAssert(PatternIndex >= 0 && PatternIndex < FPatterns->GetCount(), "Invalid pattern index.");
}

void TPHXImage::DrawEx(const TVector3f&, const TVector2f&, float, const TColor4f&) {}
void TPHXImage::DrawRotate(float, float, float) {}
void TPHXImage::DrawRotate(float, float, float, int32_t) {}
void TPHXImage::DrawRotate(float, float, float, int32_t, const TColor4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, const TColor4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t, const TColor4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t, const TVector2f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t, const TColor4f&, const TVector2f&) {}
void TPHXImage::StrechDraw(float, float, float, float) {}
void TPHXImage::StrechDraw(float, float, float, float, int32_t) {}
void TPHXImage::StrechDraw(const TRectf&, const TColor4f&, bool) {}
void TPHXImage::TileDraw(float, float, int32_t, int32_t) {}
void TPHXImage::DrawAlpha(float, float, float) {}
void TPHXImage::DrawAlpha(float, float, int32_t, float) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, const TColor4f&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, int32_t) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, int32_t, const TColor4f&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, const TMatrix4f&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, int32_t, const TMatrix4f&) {}

void TPHXImage::DrawWaveHorz(const TRecti&, TWaveFunction WaveFunct, float, int32_t) {
  PHXAssert(WaveFunct != nullptr);
}
void TPHXImage::DrawWaveHorz(const TRecti&, TWaveFunction, float, int32_t, int32_t) {}
void TPHXImage::DrawWaveVert(const TRecti&, TWaveFunction WaveFunct, float, int32_t) {
  PHXAssert(WaveFunct != nullptr);
}

void DrawCompleto(TPHXImage* AImage, int32_t APatternIndex, float X, float Y, const TColor4f& Color,
                  float Angle, float Scale, bool DoCenter, TDrawEffect DrawEffect) {
  // The colour's 0..1 alpha is scaled to 0..255, and the draw uses plain blending with unit axis
  // scales.
  AImage->Draw(X, Y, APatternIndex, Scale, Angle, platform::RoundToInt(Color.Alpha * 255), ColorToRGB(Color),
               DoCenter, DrawEffect, FX_BLEND, 1, 1);
}

void DrawCompleto(TPHXImage* AImage, const std::string& APattern, float X, float Y, const TColor4f& Color,
                  float Angle, float Scale, bool DoCenter, TDrawEffect DrawEffect) {
  DrawCompleto(AImage, AImage->GetPatterns().IndexOf(APattern), X, Y, Color, Angle, Scale, DoCenter,
               DrawEffect);
}

void TextureStretch(TPHXImage* AImage, int32_t APatternIndex, int32_t Left, int32_t Top, int32_t Width,
                    int32_t Height, float, float Alpha) {
  // Unlike DrawCompleto, Alpha here is already on the 0..255 scale; the pattern is stretched to
  // Width by Height.
  zgl::zglTRect source = AImage->PatternRect(APatternIndex);
  EngineLink().DrawCutSprite(AImage->GetTexture(), float(Left), float(Top), float(Width), float(Height), 0,
                             source, uint8_t(platform::RoundToInt(Alpha) & 0xFF), FX_BLEND);
}

void TextureStretchCut(TPHXImage* AImage, int32_t APatternIndex, int32_t Left, int32_t Top, int32_t,
                       int32_t Height, int32_t CutWidth, float, float Alpha) {
  zgl::zglTRect source = AImage->PatternRect(APatternIndex);
  // Source and destination share CutWidth, so the left CutWidth pixels of the pattern are drawn
  // unscaled across while the height is stretched to Height.
  source.W = float(CutWidth);
  EngineLink().DrawCutSprite(AImage->GetTexture(), float(Left), float(Top), float(CutWidth), float(Height), 0,
                             source, uint8_t(platform::RoundToInt(Alpha) & 0xFF), FX_BLEND);
}

}  // namespace phxImage
