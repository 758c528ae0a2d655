// Fonts and polygon sprites drawn on the software device: a line of text in a baked library font
// with the faint copy of each glyph, and the sample scene of wrapped text and a posed robot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/CoolSprite.h"
#include "DevuredLib/phxFont.h"
#include "engine/zgl_font.h"
#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/phxfnt_baker.h"
#include "tools/lib/sprite_scene.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The software device with PNG pictures, the texture manager and the font list; black screen.
class DrawingEngine {
 public:
  DrawingEngine(int32_t width, int32_t height)
      : device(width, height,
               {.texturePNG = zgl::png_Register, .textures = zgl::tex_StartUp, .fonts = zgl::font_StartUp}) {
    zgl::scr_Clear();
  }
  Rgb At(int x, int y) {
    const uint32_t p = device.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
               static_cast<int>(p & 255)};
  }

  engine_testing::EngineFixture device;
};

bool IsRed(const Rgb& c) { return c.r > 200 && c.g < 40 && c.b < 40; }
bool IsBlack(const Rgb& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

std::unique_ptr<phxFont::TPHXFont> BakedFont(testing_support::TempDir& dir, int pixelSize) {
  tools::BakeOptions options;
  options.pixelSize = pixelSize;
  for (uint32_t c = 32; c < 127; ++c) options.codes.push_back(c);
  const std::string file = dir.file("line.phxfnt");
  if (!tools::SavePhxFnt(tools::FindDejaVuSans(), "Line Sans", options, file)) return nullptr;
  auto font = std::make_unique<phxFont::TPHXFont>();
  font->LoadFont(file);
  return font;
}

}  // namespace

TEST(PhxFont_Pixels, LineOfTextDrawsEachGlyphOverItsFaintCopyOneDownAndRight) {
  if (tools::FindDejaVuSans().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  testing_support::TempDir dir;
  DrawingEngine engine(96, 48);
  ASSERT_TRUE(engine.device.created);
  std::unique_ptr<phxFont::TPHXFont> font = BakedFont(dir, 24);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->GetTexture(), nullptr);
  const phxTypes::TColor4f red{1, 0, 0, 1};
  font->TextOut(10, 8, std::u16string(u"I I"), red);
  zgl::batch2d_Flush();

  // Every pixel that shows only grey is the faint copy: the glyph's own white at 100 / 255, one
  // pixel down and right of a glyph pixel. Edges are smoothed, so the grey follows the glyph's
  // coverage, and is fullest (100) beside the stem's solid column.
  int faint = 0, brightest = 0;
  for (int y = 1; y < 48; ++y) {
    for (int x = 1; x < 96; ++x) {
      const Rgb c = engine.At(x, y);
      if (IsBlack(c) || c.r != c.g || c.g != c.b) continue;
      ++faint;
      brightest = std::max(brightest, c.r);
      const Rgb source = engine.At(x - 1, y - 1);
      EXPECT_GT(source.r, source.g + 60) << "no glyph pixel up and left of the grey at " << x << "," << y;
    }
  }
  EXPECT_NEAR(brightest, 100, 4);

  // The stem: its solid red column and the rows it spans, below the pen by the room its line
  // cell keeps above a capital; its copy shows one row below its last row.
  int stemX = -1, top = 48, bottom = -1;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 24; ++x) {
      if (!IsRed(engine.At(x, y))) continue;
      if (stemX < 0) stemX = x;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(stemX, 10);
  EXPECT_GT(top, 8);
  EXPECT_GE(faint, 2 * (bottom - top + 1));  // a column beside and a row under each stem
  EXPECT_NEAR(engine.At(stemX + 1, bottom + 1).r, 100, 4);
  EXPECT_TRUE(IsBlack(engine.At(stemX + 1, bottom + 2)));
  EXPECT_TRUE(IsBlack(engine.At(stemX, top - 1)));

  // The second "I", an "I" and a space further on, looks the same, faint copy and all.
  const phxFont::TPHXCharacterList& glyphs = font->GetCharacters();
  const int step = glyphs[font->GlyphIndex('I')].XAdvance + glyphs[font->GlyphIndex(' ')].XAdvance;
  for (int y = 0; y < 48; ++y) {
    for (int x = 10; x < 10 + step; ++x) {
      const Rgb a = engine.At(x, y), b = engine.At(x + step, y);
      EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
    }
  }
}

namespace {

int LitPixels(DrawingEngine& engine, int width, int height) {
  int lit = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) lit += !IsBlack(engine.At(x, y));
  return lit;
}

// Lit pixels of each frame of a typewriter whose letter position grows by half a letter a frame,
// from 0 to two letters past the text's end.
std::vector<int> TypewriterFrames(DrawingEngine& engine, phxFont::TPHXFont& font, const std::string& text) {
  std::vector<int> lit;
  for (float position = 0; position <= static_cast<float>(text.size()) + 2; position += 0.5f) {
    zgl::scr_Clear();
    font.WrapText(phxTypes::Rectf(4, 4, 92, 60), text, phxTypes::alLeft, phxTypes::clrWhite,
                  phxTypes::clrWhite, position, 1, false);
    zgl::batch2d_Flush();
    lit.push_back(LitPixels(engine, 96, 64));
  }
  return lit;
}

int FullText(DrawingEngine& engine, phxFont::TPHXFont& font, const std::string& text) {
  zgl::scr_Clear();
  font.WrapText(phxTypes::Rectf(4, 4, 92, 60), text, phxTypes::alLeft);
  zgl::batch2d_Flush();
  return LitPixels(engine, 96, 64);
}

}  // namespace

TEST(PhxFont_TypewriterPixels, TextGrowsOverTimeToTheWholeTextWithBothKindsOfFont) {
  if (tools::FindDejaVuSans().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  testing_support::TempDir dir;
  DrawingEngine engine(96, 64);
  ASSERT_TRUE(engine.device.created);
  const std::string text = "ab cd\r\ref";  // a blank line in the middle
  tools::BakeOptions options;
  ASSERT_TRUE(tools::SaveZfiFont(tools::BakeFont(tools::FindDejaVuSans(), options), dir.path(), "sans"));
  std::unique_ptr<phxFont::TPHXFont> library = BakedFont(dir, 16);
  phxFont::TPHXFont engineFont;
  engineFont.LoadFromFile(dir.file("sans.zfi"));
  ASSERT_EQ(engineFont.GetFontType(), phxFont::ftEngine);
  ASSERT_NE(engineFont.GetEngineFont(), nullptr);

  for (phxFont::TPHXFont* font : {library.get(), &engineFont}) {
    SCOPED_TRACE(font == &engineFont ? "engine font" : "library font");
    const std::vector<int> lit = TypewriterFrames(engine, *font, text);
    EXPECT_EQ(lit.front(), 0);
    for (size_t i = 1; i < lit.size(); ++i) EXPECT_GE(lit[i], lit[i - 1]) << "frame " << i;
    EXPECT_EQ(lit.back(), FullText(engine, *font, text));
    // Past the blank line the last letters still come.
    EXPECT_GT(lit.back(), lit[lit.size() - 7]);
  }

  // A library font shows one letter less than the position: at 2.5, "a" alone.
  zgl::scr_Clear();
  library->WrapText(phxTypes::Rectf(4, 4, 92, 60), "ab", phxTypes::alLeft, phxTypes::clrWhite,
                    phxTypes::clrWhite, 2.5f, 1, false);
  zgl::batch2d_Flush();
  const int shown = LitPixels(engine, 96, 64);
  EXPECT_EQ(shown, FullText(engine, *library, "a"));
  EXPECT_GT(shown, 0);
}

namespace {

bool Near(const Rgb& c, uint32_t color) {
  return std::abs(c.r - int((color >> 16) & 255)) <= 3 && std::abs(c.g - int((color >> 8) & 255)) <= 3 &&
         std::abs(c.b - int(color & 255)) <= 3;
}

}  // namespace

TEST(SpriteScene_Frame, WrappedTextAndPosedRobotLandWhereTheSceneSays) {
  if (tools::FindDejaVuSans().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  testing_support::TempDir dir;
  DrawingEngine engine(tools::kSpriteSceneWidth, tools::kSpriteSceneHeight);
  ASSERT_TRUE(engine.device.created);
  const tools::SpriteSceneFiles files = tools::WriteSpriteScene(dir.path());
  phxFont::TPHXFont font;
  font.LoadFont(files.font);
  CoolSprite::clTSprite* robot = CoolSprite::clSprite_LoadFromFile(files.sprite);
  tools::DrawSpriteScene(font, robot, tools::kRobotFrame);
  zgl::batch2d_Flush();

  // The paragraph fills at least three lines of its box and nothing right of it.
  const int lineHeight = font.GetHeight();
  const phxTypes::TRectf box = tools::kSceneTextRect;
  for (int line = 0; line < 3; ++line) {
    int lit = 0;
    for (int y = int(box.Top) + line * lineHeight; y < int(box.Top) + (line + 1) * lineHeight; ++y) {
      for (int x = int(box.Left); x <= int(box.Right); ++x) lit += !IsBlack(engine.At(x, y));
    }
    EXPECT_GT(lit, 40) << "line " << line;
  }
  for (int y = 0; y < tools::kSpriteSceneHeight; ++y) {
    for (int x = int(box.Right) + 2; x < 220; ++x) ASSERT_TRUE(IsBlack(engine.At(x, y))) << x << "," << y;
  }

  // Robot at (248, 140), scale 1.5: the body's middle, the head triangle standing on it (the
  // corner of the head's picture outside the triangle stays black), and the arm turned 45 degrees
  // at frame 11 rather than held level as at frame 1.
  EXPECT_TRUE(Near(engine.At(248, 140), tools::kBodyColor));
  EXPECT_TRUE(Near(engine.At(248, 92), tools::kHeadColor));
  EXPECT_TRUE(IsBlack(engine.At(230, 62)));
  EXPECT_TRUE(Near(engine.At(293, 137), tools::kArmColor));
  EXPECT_TRUE(IsBlack(engine.At(302, 116)));
  CoolSprite::clSprite_Free(robot);
}
