// Pattern-drawn check and radio boxes, sliders, list box and edit box.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/zgl_mouse.h"
#include "scene/phxHiddenObject_skincontrols.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;
using phxguicontrols_fixture::BaseRecord;
using phxguicontrols_fixture::Mouse;
using phxguicontrols_fixture::OwnBlock;
using phxguicontrols_fixture::RoundTrip;
using scene_widgets_fixture::kPicture;
using scene_widgets_fixture::SpriteRecorder;
using scene_widgets_fixture::WidgetEngine;

namespace {

// An engine with the test font and an image of the given patterns (each name, width, height).
struct Widgets {
  explicit Widgets(const std::vector<std::tuple<std::string, int32_t, int32_t>>& Patterns) {
    image = sprites.Image(Patterns);
    for (const auto& p : Patterns) names.push_back(std::get<0>(p));
  }
  std::vector<std::string> Drawn() {
    std::vector<std::string> out = sprites.Drawn(names);
    sprites.sprites.clear();
    return out;
  }
  std::string FontName() const { return engine.fonts.GetItem(0)->GetName(); }

  WidgetEngine engine;
  SpriteRecorder sprites;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::vector<std::string> names;
};

// Reads Own (the class's block) after the parent's block of a plain TParent, at version V, into
// a new T; the whole record must be read.
template <class T, class TParent>
std::unique_ptr<T> ReadRecord(WidgetEngine& Engine, uint32_t V, const std::string& Own) {
  std::unique_ptr<TParent> plain(NewControl<TParent>(&Engine, nullptr));
  const std::string record = BaseRecord(V, "W") + OwnBlock<TPHXControl>(*plain) + Own;
  std::unique_ptr<T> control(NewControl<T>(&Engine, nullptr));
  phxStreams::TBytesStream in(record + "end");
  control->LoadFromStream(in);
  EXPECT_EQ(in.Remaining(), 3);
  return control;
}

// ---- check box --------------------------------------------------------------------------------

TEST(PhxSkinControls_CheckBox, PatternsTickAndCaption) {
  Widgets w({{"checkbox_normal", 20, 20}, {"checkbox_checked", 14, 12}, {"checkbox_disabled", 20, 20}});
  std::unique_ptr<TPHXCheckBoxNew> box(NewControl<TPHXCheckBoxNew>(&w.engine, nullptr));
  EXPECT_EQ(box->GetPatternName(), "checkbox_");
  box->SetPosition({10, 20});
  box->SetSize({150, 40});
  box->Render(nullptr);  // nothing resolved yet: nothing drawn
  EXPECT_TRUE(w.Drawn().empty());
  box->GetImage().SetImage(w.image.get());
  box->Update(0);
  EXPECT_EQ(box->GetPatternDisabled(), 2);
  box->Render(nullptr);
  EXPECT_EQ(w.Drawn(), std::vector<std::string>{"checkbox_normal 10,30 20x20"});  // centred vertically
  box->SetChecked(true);
  box->GetCheckOffSet().SetX(3);
  box->GetCheckOffSet().SetY(4);
  box->Render(nullptr);
  EXPECT_EQ(w.Drawn(),
            (std::vector<std::string>{"checkbox_normal 10,30 20x20", "checkbox_checked 13,34 14x12"}));
  // Disabled: the disabled box and no tick, with a grey caption.
  box->GetFont().SetName(w.FontName());
  box->SetCaptionLocalized("AB");
  box->SetEnabled(false);
  w.engine.backend.Calls.clear();
  w.engine.backend.Glyphs.clear();
  box->Render(nullptr);
  EXPECT_EQ(w.Drawn(), std::vector<std::string>{"checkbox_disabled 10,30 20x20"});
  EXPECT_EQ(w.engine.backend.DrawnText(), "AB");
  EXPECT_NE(std::find_if(w.engine.backend.Calls.begin(), w.engine.backend.Calls.end(),
                         [](const std::string& c) { return c.rfind("vca 808080", 0) == 0; }),
            w.engine.backend.Calls.end());
  // The caption starts 5 pixels right of the box (the glyph's own offset is 1).
  float first = 0;
  for (const auto& g : w.engine.backend.Glyphs)
    if (g.Alpha == 255) {
      first = g.X;
      break;
    }
  EXPECT_EQ(first, 10 + 20 + 5 + 1);
}

TEST(PhxSkinControls_CheckBox, WithoutADisabledPatternTheNormalOneServes) {
  Widgets plain({{"checkbox_normal", 20, 20}});
  std::unique_ptr<TPHXCheckBoxNew> other(NewControl<TPHXCheckBoxNew>(&plain.engine, nullptr));
  other->GetImage().SetImage(plain.image.get());
  other->Update(0);
  EXPECT_EQ(other->GetPatternDisabled(), 0);
}

TEST(PhxSkinControls_CheckBox, BlockAndCheckOffSetGate) {
  WidgetEngine engine;
  std::unique_ptr<TPHXCheckBoxNew> box(NewControl<TPHXCheckBoxNew>(&engine, nullptr));
  box->GetImage().SetImageName("img");
  box->GetImage().SetPatternName("pat");
  box->SetPatternName("cb_");
  box->GetCheckOffSet().SetX(-3);
  box->GetCheckOffSet().SetY(2);
  const std::string own = kPicture + Wide("cb_") + Le32(-3) + Le32(2);
  EXPECT_EQ(OwnBlock<TPHXCheckbox>(*box), own);
  auto [first, second] = RoundTrip(engine, *box);
  EXPECT_EQ(first, second);
  auto v66 = ReadRecord<TPHXCheckBoxNew, TPHXCheckbox>(engine, 66, kPicture + Wide("cb_"));
  EXPECT_EQ(v66->GetCheckOffSet().GetX(), 0);
  EXPECT_EQ(v66->GetPatternName(), "cb_");
  auto v67 = ReadRecord<TPHXCheckBoxNew, TPHXCheckbox>(engine, 67, own);
  EXPECT_EQ(v67->GetCheckOffSet().GetX(), -3);

  std::unique_ptr<TPHXRadioBox> radio(NewControl<TPHXRadioBox>(&engine, nullptr));
  radio->SetGroup(7);
  EXPECT_EQ(OwnBlock<TPHXCheckBoxNew>(*radio), Le32(7));
  EXPECT_EQ(RoundTrip(engine, *radio).first, RoundTrip(engine, *radio).second);
}

// ---- radio box --------------------------------------------------------------------------------

struct RadioGroups {
  RadioGroups() {
    TPHXContainer* root = engine.GetRoot();
    auto* panel = NewControl<TPHXContainer>(&engine, root);
    auto* other = NewControl<TPHXContainer>(&engine, root);
    a = Radio(panel, "a", 1, 0);
    b = Radio(panel, "b", 1, 40);
    c = Radio(panel, "c", 2, 80);
    d = Radio(other, "d", 1, 120);
  }
  TPHXRadioBox* Radio(TPHXContainer* Parent, const std::string& Name, int32_t Group, float Top) {
    auto* radio = NewControl<TPHXRadioBox>(&engine, Parent);
    radio->SetName(Name);
    radio->SetGroup(Group);
    radio->SetPosition({0, Top});
    radio->SetSize({100, 30});
    radio->SetOnChange("changed");
    radio->SetChecked(true);
    return radio;
  }

  WidgetEngine engine;
  TPHXRadioBox *a, *b, *c, *d;
};

TEST(PhxSkinControls_Radio, ReleaseChecksAndUnchecksItsGroupUnderItsParent) {
  RadioGroups f;
  f.a->SetChecked(false);
  f.a->mouseReleased(Mouse(10, 10));
  EXPECT_TRUE(f.a->GetChecked());
  EXPECT_EQ(f.engine.events, std::vector<std::string>{"a:changed"});
  EXPECT_FALSE(f.b->GetChecked());
  EXPECT_TRUE(f.c->GetChecked());  // another group
  EXPECT_TRUE(f.d->GetChecked());  // another parent
  EXPECT_EQ(f.engine.played, std::vector<std::string>{"click"});
  // Already checked: no event, but the group is unchecked and the click plays again.
  f.b->SetChecked(true);
  f.a->mouseReleased(Mouse(10, 10));
  EXPECT_EQ(f.engine.events.size(), 1u);
  EXPECT_FALSE(f.b->GetChecked());
  EXPECT_EQ(f.engine.played.size(), 2u);
  // Outside the box, or disabled: nothing.
  f.b->SetChecked(true);
  f.a->mouseReleased(Mouse(10, 200));
  f.a->SetEnabled(false);
  f.a->mouseReleased(Mouse(10, 10));
  EXPECT_TRUE(f.b->GetChecked());
  EXPECT_EQ(f.engine.played.size(), 2u);
}

// ---- slider -----------------------------------------------------------------------------------

struct SliderFixture : Widgets {
  SliderFixture()
      : Widgets({{"s_left", 10, 8}, {"s_middle", 20, 8}, {"s_right", 10, 8}, {"s_point", 20, 24}}) {
    slider.reset(NewControl<TPHXSliderNew>(&engine, nullptr));
    slider->SetLeft(100);
    slider->SetTop(50);
    slider->SetSize({200, 16});
    slider->GetImage().SetImage(image.get());
    slider->SetPatternName("s_");
  }
  std::unique_ptr<TPHXSliderNew> slider;
};

// The knob stands where dragging puts that value: at Position's share of Min..Max, counted from Min.
TEST(PhxSkinControls_Slider, PositionFollowsTheRangeAndAZeroRangeStaysAtTheStart) {
  SliderFixture f;
  EXPECT_EQ(f.slider->GetButtonPegaPedacos().GetPatternName(), "s_");
  // Unresolved: the whole client rectangle.
  EXPECT_EQ(f.slider->GetThumbRect().Left, 100.0f);
  EXPECT_EQ(f.slider->GetThumbRect().Right, 300.0f);
  f.slider->Update(0);
  EXPECT_EQ(f.slider->GetSliderPointIndex(), 3);
  struct Case {
    float min, max, position, offset;
  } cases[] = {
      {0, 100, 50, 85},                                      // (200 - 20 - 10) x 50 / 100
      {20, 120, 70, 85},                                     // the same share of a range that starts at 20
      {20, 120, 20, 0},  {20, 120, 120, 170}, {5, 5, 5, 0},  // a range of no width: the knob at the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    f.slider->SetMin(c.min);
    f.slider->SetMax(c.max);
    f.slider->SetPosition(c.position);
    EXPECT_FLOAT_EQ(f.slider->GetSliderPosition(), c.offset);
    EXPECT_FLOAT_EQ(f.slider->GetThumbRect().Left, 100 + c.offset);
    EXPECT_FLOAT_EQ(f.slider->GetThumbRect().Right, 120 + c.offset);
  }
}

TEST(PhxSkinControls_Slider, DrawsTrackAndKnobAndItsUpdateRunsNoControlUpdate) {
  SliderFixture f;
  f.slider->Render(nullptr);  // the knob is not found yet: nothing
  EXPECT_TRUE(f.Drawn().empty());
  f.slider->Update(0);
  f.slider->SetPosition(50);
  f.slider->Render(nullptr);
  const std::vector<std::string> drawn = f.Drawn();
  // The track is given the client rectangle with its left end half a knob in, which the bar
  // moves back by half its left cap: 105 to 295. The knob is centred on the thumb.
  EXPECT_EQ(drawn.front(), "s_middle 115,50 20x16 from 20x8");
  EXPECT_EQ(drawn[drawn.size() - 4], "s_middle 275,50 10x16 from 10x8");
  EXPECT_EQ(drawn[drawn.size() - 3], "s_left 105,50 10x16 from 10x8");
  EXPECT_EQ(drawn[drawn.size() - 2], "s_right 285,50 10x16 from 10x8");
  EXPECT_EQ(drawn.back(), "s_point 185,46 20x24");

  // The update only looks patterns up: no delayed show, no tween, no death.
  f.slider->SetVisible(false);
  f.slider->SetControlVisible(0.1f);
  f.slider->GetAnimation().AnimateAlpha(1, 0.5f, 0, 0.1f, false);
  f.slider->Update(1);
  EXPECT_FALSE(f.slider->GetVisible());
  EXPECT_EQ(f.slider->GetAlpha(), 1.0f);
  EXPECT_TRUE(f.slider->GetAnimation().GetActive());

  EXPECT_EQ(OwnBlock<TPHXSlider>(*f.slider), Wide(f.image->GetName()) + Wide("") + Wide("s_"));
  EXPECT_EQ(RoundTrip(f.engine, *f.slider).first, RoundTrip(f.engine, *f.slider).second);
}

// ---- picture slider ---------------------------------------------------------------------------

struct ImageSliderFixture : Widgets {
  ImageSliderFixture() : Widgets({{"v.normal", 200, 16}, {"v.progress", 100, 10}, {"v.button", 30, 30}}) {
    slider.reset(NewControl<TPHXSliderNewImage>(&engine, nullptr));
    slider->SetLeft(100);
    slider->SetTop(50);
    slider->SetSize({200, 16});
    slider->GetImage().SetImage(image.get());
    slider->SetPatternName("v");
    slider->SetHaloOffSetLeft(5);
    slider->SetHaloOffSetRight(5);
    slider->SetHaloOffSetTop(-2);
    slider->GetProgressOffSet().SetX(4);
    slider->GetProgressOffSet().SetY(3);
    slider->Update(0);
  }
  std::unique_ptr<TPHXSliderNewImage> slider;
};

// The fill shows what the knob shows, the share of Min..Max passed: a slider of -50..50 at 0 is half full.
TEST(PhxSkinControls_ImageSlider, FillFollowsTheRange) {
  ImageSliderFixture f;
  EXPECT_EQ(f.slider->GetImage().GetPattern(), "v.normal");  // selected by the update
  EXPECT_EQ(f.slider->GetSliderHaloIndex(), 2);
  EXPECT_EQ(f.slider->GetSliderProgressIndex(), 1);
  struct Case {
    float min, max, position;
    const char* fill;
  } cases[] = {
      {0, 100, 50, "v.progress 104,53 50x10"},
      {0, 10, 10, "v.progress 104,53 100x10"},  // the whole fill at the end of a short range
      {-50, 50, 0, "v.progress 104,53 50x10"},
      {3, 3, 3, "v.progress 104,53 0x10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    f.slider->SetMin(c.min);
    f.slider->SetMax(c.max);
    f.slider->SetPosition(c.position);
    f.slider->SetAlpha(0.5f);
    f.slider->Render(nullptr);
    const std::vector<std::string> drawn = f.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], "v.normal 100,50 200x16");  // the track, opaque whatever the alpha
    EXPECT_EQ(drawn[1], c.fill);
  }
  // The knob: a = 30 - 5 - 5 = 20; at the middle of 0..100 p = (200 - 20 - 15) / 2 = 82.5.
  f.slider->SetMin(0);
  f.slider->SetMax(100);
  f.slider->SetPosition(50);
  EXPECT_FLOAT_EQ(f.slider->GetSliderPosition(), 82.5f);
  EXPECT_FLOAT_EQ(f.slider->GetThumbRect().Left, 187.5f);
  EXPECT_FLOAT_EQ(f.slider->GetThumbRect().Right, 202.5f);
  f.slider->Render(nullptr);
  EXPECT_EQ(f.Drawn().back(), "v.button 187.5,41 30x30");  // centred on (202.5, 56)
}

TEST(PhxSkinControls_ImageSlider, BlockAndProgressOffSetGate) {
  ImageSliderFixture f;
  f.slider->GetImage().SetImageName("img");
  f.slider->GetImage().SetPatternName("pat");
  const std::string own = kPicture + Wide("v") + Le32(5) + Le32(5) + Le32(-2) + Le32(4) + Le32(3);
  EXPECT_EQ(OwnBlock<TPHXSlider>(*f.slider), own);
  EXPECT_EQ(RoundTrip(f.engine, *f.slider).first, RoundTrip(f.engine, *f.slider).second);
  auto v67 = ReadRecord<TPHXSliderNewImage, TPHXSlider>(f.engine, 67, own.substr(0, own.size() - 8));
  EXPECT_EQ(v67->GetProgressOffSet().GetX(), 0);
  EXPECT_EQ(v67->GetHaloOffSetTop(), -2);
  auto v68 = ReadRecord<TPHXSliderNewImage, TPHXSlider>(f.engine, 68, own);
  EXPECT_EQ(v68->GetProgressOffSet().GetY(), 3);
}

// ---- list box ---------------------------------------------------------------------------------

struct ListFixture : Widgets {
  ListFixture() : Widgets({{"listbox.normal", 10, 12}, {"listbox.selected", 10, 10}}) {
    TPHXContainer* root = engine.GetRoot();
    list = NewControl<TPHXListBoxNew>(&engine, root);
    bar = NewControl<TPHXScrollBar>(&engine, root);
    list->SetScrollbar(bar);
    list->SetPosition({10, 20});
    list->SetSize({150, 60});
    list->GetFont().SetName(FontName());
    std::vector<std::string> items;
    for (int i = 0; i < 100; ++i) items.push_back('i' + std::to_string(i));
    list->SetItems(items);
    list->SetItemHeight(10);
  }
  std::string Rendered() {
    engine.backend.Glyphs.clear();
    sprites.sprites.clear();
    list->Render(nullptr);
    return engine.backend.DrawnText();
  }
  TPHXListBoxNew* list;
  TPHXScrollBar* bar;
};

// The scroll bar reaches every item, so the list draws the rows it scrolls to, past the fiftieth too.
TEST(PhxSkinControls_List, ScrolledPastFiftyDrawsEveryVisibleRow) {
  ListFixture f;
  f.list->Update(0);
  EXPECT_EQ(f.Rendered(), "i0i1i2i3i4i5");
  f.bar->SetPosition(60);
  EXPECT_EQ(f.Rendered(), "i60i61i62i63i64i65");
  f.bar->SetPosition(94);
  EXPECT_EQ(f.Rendered(), "i94i95i96i97i98i99");
  // With the row pattern: rows of its height (12) moving by the item height, so one row fewer
  // fits; the selected row gets both patterns.
  f.list->GetImage().SetImage(f.image.get());
  f.list->Update(0);
  f.list->SetItemIndex(95);
  EXPECT_EQ(f.Rendered(), "i94i95i96i97i98");
  const std::vector<std::string> rows = f.sprites.Drawn(f.names);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1], "listbox.normal 10,30 150x12 from 10x12");
  EXPECT_EQ(rows[2], "listbox.selected 10,30 150x12 from 10x10");
  EXPECT_EQ(rows[5], "listbox.normal 10,60 150x12 from 10x12");
}

TEST(PhxSkinControls_List, NoItemHeightEndsAfterOneRowAndSelectionComesBackInRange) {
  ListFixture f;
  f.list->Update(0);
  f.list->SetItemHeight(0);
  EXPECT_EQ(f.Rendered(), "i0");
  f.list->SetItemHeight(-3);
  EXPECT_EQ(f.Rendered(), "i0");
  // A selection past the last item comes back to it in the next frame.
  f.list->SetItemHeight(10);
  f.list->SetItemIndex(80);
  f.list->SetItems({"a", "b", "c"});
  EXPECT_EQ(f.list->GetItemIndex(), 80);
  f.list->Update(0);
  EXPECT_EQ(f.list->GetItemIndex(), 2);
}

TEST(PhxSkinControls_List, BlockAndTextAlignmentGate) {
  WidgetEngine engine;
  std::unique_ptr<TPHXListBoxNew> list(NewControl<TPHXListBoxNew>(&engine, nullptr));
  EXPECT_EQ(list->GetTextAlignment(), taLeft);
  list->GetImage().SetImageName("img");
  list->GetImage().SetPatternName("pat");
  list->SetTextAlignment(taCenter);
  const std::string own = kPicture + std::string(1, char(taCenter));
  EXPECT_EQ(OwnBlock<TPHXListBox>(*list), own);
  EXPECT_EQ(RoundTrip(engine, *list).first, RoundTrip(engine, *list).second);
  EXPECT_EQ((ReadRecord<TPHXListBoxNew, TPHXListBox>(engine, 69, kPicture)->GetTextAlignment()), taLeft);
  EXPECT_EQ((ReadRecord<TPHXListBoxNew, TPHXListBox>(engine, 70, own)->GetTextAlignment()), taCenter);
}

// ---- edit box ---------------------------------------------------------------------------------

TEST(PhxSkinControls_Edit, BackgroundTextAndBlinkingCaret) {
  Widgets w(
      {{"first", 100, 20}, {"edit.normal", 100, 20}, {"edit.disabled", 100, 20}, {"edit.cursor", 2, 20}});
  std::unique_ptr<TPHXEditNew> edit(NewControl<TPHXEditNew>(&w.engine, nullptr));
  EXPECT_EQ(edit->GetPatternName(), "edit.");
  edit->SetPosition({10, 20});
  edit->SetSize({100, 20});
  edit->Render(nullptr);  // no image: nothing
  EXPECT_TRUE(w.Drawn().empty());
  edit->GetImage().SetImage(w.image.get());
  edit->Render(nullptr);  // not resolved yet: the background reads the first pattern
  EXPECT_EQ(w.Drawn(), std::vector<std::string>{"first 10,20 100x20"});
  edit->Update(0);
  EXPECT_EQ(edit->GetPatternCursor(), 3);
  edit->GetFont().SetName(w.FontName());
  edit->SetText("ABCD");
  edit->SetSelStart(2);
  edit->SetScale(2);
  edit->SetControlStates(csFocused);
  edit->Render(nullptr);
  // The caret after the first two characters, at the control's scale.
  const float caret = 10 + 2.0f * float(w.engine.fonts.GetItem(0)->TextWidth(std::string("AB")));
  EXPECT_EQ(w.Drawn(), (std::vector<std::string>{"edit.normal 10,20 100x20",
                                                 "edit.cursor " + std::to_string(int(caret)) + ",20 2x20"}));
  edit->Update(0.6f);  // the second half of the blink: no caret
  edit->Render(nullptr);
  EXPECT_EQ(w.Drawn(), std::vector<std::string>{"edit.normal 10,20 100x20"});
  edit->SetEnabled(false);
  edit->SetControlStates(0);
  edit->Render(nullptr);
  EXPECT_EQ(w.Drawn(), std::vector<std::string>{"edit.disabled 10,20 100x20"});

  edit->GetImage().SetImageName("img");
  edit->GetImage().SetPatternName("pat");
  edit->SetPatternName("e_");
  EXPECT_EQ(OwnBlock<TPHXEdit>(*edit), kPicture + Wide("e_"));
  EXPECT_EQ(RoundTrip(w.engine, *edit).first, RoundTrip(w.engine, *edit).second);
}

}  // namespace
