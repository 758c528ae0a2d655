/*
 * Maps each control's visual states to skin element names and resolves those names against a skin.
 * Every set is a TPHXStateSkin built from a table of name, fallback index and streamed flag. The
 * table order is both the state index the accessors use and the stream order. SetSkin turns names
 * into elements, LoadFromStream and SaveToStream carry only the streamed names, and the scroll bar
 * adds two button sets after its own states.
 */
#include "DevuredLib/phxGuiSkins.h"

#include "DevuredLib/phxClasses.h"

namespace phxGuiSkins {

namespace {
// Fallback index meaning the state has none; such states are resolved in the first pass of
// SetSkin.
constexpr int32_t kNone = -1;
}

TPHXStateSkin::TPHXStateSkin(TPHXControl* Control, std::vector<TState> States)
    : TPHXGuiSkin(Control), FStates(std::move(States)) {}

void TPHXStateSkin::SetSkin(TPHXSkin* Skin) {
  TPHXGuiSkin::SetSkin(Skin);
  // A null skin leaves every element as it was.
  if (!Skin) return;
  // Two passes: states without a fallback first, then those with one, so
  // FStates[s.Fallback].Element already holds its resolved element when it is read; the tables
  // here point fallbacks only at states without one, as in the action set where Empty (0) falls
  // back to Normal (1) although it comes first.
  for (bool withFallback : {false, true}) {
    for (TState& s : FStates) {
      if ((s.Fallback != kNone) != withFallback) continue;
      s.Element =
          withFallback ? Skin->FindState(s.Name, FStates[s.Fallback].Element) : Skin->FindState(s.Name);
    }
  }
}

// Reads names only for streamed states, in table order, which SaveToStream must match; a state
// that is not streamed keeps its built-in name.
void TPHXStateSkin::LoadFromStream(TStream& Stream) {
  for (TState& s : FStates) {
    if (s.Streamed) phxClasses::ReadString(Stream, s.Name);
  }
}

void TPHXStateSkin::SaveToStream(TStream& Stream) const {
  for (const TState& s : FStates) {
    if (s.Streamed) phxClasses::WriteWideString(Stream, s.Name);
  }
}

// State must be an index into FStates, as the PHX_SKIN_STATE accessors pass.
void TPHXStateSkin::SetElement(int32_t State, TPHXSkinElement* Element) {
  FStates[State].Element = Element;
  FStates[State].Name = Element ? Element->GetName() : std::string();
}

TPHXWindowSkin::TPHXWindowSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXWindow.Normal", kNone, true},
                              {"TPHXWindow.Hover", 0, true},
                              {"TPHXWindow.Disabled", 0, true}}) {}

TPHXButtonSkin::TPHXButtonSkin(TPHXControl* Control, const std::string& Prefix)
    : TPHXStateSkin(Control, {{Prefix + ".Normal", kNone, true},
                              {Prefix + ".Hover", 0, true},
                              {Prefix + ".Disabled", 0, true},
                              {Prefix + ".Pressed", 0, true}}) {}

TPHXCheckboxSkin::TPHXCheckboxSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXCheckBox.Normal", kNone, true},
                              {"TPHXCheckBox.Hover", 0, true},
                              {"TPHXCheckBox.Disabled", 0, true},
                              {"TPHXCheckBox.Checked", 0, true}}) {}

TPHXEditSkin::TPHXEditSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXEdit.Normal", kNone, true},
                              {"TPHXEdit.Hover", 0, true},
                              {"TPHXEdit.Disabled", 0, true},
                              {"TPHXEdit.Cursor", kNone, true},
                              {"TPHXEdit.Selection", kNone, true}}) {}

TPHXSpinnerSkin::TPHXSpinnerSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXSpinner.Spoke", kNone, true}}) {}

TPHXComboBoxSkin::TPHXComboBoxSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXComboBox.Normal", kNone, true},
                              {"TPHXComboBox.Hover", 0, true},
                              {"TPHXComboBox.Disabled", 0, true},
                              {"TPHXComboBox.Pressed", 0, true},
                              {"TPHXComboBox.Popup", 0, true}}) {}

TPHXSliderSkin::TPHXSliderSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXSlider.Track.Normal", kNone, true},
                              {"TPHXSlider.Track.Disabled", kNone, true},
                              {"TPHXSlider.Thumb.Normal", kNone, true},
                              {"TPHXSlider.Thumb.Disabled", 2, true}}) {}

// The thumb's hover state is not streamed and falls back to the thumb's normal state (2); the two
// button sets are separate TPHXButtonSkin members with their own prefixes.
TPHXScrollBarSkin::TPHXScrollBarSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXScrollbar.Track.Normal", kNone, true},
                              {"TPHXScrollbar.Track.Disabled", 0, true},
                              {"TPHXScrollbar.Thumb.Normal", kNone, true},
                              {"TPHXScrollbar.Thumb.Disabled", 2, true},
                              {"TPHXScrollbar.Thumb.Hover", 2, false}}),
      FButtonInc(Control, "TPHXScrollbar.ButtonInc"),
      FButtonDec(Control, "TPHXScrollbar.ButtonDec") {}

// The scroll bar's own states are resolved first, then each button set against the same skin.
void TPHXScrollBarSkin::SetSkin(TPHXSkin* Skin) {
  TPHXStateSkin::SetSkin(Skin);
  FButtonInc.SetSkin(Skin);
  FButtonDec.SetSkin(Skin);
}

// Block order is own states, increase button, decrease button, matching SaveToStream; these
// methods are not virtual, so only a call through TPHXScrollBarSkin reads or writes the button
// blocks.
void TPHXScrollBarSkin::LoadFromStream(TStream& Stream) {
  TPHXStateSkin::LoadFromStream(Stream);
  FButtonInc.LoadFromStream(Stream);
  FButtonDec.LoadFromStream(Stream);
}

void TPHXScrollBarSkin::SaveToStream(TStream& Stream) const {
  TPHXStateSkin::SaveToStream(Stream);
  FButtonInc.SaveToStream(Stream);
  FButtonDec.SaveToStream(Stream);
}

TPHXListBoxSkin::TPHXListBoxSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXListBox.Normal", kNone, true},
                              {"TPHXListBox.Disabled", 0, true},
                              {"TPHXListBox.Item.Normal", kNone, true},
                              {"TPHXListBox.Item.Selected", kNone, true}}) {}

TPHXActionSkin::TPHXActionSkin(TPHXControl* Control)
    : TPHXStateSkin(Control, {{"TPHXAction.Empty", 1, true},
                              {"TPHXButton.Normal", kNone, true},
                              {"TPHXButton.Hover", 1, true},
                              {"TPHXButton.Disabled", 1, true},
                              {"TPHXButton.Pressed", 1, true}}) {}

}  // namespace phxGuiSkins
