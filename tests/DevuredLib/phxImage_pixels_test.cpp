// Images loaded through the engine's textures and drawn on the software device, checked by
// pixels; and images taken out of the engine's archive.
#include <gtest/gtest.h>
#include <zip.h>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "platform/png_writer.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/image_samples.h"

using namespace phxImage;

namespace {

// Colours as 0xRRGGBB, compared through Rgb(), which keeps only the low 24 bits of a screen pixel.
constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// A 16 x 16 picture: "Red" top left, "Blue" top right, "Green" the bottom half.
const std::vector<tools::SamplePattern> kPatterns = {
    {"Red", 0, 0, 8, 8}, {"Blue", 8, 0, 8, 8}, {"Green", 0, 8, 16, 8}};

// Each box of kPatterns is painted with the colour at the same place in the list, and the three
// boxes together cover the 16 x 16 picture.
tools::SamplePicture Picture() {
  return tools::PaintPatterns(16, 16, kPatterns, {0xFF0000FF, 0x0000FFFF, 0x00FF00FF});
}

// A 64 x 64 software screen cleared to black, with the PNG reader and the engine's textures.
class PhxImage_Pixels : public ::testing::Test {
 protected:
  // engine_ exists before the body runs, so glClear acts on its 64 x 64 screen and every test
  // starts all black, which the outside checks of ExpectBox depend on.
  PhxImage_Pixels() : engine_(64, 64, {.texturePNG = zgl::png_Register, .textures = zgl::tex_StartUp}) {
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
    phxEngineLink::BindEngineLink(nullptr);
  }
  uint32_t Rgb(uint32_t x, uint32_t y) { return engine_.Pixel(x, y) & 0xFFFFFF; }
  // Every pixel of the box [x0, x1) x [y0, y1) has the colour, and the pixels just outside do not.
  void ExpectBox(int x0, int y0, int x1, int y1, uint32_t colour) {
    // An ASSERT here leaves only this helper at the first wrong pixel. Outside, just four pixels
    // are read, so each box needs a one-pixel margin: ExpectBox(16, 16, 24, 24) reads (15,16),
    // (24,16), (16,15) and (16,24).
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ASSERT_EQ(Rgb(x, y), colour) << x << "," << y;
    EXPECT_NE(Rgb(x0 - 1, y0), colour);
    EXPECT_NE(Rgb(x1, y0), colour);
    EXPECT_NE(Rgb(x0, y0 - 1), colour);
    EXPECT_NE(Rgb(x0, y1), colour);
  }

  testing_support::TempDir dir_;
  engine_testing::EngineFixture engine_;
};

}  // namespace

TEST_F(PhxImage_Pixels, ByIndexCentresByNameTakesTheCornerOutOfRangeDrawsPatternZero) {
  ASSERT_TRUE(tools::SavePhxImage(dir_.file("cards.phximg"), "cards", Picture(), kPatterns));
  TPHXImageList list;
  TPHXImage* cards = list.LoadImage(dir_.file("cards.phximg"));
  ASSERT_EQ(cards->GetWidth(), 16);

  // With the index overload, false in the flag before dfNormal centres the 8 x 8 "Blue" pattern on
  // (20, 20), so the box is 16..24. The name overload reads that flag the other way round.
  cards->Draw(20, 20, 1, 1, 0, 255, 0xFFFFFF, false, dfNormal, FX_BLEND, 1, 1);  // centre (20, 20)
  ExpectBox(16, 16, 24, 24, kBlue);
  cards->Draw(40, 4, "Red", 1, 0, 255, 0xFFFFFF, false, dfNormal);  // corner (40, 4)
  ExpectBox(40, 4, 48, 12, kRed);
  // Index 9 is past the three patterns and falls back to pattern 0, "Red", centred on (8, 48):
  // 4..12 across, 44..52 down.
  cards->Draw(8, 48, 9, 1, 0, 255, 0xFFFFFF, false, dfNormal, FX_BLEND, 1, 1);  // pattern 0
  ExpectBox(4, 44, 12, 52, kRed);
  // Lower-case "green" still finds "Green", so name lookup ignores case. True centres it: 40 - 8 =
  // 32 to 48, 30 - 4 = 26 to 34.
  cards->Draw(40, 30, "green", 1, 0, 255, 0xFFFFFF, true, dfNormal);  // centred by name
  ExpectBox(32, 26, 48, 34, kGreen);
  EXPECT_EQ(Rgb(2, 2), kBlack);
}

TEST_F(PhxImage_Pixels, ImageWithoutPatternsDrawsItsWholeTexture) {
  std::vector<uint8_t> rgba = Picture().rgba;
  ASSERT_TRUE(platform::SavePngRgba(dir_.file("plain.png"), 16, 16, rgba.data(), 16 * 4));
  TPHXImageList list;
  phxStreams::TBytesStream unused(std::string{});
  TPHXImage* plain = list.LoadImage(dir_.file("plain.png"), unused);
  ASSERT_EQ(plain->GetPatterns().GetCount(), 0);
  // Without patterns, neither index 2 nor the flag applies. The whole texture lands with its
  // top-left at (8, 8): red at 8..16 and blue at 16..24 across, green on rows 16..24.
  plain->Draw(8, 8, 2, 1, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);  // whatever the index
  ExpectBox(8, 8, 16, 16, kRed);
  ExpectBox(16, 8, 24, 16, kBlue);
  ExpectBox(8, 16, 24, 24, kGreen);
}

TEST_F(PhxImage_Pixels, AtlasSubTexturesDrawTheirOwnParts) {
  ASSERT_TRUE(tools::SaveAtlas(dir_.file("Sheet.png"), Picture(), kPatterns));
  TPHXImageList list;
  TPHXImage* sheet = list.LoadImage(dir_.file("Sheet.png"));
  ASSERT_EQ(sheet->GetPatterns().GetCount(), 3);
  // Pattern 2 is the 16 x 8 "Green", and its pivot sits at its centre, (8, 4).
  EXPECT_EQ(sheet->GetPatterns()[2].Pivot.Y, 4);
  struct Case {
    const char* name;
    int x, y, w, h;
    uint32_t colour;
  } cases[] = {{"Blue", 2, 2, 8, 8, kBlue}, {"Red", 20, 2, 8, 8, kRed}, {"Green", 2, 30, 16, 8, kGreen}};
  for (const Case& c : cases) {
    sheet->Draw(float(c.x), float(c.y), c.name, 1, 0, 255, 0xFFFFFF, false, dfNormal);
    ExpectBox(c.x, c.y, c.x + c.w, c.y + c.h, c.colour);
  }
  // By index the same patterns, in the atlas's order.
  sheet->Draw(44, 44, 2, 1, 0, 255, 0xFFFFFF, false, dfNormal, FX_BLEND, 1, 1);
  // Index 2 is centred on its pivot: 44 - 8 = 36 and 44 - 4 = 40.
  ExpectBox(36, 40, 52, 48, kGreen);
}

TEST_F(PhxImage_Pixels, TintedStretchAndAreaDoNotTintTheNextDraw) {
  ASSERT_TRUE(tools::SavePhxImage(dir_.file("cards.phximg"), "cards", Picture(), kPatterns));
  TPHXImageList list;
  TPHXImage* cards = list.LoadImage(dir_.file("cards.phximg"));
  // Blue under a red tint is black; the draws after it are their own colour again.
  cards->StrechDraw(Rectf(0, 0, 16, 16), Color4f(1, 0, 0, 1), false, 1, 0, false);
  EXPECT_EQ(Rgb(4, 4), kBlack);
  // Drawn with white and true, the corner goes to (44, 44). Pure blue there shows the red tint was
  // not kept.
  cards->Draw(44, 44, 1, 1, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  ExpectBox(44, 44, 52, 52, kBlue);
  // Texture area (0, 0)-(8, 8) is the red square. Black at (24, 4) holds only if 0xFF0000 acts as
  // blue, with its low byte read as red, as in Color4f's integer form.
  cards->DrawArea(20, 0, Recti(0, 0, 8, 8), 1, 0xFF0000, 255);
  EXPECT_EQ(Rgb(24, 4), kBlack);
  cards->Draw(44, 20, "Blue", 1, 0, 255, 0xFFFFFF, false, dfNormal);
  ExpectBox(44, 20, 52, 28, kBlue);
}

namespace {
// The buffer sources are made with freep 0 and keep pointing at the strings, so entries must
// outlive zip_close, which writes them out.
void WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}
}  // namespace

TEST_F(PhxImage_Pixels, ImagesComeOutOfTheOpenArchiveByTheirFileNames) {
  tools::SamplePicture picture = Picture();
  const std::string png = platform::EncodePngRgba(16, 16, picture.rgba.data(), 16 * 4);
  WriteArchive(dir_.file("data.zip"), {{"cards.phximg", tools::EncodePhxImage("cards", picture, kPatterns)},
                                       {"sheet.png", png},
                                       {"sheet.xml", tools::EncodeAtlasXml("sheet.png", kPatterns)},
                                       {"hero.png", png}});
  ASSERT_TRUE(zgl::file_OpenArchive(dir_.file("data.zip")));
  TPHXImageList list;
  // The folders of the names the game passes are not in the archive.
  TPHXImage* cards = list.LoadImage("data/images/cards.phximg");
  // Lookup keeps only the file name, whatever the folders, slash kind or case, so
  // "data\\images\\Sheet.png" finds sheet.png.
  TPHXImage* sheet = list.LoadImage("data\\images\\Sheet.png");
  TPHXImage* hero = list.LoadImage("data/Hero.png");
  EXPECT_THROW(list.LoadImage("data/missing.phximg"), phxStreams::EFOpenError);
  // The archive is closed before any draw, so the images must already hold their textures.
  zgl::file_CloseArchive();

  EXPECT_EQ(cards->GetName(), "cards");
  EXPECT_EQ(cards->GetPatterns().GetCount(), 3);
  EXPECT_EQ(sheet->GetName(), "sheet");
  ASSERT_EQ(sheet->GetPatterns().GetCount(), 3);
  EXPECT_EQ(sheet->GetPatterns()[2].Pivot.X, 8);
  EXPECT_EQ(hero->GetPatterns().GetCount(), 1);
  // A plain PNG gets one pattern, named from the path as passed ("Hero"), not from the entry
  // "hero.png".
  EXPECT_EQ(hero->GetPatterns()[0].Name, "Hero");
  EXPECT_EQ(hero->GetWidth(), 16);
  // The textures are the archive's pictures.
  cards->Draw(8, 8, 1, 1, 0, 255, 0xFFFFFF, false, dfNormal, FX_BLEND, 1, 1);
  ExpectBox(4, 4, 12, 12, kBlue);
  sheet->Draw(30, 4, "Green", 1, 0, 255, 0xFFFFFF, false, dfNormal);
  ExpectBox(30, 4, 46, 12, kGreen);
  // Hero's single pattern spans the whole picture and is placed by its corner, so red fills 20..28
  // x 40..48 and green fills 20..36 x 48..56.
  hero->Draw(20, 40, 0, 1, 0, 255, 0xFFFFFF, true, dfNormal, FX_BLEND, 1, 1);
  ExpectBox(20, 40, 28, 48, kRed);
  ExpectBox(20, 48, 36, 56, kGreen);
}
