// Text measured, laid out and drawn with a small hand-made monospaced font: letters advance 6
// pixels, the space 4; lines are 10 pixels high.
#include "engine/zgl_text.h"

#include <gtest/gtest.h>

#include "engine/zgl_main.h"
#include "tests/engine/engine_fixture.h"

namespace {

class TextEngine : public engine_testing::EngineFixture {
 public:
  TextEngine() : EngineFixture(64, 64, {.textures = zgl::tex_StartUp}) {
    zgl::text_ResetState();
    font = zgl::font_Add();
    font->MaxHeight = 10;
    font->Count.Pages = 1;
    font->Pages = {zgl::tex_CreateZero(4, 4, 0xFFFFFFFF, zgl::TEX_FILTER_NEAREST)};
    for (uint32_t c = 'a'; c <= 'z'; ++c) AddGlyph(c, 6);
    AddGlyph('H', 6);
    AddGlyph(' ', 4);
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
  }
  ~TextEngine() {
    zgl::font_Del(font);
    zgl::text_ResetState();
  }
  void AddGlyph(uint32_t code, int32_t advance) {
    auto* g = new zgl::zglTCharDesc;
    g->Width = static_cast<uint8_t>(advance);
    g->Height = 10;
    g->ShiftP = advance;
    g->TexCoords[0] = {0, 1};
    g->TexCoords[1] = {1, 1};
    g->TexCoords[2] = {1, 0};
    g->TexCoords[3] = {0, 0};
    font->CharDesc[code] = g;
    ++font->Count.Chars;
  }
  std::vector<std::pair<int, int>> Positions() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < zgl::textWordsCount; ++i) out.emplace_back(zgl::textWords[i].X, zgl::textWords[i].Y);
    return out;
  }
  std::vector<std::string> Words() const {
    std::vector<std::string> out;
    for (int i = 0; i < zgl::textWordsCount; ++i) out.push_back(zgl::textWords[i].Str);
    return out;
  }

  zgl::zglPFont font = nullptr;
};

using Positions = std::vector<std::pair<int, int>>;

TEST(ZglText_Measure, WidestLineAndHeight) {
  TextEngine e;
  EXPECT_EQ(zgl::text_GetWidth(e.font, "abcdef\nab\na"), 36);
  EXPECT_EQ(zgl::text_GetWidth(e.font, "ab", 1), 14);
  EXPECT_EQ(zgl::text_GetWidth(e.font, "a?b"), 12);  // no glyph: nothing added
  EXPECT_EQ(zgl::text_GetHeight(e.font, 50, "one two three"), 20);
  EXPECT_EQ(zgl::text_GetHeight(e.font, 50, "one two three", 2), 40 + 20);
  EXPECT_EQ(zgl::textScale, 1);
  EXPECT_EQ(zgl::text_GetHeight(nullptr, 50, "x"), 0);
}

TEST(ZglText_Layout, WrapAlignmentAndJustification) {
  TextEngine e;
  const zgl::zglTRect rect{0, 0, 50, 100};
  struct Case {
    const char* what;
    uint32_t flags;
    Positions positions;
  };
  // "one" is 18 wide, " two" 22, " three" 34: the third word wraps and starts at its "t".
  const Case cases[] = {
      {"left", zgl::TEXT_HALIGN_LEFT, {{1, 1}, {19, 1}, {1, 11}}},
      {"centre", zgl::TEXT_HALIGN_CENTER, {{5, 1}, {23, 1}, {10, 11}}},
      {"right", zgl::TEXT_HALIGN_RIGHT, {{9, 1}, {27, 1}, {19, 11}}},
      // Justified: the wrapped line ends at R = 49; the paragraph's last line stays left.
      {"justify", zgl::TEXT_HALIGN_JUSTIFY, {{1, 1}, {27, 1}, {1, 11}}},
      {"bottom", zgl::TEXT_VALIGN_BOTTOM, {{1, 79}, {19, 79}, {1, 89}}},  // last line ends at 99
      {"middle", zgl::TEXT_VALIGN_CENTER, {{1, 40}, {19, 40}, {1, 50}}},
  };
  for (const Case& c : cases) {
    zgl::text_CalcRect(e.font, rect, "one two three", c.flags);
    EXPECT_EQ(e.Words(), (std::vector<std::string>{"one", " two", "three"})) << c.what;
    EXPECT_EQ(e.Positions(), c.positions) << c.what;
    EXPECT_EQ(zgl::textLinesCount, 2) << c.what;
  }
  // A leading line feed gives an empty first line, then the first word whole.
  zgl::text_CalcRect(e.font, rect, "\nabc", 0);
  EXPECT_EQ(e.Words(), std::vector<std::string>{"abc"});
  EXPECT_EQ(e.Positions(), (Positions{{1, 11}}));
  EXPECT_EQ(zgl::textLinesCount, 2);
  // A word wider than the rectangle stays alone on its line.
  zgl::text_CalcRect(e.font, zgl::zglTRect{0, 0, 20, 100}, "abcdefgh ab", 0);
  EXPECT_EQ(e.Positions(), (Positions{{1, 1}, {1, 11}}));
}

TEST(ZglText_Layout, ClipKeepsOnlyWholeLines) {
  TextEngine e;
  zgl::text_CalcRect(e.font, zgl::zglTRect{0, 0, 50, 20}, "a\nb\nc", zgl::TEXT_CLIP_RECT);
  EXPECT_EQ(zgl::textLinesCount, 2);
  EXPECT_EQ(e.Words(), (std::vector<std::string>{"a", "b"}));
  zgl::text_CalcRect(e.font, zgl::zglTRect{0, 0, 50, 19}, "a\nb\nc", zgl::TEXT_CLIP_RECT);
  EXPECT_EQ(zgl::textLinesCount, 1);
  zgl::text_CalcRect(e.font, zgl::zglTRect{0, 0, 50, 19}, "a\nb\nc", 0);
  EXPECT_EQ(zgl::textLinesCount, 3);
}

TEST(ZglText_Typewriter, LimitStopsDrawingAndReportsTheLastGlyph) {
  TextEngine e;
  zgl::zglTPoint2D last{-1, -1};
  zgl::zglTCharDesc lastGlyph;
  zgl::textFx_SetLength(3, &last, &lastGlyph);
  zgl::text_Draw(e.font, 10, 20, "Hello", zgl::TEXT_FX_LENGTH);
  EXPECT_FLOAT_EQ(last.X, 22);  // the "l": two letters of 6 after 10
  EXPECT_FLOAT_EQ(last.Y, 20);
  EXPECT_EQ(lastGlyph.ShiftP, 6);
  EXPECT_EQ(e.Pixel(21, 25), 0xFFFFFFFF);
  EXPECT_NE(e.Pixel(29, 25), 0xFFFFFFFF);  // the fourth letter is not drawn

  zgl::zglTPoint2D untouched{-1, -1};
  zgl::textFx_SetLength(0, &untouched, nullptr);
  zgl::text_Draw(e.font, 10, 40, "Hello", zgl::TEXT_FX_LENGTH);
  EXPECT_FLOAT_EQ(untouched.X, -1);
  EXPECT_NE(e.Pixel(11, 45), 0xFFFFFFFF);

  // In a rectangle the limit is shared out over the words: "one", then " t"; "three" is skipped.
  zgl::zglTPoint2D inRect{-1, -1};
  zgl::textFx_SetLength(5, &inRect, nullptr);
  zgl::text_DrawInRect(e.font, zgl::zglTRect{0, 0, 200, 60}, "one two three", zgl::TEXT_FX_LENGTH);
  EXPECT_FLOAT_EQ(inRect.X, 23);  // the "t" after the space at 19
  EXPECT_EQ(zgl::textLength, 2);
  EXPECT_EQ(e.Pixel(24, 5), 0xFFFFFFFF);
  EXPECT_NE(e.Pixel(30, 5), 0xFFFFFFFF);
}

TEST(ZglText_Draw, AlignmentStateResetAndMissingPages) {
  TextEngine e;
  // Centred on X by its widest line: "abcd" is 24 wide, so it starts at 20.
  zgl::text_Draw(e.font, 32, 0, "abcd\nab", zgl::TEXT_HALIGN_CENTER);
  EXPECT_EQ(e.Pixel(20, 5), 0xFFFFFFFF);
  EXPECT_NE(e.Pixel(19, 5), 0xFFFFFFFF);
  EXPECT_EQ(e.Pixel(20, 15), 0xFFFFFFFF);  // the second line starts at the same X
  EXPECT_NE(e.Pixel(33, 15), 0xFFFFFFFF);

  zgl::text_DrawEx(e.font, 0, 30, 2, 1, "a", 128, 0xFF0000);
  EXPECT_EQ(zgl::textScale, 1);
  EXPECT_EQ(zgl::textStep, 0);
  EXPECT_EQ(zgl::textRGBA[0], 255);
  EXPECT_EQ(zgl::textRGBA[1], 255);
  EXPECT_EQ(zgl::textRGBA[3], 255);
  EXPECT_NE(e.Pixel(11, 49), 0xFF000000);  // scaled twice: 12 x 20 pixels

  // A font with a page missing draws nothing at all.
  e.font->Pages.push_back(nullptr);
  zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
  zgl::text_Draw(e.font, 0, 0, "abc");
  EXPECT_EQ(e.CountPixels(0xFFFFFFFF), 0);
  e.font->Pages.pop_back();
}

// A character the font lacks stands in the text as the font's placeholder, 9 wide here: the text
// keeps its length and the place shows. Controls and invisible marks stay nothing, and a font
// without a placeholder of its own leaves out what it lacks.
TEST(ZglText_Placeholder, MissingCharactersKeepTheirPlace) {
  struct Case {
    const char* text;
    float width;  // with a placeholder
    float widthWithout;
  } cases[] = {
      {"ana", 18, 18},
      {"\xC5\x81ukasz", 9 + 30, 30},                        // the L with a stroke
      {"ana \xC5\x81ukasz", 18 + 4 + 9 + 30, 18 + 4 + 30},  // "Ana" then "Lukasz" stay two words
      {"\xE6\x9D\x8E\xE9\x9B\xB7", 18, 0},                  // two ideographs
      {"a\xF0\x9F\x98\x80"
       "b",
       21, 12},                      // beyond the 16-bit codes
      {"a\tb\xE2\x80\x8B", 12, 12},  // a tab and a zero-width space
  };
  for (bool withPlaceholder : {true, false}) {
    TextEngine e;
    if (withPlaceholder) e.AddGlyph(zgl::FONT_PLACEHOLDER, 9);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << (withPlaceholder ? " placeholder" : " none"));
      EXPECT_EQ(zgl::text_GetWidth(e.font, c.text), withPlaceholder ? c.width : c.widthWithout);
    }
  }
  // Drawn: "a", the placeholder over 6..15, then "b" after it.
  TextEngine e;
  e.AddGlyph(zgl::FONT_PLACEHOLDER, 9);
  zgl::text_Draw(e.font, 0, 0,
                 "a\xE6\x9D\x8E"
                 "b");
  EXPECT_EQ(e.Pixel(13, 5), 0xFFFFFFFF) << "the placeholder is drawn";
  EXPECT_EQ(e.Pixel(19, 5), 0xFFFFFFFF) << "the letter after it keeps its place";
  EXPECT_NE(e.Pixel(22, 5), 0xFFFFFFFF);
}

}  // namespace
