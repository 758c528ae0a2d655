/*
 * Checks how skin sets resolve element names against a TPHXSkin, which names they stream, and how
 * TPHXGuiTransition cross-fades between elements as control states change. Resolution ignores
 * case, and some states fall back to a sibling element when their own is absent; the set keeps the
 * resolved pointers rather than looking them up on each call. Streams hold only names, in a fixed
 * order per set, so a load renames elements but resolves nothing until SetSkin is called again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxGuiSkins.h"
#include "tests/DevuredLib/phxGuiBytes.h"

using namespace phxGuiSkins;
using namespace phxGuiEngine;
using phxSkin::TPHXSkin;

namespace {

using phxGuiBytes::Wide;

}  // namespace

TEST(PhxGuiSkins_Resolve, ButtonFallsBackToNormal) {
  TPHXSkin skin;
  TPHXSkinElement* normal = skin.GetElements().Add("tphxbutton.normal", 0, 0, 1, 1);
  TPHXButtonSkin set(nullptr);
  set.SetSkin(&skin);
  EXPECT_EQ(set.GetSkin(), &skin);
  // Only the normal element exists, so hover, pressed and disabled all fall back to it; the lookup
  // matched although the stored name is lower-case.
  for (TPHXSkinElement* e : {set.GetNormal(), set.GetHover(), set.GetPressed(), set.GetDisabled()}) {
    EXPECT_EQ(e, normal);
  }
  TPHXSkin other;
  TPHXSkinElement* hover = other.GetElements().Add("TPHXButton.Hover", 0, 0, 1, 1);
  set.SetSkin(&other);
  // With a skin holding only a hover element, pressed gets nothing: it does not fall back to
  // hover.
  EXPECT_EQ(set.GetNormal(), nullptr);
  EXPECT_EQ(set.GetHover(), hover);
  EXPECT_EQ(set.GetPressed(), nullptr);
  set.SetSkin(nullptr);  // references stay
  EXPECT_EQ(set.GetHover(), hover);
  // Setting an element directly also sets the stored name from it; null clears the name to empty.
  set.SetPressed(normal);
  EXPECT_EQ(set.GetNamePressed(), "tphxbutton.normal");
  set.SetPressed(nullptr);
  EXPECT_EQ(set.GetNamePressed(), "");
}

TEST(PhxGuiSkins_Resolve, SetsWithoutFallbackAndTheActionEmptyState) {
  TPHXSkin skin;
  TPHXSkinElement* thumb = skin.GetElements().Add("TPHXSlider.Thumb.Normal", 0, 0, 1, 1);
  TPHXSkinElement* normal = skin.GetElements().Add("TPHXButton.Normal", 0, 0, 1, 1);
  TPHXSliderSkin slider(nullptr);
  slider.SetSkin(&skin);
  EXPECT_EQ(slider.GetTrackNormal(), nullptr);
  EXPECT_EQ(slider.GetTrackDisabled(), nullptr);
  // The thumb's disabled state falls back to the thumb's normal element, while the track, which
  // has no element in this skin, stays null.
  EXPECT_EQ(slider.GetThumbDisabled(), thumb);
  TPHXActionSkin action(nullptr);
  action.SetSkin(&skin);
  EXPECT_EQ(action.GetEmpty(), normal);  // resolved after Normal though streamed first
  TPHXEditSkin edit(nullptr);
  edit.SetSkin(&skin);
  EXPECT_EQ(edit.GetCursor(), nullptr);
}

TEST(PhxGuiSkins_Stream, ScrollBarBlockAndNamesOrder) {
  TPHXScrollBarSkin bar(nullptr);
  bar.SetNameThumbHover("Changed");
  phxStreams::TMemoryStream out;
  // ThumbHover is not among the twelve saved names, so the rename above does not reach the stream.
  bar.SaveToStream(out);
  std::string expected;
  for (const char* n :
       {"TPHXScrollbar.Track.Normal", "TPHXScrollbar.Track.Disabled", "TPHXScrollbar.Thumb.Normal",
        "TPHXScrollbar.Thumb.Disabled", "TPHXScrollbar.ButtonInc.Normal", "TPHXScrollbar.ButtonInc.Hover",
        "TPHXScrollbar.ButtonInc.Disabled", "TPHXScrollbar.ButtonInc.Pressed",
        "TPHXScrollbar.ButtonDec.Normal", "TPHXScrollbar.ButtonDec.Hover", "TPHXScrollbar.ButtonDec.Disabled",
        "TPHXScrollbar.ButtonDec.Pressed"}) {
    expected += Wide(n);
  }
  EXPECT_EQ(out.ToString(), expected);

  std::string renamed;
  for (int i = 0; i < 12; ++i) renamed += Wide('N' + std::to_string(i));
  phxStreams::TBytesStream in(renamed);
  TPHXScrollBarSkin back(nullptr);
  // Names load in the order they are saved: N3 is the fourth, Thumb.Disabled; N5 is
  // ButtonInc.Hover; N11, the last, is ButtonDec.Pressed. The twelve names use up the whole
  // stream.
  back.LoadFromStream(in);
  EXPECT_EQ(in.Remaining(), 0);
  EXPECT_EQ(back.GetNameThumbDisabled(), "N3");
  EXPECT_EQ(back.GetButtonInc().GetNameHover(), "N5");
  EXPECT_EQ(back.GetButtonDec().GetNamePressed(), "N11");
  EXPECT_EQ(back.GetNameThumbHover(), "TPHXScrollbar.Thumb.Hover");

  TPHXSkin skin;
  // Lower-case "n4" matches the loaded name "N4" of ButtonInc.Normal, and the disabled state falls
  // back to it.
  TPHXSkinElement* inc = skin.GetElements().Add("n4", 0, 0, 1, 1);
  back.SetSkin(&skin);
  EXPECT_EQ(back.GetButtonInc().GetDisabled(), inc);
}

TEST(PhxGuiSkins_Defaults, EveryStreamedName) {
  struct Case {
    std::function<std::string()> save;
    std::vector<std::string> names;
  };
  auto saved = [](const TPHXStateSkin& s) {
    phxStreams::TMemoryStream out;
    s.SaveToStream(out);
    return out.ToString();
  };
  TPHXWindowSkin w(nullptr);
  TPHXCheckboxSkin c(nullptr);
  TPHXSpinnerSkin sp(nullptr);
  TPHXComboBoxSkin cb(nullptr);
  TPHXListBoxSkin lb(nullptr);
  TPHXActionSkin ac(nullptr);
  Case cases[] = {
      {[&] { return saved(w); }, {"TPHXWindow.Normal", "TPHXWindow.Hover", "TPHXWindow.Disabled"}},
      {[&] { return saved(c); },
       {"TPHXCheckBox.Normal", "TPHXCheckBox.Hover", "TPHXCheckBox.Disabled", "TPHXCheckBox.Checked"}},
      {[&] { return saved(sp); }, {"TPHXSpinner.Spoke"}},
      {[&] { return saved(cb); },
       {"TPHXComboBox.Normal", "TPHXComboBox.Hover", "TPHXComboBox.Disabled", "TPHXComboBox.Pressed",
        "TPHXComboBox.Popup"}},
      {[&] { return saved(lb); },
       {"TPHXListBox.Normal", "TPHXListBox.Disabled", "TPHXListBox.Item.Normal",
        "TPHXListBox.Item.Selected"}},
      {[&] { return saved(ac); },
       {"TPHXAction.Empty", "TPHXButton.Normal", "TPHXButton.Hover", "TPHXButton.Disabled",
        "TPHXButton.Pressed"}},
  };
  // Each set's save must be exactly its listed default names as wide strings in that order; the
  // action set writes its own Empty name before the button names.
  for (const Case& k : cases) {
    std::string expected;
    for (const auto& n : k.names) expected += Wide(n);
    EXPECT_EQ(k.save(), expected) << k.names[0];
  }
}

// ---- cross-fades ----------------------------------------------------------------------------

TEST(PhxGuiTransition_Fade, RetargetsAndMirrors) {
  TPHXSkin skin;
  TPHXSkinElement* normal = skin.GetElements().Add("N", 0, 0, 1, 1);
  TPHXSkinElement* hover = skin.GetElements().Add("H", 0, 0, 1, 1);
  TPHXSkinElement* pressed = skin.GetElements().Add("P", 0, 0, 1, 1);
  TPHXGuiTransition t(nullptr);
  t.SetNormal(normal);
  t.SetHover(hover);
  t.SetPressed(pressed);
  // A transition that is not enabled ignores state changes and starts no fade.
  t.SetControlStates(0, csHover);
  EXPECT_FALSE(t.GetActive());  // disabled
  t.SetEnabled(true);
  t.SetControlStates(0, csHover);
  EXPECT_TRUE(t.GetActive());
  EXPECT_EQ(t.GetSrcElement(), normal);
  EXPECT_EQ(t.GetDstElement(), hover);
  t.Update(0.05f);
  // Leaving again within the fade turns it back from where it got to.
  t.SetControlStates(csHover, 0);
  EXPECT_EQ(t.GetSrcElement(), hover);
  EXPECT_EQ(t.GetDstElement(), normal);
  // The fade reaches its end after 0.2 (see the Update below), so turning back after 0.05 mirrors
  // the position to the 0.15 that was still to run.
  EXPECT_FLOAT_EQ(t.GetPosition(), 0.15f);
  // Pressing goes to a new destination from the start.
  t.SetControlStates(csHover, csHover | csPressed);
  EXPECT_FLOAT_EQ(t.GetPosition(), 0.15f);  // source unchanged: not retargeted
  // Releasing the press with hover still set starts a fresh fade out of pressed, so the position
  // goes back to 0.
  t.SetControlStates(csPressed, csHover);
  EXPECT_EQ(t.GetSrcElement(), pressed);
  EXPECT_FLOAT_EQ(t.GetPosition(), 0);
  // 0.2 runs the fresh fade to its end; a finished transition is inactive and clears its source.
  t.Update(0.2f);
  EXPECT_FALSE(t.GetActive());
  EXPECT_EQ(t.GetSrcElement(), nullptr);

  phxStreams::TMemoryStream out;
  t.SetDuration(0.5f);
  t.SaveToStream(out);
  // The saved record takes five bytes, and loading it restores both the duration and the enabled
  // flag.
  EXPECT_EQ(out.GetSize(), 5);
  out.SetPosition(0);
  TPHXGuiTransition back(nullptr);
  back.LoadFromStream(out);
  EXPECT_EQ(back.GetDuration(), 0.5f);
  EXPECT_TRUE(back.GetEnabled());
}

TEST(PhxGuiTransition_Fade, RenderWeightsBothElements) {
  struct Alphas : phxEngineLink::TPHXRecordingLink {
    void DrawCutSprite(zgl::zglPTexture, float, float, float, float, float, const zgl::zglTRect&, uint8_t a,
                       uint32_t) override {
      alphas.push_back(a);
    }
    std::vector<uint8_t> alphas;
  } link;
  std::vector<uint8_t>& alphas = link.alphas;
  TPHXSkin skin;
  TPHXGuiTransition t(nullptr);
  t.SetNormal(skin.GetElements().Add("N", 0, 0, 1, 1));
  t.SetHover(skin.GetElements().Add("H", 0, 0, 1, 1));
  t.SetEnabled(true);
  t.SetControlStates(0, csHover);
  t.Update(0.05f);
  t.Render(nullptr, {0, 0, 0}, 1, {10, 10});
  // A quarter of the way through, the source draws at 191 and the destination at 64: 64 is 0.25 ×
  // 255 rounded, and the two add up to 255.
  EXPECT_EQ(alphas, (std::vector<uint8_t>{191, 64}));
}
