/*
 * Tests the pixel-format sizes and per-format read and write routines, then bitmap conversion,
 * colour-key alpha, bounds errors, canvas resizing, copying and blending, the global graphic
 * format registry fed by a tiny raw importer, and the five-byte texture settings stream. The
 * registry is the shared global GraphicFormats: the registry test starts on an empty list,
 * registers a stack-held importer, and clears the list again before it ends, so no entry outlives
 * that importer. InitializePixelMap has to run before the PixelGetSet table is used.
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxGraphics.h"

using namespace phxGraphics;

namespace {

// Compares all four channels one by one, so a whole colour can be checked in one assertion.
bool Same(const TColor4b& a, const TColor4b& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

// An importer of a tiny test format: width, height, format byte, then the pixels.
class TRawImporter : public TPHXGraphicImporter {
 public:
  void RegisterFormats(TPHXGraphicFormatList& FormatList) override { FormatList.Add(this, ".raw"); }
  // Reads two int32 dimensions and a format byte, then exactly Width * Height * bytes-per-pixel
  // bytes of pixels; for example, the 10-byte stream fed in below is 1 x 1, format 2 (pfLuminance,
  // one byte per pixel), then one pixel byte.
  void LoadGraphic(TStream& Stream, const std::string&, TPHXGraphic& Graphic) override {
    Graphic.Width = Stream.ReadValue<int32_t>();
    Graphic.Height = Stream.ReadValue<int32_t>();
    Graphic.Format = static_cast<TPHXPixelFormat>(Stream.ReadValue<uint8_t>());
    Graphic.Size = Graphic.Width * Graphic.Height * GetPixelFormatSize(Graphic.Format);
    Graphic.Pixels = GraphicAlloc(Graphic.Size);
    Stream.ReadBuffer(Graphic.Pixels, Graphic.Size);
  }
};

}  // namespace

TEST(PhxGraphics_Pixels, FormatsSizesAndRoutines) {
  struct {
    int32_t in, out;
  } pots[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {64, 64}, {65, 128}};
  for (auto p : pots) EXPECT_EQ(nextPowerOfTwo(p.in), p.out) << p.in;
  // Bytes per pixel for format indices 0 to 4; index 0 takes no bytes.
  const int32_t sizes[] = {0, 1, 1, 3, 4};
  for (int f = 0; f < 5; ++f) EXPECT_EQ(GetPixelFormatSize(TPHXPixelFormat(f)), sizes[f]);

  InitializePixelMap();
  struct Case {
    TPHXPixelFormat format;
    uint8_t stored;
    TColor4b readBack;
  } cases[] = {{pfLuminance, 60, {60, 60, 60, 255}}, {pfAlpha, 200, {255, 255, 255, 200}}};
  for (const Case& c : cases) {
    uint8_t byte = 0;
    uint8_t* p = &byte;
    PixelGetSet[c.format].Set(p, TColor4b{30, 60, 90, 200});
    // Each Set moves the pointer past the one byte it wrote.
    EXPECT_EQ(p, &byte + 1);
    EXPECT_EQ(byte, c.stored);
    p = &byte;
    TColor4b back;
    PixelGetSet[c.format].Get(p, back);
    EXPECT_TRUE(Same(back, c.readBack));
  }
  uint8_t none = 9;
  uint8_t* p = &none;
  TColor4b zero{1, 1, 1, 1};
  // The empty-format getter leaves the pointer where it is and zeroes every channel.
  GetPixel_None(p, zero);
  EXPECT_EQ(p, &none);
  EXPECT_TRUE(Same(zero, TColor4b{0, 0, 0, 0}));
}

TEST(PhxGraphics_Bitmap, ConvertMatchFillAndBounds) {
  TPHXBitmap rgb(2, 2, pfRGB);
  rgb.Fill(1, 2, 3, 4);
  rgb.SetPixel(1, 1, TColor4b{255, 0, 255, 0});
  // Copied while still RGB, so BuildAlphaMatch must add the alpha channel itself.
  TPHXBitmap keyed(rgb.GetGraphic());
  rgb.Convert(pfRGBA);
  EXPECT_EQ(rgb.GetSize(), 16);
  // Converting adds an alpha byte at 255 to every pixel: 2 x 2 x 4 = 16 bytes.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rgb.GetPixels()[i * 4 + 3], 255);
  keyed.BuildAlphaMatch(255, 0, 255);
  EXPECT_EQ(keyed.GetFormat(), pfRGBA);
  // Only the pixel that matches the key exactly gets alpha 0.
  EXPECT_EQ(keyed.GetPixel(1, 1).Alpha, 0);
  EXPECT_EQ(keyed.GetPixel(0, 1).Alpha, 255);
  EXPECT_EQ(keyed.GetStride(), 8);
  try {
    keyed.GetPixel(2, 0);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "TPHXBitmap.GetPixel: Coordinate 2, 0 out of bounds.");
  }
  EXPECT_THROW(keyed.SetPixel(0, -1, TColor4b{}), platform::Exception);
  EXPECT_THROW(keyed.ScanLine(2), platform::Exception);
  // ScanLine steps by the stride: 2 pixels x 4 bytes = 8.
  EXPECT_EQ(keyed.ScanLine(1), keyed.GetPixels() + 8);

  TPHXBitmap gray(2, 2, pfLuminance);
  gray.Fill(30, 60, 90, 0);  // luminance 60
  // The luminance of each source pixel becomes the alpha of the pixel at the same spot.
  keyed.LoadAlphaFromBitmap(gray);
  EXPECT_EQ(keyed.GetPixel(1, 1).Alpha, 60);
}

TEST(PhxGraphics_Bitmap, CanvasCopiesAndBlending) {
  TPHXBitmap b(2, 1, pfRGBA);
  b.SetPixel(1, 0, TColor4b{9, 9, 9, 9});
  b.ResizeCanvasPowerOfTwo();  // 2 x 2
  b.ResizeCanvas(3, 2);
  EXPECT_EQ(b.GetWidth(), 3);
  // Resizing keeps existing pixels at the top left and zero-fills the new area.
  EXPECT_EQ(b.GetPixel(1, 0).Red, 9);
  EXPECT_EQ(b.GetPixel(1, 1).Red, 0);
  EXPECT_THROW(b.ResizeCanvas(1, 1), EAssertionFailed);

  TPHXBitmap source(3, 3, pfRGBA);
  source.Fill(10, 20, 30, 255);
  TPHXBitmap inclusive(4, 4, pfRGBA);
  inclusive.CopyFrom(source, TRecti{0, 1, 0, 1}, Vector2i(1, 1));  // ends included: 2 x 2
  TPHXBitmap exclusive(4, 4, pfRGBA);
  exclusive.CopyFrom(source.GetGraphic(), TRecti{0, 1, 0, 1}, Vector2i(1, 1));  // one pixel
  int inclusiveCount = 0, exclusiveCount = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      inclusiveCount += inclusive.GetPixel(x, y).Red == 10;
      exclusiveCount += exclusive.GetPixel(x, y).Red == 10;
    }
  EXPECT_EQ(inclusiveCount, 4);
  EXPECT_EQ(exclusiveCount, 1);

  TPHXBitmap target(1, 1, pfRGB);
  TPHXGraphic view = target.GetGraphic();
  // A source rectangle larger than the 1 x 1 target only writes the pixel that fits, and RGBA goes
  // into RGB without its alpha.
  source.CopyTo(view, TRecti{0, 5, 0, 5}, Vector2i(0, 0));  // clipped to the graphic
  EXPECT_EQ(target.GetPixel(0, 0).Blue, 30);

  // Half-transparent white over black: 127.5 rounds to even.
  TPHXBitmap over(1, 1, pfRGBA);
  over.Fill(255, 255, 255, 128);
  TPHXBitmap canvas(2, 1, pfRGB);
  canvas.Draw(over.GetGraphic(), TRecti{-1, 5, 0, 5}, TRecti{0, 1, 0, 0});  // column -1 is skipped
  EXPECT_EQ(canvas.GetPixel(1, 0).Red, 128);
  EXPECT_EQ(canvas.GetPixel(0, 0).Red, 0);

  TPHXBitmap channel;
  // Builds an opaque grey image from the green channel alone.
  channel.Import(source.GetGraphic(), pcGreen);
  EXPECT_TRUE(Same(channel.GetPixel(2, 2), TColor4b{20, 20, 20, 255}));
}

TEST(PhxGraphics_Formats, RegistryAndImporters) {
  TRawImporter importer;
  EXPECT_FALSE(GraphicFormats.SupportsReading("a.raw"));
  TPHXBitmap bitmap;
  TBytesStream none("");
  try {
    // With no importer for the extension, loading throws and the message names the file.
    bitmap.LoadBitmap("pic.raw", none);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Could not find a graphic importer for pic.raw");
  }
  TPHXGraphicImporter::Register(importer);
  // The extension match ignores case and takes the dot in the file name, not the one in the
  // directory.
  EXPECT_TRUE(GraphicFormats.SupportsReading("dir.x/PIC.RAW"));
  EXPECT_FALSE(GraphicFormats.SupportsWriting("pic.raw"));
  EXPECT_EQ(GraphicFormats.Find("noext"), -1);
  TBytesStream data(std::string("\x01\0\0\0\x01\0\0\0\x02\x2A", 10));
  bitmap.LoadBitmap("pic.raw", data);
  EXPECT_EQ(bitmap.GetFormat(), pfLuminance);
  EXPECT_EQ(bitmap.GetPixel(0, 0).Green, 42);
  EXPECT_THROW(bitmap.SaveToStream(none), EAssertionFailed);  // no compressor
  GraphicFormats.Add(&importer, ".raw");
  // Adding the same importer and extension again leaves one entry.
  EXPECT_EQ(GraphicFormats.GetCount(), 1);
  GraphicFormats.Clear();
}

TEST(PhxGraphics_Settings, DefaultsAndFiveByteStream) {
  TPHXTextureSettingsBase settings;
  TMemoryStream s;
  settings.SaveToStream(s);
  // The first three bytes change from 0 to 1 after LoadDefaults, and the last two stay the same.
  EXPECT_EQ(s.ToString(), std::string("\x00\x00\x00\x05\x01", 5));
  settings.LoadDefaults();
  s.Clear();
  settings.SaveToStream(s);
  EXPECT_EQ(s.ToString(), std::string("\x01\x01\x01\x05\x01", 5));
}
