#include "engine/zgl_textures_jpg.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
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

// The file with its frame header's sides replaced: what a damaged or hostile header claims.
std::string ClaimingSides(std::string Jpeg, uint16_t Width, uint16_t Height) {
  for (size_t at = 2; at + 9 <= Jpeg.size();) {
    const auto marker = static_cast<uint8_t>(Jpeg[at + 1]);
    if (marker == 0xC0 || marker == 0xC2) {  // the baseline or progressive frame header
      Jpeg[at + 5] = char(Height >> 8), Jpeg[at + 6] = char(Height & 0xFF);
      Jpeg[at + 7] = char(Width >> 8), Jpeg[at + 8] = char(Width & 0xFF);
      return Jpeg;
    }
    at += 2 + (size_t(uint8_t(Jpeg[at + 2])) << 8 | uint8_t(Jpeg[at + 3]));
  }
  ADD_FAILURE() << "no frame header";
  return Jpeg;
}

// The process's address space now, in bytes.
rlim_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  std::string key;
  rlim_t kilobytes = 0;
  while (status >> key)
    if (key == "VmSize:" && status >> kilobytes) break;
  return kilobytes * 1024;
}

// Reads the file in a process whose address space may grow by only Room bytes, and exits with 0
// when the reader refused it without asking for more: 1 when it gave a picture, 2 when an
// allocation was refused (the sanitizers' allocator ends the process itself there).
[[noreturn]] void ReadWithin(const std::string& Bytes, rlim_t Room) {
  const rlim_t limit = AddressSpace() + Room;
  const rlimit bound{limit, limit};
  if (setrlimit(RLIMIT_AS, &bound) != 0) std::_Exit(3);
  zgl::zglTMemory memory;
  memory.Memory = const_cast<char*>(Bytes.data());
  memory.Size = static_cast<uint32_t>(Bytes.size());
  void* data = nullptr;
  uint16_t width = 0, height = 0, format = 0;
  errno = 0;
  zgl::jpg_LoadFromMemory(memory, data, width, height, format);
  std::_Exit(data ? 1 : errno == ENOMEM ? 2 : 0);
}

// A header of a few hundred bytes may claim the largest picture JPEG allows, 65500 x 65500: 16 GB
// of pixels, and megabytes of row buffers for libjpeg's decoding. The reader refuses it from its
// header, before libjpeg sets up its decoding or the pixels are allocated: it runs where one
// megabyte more could not be had.
TEST(ZglJpg_Limits, AHugeClaimIsRefusedBeforeAnythingIsAllocatedForIt) {
  for (bool progressive : {false, true}) {
    const std::string claim = ClaimingSides(tools::EncodeJpeg(Quadrants(progressive)), 65500, 65500);
    EXPECT_EXIT(ReadWithin(claim, 1 << 20), testing::ExitedWithCode(0), "") << progressive;
  }
  // The same file at its true size reads in that room.
  EXPECT_EXIT(ReadWithin(tools::EncodeJpeg(Quadrants(false)), 1 << 20), testing::ExitedWithCode(1), "");
}

// Every scan of a progressive file runs over the whole picture: a file of endless scans is
// refused instead of being decoded for minutes.
TEST(ZglJpg_Limits, ProgressiveFilesWithTooManyScansAreRefused) {
  const std::string progressive = tools::EncodeJpeg(Quadrants(true));
  ASSERT_TRUE(Decode(zgl::jpg_LoadFromMemory, tools::RepeatFirstJpegScan(progressive, 20)).ok);
  EXPECT_FALSE(Decode(zgl::jpg_LoadFromMemory, tools::RepeatFirstJpegScan(progressive, 300)).ok);
}

}  // namespace
