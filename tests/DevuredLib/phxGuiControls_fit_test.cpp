// Names longer than the control that shows them stay inside it: a single-line label shrinks its
// text, a list box ends an item in "...", an edit box shows the part around its caret. Short names
// look as they always did.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/zgl_keyboard.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

using namespace phxguicontrols_fixture;

namespace {

// The fixture font draws every glyph 8 wide and 10 apart (at scale 1).
constexpr float kFitGlyphWidth = 8, kFitAdvance = 10;
constexpr float kFitWidth = 150;  // each control's: 15 characters at scale 1

// How far right the glyphs drawn reach, and how far apart they stand.
struct FitExtent {
  float left = 0, right = 0, advance = 0;
  size_t count = 0;
};

// The engine scales each glyph about its middle: its left edge lands W x (1 - scale) / 2 right of
// where the sprite is handed over.
FitExtent ExtentOfGlyphs(const phxfont_fixture::TRecordingBackend& Backend) {
  FitExtent e;
  std::vector<float> xs;
  for (const auto& glyph : Backend.Glyphs)
    if (glyph.Alpha == 255) xs.push_back(glyph.X);
  if (xs.empty()) return e;
  std::sort(xs.begin(), xs.end());
  e.count = xs.size();
  e.advance = xs.size() > 1 ? (xs.back() - xs.front()) / float(xs.size() - 1) : kFitAdvance;
  const float scale = e.advance / kFitAdvance;
  e.left = xs.front() + kFitGlyphWidth * (1 - scale) / 2;
  e.right = xs.back() + kFitGlyphWidth * (1 - scale) / 2 + kFitGlyphWidth * scale;
  return e;
}

// A single-line label of kFitWidth at the left of the screen, as the greeting's is.
std::unique_ptr<TPHXLabel> NameLabel(RecordingEngine& Engine, const phxFont::TPHXFont& Font) {
  std::unique_ptr<TPHXLabel> label(NewControl<TPHXLabel>(&Engine, nullptr));
  label->GetFont().SetName(Font.GetName());
  label->SetMultiLine(false);
  label->SetAlignCenter(false);
  label->SetAlignment(alLeft);
  label->SetWidth(kFitWidth);
  return label;
}

enum class NamePlace { Label, ListItem, EditBox };

struct ShownName {
  std::string text;
  FitExtent extent;
};

// The name drawn in a control of kFitWidth at the left of the screen.
ShownName DrawName(NamePlace Where, const std::string& Name) {
  zgl::key_ResetState();
  phxfont_fixture::TRecordingBackend backend;
  SkinRecorder rec;
  rec.Add("TPHXEdit.Normal");
  rec.Add("TPHXListBox.Normal");
  phxFont::TPHXFontList fonts;
  phxFont::TPHXFont* font = phxfont_fixture::AddFixtureFont(fonts);
  RecordingEngine engine;
  engine.SetFonts(&fonts);
  engine.SetSkin(&rec.skin);
  switch (Where) {
    case NamePlace::Label: {
      std::unique_ptr<TPHXLabel> label = NameLabel(engine, *font);
      label->SetCaption(u"");  // drawn once before the name comes, as the greeting is
      label->Render(engine.GetRenderer());
      label->SetCaption(phxClasses::Utf8ToUtf16(Name));
      backend.Glyphs.clear();
      label->Render(engine.GetRenderer());
      break;
    }
    case NamePlace::ListItem: {
      std::unique_ptr<TPHXListBox> list(NewControl<TPHXListBox>(&engine, nullptr));
      list->GetFont().SetName(font->GetName());
      list->SetWidth(kFitWidth);
      list->SetItems({Name});
      list->Render(engine.GetRenderer());
      break;
    }
    case NamePlace::EditBox: {
      std::unique_ptr<TPHXEdit> edit(NewControl<TPHXEdit>(&engine, nullptr));
      edit->GetFont().SetName(font->GetName());
      edit->SetWidth(kFitWidth);
      edit->SetText(Name);
      edit->SetSelStart(int32_t(phxClasses::Utf8ToUtf16(Name).size()));  // the caret after the last typed
      edit->Render(engine.GetRenderer());
      break;
    }
  }
  return {backend.DrawnText(), ExtentOfGlyphs(backend)};
}

}  // namespace

TEST(PhxGuiControls_Fit, NamesStayInsideTheControlThatShowsThem) {
  const std::string w20(20, 'W');
  std::string accented;
  for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";  // é
  const std::string names[] = {"Ada", w20, accented, "Maximiliano Gonzalez"};
  struct Where {
    NamePlace place;
    const char* name;
    float slack;  // a single-line label's shrinking leaves its text up to 10 pixels past it
  } places[] = {{NamePlace::Label, "greeting label", 10},
                {NamePlace::ListItem, "player list", 0},
                {NamePlace::EditBox, "name box", 0}};
  for (const Where& where : places) {
    for (const std::string& name : names) {
      SCOPED_TRACE(testing::Message() << where.name << ": " << name);
      const ShownName shown = DrawName(where.place, name);
      ASSERT_GT(shown.extent.count, 0u);
      EXPECT_GE(shown.extent.left, 0);
      EXPECT_LE(shown.extent.right, kFitWidth + where.slack) << "inside the control";
      if (name == "Ada") {
        EXPECT_EQ(shown.text, name) << "a short name shows whole";
        EXPECT_EQ(shown.extent.advance, kFitAdvance) << "at its size";
      }
    }
  }
  // How each place brings a long name in: smaller, cut, or scrolled to the caret.
  EXPECT_LT(DrawName(NamePlace::Label, w20).extent.advance, kFitAdvance);
  EXPECT_EQ(DrawName(NamePlace::Label, w20).text, w20);
  EXPECT_EQ(DrawName(NamePlace::ListItem, w20).text, std::string(12, 'W') + "...");
  EXPECT_EQ(DrawName(NamePlace::EditBox, w20).text, std::string(15, 'W'));
}

namespace {

// A font whose letters differ in width as a typeface's do: "i", "l" and the space narrow, "m" and
// "w" wide, the others between; every picture starts one pixel right of the pen.
phxFont::TPHXFont* AddUnevenFont(phxFont::TPHXFontList& Fonts) {
  phxFont::TPHXFont made;
  made.SetName("Uneven Sans");
  made.GetMetric().SetHeight(phxfont_fixture::kLineHeight);
  for (uint32_t c = 32; c < 127; ++c) {
    const bool narrow = c == 'i' || c == 'l' || c == ' ', wide = c == 'm' || c == 'w';
    made.GetCharacters().Add(phxfont_fixture::Glyph(c,
                                                    narrow ? 3
                                                    : wide ? 14
                                                           : 8,
                                                    narrow ? 5
                                                    : wide ? 16
                                                           : 10));
  }
  phxStreams::TMemoryStream bytes;
  made.SaveToStream(bytes);
  phxStreams::TBytesStream in(bytes.ToString() + phxfont_fixture::TextureBlock("PNGDATA"));
  auto* font = new phxFont::TPHXFont();
  font->LoadFromStream(in);
  Fonts.Add(font);
  return font;
}

struct FittedName {
  std::string text;
  float scale = 0;
  float width = 0;                                   // the text's measure at its scale
  std::vector<phxfont_fixture::TDrawnGlyph> glyphs;  // at full alpha, in the text's order
};

FittedName FitName(const std::string& Name) {
  phxfont_fixture::TRecordingBackend backend;
  SkinRecorder rec;
  phxFont::TPHXFontList fonts;
  phxFont::TPHXFont* font = AddUnevenFont(fonts);
  RecordingEngine engine;
  engine.SetFonts(&fonts);
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXLabel> label = NameLabel(engine, *font);
  label->SetCaption(phxClasses::Utf8ToUtf16(Name));
  label->Render(engine.GetRenderer());
  FittedName fitted{backend.DrawnText(), label->GetScaleSemMultiLine(), 0, {}};
  fitted.width = fitted.scale * float(font->TextWidth(fitted.text));
  for (const auto& glyph : backend.Glyphs)
    if (glyph.Alpha == 255) fitted.glyphs.push_back(glyph);
  return fitted;
}

}  // namespace

// A long name shrinks only so far as it stays readable, then ends in "..."; shrunk, its letters
// stand where the scaled pen puts them, so that narrow and wide letters keep even gaps ("Maxi
// miliano  Gonzal ez" had the engine scale each letter about its own middle).
TEST(PhxGuiControls_Fit, ShrunkNamesKeepEvenGapsAndAReadableSize) {
  constexpr float kSmallest = 0.6f;  // of the label's scale
  struct Case {
    std::string name;
    bool cut;
  } cases[] = {{"Ada", false},
               {"Maximiliano", false},
               {"Maximiliano Gonzalez", false},
               {"wmwmwmwmwmwmwmwmwmwm", true},
               {"Maximiliano Gonzalez Villalobos Rodriguez", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FittedName fitted = FitName(c.name);
    EXPECT_GE(fitted.scale, kSmallest - 0.001f) << "readable";
    if (c.cut) {
      ASSERT_GE(fitted.text.size(), 4u);
      EXPECT_EQ(fitted.text.substr(fitted.text.size() - 3), "...");
      EXPECT_EQ(c.name.substr(0, fitted.text.size() - 3), fitted.text.substr(0, fitted.text.size() - 3));
    } else {
      EXPECT_EQ(fitted.text, c.name);
    }
    // Each letter's left edge, once the engine has scaled it about its middle, stands one
    // scaled pixel right of the scaled pen.
    ASSERT_EQ(fitted.glyphs.size(), phxClasses::Utf8ToUtf16(fitted.text).size());
    const float s = fitted.scale;
    float pen = fitted.glyphs[0].X + fitted.glyphs[0].W * (1 - s) / 2 - s;
    for (const auto& glyph : fitted.glyphs) {
      const float left = glyph.X + glyph.W * (1 - s) / 2;
      EXPECT_NEAR(left, pen + s, 0.01f) << char(glyph.Code);
      const bool narrow = glyph.Code == 'i' || glyph.Code == 'l' || glyph.Code == ' ';
      const bool wide = glyph.Code == 'm' || glyph.Code == 'w';
      pen += s * (narrow ? 5 : wide ? 16 : 10);
    }
    EXPECT_LE(fitted.width, kFitWidth + 10) << "inside the label's slack";
  }
}
