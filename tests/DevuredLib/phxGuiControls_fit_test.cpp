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

FitExtent ExtentOfGlyphs(const phxfont_fixture::TRecordingBackend& Backend) {
  FitExtent e;
  std::vector<float> xs;
  for (const auto& glyph : Backend.Glyphs)
    if (glyph.Alpha == 255) xs.push_back(glyph.X);
  if (xs.empty()) return e;
  std::sort(xs.begin(), xs.end());
  e.count = xs.size();
  e.advance = xs.size() > 1 ? (xs.back() - xs.front()) / float(xs.size() - 1) : kFitAdvance;
  e.left = xs.front();
  e.right = xs.back() + kFitGlyphWidth * e.advance / kFitAdvance;
  return e;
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
      std::unique_ptr<TPHXLabel> label(NewControl<TPHXLabel>(&engine, nullptr));
      label->GetFont().SetName(font->GetName());
      label->SetMultiLine(false);
      label->SetAlignCenter(false);
      label->SetAlignment(alLeft);
      label->SetWidth(kFitWidth);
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
