#include <gtest/gtest.h>

#include <algorithm>

#include "DevuredLib/phxFont.h"
#include "engine/zgl_font.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/phxfnt_baker.h"

using namespace phxFont;
using namespace phxfont_fixture;

TEST(PhxFont_Baked, TrueTypeFontBakesIntoALoadableLibraryFont) {
  const std::string source = tools::FindDejaVuSans();
  if (source.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  testing_support::TempDir dir;
  TRecordingBackend backend;
  tools::BakeOptions options;
  options.pixelSize = 16;
  options.pageSize = 64;  // too small for every glyph: the page grows
  for (uint32_t c = 32; c < 127; ++c) options.codes.push_back(c);
  options.codes.push_back(0xE9);
  const std::string file = dir.file("sans.phxfnt");
  ASSERT_TRUE(tools::SavePhxFnt(source, "Sans", options, file));

  TPHXFont font;
  font.LoadFont(file);
  EXPECT_EQ(font.GetName(), "Sans");
  EXPECT_EQ(font.GetSize(), 16);
  EXPECT_GT(font.GetHeight(), 14);
  EXPECT_EQ(font.GetMetric().GetHeight(), font.GetMetric().GetAscent() + font.GetMetric().GetDescent());
  EXPECT_EQ(font.GetCharacters().GetCount(), 96);
  ASSERT_EQ(backend.Textures.size(), 1u);
  EXPECT_EQ(backend.Textures[0].substr(0, 8), "PNG:\x89PNG");

  // Glyphs measure as the font advances. Each is baked into a cell as tall as the line (taller
  // only where a glyph reaches past it), its picture where it sits on the line: drawing never
  // applies the Y offset.
  const TPHXCharacter& w = font.GetCharacters()[font.GlyphIndex('W')];
  const TPHXCharacter& g = font.GetCharacters()[font.GlyphIndex('g')];
  EXPECT_GT(w.Width, 10);
  EXPECT_LE(w.YOffset, 0);
  EXPECT_EQ(g.YOffset, w.YOffset);
  EXPECT_EQ(g.Height, w.Height);
  EXPECT_GE(w.Height, font.GetHeight());
  EXPECT_EQ(font.CharWidth(u'i') < font.CharWidth(u'W'), true);
  EXPECT_EQ(font.TextWidth(std::string("caf\xC3\xA9")), font.TextWidth(std::u16string(u"caf\u00E9")));

  // A paragraph wraps into lines no wider than the rectangle (words permitting).
  const std::string text = "The quick brown fox jumps over the lazy dog again and again";
  const int32_t height = font.WrapTextHeight(Rectf(0, 0, 120, 400), text, alLeft, 1);
  EXPECT_GE(height, 3 * font.GetHeight());
  EXPECT_EQ(height % font.GetHeight(), 0);
}

TEST(PhxFont_Baked, EngineBackendLoadsWithoutAStartedEngine) {
  const std::string source = tools::FindDejaVuSans();
  if (source.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  testing_support::TempDir dir;
  tools::BakeOptions options;
  const std::string file = dir.file("engine.phxfnt");
  ASSERT_TRUE(tools::SavePhxFnt(source, "Engine Sans", options, file));
  TPHXFont font;
  font.LoadFont(file);
  // Without a started engine there is no picture, but the glyphs measure.
  EXPECT_EQ(font.GetName(), "Engine Sans");
  EXPECT_GT(font.TextWidth(std::u16string(u"Hello")), 20);
}

// A text measures as the pen advances over it, whatever glyph it starts with (one whose picture
// starts at the pen or right of it, as letters and digits do): right-aligned
// numbers ("13" beside "00:01:13") end in one column, and a centred text stands in the middle.
TEST(PhxFont_Baked, TextsMeasureAsThePenAdvances) {
  const std::string source = tools::FindDejaVuSans();
  if (source.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  testing_support::TempDir dir;
  TRecordingBackend backend;
  tools::BakeOptions options;
  options.pixelSize = 32;
  const std::string file = dir.file("sans.phxfnt");
  ASSERT_TRUE(tools::SavePhxFnt(source, "Sans", options, file));
  TPHXFont font;
  font.LoadFont(file);
  for (const std::u16string text : {u"13", u"19", u"00:01:13", u"1", u"Level 7", u"Bonus", u"Matches"}) {
    int32_t advances = 0;
    for (char16_t c : text) advances += font.CharWidth(c);
    EXPECT_EQ(font.TextWidth(text), advances) << std::string(text.begin(), text.end());
  }
}

// Letters a typeface was not made with stand in the text as the font's placeholder, a box the
// baker draws where the typeface has none: a name keeps its length, every missing letter shows,
// and the letters after it keep their places ("Ana" then "Lukasz" read "Anaukasz").
TEST(PhxFont_Baked, MissingLettersStandAsThePlaceholder) {
  testing_support::TempDir dir;
  TRecordingBackend backend;
  tools::BakeOptions options;
  options.pixelSize = 21;
  for (uint32_t c = 32; c < 127; ++c) options.codes.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) options.codes.push_back(c);
  options.codes.push_back(zgl::FONT_PLACEHOLDER);
  const std::string file = dir.file("book.phxfnt");
  ASSERT_TRUE(tools::SavePhxFnt(art::FontFile("URWBookman-Light.otf"), "Book", options, file));
  TPHXFont font;
  font.LoadFont(file);
  const int32_t box = font.GlyphIndex(zgl::FONT_PLACEHOLDER);
  ASSERT_GE(box, 0) << "the typeface has none: the baker draws one";
  const int32_t boxAdvance = font.GetCharacters()[box].XAdvance;
  EXPECT_GE(boxAdvance, 8);

  struct Case {
    std::u16string text;
    std::u16string shown;  // the same with each missing letter as the placeholder
  } cases[] = {
      {u"Ana", u"Ana"},
      {u"\u0141ukasz", u"\uFFFDukasz"},
      {u"Ana \u0141ukasz", u"Ana \uFFFDukasz"},
      {u"Zo\u00EB \u674E\u96F7 \u00DF\u20AC", u"Zo\u00EB \uFFFD\uFFFD \u00DF\uFFFD"},
      {u"a\U0001F600b", u"a\uFFFDb"},  // one placeholder for the pair
  };
  const float boxLeft = font.GetCharacterBuffer()[size_t(box)].TexCoord.Left;
  for (const Case& c : cases) {
    SCOPED_TRACE(phxClasses::Utf16ToUtf8(c.text));
    const auto placeholders = std::count(c.shown.begin(), c.shown.end(), u'\uFFFD');
    EXPECT_EQ(font.TextWidth(c.text), font.TextWidth(c.shown));

    backend.Glyphs.clear();
    font.TextOut(0, 0, c.text);
    std::vector<float> pens;
    int32_t drawnPlaceholders = 0;
    for (const TDrawnGlyph& glyph : backend.Glyphs) {
      if (glyph.Alpha != 255) continue;
      pens.push_back(glyph.X);
      drawnPlaceholders += glyph.Cut.X == boxLeft;
    }
    EXPECT_EQ(pens.size(), c.shown.size()) << "every letter drawn";
    EXPECT_EQ(drawnPlaceholders, placeholders);
  }
}

// A typeface without a placeholder of its own gets an empty box standing on the baseline: its
// frame is drawn, its middle left clear, and it advances as a letter does.
TEST(PhxFont_Baked, ATypefaceWithoutAPlaceholderGetsABox) {
  tools::BakeOptions options;
  options.pixelSize = 21;
  options.codes = {'n', zgl::FONT_PLACEHOLDER};
  const tools::RenderedFont book = tools::RenderGlyphs(art::FontFile("URWBookman-Light.otf"), options);
  ASSERT_EQ(book.glyphs.size(), 2u);
  const tools::RenderedGlyph& n = book.glyphs[0];
  const tools::RenderedGlyph& box = book.glyphs[1];
  EXPECT_EQ(box.code, zgl::FONT_PLACEHOLDER);
  ASSERT_GT(box.width, 2u);
  ASSERT_GT(box.height, 2u);
  EXPECT_GE(box.advance, n.advance);
  EXPECT_EQ(box.top, int32_t(box.height)) << "on the baseline";
  EXPECT_GT(box.height, n.height) << "as tall as a capital";
  const auto alpha = [&](uint32_t x, uint32_t y) {
    const tools::ZfiPage& page = book.pages[box.page];
    return page.rgba[(size_t{box.y + y} * page.width + box.x + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(0, 0), 255);
  EXPECT_EQ(alpha(box.width - 1, box.height / 2), 255);
  EXPECT_EQ(alpha(box.width / 2, box.height - 1), 255);
  EXPECT_EQ(alpha(box.width / 2, box.height / 2), 0);
}
