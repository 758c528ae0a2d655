/*
 * Implements a float slider, an integer scroll bar with two step buttons, and a list box that
 * scrolls through a scroll bar it finds by name. Both range controls clamp every new position to
 * [FMin, FMax] and run FOnChange on every set, changed or not. The scroll bar saves its button and
 * thumb rectangles during Render, and its mouse handlers hit-test those saved rectangles, so they
 * follow the last frame drawn. The list box's Update sets the linked scroll bar's range from the
 * item count and the lines that fit, and its Render and mouse handlers take their top item from
 * the bar's position. Each control loads and saves its fields in one fixed order after the base
 * class's.
 */
#include "DevuredLib/phxGuiControls.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiControls_shared.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_mouse.h"
#include "platform/rounding.h"

namespace phxGuiControls {

using phxSkin::TPHXSkinElement;

// ---- TPHXSlider -------------------------------------------------------------------------------

TPHXSlider::TPHXSlider(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FSkin(std::make_unique<TPHXSliderSkin>(this)) {
  FSize = {128, 16};
}

void TPHXSlider::SetPosition(float Value) {
  // Runs FOnChange even when the clamped value equals the old one.
  FPosition = Value < FMin ? FMin : Value > FMax ? FMax : Value;
  RunEvent(FOnChange);
}

float TPHXSlider::GetSliderPosition() const {
  TPHXSkinElement* thumb = FSkin->GetThumbNormal();
  if (!thumb || FMax == FMin) return 0;
  // The thumb's left offset: width 128, thumb 16, range 0 to 10 and position 5 give 112 * 0.5 =
  // 56.
  return (FSize.X - thumb->GetWidth()) * (FPosition - FMin) / (FMax - FMin);
}

TRectf TPHXSlider::GetThumbRect() const {
  TRectf r = GetClientRect();
  if (TPHXSkinElement* thumb = FSkin->GetThumbNormal()) {
    // The thumb keeps the full client height; with no thumb element the whole client rectangle is
    // returned.
    r.Left = r.Left + GetSliderPosition();
    r.Right = r.Left + thumb->GetWidth();
  }
  return r;
}

void TPHXSlider::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXSlider::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  DrawElement(FSkin->GetTrackNormal(), Renderer, r.Left, r.Top, FSize, alpha);
  TPHXSkinElement* thumb = FEnabled ? FSkin->GetThumbNormal() : FSkin->GetThumbDisabled();
  if (thumb) {
    const TRectf t = GetThumbRect();
    DrawElement(thumb, Renderer, t.Left, t.Top, thumb->GetSize(), alpha);
  }
}

void TPHXSlider::mousePressed(const TPHXMouseEvent& Event) {
  TPHXControl::mousePressed(Event);
  // A press is handled as a drag, so clicking the track jumps the thumb there.
  mouseDragged(Event);
}

void TPHXSlider::mouseDragged(const TPHXMouseEvent& Event) {
  if (!FEnabled) return;
  // Once the left button is up, the drag state is cleared and the engine stops tracking this
  // control.
  if (!zgl::mouse_Down(zgl::M_BLEFT)) {
    SetControlStates(FControlStates & ~csDragged);
    if (FEngine->GetDragged() == this) FEngine->SetDragged(nullptr);
    return;
  }
  const TRectf r = GetClientRect();
  // A and b are the thumb centre's two end points: for a client span 0 to 128 and a 16-wide thumb
  // they are 8 and 120, so X 64 maps to halfway; points past either end are clamped by
  // SetPosition.
  float a = r.Left, b = r.Right;
  if (TPHXSkinElement* thumb = FSkin->GetThumbNormal()) {
    a += thumb->GetWidth() / 2.0f;
    b -= thumb->GetWidth() / 2.0f;
  }
  if (a != b) SetPosition(FMin + (Event.X - a) / (b - a) * (FMax - FMin));
}

void TPHXSlider::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  // Read as max, min, position, the same order SaveToStream writes.
  FMax = Stream.ReadValue<float>();
  FMin = Stream.ReadValue<float>();
  FPosition = Stream.ReadValue<float>();
  ReadString(Stream, FOnChange);
  FSkin->LoadFromStream(Stream);
}

void TPHXSlider::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  for (float v : {FMax, FMin, FPosition}) Stream.WriteValue<float>(v);
  WriteWideString(Stream, FOnChange);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXScrollBar ----------------------------------------------------------------------------

TPHXScrollBar::TPHXScrollBar(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FSkin(std::make_unique<TPHXScrollBarSkin>(this)) {
  FSize = {16, 128};
}

void TPHXScrollBar::SetPosition(int32_t Value) {
  FPosition = Value < FMin ? FMin : Value > FMax ? FMax : Value;
  RunEvent(FOnChange);
}

void TPHXScrollBar::SetKind(TPHXScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  // Width and height swap, so a 16 x 128 vertical bar becomes a 128 x 16 horizontal one.
  SetSize({FSize.Y, FSize.X});
}

// The buttons are squares whose side is the bar's thickness; the decrement button sits at the top
// or left and the increment button at the bottom or right.
TRectf TPHXScrollBar::GetButtonRect(int32_t Button) const {
  TRectf r = GetClientRect();
  if (Vertical()) {
    if (Button == ButtonDec) {
      r.Bottom = r.Top + FSize.X;
    } else {
      r.Top = r.Bottom - FSize.X;
    }
  } else {
    if (Button == ButtonDec) {
      r.Right = r.Left + FSize.Y;
    } else {
      r.Left = r.Right - FSize.Y;
    }
  }
  return r;
}

// The track is the span left between the two buttons.
TRectf TPHXScrollBar::GetTrackRect() const {
  TRectf r = GetClientRect();
  if (Vertical()) {
    r.Top += FSize.X;
    r.Bottom -= FSize.X;
  } else {
    r.Left += FSize.Y;
    r.Right -= FSize.Y;
  }
  return r;
}

// Offset of the thumb from the control's start: a vertical 16 x 128 bar with a 16-high thumb,
// range 0 to 10 and position 10 gives 16 + (128 - 16 - 32) * 1 = 96, so the thumb ends at 112, the
// track's end.
float TPHXScrollBar::GetThumbPosition() const {
  TPHXSkinElement* thumb = FSkin->GetThumbNormal();
  if (!thumb || FMax == FMin) return 0;
  // In 64 bits: the span of a range from -2^31 to 2^31-1 does not fit 32.
  const float fraction = static_cast<float>(double(int64_t{FPosition} - FMin) / double(int64_t{FMax} - FMin));
  if (Vertical()) return FSize.X + (FSize.Y - thumb->GetHeight() - 2 * FSize.X) * fraction;
  return FSize.Y + (FSize.X - thumb->GetWidth() - 2 * FSize.Y) * fraction;
}

TRectf TPHXScrollBar::GetThumbRect() const {
  TRectf r = GetClientRect();
  TPHXSkinElement* thumb = FSkin->GetThumbNormal();
  if (Vertical()) {
    if (thumb) {
      r.Top = r.Top + GetThumbPosition();
      r.Bottom = r.Top + thumb->GetHeight();
    }
    const float track = FSize.Y - 2 * FSize.X;
    // A thumb taller than the track is cut to the track's length.
    if (r.Bottom - r.Top > track) r.Bottom = r.Top + track;
  } else {
    if (thumb) {
      r.Left = r.Left + GetThumbPosition();
      r.Right = r.Left + thumb->GetWidth();
    }
    const float track = FSize.X - 2 * FSize.Y;
    if (r.Right - r.Left > track) r.Right = r.Left + track;
  }
  return r;
}

// The control's disabled state comes first, then hover, then pressed; otherwise a button shows
// disabled when it cannot step further, e.g. the increment button at FMax.
TPHXSkinElement* TPHXScrollBar::GetButtonSkin(int32_t Button) const {
  const bool inc = Button == ButtonInc;
  TPHXButtonSkin& set = inc ? FSkin->GetButtonInc() : FSkin->GetButtonDec();
  if (!FEnabled) return set.GetDisabled();
  if (FButtonState == (inc ? ButtonIncHover : ButtonDecHover)) return set.GetHover();
  if (FButtonState == (inc ? ButtonIncPressed : ButtonDecPressed)) return set.GetPressed();
  const bool canStep = inc ? FPosition < FMax : FMin < FPosition;
  return canStep ? set.GetNormal() : set.GetDisabled();
}

void TPHXScrollBar::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

namespace {
void DrawOver(TPHXSkinElement* Element, TPHXGuiRenderer* Renderer, const TRectf& R, float Alpha) {
  DrawElement(Element, Renderer, R.Left, R.Top, {R.Right - R.Left, R.Bottom - R.Top}, Alpha);
}
}  // namespace

void TPHXScrollBar::Render(TPHXGuiRenderer* Renderer) {
  // These rectangles are kept for the mouse handlers, which test against them.
  FButtonInc = GetButtonRect(ButtonInc);
  FButtonDec = GetButtonRect(ButtonDec);
  FThumbRect = GetThumbRect();
  const float alpha = GetFinalAlpha();
  DrawOver(FEnabled ? FSkin->GetTrackNormal() : FSkin->GetTrackDisabled(), Renderer, GetTrackRect(), alpha);
  TPHXSkinElement* thumb = FSkin->GetThumbDisabled();
  if (FEnabled) thumb = FButtonState == ThumbHover ? FSkin->GetThumbHover() : FSkin->GetThumbNormal();
  DrawOver(thumb, Renderer, FThumbRect, alpha);
  DrawOver(GetButtonSkin(ButtonInc), Renderer, FButtonInc, alpha);
  DrawOver(GetButtonSkin(ButtonDec), Renderer, FButtonDec, alpha);
}

void TPHXScrollBar::mousePressed(const TPHXMouseEvent& Event) {
  TPHXControl::mousePressed(Event);
  const float x = static_cast<float>(Event.X), y = static_cast<float>(Event.Y);
  // Both tests run, so where the rectangles overlap the decrement button wins.
  if (PointInRect(x, y, FButtonInc)) FButtonState = ButtonIncPressed;
  if (PointInRect(x, y, FButtonDec)) FButtonState = ButtonDecPressed;
}

// Hover is only set here, never cleared; the thumb is tested last and wins, and release or exit
// resets the state.
void TPHXScrollBar::mouseMoved(const TPHXMouseEvent& Event) {
  const float x = static_cast<float>(Event.X), y = static_cast<float>(Event.Y);
  if (PointInRect(x, y, FButtonInc) && FButtonState != ButtonIncPressed) {
    FButtonState = ButtonIncHover;
  }
  if (PointInRect(x, y, FButtonDec) && FButtonState != ButtonDecPressed) {
    FButtonState = ButtonDecHover;
  }
  if (PointInRect(x, y, FThumbRect)) FButtonState = ThumbHover;
}

void TPHXScrollBar::mouseDragged(const TPHXMouseEvent& Event) {
  // While a step button is held, dragging does nothing; otherwise the pointer's place along the
  // track sets the position, wherever the drag began.
  if (FButtonState == ButtonIncPressed || FButtonState == ButtonDecPressed) return;
  const TRectf t = GetTrackRect();
  const float from = Vertical() ? t.Top : t.Left;
  const float to = Vertical() ? t.Bottom : t.Right;
  const float at = static_cast<float>(Vertical() ? Event.Y : Event.X);
  if (from == to) return;
  // Track 16 to 112, range 0 to 10 and pointer Y 64 give 48 / 96 * 10 = 5; the span is taken in 64
  // bits as in GetThumbPosition.
  const double position = double(at - from) / double(to - from) * double(int64_t{FMax} - FMin) + FMin;
  SetPosition(AddSaturated(0, platform::RoundToInt64(position)));
}

void TPHXScrollBar::mouseReleased(const TPHXMouseEvent& Event) {
  TPHXControl::mouseReleased(Event);
  const float x = static_cast<float>(Event.X), y = static_cast<float>(Event.Y);
  // Releasing over a button steps by one; the step is clamped by SetPosition.
  if (PointInRect(x, y, FButtonInc)) {
    SetPosition(AddSaturated(FPosition, 1));
  } else if (PointInRect(x, y, FButtonDec)) {
    SetPosition(AddSaturated(FPosition, -1));
  }
  FButtonState = 0;
}

void TPHXScrollBar::mouseExited(const TPHXMouseEvent& Event) {
  TPHXControl::mouseExited(Event);
  FButtonState = 0;
}

void TPHXScrollBar::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  // The kind is stored as one byte.
  FKind = static_cast<TPHXScrollBarKind>(Stream.ReadValue<uint8_t>());
  FMax = Stream.ReadValue<int32_t>();
  FMin = Stream.ReadValue<int32_t>();
  FPosition = Stream.ReadValue<int32_t>();
  ReadString(Stream, FOnChange);
  FSkin->LoadFromStream(Stream);
}

void TPHXScrollBar::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<uint8_t>(FKind);
  for (int32_t v : {FMax, FMin, FPosition}) Stream.WriteValue<int32_t>(v);
  WriteWideString(Stream, FOnChange);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXListBox ------------------------------------------------------------------------------

namespace {

// The lines of a text as a string list splits them: at CR LF, LF or CR; a final break ends the
// last line without starting another.
std::vector<std::string> SplitLines(const std::string& Text) {
  // Example: "a\r\nb\n\nc\r" gives "a", "b", "" and "c"; an empty text gives no lines.
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

TPHXListBox::TPHXListBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FFont(std::make_unique<TPHXGuiFont>(this)),
      FSkin(std::make_unique<TPHXListBoxSkin>(this)) {
  FSize = {128, 256};
  // Default items shown before any load.
  SetItems({"1024x760", "800x600", "640x480"});
}

void TPHXListBox::SetItems(const std::vector<std::string>& Value) {
  FItems.Clear();
  for (const std::string& line : Value) FItems.Add(line);
}

void TPHXListBox::SetItemIndex(int32_t Value) {
  // Values above the last index are ignored; any smaller value, negative ones included, is stored.
  if (Value <= FItems.Count() - 1) FItemIndex = Value;
}

std::string TPHXListBox::GetText() const {
  // An index outside the items gives an empty string.
  return FItemIndex >= 0 && FItemIndex < FItems.Count() ? FItems.Get(FItemIndex) : std::string();
}

void TPHXListBox::SetScrollbar(TPHXScrollBar* Value) {
  FScrollbar = Value;
  FScrollbarName = Value ? Value->GetName() : std::string();
}

// The name is looked up among the parent's controls; if no scroll bar has that name, or there is
// no parent, the old pointer is kept.
void TPHXListBox::SetScrollbarName(const std::string& Value) {
  FScrollbarName = Value;
  if (!FParent) return;
  TPHXControl* sibling = FParent->GetControls()->Find(Value);
  if (sibling && sibling->IsScrollBar()) FScrollbar = static_cast<TPHXScrollBar*>(sibling);
}

// Only the name is saved, so the name read by LoadFromStream is turned back into a pointer here.
void TPHXListBox::Loaded() {
  TPHXControl::Loaded();
  SetScrollbarName(FScrollbarName);
}

void TPHXListBox::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXListBox::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  if (!FScrollbar) return;
  FScrollbar->SetMin(0);
  const int32_t inner = platform::RoundToInt(FSize.Y - FMargins.GetBottom() - FMargins.GetTop());
  // Items that do not fit: height 256 with margins 8 and 8 gives 240, and line height 20 fits 12,
  // so 15 items leave 3 hidden and the bar's maximum becomes 3.
  const int32_t hidden = FItems.Count() - inner / LineHeight();
  // With every item visible the bar is disabled and the list shows from its first item.
  if (hidden < 0) {
    FScrollbar->SetMax(0);
    FScrollbar->SetEnabled(false);
    FTopIndex = 0;
  } else {
    FScrollbar->SetMax(hidden);
    FTopIndex = FScrollbar->GetPosition();
  }
}

void TPHXListBox::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  DrawElement(FEnabled ? FSkin->GetNormal() : FSkin->GetDisabled(), Renderer, r.Left, r.Top, FSize, alpha);
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  const float innerBottom = r.Bottom - FMargins.GetBottom();
  // Read again here, floored at 0, so a position moved since Update shows at once.
  FTopIndex = FScrollbar ? std::max(FScrollbar->GetPosition(), 0) : 0;
  const float height = static_cast<float>(LineHeight());
  float top = r.Top + FMargins.GetTop();
  for (int32_t i = FTopIndex; i < FItems.Count(); ++i) {
    const TRectf slot{r.Left, r.Right, top, top + height};
    if (i == FItemIndex && FSkin->GetItemSelected()) {
      DrawElement(FSkin->GetItemSelected(), Renderer, slot.Left, slot.Top, {slot.Right - slot.Left, height},
                  alpha);
    }
    const TRectf text{r.Left + FFont->GetOffsetX() + FMargins.GetLeft(), r.Right + FMargins.GetRight(),
                      slot.Top + FFont->GetOffsetY(), slot.Bottom};
    // An item wider than the list ends in "..." at the list's inner edge.
    const float room = r.Right - FMargins.GetRight() - text.Left;
    font->TextOut(text, CutToFit(*font, Utf8ToUtf16(FItems.Get(i)), room), taLeft,
                  Color4f(FFont->GetColor1(), 1), Color4f(FFont->GetColor2(), 1), 1);
    top += height;
    // The check follows the drawing, so the first line is drawn even if it does not fit.
    if (top + height > innerBottom) break;
  }
}

void TPHXListBox::SelectAt(const TPHXMouseEvent& Event) {
  if (!PointInControl(Event.X, Event.Y, false)) return;
  const TRectf r = GetClientRect();
  const int32_t line =
      static_cast<int32_t>(std::trunc(Event.Y - r.Top - FMargins.GetTop())) / LineHeight() + FTopIndex;
  // Clicking the selected item again runs no FOnChange.
  if (line < 0 || line >= FItems.Count() || line == FItemIndex) return;
  FItemIndex = line;
  RunEvent(FOnChange);
}

void TPHXListBox::mousePressed(const TPHXMouseEvent& Event) {
  TPHXControl::mousePressed(Event);
  SelectAt(Event);
}

void TPHXListBox::mouseDragged(const TPHXMouseEvent& Event) {
  TPHXControl::mouseDragged(Event);
  // Dragging keeps selecting the item under the pointer.
  SelectAt(Event);
}

void TPHXListBox::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FItemIndex = Stream.ReadValue<int32_t>();
  FItemHeight = Stream.ReadValue<int32_t>();
  ReadString(Stream, FScrollbarName);
  // The items are stored as one text and split back into lines.
  SetItems(SplitLines(ReadString(Stream)));
  ReadString(Stream, FOnChange);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
  // FMargins come last, after the font and skin, as SaveToStream writes them.
  FMargins.LoadFromStream(Stream);
}

void TPHXListBox::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FItemIndex);
  Stream.WriteValue<int32_t>(FItemHeight);
  WriteWideString(Stream, FScrollbarName);
  WriteWideString(Stream, FItems.Text());
  WriteWideString(Stream, FOnChange);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
  FMargins.SaveToStream(Stream);
}

}  // namespace phxGuiControls
