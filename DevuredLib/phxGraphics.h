#pragma once
// CPU bitmaps in five pixel formats with per-format pixel routines, and the registry of graphic
// importers and exporters by file extension. The renderer-neutral layer beside the engine: the
// program registers no format, so everything here is there for tools and tests.
#include <cstdint>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxTypes.h"

namespace phxGraphics {

using namespace phxTypes;
using namespace phxClasses;

enum TPHXPixelFormat : uint8_t { pfNone = 0, pfAlpha = 1, pfLuminance = 2, pfRGB = 3, pfRGBA = 4 };
enum TPHXPixelChannel : uint8_t { pcRed = 0, pcGreen = 1, pcBlue = 2, pcAlpha = 3, pcRGB = 4, pcRGBA = 5 };

inline constexpr int32_t PixelFormatSize[5] = {0, 1, 1, 3, 4};
// Bytes per pixel; 0 for a value outside the enumeration.
int32_t GetPixelFormatSize(TPHXPixelFormat PixelFormat);
// 2 below 2, else the smallest power of two not below Size.
int32_t nextPowerOfTwo(int32_t Size);

// Each routine reads or writes one pixel at Data and moves Data past it.
using TPHXPixelGet = void (*)(uint8_t*& Data, TColor4b& Color);
using TPHXPixelSet = void (*)(uint8_t*& Data, const TColor4b& Color);
void GetPixel_None(uint8_t*& Data, TColor4b& Color);
void SetPixel_None(uint8_t*& Data, const TColor4b& Color);
void GetPixel_Alpha(uint8_t*& Data, TColor4b& Color);
void SetPixel_Alpha(uint8_t*& Data, const TColor4b& Color);
void GetPixel_Luminance(uint8_t*& Data, TColor4b& Color);
void SetPixel_Luminance(uint8_t*& Data, const TColor4b& Color);
void GetPixel_RGB(uint8_t*& Data, TColor4b& Color);
void SetPixel_RGB(uint8_t*& Data, const TColor4b& Color);
void GetPixel_RGBA(uint8_t*& Data, TColor4b& Color);
void SetPixel_RGBA(uint8_t*& Data, const TColor4b& Color);

struct TPHXPixelGetSet {
  TPHXPixelGet Get;
  TPHXPixelSet Set;
};
// The reader and writer of each format, indexed by format.
extern TPHXPixelGetSet PixelGetSet[5];
void InitializePixelMap();
// Module start-up: the pixel routines and an empty format registry. Shutdown empties the registry.
void StartUp();
void ShutDown();
// The routines of a format (those of pfNone for a value outside the enumeration).
const TPHXPixelGetSet& PixelRoutines(TPHXPixelFormat Format);

// A view of pixel memory: rows from the top, no gap between them.
struct TPHXGraphic {
  int32_t Width = 0;
  int32_t Height = 0;
  TPHXPixelFormat Format = pfNone;
  int32_t Size = 0;
  uint8_t* Pixels = nullptr;
};
// Pixel memory handed between importers, bitmaps and textures is allocated and freed here.
uint8_t* GraphicAlloc(int32_t Size);
void GraphicFree(uint8_t*& Pixels);

class TPHXGraphicFormatList;

class TPHXGraphicImporter {
 public:
  virtual ~TPHXGraphicImporter() = default;
  virtual void RegisterFormats(TPHXGraphicFormatList& FormatList) = 0;
  // Graphic.Pixels comes from GraphicAlloc and passes to the caller.
  virtual void LoadGraphic(TStream& Stream, const std::string& FileName, TPHXGraphic& Graphic) = 0;
  // Registers the importer's formats with GraphicFormats (the importer is not owned).
  static void Register(TPHXGraphicImporter& Importer);
};

class TPHXGraphicExporter {
 public:
  virtual ~TPHXGraphicExporter() = default;
  virtual std::string GetName() const = 0;
  // The file extension it writes, with the dot.
  virtual std::string GetDefaultExt() const = 0;
  virtual void RegisterFormats(TPHXGraphicFormatList& FormatList) = 0;
  virtual void Read(TStream& Stream, TPHXGraphic& Graphic) = 0;
  virtual void Write(TStream& Stream, const TPHXGraphic& Graphic) = 0;
  void Read(const std::string& FileName, TPHXGraphic& Graphic);
  void Write(const std::string& FileName, const TPHXGraphic& Graphic);
  static void Register(TPHXGraphicExporter& Exporter);
};

struct TPHXGraphicFormat {
  std::string Extension;  // at most 8 characters, the dot included
  TPHXGraphicImporter* Importer = nullptr;
  TPHXGraphicExporter* Exporter = nullptr;
};

class TPHXGraphicFormatList : public TPHXGrowableArray<TPHXGraphicFormat> {
 public:
  void Add(TPHXGraphicImporter* Importer, const std::string& Extension);
  void Add(TPHXGraphicExporter* Exporter, const std::string& Extension);
  // The entry whose extension equals the file name's (from its last dot) ignoring case; -1.
  int32_t Find(const std::string& FileName) const;
  TPHXGraphicImporter* FindImporter(const std::string& FileName) const;
  bool FindImporter(const std::string& FileName, TPHXGraphicImporter*& Importer) const;
  TPHXGraphicExporter* FindExporter(const std::string& FileName) const;
  bool FindExporter(const std::string& FileName, TPHXGraphicExporter*& Exporter) const;
  bool SupportsReading(const std::string& Filename) const { return FindImporter(Filename); }
  bool SupportsWriting(const std::string& Filename) const { return FindExporter(Filename); }
  void Clear() { FreeAll(); }

 private:
  TPHXGraphicFormat& Entry(const std::string& Extension);
};

// The program's registry: empty from start to end unless a tool or test registers a format.
extern TPHXGraphicFormatList GraphicFormats;

class TPHXBitmap {
 public:
  TPHXBitmap();
  explicit TPHXBitmap(const TPHXGraphic& Graphic);
  TPHXBitmap(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat);
  virtual ~TPHXBitmap();
  TPHXBitmap(const TPHXBitmap&) = delete;
  TPHXBitmap& operator=(const TPHXBitmap&) = delete;

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  TPHXPixelFormat GetFormat() const { return FFormat; }
  int32_t GetSize() const { return FSize; }
  uint8_t* GetPixels() { return FPixels; }
  TPHXGraphicExporter* GetCompressor() const { return FCompressor; }
  void SetCompressor(TPHXGraphicExporter* Value) { FCompressor = Value; }
  int32_t GetStride() const { return FWidth * GetPixelFormatSize(FFormat); }
  // A view of the bitmap's own memory.
  TPHXGraphic GetGraphic();

  // Reallocate; the contents are not converted.
  void Resize(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat);
  void SetWidth(int32_t Value) { Resize(Value, FHeight, FFormat); }
  void SetHeight(int32_t Value) { Resize(FWidth, Value, FFormat); }
  void SetFormat(TPHXPixelFormat Value) { Resize(FWidth, FHeight, Value); }
  // A larger zeroed canvas with the old rows at its top-left; smaller sizes fail an assertion.
  void ResizeCanvas(int32_t AWidth, int32_t AHeight);
  void ResizeCanvasPowerOfTwo();

  void Import(int32_t AWidth, int32_t AHeight, TPHXPixelFormat AFormat, const void* Data);
  void Import(const TPHXGraphic& Graphic);
  // Each pixel from one channel of the graphic (v, v, v, 255), or RGB, or all four.
  void Import(const TPHXGraphic& Graphic, TPHXPixelChannel Channel);

  void SetPixel(int32_t X, int32_t Y, const TColor4b& Value);
  TColor4b GetPixel(int32_t X, int32_t Y) const;
  uint8_t* ScanLine(int32_t Row);

  void Convert(TPHXPixelFormat NewFormat);
  void LoadAlphaFromBitmap(const TPHXBitmap& Bitmap);
  void BuildAlphaMatch(uint8_t Red, uint8_t Green, uint8_t Blue);
  void Fill(uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t Alpha);
  // Source's right and bottom edges included.
  void CopyFrom(const TPHXBitmap& Bitmap, const TRecti& Source, const TVector2i& Dest);
  // Source's right and bottom edges excluded; pixels outside the graphic are skipped.
  void CopyFrom(const TPHXGraphic& Graphic, const TRecti& Source, const TVector2i& Dest);
  void CopyTo(TPHXGraphic& Graphic, const TRecti& Source, const TVector2i& Dest) const;
  // Blends an area of a graphic over the bitmap by the graphic's alpha.
  void Draw(const TPHXGraphic& Graphic, const TRecti& SrcRect, const TRecti& DstRect);

  void LoadBitmap(const std::string& FileName);
  void LoadBitmap(const std::string& FileName, TStream& Stream);
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

 private:
  void TakeOver(TPHXGraphic& Graphic);
  void SetFormatRoutines(TPHXPixelFormat Format);
  bool Inside(int32_t X, int32_t Y) const { return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight; }
  uint8_t* PixelAddress(int32_t X, int32_t Y) const;

  std::string FName;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TPHXPixelFormat FFormat = pfNone;
  int32_t FSize = 0;
  uint8_t* FPixels = nullptr;
  TPHXGraphicExporter* FCompressor = nullptr;
  TPHXPixelGet FPixelGet = GetPixel_None;
  TPHXPixelSet FPixelSet = SetPixel_None;
};

// ---- texture settings, shared by the image and device modules' namesakes -------------------

enum TPHXTextureWrap : uint8_t { twRepeat = 0, twClamp = 1 };
enum TPHXTextureFilter : uint8_t {
  tfNearest = 0,
  tfLinear = 1,
  tfNearestMipmapNearest = 2,
  tfLinearMipmapNearest = 3,
  tfNearestMipmapLinear = 4,
  tfLinearMipmapLinear = 5,
};

// Mipmaps, wrap on both axes and the two filters; streamed as five bytes in that order.
class TPHXTextureSettingsBase {
 public:
  virtual ~TPHXTextureSettingsBase() = default;
  bool GetMipmaps() const { return FMipmaps; }
  void SetMipmaps(bool V) { FMipmaps = V; }
  TPHXTextureWrap GetWrapS() const { return FWrapS; }
  void SetWrapS(TPHXTextureWrap V) { FWrapS = V; }
  TPHXTextureWrap GetWrapT() const { return FWrapT; }
  void SetWrapT(TPHXTextureWrap V) { FWrapT = V; }
  TPHXTextureFilter GetFilterMin() const { return FFilterMin; }
  void SetFilterMin(TPHXTextureFilter V) { FFilterMin = V; }
  TPHXTextureFilter GetFilterMag() const { return FFilterMag; }
  void SetFilterMag(TPHXTextureFilter V) { FFilterMag = V; }

  // Mipmaps on, clamped on both axes, the same filters as a new one.
  void LoadDefaults();
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  bool FMipmaps = false;
  TPHXTextureWrap FWrapS = twRepeat;
  TPHXTextureWrap FWrapT = twRepeat;
  TPHXTextureFilter FFilterMin = tfLinearMipmapLinear;
  TPHXTextureFilter FFilterMag = tfLinear;
};

}  // namespace phxGraphics
