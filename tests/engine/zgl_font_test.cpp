// Engine fonts: the ".zfi" description and its page pictures.
#include "engine/zgl_font.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/zgl_main.h"
#include "engine/zgl_text.h"
#include "engine/zgl_textures_png.h"
#include "engine/zgl_textures_tga.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/reader_support.h"
#include "tools/lib/font_baker.h"

namespace {

using reader_support::LogCapture;

// A small screen with the TGA and PNG readers, the engine's textures and its font list.
class FontEngine : public engine_testing::EngineFixture {
 public:
  FontEngine()
      : EngineFixture(64, 64,
                      {.textureTGA = zgl::tga_Register,
                       .texturePNG = zgl::png_Register,
                       .textures = zgl::tex_StartUp,
                       .fonts = zgl::font_StartUp}) {}
};

tools::ZfiGlyph Glyph(uint32_t code, uint32_t page, uint8_t width) {
  tools::ZfiGlyph g;
  g.code = code;
  g.page = page;
  g.width = width;
  g.height = 7;
  g.shiftX = 1;
  g.shiftY = -2;
  g.shiftP = width + 1;
  g.texCoords = {0, 1, 0.5f, 1, 0.5f, 0.5f, 0, 0.5f};
  return g;
}

tools::ZfiFont TwoPageFont() {
  tools::ZfiFont font;
  font.maxHeight = 12;
  font.maxShiftY = 3;
  font.padding = {1, 2, 3, 4};
  font.glyphs = {Glyph('A', 0, 5), Glyph('B', 1, 6), Glyph('A', 0, 9)};
  font.pages = {tools::ZfiPage{4, 4, std::vector<uint8_t>(64, 255)},
                tools::ZfiPage{4, 4, std::vector<uint8_t>(64, 128)}};
  return font;
}

TEST(ZglFont_Load, DescriptionAndPagesBesideIt) {
  FontEngine engine;
  testing_support::TempDir dir;
  ASSERT_TRUE(tools::SaveZfiFont(TwoPageFont(), dir.path(), "menu"));
  zgl::zglPFont font = zgl::font_LoadFromFile(dir.file("menu.zfi"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Count.Pages, 2);
  EXPECT_EQ(font->Count.Chars, 3);
  EXPECT_EQ(font->MaxHeight, 12);
  EXPECT_EQ(font->MaxShiftY, 3);
  EXPECT_EQ(font->Padding[3], 4);
  ASSERT_NE(font->CharDesc['A'], nullptr);
  EXPECT_EQ(font->CharDesc['A']->Width, 9);  // the later record of a code wins
  EXPECT_EQ(font->CharDesc['B']->Page, 1);
  EXPECT_EQ(font->CharDesc['B']->ShiftY, -2);
  EXPECT_FLOAT_EQ(font->CharDesc['B']->TexCoords[2].X, 0.5f);
  EXPECT_EQ(font->CharDesc['C'], nullptr);
  ASSERT_EQ(font->Pages.size(), 2u);
  EXPECT_NE(font->Pages[0], nullptr);
  EXPECT_NE(font->Pages[1], zgl::managerZeroTexture);
  EXPECT_EQ(zgl::managerFont.Count, 1);
  EXPECT_EQ(zgl::zgl_Get(zgl::MANAGER_FONT), reinterpret_cast<uintptr_t>(&zgl::managerFont));
  zgl::font_Del(font);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(zgl::managerFont.Count, 0);
  EXPECT_EQ(zgl::managerTexture.Count.Items, 1);  // only the white texture is left
}

TEST(ZglFont_Load, MissingPagesBrokenFilesAndOutOfRangeGlyphs) {
  FontEngine engine;
  testing_support::TempDir dir;
  tools::ZfiFont font = TwoPageFont();
  font.glyphs.push_back(Glyph(70000, 0, 3));  // beyond the glyph table
  font.glyphs.push_back(Glyph('C', 5, 3));    // on a page the font does not have
  std::string zfi = dir.write("odd.zfi", tools::EncodeZfi(font));
  LogCapture log;
  zgl::zglPFont loaded = zgl::font_LoadFromFile(zfi);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->CharDesc['C'], nullptr);
  EXPECT_EQ(loaded->Pages[0], nullptr);  // no page pictures beside it
  zgl::font_Del(loaded);

  std::string bad = dir.write("bad.zfi", "ZGL_FONT_INFX and more");
  EXPECT_EQ(zgl::font_LoadFromFile(bad), nullptr);
  EXPECT_EQ(zgl::font_LoadFromFile(dir.file("none.zfi")), nullptr);
  // Each missing page picture is named, so a font drawn blank says why.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Cannot read \"" + dir.file("odd-page0.png") + "\"",
                                                   "Cannot read \"" + dir.file("odd-page1.png") + "\"",
                                                   "Unable to load font: \"" + bad + "\"",
                                                   "Cannot read \"" + dir.file("none.zfi") + "\""}));
  EXPECT_EQ(zgl::managerFont.Count, 0);

  // A description cut short keeps the glyphs read so far.
  std::string cut = tools::EncodeZfi(TwoPageFont());
  cut.resize(29 + 54 + 20);
  zgl::zglTMemory memory{cut.data(), static_cast<uint32_t>(cut.size()), 0};
  zgl::zglPFont partial = nullptr;
  zgl::font_Load(partial, memory);
  ASSERT_NE(partial, nullptr);
  EXPECT_NE(partial->CharDesc['A'], nullptr);
  EXPECT_EQ(partial->CharDesc['B'], nullptr);
  zgl::font_Del(partial);
}

// Metrics are distances on the font's pages: a glyph whose shifts lie beyond the largest texture
// is left out, and a font whose line metrics do is refused, so that laying out text (which sums
// them) stays defined; a page number beyond 16 bits no longer wraps onto a page the font has.
TEST(ZglFont_Load, MetricsBeyondTheLargestTextureAreRefused) {
  FontEngine engine;
  const int32_t largest = static_cast<int32_t>(zgl::TEX_MAX_PICTURE_SIDE);
  tools::ZfiFont font = TwoPageFont();
  auto shifted = [](uint32_t code, int32_t tools::ZfiGlyph::*field, int32_t value) {
    tools::ZfiGlyph glyph = Glyph(code, 0, 4);
    glyph.*field = value;
    return glyph;
  };
  font.glyphs.push_back(shifted('C', &tools::ZfiGlyph::shiftX, INT32_MIN));
  font.glyphs.push_back(shifted('D', &tools::ZfiGlyph::shiftY, largest + 1));
  font.glyphs.push_back(shifted('E', &tools::ZfiGlyph::shiftP, INT32_MAX));
  font.glyphs.push_back(shifted('F', &tools::ZfiGlyph::shiftP, -largest));
  font.glyphs.push_back(Glyph('G', 65536 + 1, 4));
  std::string bytes = tools::EncodeZfi(font);
  zgl::zglTMemory memory{bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
  zgl::zglPFont loaded = nullptr;
  zgl::font_Load(loaded, memory);
  ASSERT_NE(loaded, nullptr);
  for (char code : {'C', 'D', 'E', 'G'}) EXPECT_EQ(loaded->CharDesc[code], nullptr) << code;
  EXPECT_NE(loaded->CharDesc['F'], nullptr);
  EXPECT_GT(zgl::text_GetHeight(loaded, 40, "C DE F G A", 1, 1), 0);
  zgl::font_Del(loaded);

  for (auto [maxHeight, maxShiftY] : {std::pair{INT32_MIN, 0}, {0, largest + 1}, {-largest - 1, 3}}) {
    tools::ZfiFont odd = TwoPageFont();
    odd.maxHeight = maxHeight;
    odd.maxShiftY = maxShiftY;
    bytes = tools::EncodeZfi(odd);
    memory = zgl::zglTMemory{bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
    zgl::zglPFont refused = nullptr;
    zgl::font_Load(refused, memory);
    EXPECT_EQ(refused, nullptr) << maxHeight << " " << maxShiftY;
  }
  EXPECT_EQ(zgl::managerFont.Count, 0);
}

}  // namespace
