// The script property tables of the base control and of the standard controls (phxGuiBinding.h
// tells how the tables work and how a class gets one).
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiControls.h"

// ---- the base control -------------------------------------------------------------------------

namespace phxGuiEngine {

using phxGuiBinding::TPHXProperties;
using phxGuiBinding::TPHXPropertyTable;
using phxScripting::TPHXScriptProperty;

// ScriptProperties is virtual, so the table used is the one belonging to the object's most-derived
// class that defines one. That is what makes TPHXProperties::Self's static_cast sound.
void TPHXControl::PushProperty(TPHXScriptProperty& Prop) { ScriptProperties().Push(*this, Prop); }

// Writes use the same chain. A name whose nearest entry has no setter falls through to the parent
// tables and throws if none of them sets it.
void TPHXControl::ReadProperty(TPHXScriptProperty& Prop) { ScriptProperties().Read(*this, Prop); }

namespace {

// The properties every control lists by name (EnumProperties), in their listed order.
const TPHXPropertyTable& ListedProperties() {
  // Built once, on first use, as a function-local static. It has no parent, so every chain lookup
  // ends here. The order of Add calls is the order EnumProperties reports.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXControl>()
          .Add("Name", &TPHXControl::GetName, &TPHXControl::SetName)
          .Add("Hint", &TPHXControl::GetHint, &TPHXControl::SetHint)
          .Add("Tag", &TPHXControl::GetTag, &TPHXControl::SetTag)
          .Add("Visible", &TPHXControl::GetVisible, &TPHXControl::SetVisible)
          .Add("Enabled", &TPHXControl::GetEnabled, &TPHXControl::SetEnabled)
          .Add("Saveable", &TPHXControl::GetSaveable, &TPHXControl::SetSaveable)
          .Add("Left", &TPHXControl::GetLeft, &TPHXControl::SetLeft)
          .Add("Top", &TPHXControl::GetTop, &TPHXControl::SetTop)
          .Add("Width", &TPHXControl::GetWidth, &TPHXControl::SetWidth)
          .Add("Height", &TPHXControl::GetHeight, &TPHXControl::SetHeight)
          .Add("Rotation", &TPHXControl::GetRotation, &TPHXControl::SetRotation)
          .Add("Alpha", &TPHXControl::GetAlpha, &TPHXControl::SetAlpha)
          .Build();
  return table;
}

}  // namespace

void TPHXControl::EnumProperties(std::vector<std::string>& List) {
  // Appends to List without clearing it. Only the listed table's names are added, so Scale,
  // Focusable, Dragable, AnimationActive and ClassName are absent.
  for (const TPHXPropertyTable::TEntry& entry : ListedProperties().GetEntries()) List.push_back(entry.Name);
}

// The base control's table: the listed properties and, above them, those scripts reach without
// their being listed.
const TPHXPropertyTable& TPHXControl::ScriptProperties() const {
  // Lookups that miss here continue into ListedProperties, so a script reaches "Left" through this
  // table even though it is not defined here.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXControl>(ListedProperties())
          .Add("Scale", &TPHXControl::GetScale, &TPHXControl::SetScale)
          // Scene flags: a control that is not a layer or a draggable object reads false and
          // ignores writes.
          .Add("Focusable", &TPHXControl::GetLayerFocusable, &TPHXControl::SetLayerFocusable)
          .Add("Dragable", &TPHXControl::GetObjectDragable, &TPHXControl::SetObjectDragable)
          .ReadOnly("AnimationActive", [](TPHXControl& C) { return C.GetAnimation().GetActive(); })
          .ReadOnly("ClassName", &TPHXControl::GetClassName)
          .Build();
  return table;
}

}  // namespace phxGuiEngine

// ---- the standard controls ----------------------------------------------------------------------

namespace phxGuiControls {

using phxGuiBinding::Lua_PushFont;
using phxGuiBinding::Lua_PushImage;
using phxGuiBinding::TPHXProperties;
using phxGuiBinding::TPHXPropertyTable;

namespace {

// The "Font" property of text controls: their font settings as a Lua object (read-only).
template <class T>
void PushFont(T& Control, TPHXScriptProperty& Prop) {
  // Pushes the control's own font object, not a copy, so label.Font.Color1 = x changes the label
  // through Lua_FontSetProperty. "Font" has no setter, so assigning label.Font raises.
  Lua_PushFont(Prop.GetLuaState(), &Control.GetFont());
}

}  // namespace

// The parent chain starts at TPHXContainer::ScriptProperties, so windows also answer every name
// that table and its parents answer.
const TPHXPropertyTable& TPHXWindow::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXWindow>(TPHXContainer::ScriptProperties())
          .Add("Movable", &TPHXWindow::GetMovable, &TPHXWindow::SetMovable)
          .Add("Resizable", &TPHXWindow::GetResizable, &TPHXWindow::SetResizable)
          .Build();
  return table;
}

// Caption's Lua conversion follows the return type of GetCaption: a std::string travels as-is, and
// a std::u16string is converted to UTF-8.
const TPHXPropertyTable& TPHXLabel::ScriptProperties() const {
  static const TPHXPropertyTable table = TPHXProperties<TPHXLabel>(TPHXControl::ScriptProperties())
                                             .Custom("Font", PushFont<TPHXLabel>)
                                             .Add("Caption", &TPHXLabel::GetCaption, &TPHXLabel::SetCaption)
                                             .Build();
  return table;
}

// "Image" is read-only. Scripts change a picture through the returned object's Image and Pattern
// fields, which Lua_ImageSetProperty handles.
const TPHXPropertyTable& TPHXPicture::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXPicture>(TPHXControl::ScriptProperties())
          .Custom("Image", [](TPHXPicture& C,
                              TPHXScriptProperty& P) { Lua_PushImage(P.GetLuaState(), &C.GetImage()); })
          .Build();
  return table;
}

// Same shape as the label: a read-only Font and a read-write Caption.
const TPHXPropertyTable& TPHXButton::ScriptProperties() const {
  static const TPHXPropertyTable table = TPHXProperties<TPHXButton>(TPHXControl::ScriptProperties())
                                             .Custom("Font", PushFont<TPHXButton>)
                                             .Add("Caption", &TPHXButton::GetCaption, &TPHXButton::SetCaption)
                                             .Build();
  return table;
}

// Checked travels as a Lua boolean when GetChecked returns bool.
const TPHXPropertyTable& TPHXCheckbox::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXCheckbox>(TPHXControl::ScriptProperties())
          .Custom("Font", PushFont<TPHXCheckbox>)
          .Add("Caption", &TPHXCheckbox::GetCaption, &TPHXCheckbox::SetCaption)
          .Add("Checked", &TPHXCheckbox::GetChecked, &TPHXCheckbox::SetChecked)
          .Build();
  return table;
}

// The selection and length values travel as Lua integers when their getters return integer types;
// the setter receives the same type, converted back.
const TPHXPropertyTable& TPHXEdit::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXEdit>(TPHXControl::ScriptProperties())
          .Custom("Font", PushFont<TPHXEdit>)
          .Add("Text", &TPHXEdit::GetText, &TPHXEdit::SetText)
          .Add("SelStart", &TPHXEdit::GetSelStart, &TPHXEdit::SetSelStart)
          .Add("SelLength", &TPHXEdit::GetSelLength, &TPHXEdit::SetSelLength)
          .Add("MaxLength", &TPHXEdit::GetMaxLength, &TPHXEdit::SetMaxLength)
          .Build();
  return table;
}

// ShortCut's conversion is chosen from GetShortCut's return type; a type with no conversion fails
// to compile.
const TPHXPropertyTable& TPHXKeyBinder::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXKeyBinder>(TPHXControl::ScriptProperties())
          .Add("ShortCut", &TPHXKeyBinder::GetShortCut, &TPHXKeyBinder::SetShortCut)
          .Build();
  return table;
}

// Only Font and Text; every other name goes to the base control's tables.
const TPHXPropertyTable& TPHXComboBox::ScriptProperties() const {
  static const TPHXPropertyTable table = TPHXProperties<TPHXComboBox>(TPHXControl::ScriptProperties())
                                             .Custom("Font", PushFont<TPHXComboBox>)
                                             .Add("Text", &TPHXComboBox::GetText, &TPHXComboBox::SetText)
                                             .Build();
  return table;
}

// Min, Max and Position are set one at a time from scripts, in whatever order the script writes
// them.
const TPHXPropertyTable& TPHXSlider::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXSlider>(TPHXControl::ScriptProperties())
          .Add("Min", &TPHXSlider::GetMin, &TPHXSlider::SetMin)
          .Add("Max", &TPHXSlider::GetMax, &TPHXSlider::SetMax)
          .Add("Position", &TPHXSlider::GetPosition, &TPHXSlider::SetPosition)
          .Build();
  return table;
}

// Same entries as the slider, bound to the scroll bar's own getters and setters.
const TPHXPropertyTable& TPHXScrollBar::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXScrollBar>(TPHXControl::ScriptProperties())
          .Add("Min", &TPHXScrollBar::GetMin, &TPHXScrollBar::SetMin)
          .Add("Max", &TPHXScrollBar::GetMax, &TPHXScrollBar::SetMax)
          .Add("Position", &TPHXScrollBar::GetPosition, &TPHXScrollBar::SetPosition)
          .Build();
  return table;
}

// Items is read-only and pushed as a whole list by pushStrings, so assigning it raises. ItemIndex
// and ItemHeight are read-write.
const TPHXPropertyTable& TPHXListBox::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXListBox>(TPHXControl::ScriptProperties())
          .Custom("Font", PushFont<TPHXListBox>)
          .Custom("Items", [](TPHXListBox& C, TPHXScriptProperty& P) { P.pushStrings(C.GetItems()); })
          .Add("ItemIndex", &TPHXListBox::GetItemIndex, &TPHXListBox::SetItemIndex)
          .Add("ItemHeight", &TPHXListBox::GetItemHeight, &TPHXListBox::SetItemHeight)
          .Build();
  return table;
}

// If the colour getters return uint32_t, the colours travel as their signed 32-bit pattern, as
// with font colours.
const TPHXPropertyTable& TPHXSpinner::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXSpinner>(TPHXControl::ScriptProperties())
          .Add("Progress", &TPHXSpinner::GetProgress, &TPHXSpinner::SetProgress)
          .Add("Color1", &TPHXSpinner::GetColor1, &TPHXSpinner::SetColor1)
          .Add("Color2", &TPHXSpinner::GetColor2, &TPHXSpinner::SetColor2)
          .Build();
  return table;
}

// Lambdas stand in for member functions here. The value type comes from the getter's decayed
// return type, and the setter receives what ReadScriptValue produces for that type, then stores it
// by name on the animation.
const TPHXPropertyTable& TPHXAnimationCtrl::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXAnimationCtrl>(TPHXControl::ScriptProperties())
          .Add(
              "Animation", [](TPHXAnimationCtrl& C) { return C.GetAnimation().GetAnimation(); },
              [](TPHXAnimationCtrl& C, const std::string& Name) { C.GetAnimation().SetAnimationName(Name); })
          .Build();
  return table;
}

}  // namespace phxGuiControls
