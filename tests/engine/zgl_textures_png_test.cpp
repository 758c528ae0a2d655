/*
 * Tests the PNG reader by passing files built with the platform PNG writer, or chunk by chunk, to
 * zgl::png_LoadFromMemory through reader_support::Decode. The decoded RGBA is compared with the
 * expected RGBA, rows bottom first, across colour types, bit depths, row filters and IDAT splits.
 * Other tests check which chunks are skipped and which inputs are refused, with the exact log
 * lines each refusal writes. LogCapture collects those lines while it is alive, so each case makes
 * its own. The last test shows that oversized sides are refused from the header alone.
 */
#include "engine/zgl_textures_png.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/zgl_textures.h"
#include "platform/png_writer.h"
#include "tests/engine/reader_support.h"

namespace {

using reader_support::BottomFirst;
using reader_support::Decode;
using reader_support::LogCapture;
using reader_support::SamplePicture;

// Shared by Stored and Expected, which each rebuild the same sample picture from these sides.
constexpr uint32_t kW = 7, kH = 5;

// Samples of the sample picture in the stored form of a colour type (8 bits).
platform::PngImage Stored(uint8_t colorType) {
  auto rgba = SamplePicture(kW, kH, true);
  platform::PngImage image;
  image.width = kW;
  image.height = kH;
  image.colorType = colorType;
  // One stored sample group per RGBA pixel; a colour type other than the three handled adds
  // nothing, so its rows stay empty.
  for (size_t i = 0; i < rgba.size(); i += 4) {
    switch (colorType) {
      case platform::kPngRgb:
        image.rows.insert(image.rows.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        break;
      case platform::kPngRgba:
        image.rows.insert(image.rows.end(), &rgba[i], &rgba[i] + 4);
        break;
      case platform::kPngGrayAlpha:
        // Gray is taken from the red channel, and the alpha is kept.
        image.rows.insert(image.rows.end(), {rgba[i], rgba[i + 3]});
        break;
    }
  }
  return image;
}

// What the reader must give for Stored(colorType), rows bottom first.
std::vector<uint8_t> Expected(uint8_t colorType) {
  // Mirrors what Stored drops: RGB stores no alpha, so the reader must give 255; gray-alpha stores
  // red as gray, so green and blue must equal red.
  auto rgba = SamplePicture(kW, kH, true);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (colorType == platform::kPngRgb) rgba[i + 3] = 255;
    if (colorType == platform::kPngGrayAlpha) rgba[i + 1] = rgba[i + 2] = rgba[i];
  }
  // The sample is built top row first; the reader delivers the bottom row first.
  return BottomFirst(rgba, kW, kH);
}

// colorType picks the stored form; rowFilters and idatSize go into the writer's options unchanged.
struct TrueColourCase {
  const char* name;
  uint8_t colorType;
  std::vector<uint8_t> rowFilters;
  uint32_t idatSize;
};
// Lets gtest print the case by its name instead of dumping its bytes.
void PrintTo(const TrueColourCase& c, std::ostream* os) { *os << c.name; }

class ZglPng_Decode : public testing::TestWithParam<TrueColourCase> {};

TEST_P(ZglPng_Decode, GivesRgbaRowsBottomFirst) {
  const TrueColourCase& c = GetParam();
  platform::PngOptions options;
  options.rowFilters = c.rowFilters;
  options.idatSize = c.idatSize;
  auto decoded = Decode(zgl::png_LoadFromMemory, platform::EncodePng(Stored(c.colorType), options));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.width, kW);
  EXPECT_EQ(decoded.height, kH);
  EXPECT_EQ(decoded.format, zgl::TEX_FORMAT_RGBA);
  EXPECT_EQ(decoded.rgba, Expected(c.colorType));
}

// Filters 1 to 4 are PNG's Sub, Up, Average and Paeth. FiltersMixed lists five filters for the
// five rows. The IDAT sizes 5 and 1 cut the compressed stream into many chunks, so the reader must
// join it across chunk borders.
INSTANTIATE_TEST_SUITE_P(
    Forms, ZglPng_Decode,
    testing::Values(TrueColourCase{"Rgb8", platform::kPngRgb, {}, 0},
                    TrueColourCase{"Rgba8", platform::kPngRgba, {}, 0},
                    TrueColourCase{"GrayAlpha8", platform::kPngGrayAlpha, {}, 0},
                    TrueColourCase{"FilterSub", platform::kPngRgba, {1}, 0},
                    TrueColourCase{"FilterUp", platform::kPngRgba, {2}, 0},
                    TrueColourCase{"FilterAverage", platform::kPngRgba, {3}, 0},
                    TrueColourCase{"FilterPaeth", platform::kPngRgba, {4}, 0},
                    TrueColourCase{"FilterPaethGrayAlpha", platform::kPngGrayAlpha, {4, 3}, 0},
                    TrueColourCase{"FiltersMixed", platform::kPngRgb, {0, 1, 2, 3, 4}, 0},
                    TrueColourCase{"DataOverManyIdats", platform::kPngRgba, {4}, 5},
                    TrueColourCase{"OneByteIdats", platform::kPngRgb, {2}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Packs samples of `depth` bits, most significant first, into rows.
platform::PngImage Packed(uint8_t colorType, uint8_t depth, uint32_t width,
                          const std::vector<uint8_t>& samples) {
  platform::PngImage image;
  image.width = width;
  // Height is the sample count over the width; any partial last row is dropped.
  image.height = static_cast<uint32_t>(samples.size() / width);
  image.colorType = colorType;
  image.bitDepth = depth;
  // Row length comes from the writer, so padding bits at the end of a row stay zero.
  size_t rowBytes = platform::PngRowBytes(width, colorType, depth);
  image.rows.assign(rowBytes * image.height, 0);
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // The shift puts the sample just below the bits already used in its byte: at depth 4, x = 1
      // gives bit 4 and shift 0 (low nibble); at depth 1, x = 3 gives bit 3 and shift 4.
      uint32_t bit = x * depth;
      image.rows[y * rowBytes + bit / 8] |=
          static_cast<uint8_t>(samples[y * width + x] << (8 - depth - bit % 8));
    }
  return image;
}

TEST(ZglPng_Indexed, PalettesAndGrayOfEveryDepth) {
  const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9,  8,  7,
                                        1,   2, 3, 4, 5,   6, 7, 8, 9,   10, 11, 12};
  for (uint8_t depth : {1, 4, 8}) {
    const uint32_t width = 5;
    std::vector<uint8_t> indices;
    // Depth 1 can only hold indices 0 and 1; deeper pictures use 0..7, within the named palette
    // entries.
    uint8_t top = depth == 1 ? 1 : 7;
    // Two rows of five pixels, indices cycling.
    for (uint32_t i = 0; i < width * 2; ++i) indices.push_back(static_cast<uint8_t>(i % (top + 1)));
    platform::PngOptions options;
    options.palette = palette;
    // Padded to 256 entries with zeros; every index used stays below 8.
    options.palette.resize(256 * 3, 0);
    auto decoded = Decode(zgl::png_LoadFromMemory,
                          platform::EncodePng(Packed(platform::kPngPalette, depth, width, indices), options));
    ASSERT_TRUE(decoded.ok) << int(depth);
    std::vector<uint8_t> expectTop;
    // No transparency chunk is written, so every entry is expected opaque.
    for (uint8_t index : indices)
      expectTop.insert(expectTop.end(), {options.palette[index * 3], options.palette[index * 3 + 1],
                                         options.palette[index * 3 + 2], 255});
    EXPECT_EQ(decoded.rgba, BottomFirst(expectTop, width, 2)) << int(depth);

    // Gray levels are scaled to 0..255 whatever the depth.
    uint32_t maxLevel = (1u << depth) - 1;
    std::vector<uint8_t> levels;
    // At depth 1 the levels alternate 0, 1; at depth 4 the sequence runs 0, 3, 6 and so on.
    for (uint32_t i = 0; i < width * 2; ++i) levels.push_back(static_cast<uint8_t>((i * 3) % (maxLevel + 1)));
    decoded = Decode(zgl::png_LoadFromMemory,
                     platform::EncodePng(Packed(platform::kPngGray, depth, width, levels)));
    ASSERT_TRUE(decoded.ok) << int(depth);
    std::vector<uint8_t> grayTop;
    for (uint8_t level : levels) {
      // For example, 4-bit level 3 gives 3 * 255 / 15 = 51.
      uint8_t v = static_cast<uint8_t>(level * 255 / maxLevel);
      grayTop.insert(grayTop.end(), {v, v, v, 255});
    }
    EXPECT_EQ(decoded.rgba, BottomFirst(grayTop, width, 2)) << int(depth);
  }
}

TEST(ZglPng_Transparency, PaletteAlphaPerEntryAndColourKeys) {
  // Palette: entries 0 and 2 share a colour; tRNS gives entry 0 alpha 0, entry 1 alpha 128 and
  // says nothing of entry 2, which stays opaque.
  platform::PngOptions options;
  options.palette = {50, 60, 70, 1, 2, 3, 50, 60, 70};
  // Only the first two palette entries get an alpha; the third has none in tRNS.
  options.transparency = {0, 128};
  auto decoded = Decode(zgl::png_LoadFromMemory,
                        platform::EncodePng(Packed(platform::kPngPalette, 8, 3, {0, 1, 2}), options));
  ASSERT_TRUE(decoded.ok);
  // One row, so bottom-first order equals pixel order.
  EXPECT_EQ(decoded.rgba, (std::vector<uint8_t>{50, 60, 70, 0, 1, 2, 3, 128, 50, 60, 70, 255}));

  // Gray key: the raw 4-bit sample 3 (level 51) is transparent.
  platform::PngOptions grayKey;
  // A gray tRNS key is a 16-bit big-endian sample, here 3, compared with the raw sample before
  // scaling.
  grayKey.transparency = {0, 3};
  decoded = Decode(zgl::png_LoadFromMemory,
                   platform::EncodePng(Packed(platform::kPngGray, 4, 3, {3, 4, 15}), grayKey));
  ASSERT_TRUE(decoded.ok);
  // Levels 3, 4 and 15 scale to 51, 68 and 255; only the raw 3 matches the key.
  EXPECT_EQ(decoded.rgba, (std::vector<uint8_t>{51, 51, 51, 0, 68, 68, 68, 255, 255, 255, 255, 255}));

  // RGB key.
  platform::PngImage rgb;
  rgb.width = 2;
  rgb.height = 1;
  rgb.colorType = platform::kPngRgb;
  rgb.rows = {10, 20, 30, 10, 20, 31};
  platform::PngOptions rgbKey;
  // Three 16-bit big-endian samples (10, 20, 30). The second pixel differs only in blue (31), so
  // it stays opaque.
  rgbKey.transparency = {0, 10, 0, 20, 0, 30};
  decoded = Decode(zgl::png_LoadFromMemory, platform::EncodePng(rgb, rgbKey));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.rgba, (std::vector<uint8_t>{10, 20, 30, 0, 10, 20, 31, 255}));

  // Nothing of one picture's palette or transparency reaches the next one.
  decoded = Decode(zgl::png_LoadFromMemory, platform::EncodePng(Packed(platform::kPngPalette, 8, 1, {0})));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.rgba, (std::vector<uint8_t>{0, 0, 0, 255}));
}

std::string Chunks(const std::vector<std::string>& chunks) {
  // Signature followed by the chunks as given; nothing checks their order, which lets the tests
  // build malformed files.
  std::string out = platform::PngSignature();
  for (const auto& c : chunks) out += c;
  return out;
}

std::string RgbaHeader(uint32_t w = 2, uint32_t h = 2) {
  return platform::PngHeaderChunk(w, h, 8, platform::kPngRgba);
}

// All 77 bytes, with the writer's default filtering, zlib-compressed, ready for IDAT chunks.
std::string RgbaData(uint32_t w = 2, uint32_t h = 2) {
  platform::PngImage image;
  image.width = w;
  image.height = h;
  image.rows.assign(size_t{w} * h * 4, 77);
  return platform::PngCompress(platform::PngFilterRows(image, {}));
}

TEST(ZglPng_Chunks, IdatsAfterTheImageAndUnknownChunksAreSkipped) {
  std::string data = RgbaData();
  // A tEXt chunk before the data, the stream split after 3 bytes, and an IDAT of junk after the
  // stream has ended. All of these are tolerated, and the 2 x 2 picture comes out as all 77.
  auto decoded = Decode(
      zgl::png_LoadFromMemory,
      Chunks({RgbaHeader(), platform::PngChunk("tEXt", "a\0b"), platform::PngChunk("IDAT", data.substr(0, 3)),
              platform::PngChunk("IDAT", data.substr(3)),
              platform::PngChunk("IDAT", "junk after the picture"), platform::PngChunk("IEND", "")}));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.rgba, std::vector<uint8_t>(16, 77));
}

TEST(ZglPng_Refused, EveryFailureWithItsLogLines) {
  std::string data = RgbaData();
  // A file with the given header, one IDAT and IEND.
  auto picture = [&](const std::string& header, const std::string& idat) {
    return Chunks({header, platform::PngChunk("IDAT", idat), platform::PngChunk("IEND", "")});
  };
  // A zlib stream that asks for a preset dictionary.
  std::string dictionary = "\x78\xBB\x00\x00\x00\x01" + data.substr(2);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> log;
  };
  // Header faults on size, compression and interlace log their line and then "Header not found".
  // Colour type and bit depth faults log only their own line. The last two cases are refused with
  // no log line at all.
  const std::vector<Case> cases = {
      {"signature", "\x89PNX\r\n\x1a\n" + RgbaHeader(), {"PNG - Invalid header"}},
      {"first chunk not IHDR", Chunks({platform::PngChunk("IDAT", data)}), {"PNG - Header not found"}},
      {"short IHDR",
       Chunks({platform::PngChunk("IHDR", std::string(12, '\1')), platform::PngChunk("IEND", "")}),
       {"PNG - Invalid header size", "PNG - Header not found"}},
      {"compression method",
       picture(platform::PngHeaderChunk(2, 2, 8, 6, 1), data),
       {"PNG - Invalid compression method", "PNG - Header not found"}},
      {"interlaced",
       picture(platform::PngHeaderChunk(2, 2, 8, 6, 0, 0, 1), data),
       {"PNG - Interlace not supported.", "PNG - Header not found"}},
      {"zero width",
       picture(platform::PngHeaderChunk(0, 2, 8, 6), data),
       {"PNG - Invalid image size", "PNG - Header not found"}},
      {"width above 65535",
       picture(platform::PngHeaderChunk(65536, 1, 8, 6), data),
       {"PNG - Invalid image size", "PNG - Header not found"}},
      {"huge both ways",
       picture(platform::PngHeaderChunk(0x80000000u, 0x80000000u, 8, 6), data),
       {"PNG - Invalid image size", "PNG - Header not found"}},
      {"colour type 5", picture(platform::PngHeaderChunk(2, 2, 8, 5), data), {"PNG - Unsupported ColorType"}},
      {"16-bit RGB", picture(platform::PngHeaderChunk(2, 2, 16, 2), data), {"PNG - Unsupported bit depth"}},
      {"2-bit palette", picture(platform::PngHeaderChunk(2, 2, 2, 3), data), {"PNG - Unsupported bit depth"}},
      {"no image data",
       Chunks({RgbaHeader(), platform::PngChunk("IEND", "")}),
       {"PNG - Image data not found"}},
      {"stream ends early", picture(RgbaHeader(2, 3), data), {"PNG - Failed to decode IDAT chunk"}},
      {"broken stream",
       picture(RgbaHeader(), "\x78\x9c\xff\xff\xff\xff"),
       {"PNG - Failed to decode IDAT chunk"}},
      {"preset dictionary", picture(RgbaHeader(), dictionary), {"PNG - Failed to decode IDAT chunk"}},
      {"other chunk inside the data",
       Chunks({RgbaHeader(), platform::PngChunk("IDAT", data.substr(0, 4)), platform::PngChunk("tEXt", "x"),
               platform::PngChunk("IDAT", data.substr(4)), platform::PngChunk("IEND", "")}),
       {"PNG - Failed to decode IDAT chunk"}},
      {"data cut inside IDAT",
       Chunks({RgbaHeader(), platform::PngChunk("IDAT", data)}).substr(0, 44),
       {"PNG - Failed to decode IDAT chunk"}},
      {"no IEND", Chunks({RgbaHeader(), platform::PngChunk("IDAT", data)}), {}},
      {"second IHDR",
       Chunks({RgbaHeader(), RgbaHeader(4, 4), platform::PngChunk("IDAT", data),
               platform::PngChunk("IEND", "")}),
       {}},
  };
  // A fresh capture per case keeps one case's lines out of the next.
  for (const Case& c : cases) {
    LogCapture log;
    auto decoded = Decode(zgl::png_LoadFromMemory, c.bytes);
    EXPECT_FALSE(decoded.ok) << c.what;
    EXPECT_EQ(log.Lines(), c.log) << c.what;
  }
}

// Sides above the largest texture are refused before the pixel block is allocated: W x H x 4 of
// 32768 x 32769 once wrapped to 128 KB in 32 bits and the rows were written gigabytes past it, and
// a file of a hundred bytes could ask for gigabytes.
TEST(ZglPng_Sizes, SidesAboveTheLargestTextureAreRefusedFirst) {
  const uint32_t largest = zgl::TEX_MAX_PICTURE_SIDE;
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{32768, 32769},
                      {largest + 1, 1},
                      {1, largest + 1},
                      {30000, 30000},
                      {65535, 65535}}) {
    LogCapture log;
    // The IDAT holds only a 1 x 1 stream: refusal must come from the header, before any data is
    // read.
    std::string bytes = Chunks(
        {RgbaHeader(w, h), platform::PngChunk("IDAT", RgbaData(1, 1)), platform::PngChunk("IEND", "")});
    EXPECT_FALSE(Decode(zgl::png_LoadFromMemory, bytes).ok) << w << " x " << h;
    // Every size gives the same two lines, including 32768 x 32769, whose 4-byte product wraps to
    // 131072 in 32 bits.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"PNG - Invalid image size", "PNG - Header not found"}))
        << w << " x " << h;
  }
  // Exactly the largest side, with matching data, is accepted.
  auto decoded = Decode(zgl::png_LoadFromMemory,
                        Chunks({RgbaHeader(largest, 1), platform::PngChunk("IDAT", RgbaData(largest, 1)),
                                platform::PngChunk("IEND", "")}));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.width, largest);
  // The last byte is 77, so the whole row was decoded, not just its start.
  EXPECT_EQ(decoded.rgba.back(), 77);
}

}  // namespace
