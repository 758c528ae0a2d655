#include "engine/zgl_textures_jpg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "engine/zgl_textures.h"
#include "tests/engine/reader_support.h"
#include "tools/lib/damaged_media.h"
#include "tools/lib/jpeg_writer.h"

namespace {

using reader_support::Decode;

// Four flat quadrants (red, green, blue, white), 32 x 16, top row first.
tools::JpegImage Quadrants(bool progressive) {
  tools::JpegImage image;
  image.width = 32;
  image.height = 16;
  image.progressive = progressive;
  const uint8_t colours[4][3] = {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {250, 250, 250}};
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* c = colours[(y / 8) * 2 + x / 16];
      image.pixels.insert(image.pixels.end(), c, c + 3);
    }
  return image;
}

// Pixel (x, y from the top) of a picture delivered bottom first.
const uint8_t* PixelFromTop(const reader_support::Decoded& d, uint32_t x, uint32_t y) {
  return d.rgba.data() + ((size_t{d.height} - 1 - y) * d.width + x) * 4;
}

TEST(ZglJpg_Decode, BaselineAndProgressiveAtNativeSize) {
  for (bool progressive : {false, true}) {
    tools::JpegImage image = Quadrants(progressive);
    auto decoded = Decode(zgl::jpg_LoadFromMemory, tools::EncodeJpeg(image));
    ASSERT_TRUE(decoded.ok) << progressive;
    EXPECT_EQ(decoded.width, 32);
    EXPECT_EQ(decoded.height, 16);
    EXPECT_EQ(decoded.format, zgl::TEX_FORMAT_RGBA);
    // Away from the quadrant borders each pixel lies within a few levels of its source colour.
    for (uint32_t y : {2u, 5u, 10u, 13u})
      for (uint32_t x : {3u, 12u, 19u, 28u}) {
        const uint8_t* got = PixelFromTop(decoded, x, y);
        const uint8_t* want = image.pixels.data() + (size_t{y} * image.width + x) * 3;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 8) << x << "," << y << " " << progressive;
        EXPECT_EQ(got[3], 255);
      }
  }
}

TEST(ZglJpg_Decode, GrayBecomesRgb) {
  tools::JpegImage image;
  image.width = 8;
  image.height = 8;
  image.samples = tools::JpegSamples::kGray;
  image.pixels.assign(64, 120);
  auto decoded = Decode(zgl::jpg_LoadFromMemory, tools::EncodeJpeg(image));
  ASSERT_TRUE(decoded.ok);
  for (size_t i = 0; i < decoded.rgba.size(); i += 4) {
    EXPECT_NEAR(decoded.rgba[i], 120, 2);
    EXPECT_EQ(decoded.rgba[i], decoded.rgba[i + 1]);
    EXPECT_EQ(decoded.rgba[i], decoded.rgba[i + 2]);
    EXPECT_EQ(decoded.rgba[i + 3], 255);
  }
}

TEST(ZglJpg_Refused, CmykYcckAndBrokenDataGiveNoPicture) {
  tools::JpegImage cmyk;
  cmyk.width = 8;
  cmyk.height = 8;
  cmyk.samples = tools::JpegSamples::kCmyk;
  cmyk.pixels.assign(8 * 8 * 4, 60);
  tools::JpegImage ycck = cmyk;
  ycck.storeAsYcck = true;
  std::string good = tools::EncodeJpeg(Quadrants(false));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"CMYK", tools::EncodeJpeg(cmyk)},
      {"YCCK", tools::EncodeJpeg(ycck)},
      {"not a JPEG", "this is plain text, not a picture"},
      {"header cut short", good.substr(0, 40)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty() && std::string(c.what) != "empty") << c.what;
    auto decoded = Decode(zgl::jpg_LoadFromMemory, c.bytes);
    EXPECT_FALSE(decoded.ok) << c.what;
  }
}

// A picture the device cannot take is refused at its header, before libjpeg allocates for it.
TEST(ZglJpg_Limits, SidesAboveTheLargestTextureAreRefused) {
  const uint32_t largest = zgl::TEX_MAX_PICTURE_SIDE;
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{largest + 1, 8}, {8, largest + 1}}) {
    tools::JpegImage image;
    image.width = w;
    image.height = h;
    image.samples = tools::JpegSamples::kGray;
    image.pixels.assign(size_t{w} * h, 100);
    std::string bytes = tools::EncodeJpeg(image);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(Decode(zgl::jpg_LoadFromMemory, bytes).ok) << w << " x " << h;
  }
  tools::JpegImage edge;
  edge.width = largest;
  edge.height = 8;
  edge.samples = tools::JpegSamples::kGray;
  edge.pixels.assign(size_t{largest} * 8, 100);
  auto decoded = Decode(zgl::jpg_LoadFromMemory, tools::EncodeJpeg(edge));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.width, largest);
}

// Every scan of a progressive file runs over the whole picture: a file of endless scans is
// refused instead of being decoded for minutes.
TEST(ZglJpg_Limits, ProgressiveFilesWithTooManyScansAreRefused) {
  const std::string progressive = tools::EncodeJpeg(Quadrants(true));
  ASSERT_TRUE(Decode(zgl::jpg_LoadFromMemory, tools::RepeatFirstJpegScan(progressive, 20)).ok);
  EXPECT_FALSE(Decode(zgl::jpg_LoadFromMemory, tools::RepeatFirstJpegScan(progressive, 300)).ok);
}

}  // namespace
