/*
 * Exercises EncodePng and its parts: the chunk framing and CRCs, the splitting of the compressed
 * stream over IDAT chunks, zlib compression levels, the five row filters, and the byte counts of
 * packed rows. SplitChunks walks the file after its 8-byte signature and checks every CRC with
 * zlib's crc32. Inflate reverses the IDAT stream so it can be compared with PngFilterRows, the
 * filtered rows the encoder compresses.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace {

// PNG stores chunk lengths, CRCs and IHDR sizes most significant byte first.
uint32_t BigEndian32(const std::string& bytes, size_t pos) {
  return (uint32_t{static_cast<uint8_t>(bytes[pos])} << 24) |
         (uint32_t{static_cast<uint8_t>(bytes[pos + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(bytes[pos + 2])} << 8) | static_cast<uint8_t>(bytes[pos + 3]);
}

struct Chunk {
  std::string name;
  std::string data;
  bool crcOk;
};

// Each chunk is a 4-byte length, a 4-byte name, the data and a 4-byte CRC, which makes 12 + length
// bytes. The loop stops once fewer than 12 bytes are left.
std::vector<Chunk> SplitChunks(const std::string& file) {
  std::vector<Chunk> chunks;
  size_t pos = 8;
  while (pos + 12 <= file.size()) {
    uint32_t length = BigEndian32(file, pos);
    // The CRC covers the name and the data but not the length, so both are taken together.
    std::string body = file.substr(pos + 4, 4 + length);
    uint32_t crc = BigEndian32(file, pos + 8 + length);
    uLong expected = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    chunks.push_back({body.substr(0, 4), body.substr(4), crc == expected});
    pos += 12 + length;
  }
  return chunks;
}

// size is an upper bound the caller chooses. uncompress reports the real length in outSize, and
// the string is trimmed to it.
std::string Inflate(const std::string& compressed, size_t size) {
  std::string out(size, '\0');
  uLongf outSize = size;
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
            Z_OK);
  out.resize(outSize);
  return out;
}

// 8-bit RGBA takes 4 bytes per pixel. The i * 7 + i / 5 pattern varies from byte to byte, so the
// filters and zlib have real work to do.
platform::PngImage Gradient(uint32_t w, uint32_t h) {
  platform::PngImage image{w, h, 8, platform::kPngRgba, {}};
  for (uint32_t i = 0; i < w * h * 4; ++i) image.rows.push_back(static_cast<uint8_t>(i * 7 + i / 5));
  return image;
}

// With idatSize 100 no IDAT may carry more than 100 bytes. Palette and transparency entries appear
// as PLTE and tRNS between IHDR and the data, even for an RGBA picture.
TEST(PngWriter, ChunksCarryValidCrcsAndTheIdatSplitAsAsked) {
  platform::PngImage image = Gradient(16, 16);
  platform::PngOptions options;
  options.idatSize = 100;
  options.palette = {1, 2, 3};
  options.transparency = {0};
  std::string file = platform::EncodePng(image, options);
  ASSERT_EQ(file.substr(0, 8), platform::PngSignature());
  std::vector<Chunk> chunks = SplitChunks(file);
  ASSERT_GE(chunks.size(), 5u);
  EXPECT_EQ(chunks[0].name, "IHDR");
  // The first four bytes of IHDR are the width.
  EXPECT_EQ(BigEndian32(chunks[0].data, 0), 16u);
  EXPECT_EQ(chunks[1].name, "PLTE");
  EXPECT_EQ(chunks[2].name, "tRNS");
  EXPECT_EQ(chunks.back().name, "IEND");
  std::string compressed;
  for (const Chunk& c : chunks) {
    EXPECT_TRUE(c.crcOk) << c.name;
    if (c.name == "IDAT") {
      EXPECT_LE(c.data.size(), 100u);
      compressed += c.data;
    }
  }
  EXPECT_GT(compressed.size(), 100u) << "the picture should need several IDAT chunks";
  // Empty options mean the default filter choice, and the encoder's default must use the same one.
  // The 16x16 RGBA picture filters to 16 rows of 1 + 64 bytes, well under the 1 << 16 bound.
  EXPECT_EQ(Inflate(compressed, 1 << 16), platform::PngFilterRows(image, {}));
}

// Every zlib level stores the same rows; the level is what zlib was asked for (a stored stream is
// larger than the filtered rows, the smallest level's the smallest).
TEST(PngWriter, EveryCompressionLevelStoresTheSameRows) {
  platform::PngImage image = Gradient(64, 64);
  // Paeth on every row; RgbaPictureOptions must use the same filters, since each level's output is
  // compared with these rows. Level -1 is zlib's default level.
  const std::string rows = platform::PngFilterRows(image, {4});
  std::map<int, size_t> sizeAtLevel;
  for (int level : {-1, 0, 1, 9}) {
    platform::PngOptions options = platform::RgbaPictureOptions();
    options.compressionLevel = level;
    std::string compressed;
    for (const Chunk& c : SplitChunks(platform::EncodePng(image, options)))
      if (c.name == "IDAT") compressed += c.data;
    EXPECT_EQ(Inflate(compressed, rows.size()), rows) << "level " << level;
    sizeAtLevel[level] = compressed.size();
  }
  EXPECT_GT(sizeAtLevel[0], rows.size());
  EXPECT_LT(sizeAtLevel[1], sizeAtLevel[0]);
  EXPECT_LE(sizeAtLevel[9], sizeAtLevel[1]);
}

// The 2x2 gray picture has rows 10,30 and 50,60. Each filtered row starts with its filter type. A
// single filter entry applies to every row, while {0, 2} gives one filter per row.
TEST(PngWriter, RowFiltersStoreDifferencesToTheirPredictors) {
  platform::PngImage image{2, 2, 8, platform::kPngGray, {10, 30, 50, 60}};
  // Sub subtracts the byte to the left: 10, 30 - 10 = 20; then 50, 60 - 50 = 10.
  std::string sub = platform::PngFilterRows(image, {1});
  EXPECT_EQ(sub, std::string("\x01\x0a\x14\x01\x32\x0a", 6));
  // Row 0 is stored raw. Up subtracts the byte above: 50 - 10 = 40 and 60 - 30 = 30.
  std::string up = platform::PngFilterRows(image, {0, 2});
  EXPECT_EQ(up, std::string("\x00\x0a\x1e\x02\x28\x1e", 6));
  std::string average = platform::PngFilterRows(image, {3});
  // row 0: 10 - 0, 30 - 5; row 1: 50 - 5, 60 - (50 + 30) / 2
  EXPECT_EQ(average, std::string("\x03\x0a\x19\x03\x2d\x14", 6));
  std::string paeth = platform::PngFilterRows(image, {4});
  // row 1: 50 - up(10), 60 - paeth(50, 30, 10) = 60 - 50
  EXPECT_EQ(paeth, std::string("\x04\x0a\x14\x04\x28\x0a", 6));
}

// Rows are rounded up to whole bytes. 5 one-bit palette pixels take 1 byte, 5 four-bit gray pixels
// (20 bits) take 3, and 3 RGB pixels at 16 bits take 3 x 3 x 2 = 18.
TEST(PngWriter, PacksRowsBelowEightBits) {
  EXPECT_EQ(platform::PngRowBytes(5, platform::kPngPalette, 1), 1u);
  EXPECT_EQ(platform::PngRowBytes(5, platform::kPngGray, 4), 3u);
  EXPECT_EQ(platform::PngRowBytes(3, platform::kPngRgb, 16), 18u);
  // 4x4 RGB at 8 bits needs 48 bytes, but only 10 are given, so filtering must refuse.
  platform::PngImage tooSmall{4, 4, 8, platform::kPngRgb, std::vector<uint8_t>(10)};
  EXPECT_THROW(platform::PngFilterRows(tooSmall, {}), std::invalid_argument);
}

}  // namespace
