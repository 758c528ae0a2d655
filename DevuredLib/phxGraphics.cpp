/*
 * Holds CPU-side pixel buffers and a registry of importers and exporters keyed by file extension.
 * Each pixel format maps through PixelGetSet to a reader and a writer. These convert one pixel to
 * or from a TColor4b and advance a byte pointer. TPHXBitmap caches the pair for its format, and
 * its conversion, channel import, fill, copy and blend work all walk memory through them. Pixel
 * memory comes from GraphicAlloc and goes back through GraphicFree, so a bitmap can adopt buffers
 * filled by importers or compressors. StartUp and ShutDown empty the shared GraphicFormats
 * registry, which Register fills and lookups search by the extension of a file name.
 */
#include "DevuredLib/phxGraphics.h"

#include <algorithm>
#include <cstring>

#include "platform/rounding.h"

namespace phxGraphics {

// Entries hold importer and exporter pointers that the list does not own, so registered objects
// must outlive their use through this list.
TPHXGraphicFormatList GraphicFormats;

// Rows are indexed by TPHXPixelFormat value, so their order must match the enumeration from pfNone
// to pfRGBA.
TPHXPixelGetSet PixelGetSet[5] = {{GetPixel_None, SetPixel_None},
                                  {GetPixel_Alpha, SetPixel_Alpha},
                                  {GetPixel_Luminance, SetPixel_Luminance},
                                  {GetPixel_RGB, SetPixel_RGB},
                                  {GetPixel_RGBA, SetPixel_RGBA}};

int32_t GetPixelFormatSize(TPHXPixelFormat PixelFormat) {
  // Values above pfRGBA would index past PixelFormatSize, so they give 0; for example, pfRGB gives
  // 3.
  return PixelFormat <= pfRGBA ? PixelFormatSize[PixelFormat] : 0;
}

int32_t nextPowerOfTwo(int32_t Size) {
  if (Size < 2) return 2;
  // Doubling stops at 1 << 30 so power never overflows int32. Size 100 passes through 64 and
  // returns 128, Size 64 returns 64, and anything above 2^30 returns 2^30.
  int32_t power = 2;
  while (power < Size && power < (1 << 30)) power <<= 1;
  return power;
}

// pfNone consumes no bytes: reads give transparent black and writes do nothing, so loops over a
// pfNone buffer never move their pointer.
void GetPixel_None(uint8_t*&, TColor4b& Color) { Color = {0, 0, 0, 0}; }
void SetPixel_None(uint8_t*&, const TColor4b&) {}

// One coverage byte, read back as white carrying that alpha.
void GetPixel_Alpha(uint8_t*& Data, TColor4b& Color) { Color = {255, 255, 255, *Data++}; }
void SetPixel_Alpha(uint8_t*& Data, const TColor4b& Color) { *Data++ = Color.Alpha; }

void GetPixel_Luminance(uint8_t*& Data, TColor4b& Color) {
  uint8_t l = *Data++;
  Color = {l, l, l, 255};
}
// Stores the plain mean of the three channels and drops alpha; for example, (200, 100, 0) stores
// 100. The sum is computed as int, so it cannot wrap before the division.
void SetPixel_Luminance(uint8_t*& Data, const TColor4b& Color) {
  *Data++ = static_cast<uint8_t>((Color.Red + Color.Green + Color.Blue) / 3);
}

// Three bytes in R, G, B order. Alpha reads as opaque and is dropped on write.
void GetPixel_RGB(uint8_t*& Data, TColor4b& Color) {
  Color = {Data[0], Data[1], Data[2], 255};
  Data += 3;
}
void SetPixel_RGB(uint8_t*& Data, const TColor4b& Color) {
  Data[0] = Color.Red;
  Data[1] = Color.Green;
  Data[2] = Color.Blue;
  Data += 3;
}

void GetPixel_RGBA(uint8_t*& Data, TColor4b& Color) {
  Color = {Data[0], Data[1], Data[2], Data[3]};
  Data += 4;
}
void SetPixel_RGBA(uint8_t*& Data, const TColor4b& Color) {
  Data[0] = Color.Red;
  Data[1] = Color.Green;
  Data[2] = Color.Blue;
  Data[3] = Color.Alpha;
  Data += 4;
}

// Writes the same pairs as the static initializer, by enum name, so a changed table is restored.
void InitializePixelMap() {
  PixelGetSet[pfNone] = {GetPixel_None, SetPixel_None};
  PixelGetSet[pfAlpha] = {GetPixel_Alpha, SetPixel_Alpha};
  PixelGetSet[pfLuminance] = {GetPixel_Luminance, SetPixel_Luminance};
  PixelGetSet[pfRGB] = {GetPixel_RGB, SetPixel_RGB};
  PixelGetSet[pfRGBA] = {GetPixel_RGBA, SetPixel_RGBA};
}

void StartUp() {
  InitializePixelMap();
  GraphicFormats.Clear();
}

void ShutDown() { GraphicFormats.Clear(); }

// Formats outside the enumeration fall back to the pfNone routines instead of indexing past the
// table.
const TPHXPixelGetSet& PixelRoutines(TPHXPixelFormat Format) {
  return PixelGetSet[Format <= pfRGBA ? Format : pfNone];
}

uint8_t* GraphicAlloc(int32_t Size) {
  // A size of zero or below yields nullptr rather than an empty block, so an empty bitmap has null
  // pixels.
  if (Size <= 0) return nullptr;
  uint8_t* block = new uint8_t[static_cast<size_t>(Size)];
  // Zeroed, so new RGBA memory starts as transparent black.
  std::memset(block, 0, static_cast<size_t>(Size));
  return block;
}

void GraphicFree(uint8_t*& Pixels) {
  // Nulling the caller's pointer makes a second free, such as the destructor after Resize,
  // harmless, because delete[] of null does nothing.
  delete[] Pixels;
  Pixels = nullptr;
}

namespace {

// Pixel (X, Y) of a graphic, or nullptr outside it.
uint8_t* GraphicPixel(const TPHXGraphic& Graphic, int32_t X, int32_t Y) {
  // Also checks against Graphic.Size, since a graphic is only a view and its Size may be smaller
  // than Width x Height x bytes per pixel.
  if (X < 0 || Y < 0 || X >= Graphic.Width || Y >= Graphic.Height || !Graphic.Pixels) return nullptr;
  // Uses 64-bit arithmetic. For (3, 2) in a 10-wide RGB graphic the offset is (2*10+3)*3 = 69.
  int64_t offset = (int64_t(Y) * Graphic.Width + X) * GetPixelFormatSize(Graphic.Format);
  if (offset + GetPixelFormatSize(Graphic.Format) > Graphic.Size) return nullptr;
  return Graphic.Pixels + offset;
}

// Width x height x bytes per pixel, refusing sizes beyond 32 bits.
int32_t ByteSize(int32_t Width, int32_t Height, TPHXPixelFormat Format) {
  // Negative dimensions count as 0. 1000 x 1000 RGBA gives 4,000,000 bytes, while 40000 x 20000
  // RGBA gives 3.2e9 and throws.
  int64_t size = int64_t(std::max(Width, 0)) * std::max(Height, 0) * GetPixelFormatSize(Format);
  if (size > INT32_MAX) throw platform::Exception("Bitmap too large");
  return static_cast<int32_t>(size);
}

std::string ExtensionOf(const std::string& FileName) {
  // Uses the last dot and keeps it, so "a.tar.gz" gives ".gz"; this matches registered extensions,
  // which include the dot.
  size_t dot = FileName.rfind('.');
  return dot == std::string::npos ? std::string() : FileName.substr(dot);
}

}  // namespace

// ---- importers, exporters and their registry -------------------------------------------------

void TPHXGraphicImporter::Register(TPHXGraphicImporter& Importer) {
  // The importer chooses its extensions by calling Add on the list.
  Importer.RegisterFormats(GraphicFormats);
}

void TPHXGraphicExporter::Register(TPHXGraphicExporter& Exporter) {
  Exporter.RegisterFormats(GraphicFormats);
}

void TPHXGraphicExporter::Read(const std::string& FileName, TPHXGraphic& Graphic) {
  // Opens the file read-only with writers locked out, then forwards to the virtual stream overload
  // supplied by the concrete exporter.
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [&](TStream& file) { Read(file, Graphic); });
}

void TPHXGraphicExporter::Write(const std::string& FileName, const TPHXGraphic& Graphic) {
  // fmCreate creates or truncates the file before the stream overload writes to it.
  TFileStream file(FileName, fmCreate);
  Write(file, Graphic);
}

TPHXGraphicFormat& TPHXGraphicFormatList::Entry(const std::string& Extension) {
  // An existing entry is reused, so one extension can carry both an importer and an exporter; a
  // new entry starts with both null.
  int32_t index = Find(Extension);
  if (index >= 0) return FList[index];
  TPHXGraphicFormat& entry = AppendGrowingFromCapacity();
  entry = TPHXGraphicFormat{Extension.substr(0, 8), nullptr, nullptr};
  return entry;
}

void TPHXGraphicFormatList::Add(TPHXGraphicImporter* Importer, const std::string& Extension) {
  // Registering again for the same extension replaces the previous importer.
  Entry(Extension).Importer = Importer;
}

void TPHXGraphicFormatList::Add(TPHXGraphicExporter* Exporter, const std::string& Extension) {
  Entry(Extension).Exporter = Exporter;
}

int32_t TPHXGraphicFormatList::Find(const std::string& FileName) const {
  std::string extension = ExtensionOf(FileName);
  for (int32_t i = 0; i < FCount; ++i) {
    // Linear scan where the first match wins; the comparison ignores ASCII case, so "PIC.PNG"
    // matches ".png".
    if (SameTextAscii(FList[i].Extension, extension)) return i;
  }
  return -1;
}

TPHXGraphicImporter* TPHXGraphicFormatList::FindImporter(const std::string& FileName) const {
  int32_t index = Find(FileName);
  return index >= 0 ? FList[index].Importer : nullptr;
}

bool TPHXGraphicFormatList::FindImporter(const std::string& FileName, TPHXGraphicImporter*& Importer) const {
  // Importer is set to null when no entry or importer exists, and the result mirrors that.
  Importer = FindImporter(FileName);
  return Importer != nullptr;
}

TPHXGraphicExporter* TPHXGraphicFormatList::FindExporter(const std::string& FileName) const {
  int32_t index = Find(FileName);
  return index >= 0 ? FList[index].Exporter : nullptr;
}

bool TPHXGraphicFormatList::FindExporter(const std::string& FileName, TPHXGraphicExporter*& Exporter) const {
  Exporter = FindExporter(FileName);
  return Exporter != nullptr;
}

// ---- bitmap ---------------------------------------------------------------------------------

TPHXBitmap::TPHXBitmap() = default;

// Copies the graphic's pixels; the graphic keeps its own memory.
TPHXBitmap::TPHXBitmap(const TPHXGraphic& Graphic) { Import(Graphic); }

TPHXBitmap::TPHXBitmap(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat) {
  Resize(AWidth, AHeight, AFormat);
}

// Only the pixels are freed; FCompressor is not owned.
TPHXBitmap::~TPHXBitmap() { GraphicFree(FPixels); }

// The view aliases FPixels, so it dangles after any Resize, Convert, ResizeCanvas, TakeOver or
// destruction.
TPHXGraphic TPHXBitmap::GetGraphic() { return {FWidth, FHeight, FFormat, FSize, FPixels}; }

// Must follow every change of FFormat, or per-pixel loops would step by the old format's size.
void TPHXBitmap::SetFormatRoutines(TPHXPixelFormat Format) {
  FPixelGet = PixelRoutines(Format).Get;
  FPixelSet = PixelRoutines(Format).Set;
}

void TPHXBitmap::Resize(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat) {
  // Computing the size first lets an oversized request throw before the old pixels are freed,
  // leaving the bitmap unchanged.
  int32_t size = ByteSize(AWidth, AHeight, AFormat);
  GraphicFree(FPixels);
  FPixels = GraphicAlloc(size);
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  FFormat = AFormat;
  FSize = size;
  SetFormatRoutines(AFormat);
}

void TPHXBitmap::ResizeCanvas(int32_t AWidth, int32_t AHeight) {
  // Only growth is allowed, because the loop reads whole old rows.
  PHXAssert(AWidth >= FWidth && AHeight >= FHeight);
  int32_t bpp = GetPixelFormatSize(FFormat);
  int32_t size = ByteSize(AWidth, AHeight, FFormat);
  uint8_t* canvas = GraphicAlloc(size);
  for (int32_t row = 0; row < FHeight; ++row) {
    // Each old row moves to the start of a new, wider row. Growing 3x2 RGBA to 4x4 moves row 1
    // from offset 12 to offset 16, and the new column and rows stay zero. The format is unchanged,
    // so the cached routines still apply.
    std::memcpy(canvas + int64_t(row) * AWidth * bpp, FPixels + int64_t(row) * FWidth * bpp,
                static_cast<size_t>(FWidth * bpp));
  }
  GraphicFree(FPixels);
  FPixels = canvas;
  FWidth = AWidth;
  FHeight = AHeight;
  FSize = size;
}

// 100x60 becomes 128x64, and a 0x0 bitmap becomes 2x2.
void TPHXBitmap::ResizeCanvasPowerOfTwo() { ResizeCanvas(nextPowerOfTwo(FWidth), nextPowerOfTwo(FHeight)); }

void TPHXBitmap::Import(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat, const void* Data) {
  Resize(AWidth, AHeight, AFormat);
  // Data must hold at least FSize bytes; with null Data the zeroed block is kept.
  if (FSize > 0 && Data) std::memcpy(FPixels, Data, static_cast<size_t>(FSize));
}

void TPHXBitmap::Import(const TPHXGraphic& Graphic) {
  // Guards the memcpy below, which reads ByteSize bytes from Graphic.Pixels.
  PHXAssert(Graphic.Size >= ByteSize(Graphic.Width, Graphic.Height, Graphic.Format),
            "Graphic smaller than its size says");
  Import(Graphic.Width, Graphic.Height, Graphic.Format, Graphic.Pixels);
}

void TPHXBitmap::Import(const TPHXGraphic& Graphic, TPHXPixelChannel Channel) {
  Import(Graphic);
  // Rewrites pixels in place: the format does not change, so read and write advance by the same
  // step and each pixel is written only after it is read. pcRed turns RGBA (10, 20, 30, 40) into
  // (10, 10, 10, 255); for single-byte formats the writer reduces the colour again.
  uint8_t* read = FPixels;
  uint8_t* write = FPixels;
  for (int64_t i = 0, n = int64_t(FWidth) * FHeight; i < n; ++i) {
    TColor4b c;
    FPixelGet(read, c);
    switch (Channel) {
      case pcRed:
        c = {c.Red, c.Red, c.Red, 255};
        break;
      case pcGreen:
        c = {c.Green, c.Green, c.Green, 255};
        break;
      case pcBlue:
        c = {c.Blue, c.Blue, c.Blue, 255};
        break;
      case pcAlpha:
        c = {c.Alpha, c.Alpha, c.Alpha, 255};
        break;
      case pcRGB:
        c.Alpha = 255;
        break;
      case pcRGBA:
        break;
    }
    FPixelSet(write, c);
  }
}

uint8_t* TPHXBitmap::PixelAddress(int32_t X, int32_t Y) const {
  // No bounds check here; callers test Inside first. Rows are packed, so the offset is
  // (Y*Width+X)*bpp.
  return FPixels + (int64_t(Y) * FWidth + X) * GetPixelFormatSize(FFormat);
}

void TPHXBitmap::SetPixel(int32_t X, int32_t Y, const TColor4b& Value) {
  // Out-of-range coordinates throw instead of being clipped, so the bitmap overload of CopyFrom
  // throws on any source or destination pixel outside.
  if (!Inside(X, Y)) {
    throw platform::Exception("TPHXBitmap.SetPixel: Coordinate " + std::to_string(X) + ", " +
                              std::to_string(Y) + " out of bounds.");
  }
  uint8_t* p = PixelAddress(X, Y);
  FPixelSet(p, Value);
}

TColor4b TPHXBitmap::GetPixel(int32_t X, int32_t Y) const {
  if (!Inside(X, Y)) {
    throw platform::Exception("TPHXBitmap.GetPixel: Coordinate " + std::to_string(X) + ", " +
                              std::to_string(Y) + " out of bounds.");
  }
  uint8_t* p = PixelAddress(X, Y);
  TColor4b c;
  FPixelGet(p, c);
  return c;
}

uint8_t* TPHXBitmap::ScanLine(int32_t Row) {
  // Returns the start of a packed row; the next row begins GetStride() bytes later.
  if (Row < 0 || Row >= FHeight) throw platform::Exception("TPHXBitmap.getScanLine: Index out of bounds.");
  return PixelAddress(0, Row);
}

void TPHXBitmap::Convert(TPHXPixelFormat NewFormat) {
  if (NewFormat == FFormat) return;
  // The new buffer is sized for the new format; a same-format call has already returned without
  // copying.
  int32_t size = ByteSize(FWidth, FHeight, NewFormat);
  uint8_t* converted = GraphicAlloc(size);
  uint8_t* read = FPixels;
  uint8_t* write = converted;
  TPHXPixelSet set = PixelRoutines(NewFormat).Set;
  // Each pixel passes through TColor4b, so channels the old format lacks take the reader's
  // defaults. RGB to RGBA gives alpha 255; luminance 90 to RGB gives (90, 90, 90).
  for (int64_t i = 0, n = int64_t(FWidth) * FHeight; i < n; ++i) {
    TColor4b c;
    FPixelGet(read, c);
    set(write, c);
  }
  GraphicFree(FPixels);
  FPixels = converted;
  FFormat = NewFormat;
  FSize = size;
  SetFormatRoutines(NewFormat);
}

void TPHXBitmap::LoadAlphaFromBitmap(const TPHXBitmap& Bitmap) {
  // Forcing RGBA first lets target step by 4 and write byte 3 directly.
  Convert(pfRGBA);
  // Pixels are paired by linear index, not by (x, y). Only the smaller count is processed, and any
  // remaining pixels keep their alpha.
  int64_t n = std::min(int64_t(FWidth) * FHeight, int64_t(Bitmap.FWidth) * Bitmap.FHeight);
  uint8_t* source = Bitmap.FPixels;
  uint8_t* target = FPixels;
  for (int64_t i = 0; i < n; ++i) {
    TColor4b s;
    Bitmap.FPixelGet(source, s);
    // Alpha becomes the mean of the source's RGB; (255, 128, 0) gives 127.
    target[3] = static_cast<uint8_t>((s.Red + s.Green + s.Blue) / 3);
    target += 4;
  }
}

void TPHXBitmap::BuildAlphaMatch(uint8_t Red, uint8_t Green, uint8_t Blue) {
  Convert(pfRGBA);
  uint8_t* p = FPixels;
  for (int64_t i = 0, n = int64_t(FWidth) * FHeight; i < n; ++i, p += 4) {
    // Only an exact match of the key colour becomes fully transparent; every other pixel becomes
    // opaque, replacing any earlier alpha.
    p[3] = (p[0] == Red && p[1] == Green && p[2] == Blue) ? 0 : 255;
  }
}

void TPHXBitmap::Fill(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t Alpha) {
  uint8_t* p = FPixels;
  TColor4b c{Red, Green, Blue, Alpha};
  // Goes through the format's writer, so an RGB bitmap drops Alpha and a luminance bitmap stores
  // the RGB mean.
  for (int64_t i = 0, n = int64_t(FWidth) * FHeight; i < n; ++i) FPixelSet(p, c);
}

void TPHXBitmap::CopyFrom(const TPHXBitmap& Bitmap, const TRecti& Source, const TVector2i& Dest) {
  // Both edges are inclusive, so Left 0 to Right 3 copies four columns.
  for (int32_t y = Source.Top; y <= Source.Bottom; ++y) {
    for (int32_t x = Source.Left; x <= Source.Right; ++x) {
      SetPixel(Dest.X + x - Source.Left, Dest.Y + y - Source.Top, Bitmap.GetPixel(x, y));
    }
  }
}

void TPHXBitmap::CopyFrom(const TPHXGraphic& Graphic, const TRecti& Source, const TVector2i& Dest) {
  TPHXPixelGet get = PixelRoutines(Graphic.Format).Get;
  // Here the right and bottom edges are exclusive. Source pixels outside the graphic are skipped,
  // but destinations outside this bitmap still throw in SetPixel.
  for (int32_t y = Source.Top; y < Source.Bottom; ++y) {
    for (int32_t x = Source.Left; x < Source.Right; ++x) {
      uint8_t* p = GraphicPixel(Graphic, x, y);
      if (!p) continue;
      TColor4b c;
      get(p, c);
      SetPixel(Dest.X + x - Source.Left, Dest.Y + y - Source.Top, c);
    }
  }
}

void TPHXBitmap::CopyTo(TPHXGraphic& Graphic, const TRecti& Source, const TVector2i& Dest) const {
  TPHXPixelSet set = PixelRoutines(Graphic.Format).Set;
  for (int32_t y = Source.Top; y < Source.Bottom; ++y) {
    for (int32_t x = Source.Left; x < Source.Right; ++x) {
      // Destinations outside the graphic are skipped silently, while sources outside this bitmap
      // make GetPixel throw.
      uint8_t* p = GraphicPixel(Graphic, Dest.X + x - Source.Left, Dest.Y + y - Source.Top);
      if (p) set(p, GetPixel(x, y));
    }
  }
}

void TPHXBitmap::Draw(const TPHXGraphic& Graphic, const TRecti& SrcRect, const TRecti& DstRect) {
  if (Graphic.Width == 0 || Graphic.Height == 0 || FWidth == 0 || FHeight == 0) return;
  TPHXPixelGet get = PixelRoutines(Graphic.Format).Get;
  // Source and destination advance one for one, without scaling. The loop ends at whichever comes
  // first: an inclusive rectangle edge or an image border.
  for (int32_t sy = SrcRect.Top, dy = DstRect.Top;
       sy <= SrcRect.Bottom && sy < Graphic.Height && dy <= DstRect.Bottom && dy < FHeight; ++sy, ++dy) {
    for (int32_t sx = SrcRect.Left, dx = DstRect.Left;
         sx <= SrcRect.Right && sx < Graphic.Width && dx <= DstRect.Right && dx < FWidth; ++sx, ++dx) {
      uint8_t* sp = GraphicPixel(Graphic, sx, sy);
      if (!sp || !Inside(dx, dy)) continue;  // negative starts never touch memory
      TColor4b s;
      get(sp, s);
      TColor4b d = GetPixel(dx, dy);
      // Source alpha weights the blend. Alpha 128 gives a of about 0.502, so src 200 over dst 100
      // gives round(100.4 + 49.8) = 150; the result is always opaque.
      double a = s.Alpha / 255.0;
      auto blend = [a](uint8_t src, uint8_t dst) {
        return static_cast<uint8_t>(platform::RoundToInt(a * src + (1 - a) * dst));
      };
      SetPixel(dx, dy, TColor4b{blend(s.Red, d.Red), blend(s.Green, d.Green), blend(s.Blue, d.Blue), 255});
    }
  }
}

// The graphic's memory must come from GraphicAlloc; its dimensions and size are taken as given.
void TPHXBitmap::TakeOver(TPHXGraphic& Graphic) {
  GraphicFree(FPixels);
  FWidth = Graphic.Width;
  FHeight = Graphic.Height;
  FFormat = Graphic.Format;
  FSize = Graphic.Size;
  FPixels = Graphic.Pixels;
  // Clearing the caller's pointer leaves the bitmap as sole owner, so the caller cannot free the
  // buffer again.
  Graphic.Pixels = nullptr;
  SetFormatRoutines(FFormat);
}

void TPHXBitmap::LoadBitmap(const std::string& FileName) {
  // The file name is passed along so the importer can be chosen by its extension.
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [&](TStream& file) { LoadBitmap(FileName, file); });
}

void TPHXBitmap::LoadBitmap(const std::string& FileName, TStream& Stream) {
  // The importer is chosen by the name's extension, not by the stream's contents.
  TPHXGraphicImporter* importer = GraphicFormats.FindImporter(FileName);
  if (!importer) throw platform::Exception("Could not find a graphic importer for " + FileName);
  TPHXGraphic graphic;
  importer->LoadGraphic(Stream, FileName, graphic);
  TakeOver(graphic);
}

void TPHXBitmap::LoadFromStream(TStream& Stream) {
  PHXAssert(FCompressor != nullptr);
  TPHXGraphic graphic;
  // The compressor fills a graphic allocated with GraphicAlloc, which TakeOver then adopts.
  FCompressor->Read(Stream, graphic);
  TakeOver(graphic);
}

void TPHXBitmap::SaveToStream(TStream& Stream) {
  PHXAssert(FCompressor != nullptr);
  // Writes a view of FPixels; the pixels are not copied.
  FCompressor->Write(Stream, GetGraphic());
}

void TPHXBitmap::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXBitmap::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- texture settings -----------------------------------------------------------------------

void TPHXTextureSettingsBase::LoadDefaults() {
  FMipmaps = true;
  FWrapS = twClamp;
  FWrapT = twClamp;
  FFilterMin = tfLinearMipmapLinear;
  FFilterMag = tfLinear;
}

void TPHXTextureSettingsBase::LoadFromStream(TStream& Stream) {
  // Fixed five-byte layout shared with SaveToStream. Bytes are cast straight to the enums, so both
  // methods must keep the same order.
  uint8_t bytes[5];
  Stream.ReadBuffer(bytes, 5);
  // Any nonzero byte reads as true.
  FMipmaps = bytes[0] != 0;
  FWrapS = static_cast<TPHXTextureWrap>(bytes[1]);
  FWrapT = static_cast<TPHXTextureWrap>(bytes[2]);
  FFilterMin = static_cast<TPHXTextureFilter>(bytes[3]);
  FFilterMag = static_cast<TPHXTextureFilter>(bytes[4]);
}

void TPHXTextureSettingsBase::SaveToStream(TStream& Stream) const {
  // Mipmaps is stored as 0 or 1, followed by S wrap, T wrap, minification filter and magnification
  // filter.
  uint8_t bytes[5] = {static_cast<uint8_t>(FMipmaps ? 1 : 0), FWrapS, FWrapT, FFilterMin, FFilterMag};
  Stream.WriteBuffer(bytes, 5);
}

void TPHXTextureSettingsBase::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXTextureSettingsBase::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

}  // namespace phxGraphics
