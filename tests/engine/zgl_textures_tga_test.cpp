/*
 * Tests the TGA reader by writing images with the tools' TGA writer, passing the bytes through
 * Decode with tga_LoadFromMemory, and comparing the RGBA result with the source pixels. A
 * parameterised suite covers plain and run-length true-colour files with different depths, row and
 * column orders, image ID lengths and an overrunning last packet. Colour-mapped and gray files are
 * checked against hand-written pixels. Two refusal tests feed broken or unsupported files and
 * check that no data comes back and what gets logged. A size test pins the largest accepted side.
 */
#include "engine/zgl_textures_tga.h"

#include <gtest/gtest.h>

#include "engine/zgl_textures.h"
#include "tests/engine/reader_support.h"
#include "tools/lib/damaged_media.h"
#include "tools/lib/tga_writer.h"

namespace {

using reader_support::BottomFirst;
using reader_support::Decode;
using reader_support::SamplePicture;

// Width and height differ, so swapped axes would show in the decoded size checks.
constexpr uint16_t kTgaW = 5, kTgaH = 3;

// 24-bit files drop alpha: the reader gives 255.
std::vector<uint8_t> Opaque(std::vector<uint8_t> rgba) {
  // Starting at index 3 and stepping by 4 touches only the alpha bytes; for the 5 x 3 sample that
  // is indices 3, 7, ... 59 of 60.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

// imageType follows the TGA codes, where 2 is plain true colour and 10 is run-length true colour;
// overrun goes to the writer's overrunPixels and is non-zero only in the overrunning-packet case.
struct TgaTrueColourCase {
  const char* name;
  uint8_t imageType;
  uint8_t depth;
  bool topToBottom;
  bool rightToLeft;
  std::string imageId;
  uint8_t overrun;
};
// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const TgaTrueColourCase& c, std::ostream* os) { *os << c.name; }

class ZglTga_TrueColour : public testing::TestWithParam<TgaTrueColourCase> {};

TEST_P(ZglTga_TrueColour, GivesRgbaRowsBottomFirst) {
  const TgaTrueColourCase& c = GetParam();
  tools::TgaImage image;
  image.width = kTgaW;
  image.height = kTgaH;
  image.imageType = c.imageType;
  image.depth = c.depth;
  image.pixels = SamplePicture(kTgaW, kTgaH, true);
  image.topToBottom = c.topToBottom;
  image.rightToLeft = c.rightToLeft;
  image.imageId = c.imageId;
  image.overrunPixels = c.overrun;
  // Decode gathers what the reader produced: ok, width, height, format and the RGBA bytes.
  auto decoded = Decode(zgl::tga_LoadFromMemory, tools::EncodeTga(image));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.width, kTgaW);
  EXPECT_EQ(decoded.height, kTgaH);
  EXPECT_EQ(decoded.format, zgl::TEX_FORMAT_RGBA);
  auto expected = BottomFirst(image.pixels, kTgaW, kTgaH);
  // A 24-bit file carries no alpha, so the expected pixels have every alpha forced to 255; 32-bit
  // files must keep the sample's own alpha.
  EXPECT_EQ(decoded.rgba, c.depth == 24 ? Opaque(expected) : expected);
}

// The last argument names each instance after the case, so a failure reads for example
// Variants/ZglTga_TrueColour.GivesRgbaRowsBottomFirst/Rle32; the 255-byte ID is the longest a
// one-byte length allows.
INSTANTIATE_TEST_SUITE_P(
    Variants, ZglTga_TrueColour,
    testing::Values(TgaTrueColourCase{"Bgra32BottomUp", 2, 32, false, false, "", 0},
                    TgaTrueColourCase{"Bgra32TopDown", 2, 32, true, false, "", 0},
                    TgaTrueColourCase{"Bgr24RightToLeft", 2, 24, false, true, "", 0},
                    TgaTrueColourCase{"Bgr24TopDownRightToLeft", 2, 24, true, true, "", 0},
                    TgaTrueColourCase{"TenByteImageId", 2, 24, false, false, "0123456789", 0},
                    // ID lengths of 128 and more have the top bit of their byte set.
                    TgaTrueColourCase{"ImageIdOf128Bytes", 2, 32, false, false, std::string(128, 'i'), 0},
                    TgaTrueColourCase{"RleImageIdOf255Bytes", 10, 24, true, false, std::string(255, '\xC8'),
                                      0},
                    TgaTrueColourCase{"Rle32", 10, 32, false, false, "", 0},
                    TgaTrueColourCase{"Rle24TopDown", 10, 24, true, false, "id", 0},
                    TgaTrueColourCase{"RleLastPacketOverruns", 10, 32, false, false, "", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZglTga_Mapped, ColourMapWithFirstEntryAndGrayLevels) {
  // Colour map entries 16..18 (blue, green, red in the file); pixel value 16 is the first entry.
  tools::TgaImage mapped;
  mapped.width = 3;
  mapped.height = 2;
  mapped.imageType = 1;
  mapped.depth = 8;
  mapped.firstEntry = 16;
  mapped.colorMap = {0, 0, 255, 0, 255, 0, 255, 0, 0};
  mapped.pixels = {16, 17, 18, 18, 17, 16};
  // Entry 16 is stored as 0,0,255 and must come out as 255,0,0,255; entry 18 (255,0,0 in the file)
  // comes out as 0,0,255,255; the six pixels are listed top row first.
  std::vector<uint8_t> expectTop = {255, 0, 0,   255, 0, 255, 0, 255, 0,   0, 255, 255,
                                    0,   0, 255, 255, 0, 255, 0, 255, 255, 0, 0,   255};
  // Types 1 and 9 are the plain and run-length colour-mapped codes, so both encodings must give
  // the same pixels.
  for (uint8_t type : {1, 9}) {
    mapped.imageType = type;
    auto decoded = Decode(zgl::tga_LoadFromMemory, tools::EncodeTga(mapped));
    ASSERT_TRUE(decoded.ok) << int(type);
    EXPECT_EQ(decoded.rgba, BottomFirst(expectTop, 3, 2)) << int(type);
  }

  tools::TgaImage gray;
  gray.width = 2;
  gray.height = 2;
  gray.depth = 8;
  gray.pixels = {0, 100, 200, 255};
  // Each gray byte is copied to red, green and blue with alpha 255, so 100 becomes
  // 100,100,100,255.
  std::vector<uint8_t> grayTop = {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 255, 255, 255, 255};
  // Types 3 and 11 are the plain and run-length gray codes.
  for (uint8_t type : {3, 11}) {
    gray.imageType = type;
    auto decoded = Decode(zgl::tga_LoadFromMemory, tools::EncodeTga(gray));
    ASSERT_TRUE(decoded.ok) << int(type);
    EXPECT_EQ(decoded.rgba, BottomFirst(grayTop, 2, 2)) << int(type);
  }
}

TEST(ZglTga_Refused, BrokenOrUnsupportedFilesGiveNoData) {
  // A valid 2 x 2 mapped image with a two-entry map; each case below changes one thing about it.
  auto base = [] {
    tools::TgaImage image;
    image.width = 2;
    image.height = 2;
    image.imageType = 1;
    image.depth = 8;
    image.colorMap = {0, 0, 255, 0, 255, 0};
    image.pixels = {0, 1, 1, 0};
    return image;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* logLine;
  };
  std::vector<Case> cases;
  {
    auto image = base();
    // Two 16-bit entries in four bytes; this is the only case whose log line is checked.
    image.entrySize = 16;
    image.colorMap = {1, 2, 3, 4};
    cases.push_back(
        {"16-bit colour map", tools::EncodeTga(image), "Unsupported color palette type in TGA-file!"});
  }
  {
    auto image = base();
    image.pixels = {0, 1, 2, 0};  // entry 2 is outside the two-entry map
    cases.push_back({"index outside the map", tools::EncodeTga(image), nullptr});
  }
  {
    auto image = base();
    image.firstEntry = 1;  // pixel value 0 lies below the first entry
    cases.push_back({"index below the map", tools::EncodeTga(image), nullptr});
  }
  {
    auto image = base();
    image.depth = 16;
    cases.push_back({"mapped 16-bit pixels", tools::EncodeTga(image), nullptr});
  }
  {
    tools::TgaImage image;
    image.width = 2;
    image.height = 1;
    image.imageType = 3;
    image.depth = 16;
    image.pixels = {1, 2};
    cases.push_back({"gray 16-bit pixels", tools::EncodeTga(image), nullptr});
  }
  {
    tools::TgaImage image;
    image.width = 2;
    image.height = 1;
    image.depth = 16;
    image.pixels = SamplePicture(2, 1, false);
    cases.push_back({"16-bit true colour", tools::EncodeTga(image), nullptr});
  }
  {
    tools::TgaImage image;
    // No pixels at all; the width alone must make the reader refuse.
    image.width = 0;
    image.height = 4;
    cases.push_back({"zero width", tools::EncodeTga(image), nullptr});
  }
  // Ten zero bytes are shorter than the 18-byte TGA header.
  cases.push_back({"short header", std::string(10, '\0'), nullptr});
  cases.push_back({"empty", std::string(), nullptr});

  for (const Case& c : cases) {
    // Collects the log lines written while this case decodes.
    reader_support::LogCapture log;
    auto decoded = Decode(zgl::tga_LoadFromMemory, c.bytes);
    EXPECT_FALSE(decoded.ok) << c.what;
    // A null logLine leaves the log unchecked; only the failed result is required.
    if (c.logLine) {
      EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logLine}) << c.what;
    }
  }
}

// Every header field is checked before anything is allocated or decoded: a run-length pixel
// wider than four bytes once wrote past the decoder's pixel buffer, and sizes whose W x H x 4
// passed 32 bits allocated a small block that the reader then wrote gigabytes past.
TEST(ZglTga_Refused, HeaderFieldsAreCheckedBeforeDecoding) {
  auto trueColour = [](uint8_t imageType, uint8_t depth) {
    tools::TgaImage image;
    image.width = 3;
    image.height = 2;
    image.imageType = imageType;
    image.depth = depth;
    image.pixels = SamplePicture(3, 2, true);
    return tools::EncodeTga(image);
  };
  // The header's width and height replaced after writing.
  auto sized = [&](uint16_t width, uint16_t height) {
    return tools::WithTgaSize(trueColour(2, 32), width, height);
  };
  auto typed = [&](uint8_t imageType) {
    std::string bytes = trueColour(2, 24);
    // Byte 2 of a TGA header is the image type field, so this changes only the type of an
    // otherwise valid file.
    bytes[2] = static_cast<char>(imageType);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The sizes cover products past 32 bits (32768 x 32769 x 4 is 4,295,098,368, just over
  // 4,294,967,296), sides of 8193 just above the limit, and the largest 16-bit size; the types are
  // codes other than 1, 2, 3, 9, 10 and 11.
  const Case cases[] = {
      {"run-length 16-bit true colour", trueColour(10, 16)},
      {"run-length 8-bit true colour", trueColour(10, 8)},
      {"run-length 255-bit true colour", trueColour(10, 255)},
      {"run-length 40-bit true colour", trueColour(10, 40)},
      {"plain 40-bit true colour", trueColour(2, 40)},
      {"32768 x 32769", sized(32768, 32769)},
      {"wider than the largest texture", sized(8193, 2)},
      {"taller than the largest texture", sized(3, 8193)},
      {"65535 x 65535", sized(65535, 65535)},
      {"image type 0 (no picture)", typed(0)},
      {"image type 4", typed(4)},
      {"image type 8", typed(8)},
      {"image type 12", typed(12)},
      {"image type 255", typed(255)},
  };
  for (const Case& c : cases) {
    reader_support::LogCapture log;
    EXPECT_FALSE(Decode(zgl::tga_LoadFromMemory, c.bytes).ok) << c.what;
    // Unlike the previous test, refusals of the header fields must log nothing at all.
    EXPECT_TRUE(log.Lines().empty()) << c.what;
  }
}

// The device's largest texture side is written out here: the fuzz build's readers take a smaller
// one, which must never reach the program or the tests.
TEST(ZglTga_Sizes, TheLargestTextureSideIsAcceptedAndOneMoreRefused) {
  // 8192 must decode and 8193 must be refused; the loop body stops after the failed check for
  // 8193.
  for (const uint16_t width : {uint16_t{8192}, uint16_t{8193}}) {
    tools::TgaImage image;
    image.width = width;
    image.height = 1;
    image.imageType = 10;
    image.depth = 24;
    // One RGBA row of identical bytes, 8192 x 4 = 32768 of them, all set to 90.
    image.pixels.assign(size_t{image.width} * 4, 90);
    auto decoded = Decode(zgl::tga_LoadFromMemory, tools::EncodeTga(image));
    ASSERT_EQ(decoded.ok, width == 8192) << width;
    if (!decoded.ok) continue;
    EXPECT_EQ(decoded.width, 8192u);
    // size - 2 is the blue byte of the last pixel, which must still be 90, while the last byte is
    // alpha.
    EXPECT_EQ(decoded.rgba[decoded.rgba.size() - 2], 90);
  }
}

}  // namespace
