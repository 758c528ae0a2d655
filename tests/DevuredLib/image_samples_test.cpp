/*
 * Tests of the tools' sample-image helpers. PaintPatterns fills an RGBA picture with one color per
 * pattern. EncodePhxImage wraps that picture and its patterns into PHX image bytes. SaveAtlas
 * writes a PNG with an XML pattern list beside it. The first test loads the header through a
 * TPHXImage subclass and then walks the texture block that follows by hand; the second reads the
 * atlas back through TPHXPatternList.
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxImage.h"
#include "platform/png_writer.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/image_samples.h"

using namespace phxImage;

namespace {
// Calls LoadHeaderFromStream from a subclass and leaves the stream at the texture block, which the
// test reads next.
class THeaderImage : public TPHXImage {
 public:
  void Load(TStream& s) { LoadHeaderFromStream(s); }
};
}  // namespace

TEST(PhxImage_Samples, PhxImageEmbedsItsPictureAsPng) {
  std::vector<tools::SamplePattern> patterns = {{"A", 0, 0, 2, 1, 1, 0}, {"b", 0, 1, 2, 1, 0, 0}};
  tools::SamplePicture picture = tools::PaintPatterns(2, 2, patterns, {0xFF0000FF, 0x0000FF80});
  // The picture is 2×2 RGBA with 8 bytes per row. Byte 0 is the first color's red; byte 11 is the
  // alpha of the pixel at x 1, y 1, painted by pattern "b" with 0x0000FF80.
  EXPECT_EQ(picture.rgba[0], 0xFF);
  EXPECT_EQ(picture.rgba[8 + 3], 0x80);
  TBytesStream s(tools::EncodePhxImage("Sample", picture, patterns));
  THeaderImage image;
  image.Load(s);
  // The name comes back in lower case.
  EXPECT_EQ(image.GetName(), "sample");
  ASSERT_EQ(image.GetPatterns().GetCount(), 2);
  // The first pattern's sixth value comes back as Pivot.X.
  EXPECT_EQ(image.GetPatterns()[0].Pivot.X, 1);
  // The texture block: header, settings, the compressor ".png", then the PNG to the end.
  char ident[6];
  s.ReadBuffer(ident, 6);
  EXPECT_EQ(std::string(ident, 6), "PHXTEX");
  // Version, name, width and height, one format byte, then an int32; the 5 bytes skipped after
  // them are not checked here.
  EXPECT_EQ(s.ReadValue<int32_t>(), 1);
  EXPECT_EQ(ReadAnsiString(s), "sample");
  EXPECT_EQ(s.ReadValue<int32_t>(), 2);
  EXPECT_EQ(s.ReadValue<int32_t>(), 2);
  EXPECT_EQ(s.ReadValue<uint8_t>(), 4);  // pfRGBA
  EXPECT_EQ(s.ReadValue<int32_t>(), 16);
  s.Seek(5, TSeekOrigin::soCurrent);
  EXPECT_EQ(ReadAnsiString(s), ".png");
  std::string rest(size_t(s.Remaining()), '\0');
  s.ReadBuffer(rest.data(), int64_t(rest.size()));
  // The rest of the stream is exactly the PNG of the same pixels with a row stride of 8.
  EXPECT_EQ(rest, platform::EncodePngRgba(2, 2, picture.rgba.data(), 8));
}

TEST(PhxImage_Samples, AtlasBesideItsPicture) {
  testing_support::TempDir dir;
  std::vector<tools::SamplePattern> patterns = {{"one", 0, 0, 4, 2}, {"two", 4, 0, 3, 3}};
  tools::SamplePicture picture = tools::PaintPatterns(8, 4, patterns, {0xFFFFFFFF, 0x000000FF});
  ASSERT_TRUE(tools::SaveAtlas(dir.file("sheet.png"), picture, patterns));
  // Bytes 1 to 3 of a PNG signature spell "PNG".
  EXPECT_EQ(dir.read("sheet.png").substr(1, 3), "PNG");
  TPHXPatternList list;
  // The pattern list is written as sheet.xml, beside sheet.png.
  list.LoadFromXml(dir.file("sheet.xml"));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[1].Width, 3);
  EXPECT_EQ(list[1].Pivot.Y, 1);
  // Saving into a directory that does not exist returns false.
  EXPECT_FALSE(tools::SaveAtlas(dir.file("missing/sheet.png"), picture, patterns));
}
