/*
 * Implements three controls: an editable text box, a button that captures a key or mouse
 * short-cut, and a combo box that toggles open on click. The edit box stores its text as UTF-8 in
 * FText but decodes it to UTF-16 for every index, so caret, selection and maximum length count
 * UTF-16 code units. Text arrives in two ways: Update copies the whole keyboard text buffer while
 * focused, and keyPressed edits the text, caret and selection one key at a time. Render scrolls
 * the text so the caret stays in view, then draws the selection and a blinking caret. Each control
 * loads and saves its own fields after the base class's, in one fixed order.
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

// ---- TPHXEdit ---------------------------------------------------------------------------------

namespace {

// Only ASCII digits and Latin letters pass; accented letters, spaces and punctuation all fail.
bool IsAsciiLetterOrDigit(char16_t C) {
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

// The last character of Text once spaces and control characters are trimmed from both ends.
std::u16string LastTrimmedChar(const std::u16string& Text) {
  // Walks in from both ends past code units up to and including space; e.g. u" ab \n" gives end 3
  // and begin 1, so the result is u"b", and an all-blank or empty text gives an empty string.
  size_t end = Text.size();
  while (end > 0 && Text[end - 1] <= u' ') --end;
  size_t begin = 0;
  while (begin < end && Text[begin] <= u' ') ++begin;
  return begin < end ? Text.substr(end - 1, 1) : std::u16string();
}

int32_t Length(const std::u16string& Text) { return static_cast<int32_t>(Text.size()); }

}  // namespace

// Drops every CR, and with OnlyASCII drops every code unit that is not an ASCII letter or digit;
// e.g. "a b\r\n1" becomes "a b\n1", or "ab1" with OnlyASCII.
std::string RetiraCoisasIndevidas(const std::string& Text, bool OnlyASCII) {
  std::u16string out;
  for (char16_t c : Utf8ToUtf16(Text)) {
    if (c == u'\r') continue;
    if (OnlyASCII && !IsAsciiLetterOrDigit(c)) continue;
    out += c;
  }
  return Utf16ToUtf8(out);
}

TPHXEdit::TPHXEdit(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FSkin(std::make_unique<TPHXEditSkin>(this)),
      FFont(std::make_unique<TPHXGuiFont>(this)) {
  FSize = {160, 25};
}

// Decoded again on each call, so callers that need the characters several times keep a local copy.
std::u16string TPHXEdit::Chars() const { return Utf8ToUtf16(FText); }

void TPHXEdit::SetText(const std::string& Value) {
  FText = Value;
  // Puts the caret one past the last character, a value SetSelStart would clamp; Render and the
  // insert in keyPressed clamp it back when they use it.
  FSelStart = Length(Chars()) + 1;
  FSelLength = 0;
}

void TPHXEdit::SetSelStart(int32_t Value) { FSelStart = std::clamp(Value, 0, Length(Chars())); }

// Keeps the selection inside the text: with 5 characters and FSelStart 3, a request for 4 passes
// the first two tests but 3 + 4 > 5, so the length becomes 2; the sum is taken in 64 bits so it
// cannot overflow.
void TPHXEdit::SetSelLength(int32_t Value) {
  const int32_t length = Length(Chars());
  if (Value < 0) {
    FSelLength = 0;
  } else if (Value > length) {
    FSelLength = length;
  } else if (int64_t{FSelStart} + Value > length) {
    FSelLength = AddSaturated(length, -int64_t{FSelStart});
  } else {
    FSelLength = Value;
  }
}

void TPHXEdit::SetMaxLength(int32_t Value) {
  FMaxLength = Value;
  const std::u16string chars = Chars();
  // A limit of 0 or below means no limit; a longer text is cut to its first Value code units.
  if (Value > 0 && Length(chars) > Value) SetChars(chars.substr(0, Value));
}

void TPHXEdit::DeleteChars(int32_t Start, int32_t Count) {
  std::u16string chars = Chars();
  // A start outside the text or a non-positive count leaves the text as it is; a count past the
  // end is cut by erase to the characters that remain.
  if (Start < 0 || Start >= Length(chars) || Count <= 0) return;
  chars.erase(Start, Count);
  SetChars(chars);
}

void TPHXEdit::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXEdit::Update(float FrameTime) {
  FTime += FrameTime;
  // While focused the flag alternates true, false, true on each frame, so the keyboard buffer is
  // read every other frame; unfocused it is always false.
  LendoTeclado = (FControlStates & csFocused) && !LendoTeclado;
  if (LendoTeclado && zgl::key_GetText() != FText) TakeTypedText();
}

// Replaces the whole text with the keyboard buffer, filtered and cut to FMaxLength, then writes
// the result back to zgl::keysText.
void TPHXEdit::TakeTypedText() {
  std::u16string typed = Utf8ToUtf16(zgl::key_GetText());
  // Typing over a selection keeps only the newly typed character.
  if (FSelLength > 0) typed = LastTrimmedChar(typed);
  // SetText also moves the caret past the end and clears the selection.
  SetText(RetiraCoisasIndevidas(Utf16ToUtf8(typed), FOnlyASCII));
  const std::u16string chars = Chars();
  if (FMaxLength > 0 && Length(chars) > FMaxLength) {
    SetText(Utf16ToUtf8(chars.substr(0, FMaxLength)));
  }
  zgl::keysText = FText;
}

// Left and Right move the caret by one; with Shift the selection grows by one after the start has
// moved, whichever way the arrow points.
void TPHXEdit::keyPressed(const TPHXKeyboardEvent& Event) {
  const bool shift = Event.Shift & phxEvents::ssShift;
  const int32_t key = Event.Key;
  const int32_t length = Length(Chars());
  if (key == zgl::K_RIGHT || key == zgl::K_LEFT) {
    SetSelStart(AddSaturated(FSelStart, key == zgl::K_RIGHT ? 1 : -1));
    SetSelLength(shift ? AddSaturated(FSelLength, 1) : 0);
  } else if (key == zgl::K_HOME) {
    if (shift) {
      // Selects from the start of the text to the old caret, assigned directly so no clamping
      // takes place.
      FSelLength = FSelStart;
      FSelStart = 0;
    } else {
      SetSelStart(0);
      SetSelLength(0);
    }
  } else if (key == zgl::K_END) {
    if (!shift) {
      SetSelStart(length);
      SetSelLength(0);
    } else {
      // Selects from the caret to the end of the text.
      SetSelLength(AddSaturated(length, -int64_t{FSelStart}));
    }
  } else if (key == zgl::K_BACKSPACE) {
    if (FSelLength == 0) {
      // At caret 0 the start of -1 is refused by DeleteChars and SetSelStart clamps the caret back
      // to 0; FOnChange runs either way.
      DeleteChars(AddSaturated(FSelStart, -1), 1);
      SetSelStart(AddSaturated(FSelStart, -1));
    } else {
      DeleteChars(FSelStart, FSelLength);
      SetSelLength(0);
    }
    RunEvent(FOnChange);
  } else if (key == zgl::K_DELETE) {
    DeleteChars(FSelStart, FSelLength == 0 ? 1 : FSelLength);
    SetSelLength(0);
    RunEvent(FOnChange);
  } else if (key >= 32) {
    if (FSelLength > 0) {
      DeleteChars(FSelStart, FSelLength);
      SetSelLength(0);
    }
    const int32_t at = FSelStart;
    // The caret advances even when the maximum length refuses the character.
    FSelStart = AddSaturated(FSelStart, 1);
    std::u16string chars = Chars();
    if (FMaxLength <= 0 || Length(chars) < FMaxLength) {
      const bool upper = shift || (Event.Shift & phxEvents::ssCaps);
      char16_t c = static_cast<char16_t>(key & 0xFFFF);
      // ASCII key codes are upper-cased when Shift or Caps is held and lower-cased otherwise.
      if (c < 128) c = static_cast<char16_t>(upper ? std::toupper(c) : std::tolower(c));
      // The clamp handles a caret left one past the end by SetText: with text "ab" and FSelStart
      // 3, the character is inserted at 2.
      chars.insert(static_cast<size_t>(std::clamp(at, 0, Length(chars))), 1, c);
      SetChars(chars);
    }
    RunEvent(FOnChange);
  }
  // Checked apart from the chain above, so it runs after any edit that key made.
  if (key == zgl::K_ENTER) {
    SetSelStart(Length(Chars()) + 1);
    SetSelLength(0);
  }
}

// Fields are read in the order SaveToStream writes them; a change to one needs the same change to
// the other.
void TPHXEdit::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FText);
  FSelStart = Stream.ReadValue<int32_t>();
  FSelLength = Stream.ReadValue<int32_t>();
  FMaxLength = Stream.ReadValue<int32_t>();
  ReadString(Stream, FOnChange);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXEdit::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteWideString(Stream, FText);
  Stream.WriteValue<int32_t>(FSelStart);
  Stream.WriteValue<int32_t>(FSelLength);
  Stream.WriteValue<int32_t>(FMaxLength);
  WriteWideString(Stream, FOnChange);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

namespace {

// The first character of Text a box of Width shows so that the characters before Caret fit in it:
// 0 while they do.
size_t FirstShown(phxFont::TPHXFont& Font, const std::u16string& Text, size_t Caret, float Width) {
  // How wide the characters from First up to the caret are drawn.
  const auto widthToCaret = [&](size_t First) {
    // First never exceeds Caret, so the substring length cannot wrap.
    return static_cast<float>(Font.TextWidth(Text.substr(First, Caret - First)));
  };
  size_t first = 0;
  while (first < Caret && widthToCaret(first) > Width) ++first;
  // A first character in the low-surrogate range is skipped so the shown text never starts with
  // half of a pair.
  if (first > 0 && first < Text.size() && Text[first] >= 0xDC00 && Text[first] < 0xE000)
    ++first;  // half a pair
  return std::min(first, Caret);
}

}  // namespace

void TPHXEdit::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXSkinElement* frame = FSkin->GetDisabled();
  if (FEnabled) frame = (FControlStates & csHover) ? FSkin->GetHover() : FSkin->GetNormal();
  DrawElement(frame, Renderer, r.Left, r.Top, FSize, alpha);
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  const std::u16string chars = Chars();
  const float textX = r.Left + FFont->GetOffsetX();
  // The very large limit measures the text as a single line.
  const float textHeight = static_cast<float>(font->TextHeight(chars, 1000000));
  const float textY = r.Top + FFont->GetOffsetY() + (FSize.Y - textHeight) / 2;
  // Clamped because FSelStart can sit one past the end after SetText.
  const int32_t before = std::clamp(FSelStart, 0, Length(chars));
  // A text wider than the box scrolls: the part shown keeps the caret in the box and ends inside it,
  // as far from its right edge as the text starts from its left one. A text that fits shows whole.
  const float room = FSize.X - 2 * FFont->GetOffsetX();
  const size_t first = FirstShown(*font, chars, static_cast<size_t>(before), room);
  const std::u16string shown = StartThatFits(*font, chars.substr(first), room);
  font->TextOut(textX, textY, shown, Color4f(FFont->GetColor1(), alpha), Color4f(FFont->GetColor2(), alpha));

  TPHXSkinElement* cursor = FSkin->GetCursor();
  if (TPHXSkinElement* selection = FSkin->GetSelection()) {
    // The selection start is shifted by the number of hidden characters so it lines up with the
    // shown text.
    TRectf sel = font->SelectionRect(r, shown, FSelStart - static_cast<int32_t>(first), FSelLength);
    // A non-empty selection is widened by twice the caret's width.
    if (FSelLength > 0) sel.Right += 2 * (cursor ? cursor->GetWidth() : 0);
    DrawElement(selection, Renderer, sel.Left, sel.Top, {sel.Right - sel.Left, sel.Bottom - sel.Top}, alpha);
  }
  const float caretX =
      textX + static_cast<float>(font->TextWidth(chars.substr(first, static_cast<size_t>(before) - first)));
  // Whole half-seconds of FTime decide the blink: at 0.3 s the count is 0 and the caret shows, at
  // 0.7 s it is 1 and it is hidden.
  const bool blinkOn = static_cast<int64_t>(std::trunc(FTime * 2)) % 2 == 0;
  if ((FControlStates & csFocused) && blinkOn && cursor) {
    // Centred on the text's line, as the text is in the box, whatever their heights.
    const float caretY = textY + (textHeight - cursor->GetHeight()) / 2;
    // Centred horizontally on the caret position.
    DrawElement(cursor, Renderer, caretX - cursor->GetWidth() / 2.0f, caretY, cursor->GetSize(), alpha);
  }
}

// ---- TPHXKeyBinder ----------------------------------------------------------------------------

TPHXKeyBinder::TPHXKeyBinder(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FFont(std::make_unique<TPHXGuiFont>(this)),
      FSkin(std::make_unique<TPHXButtonSkin>(this)) {
  FSize = {160, 25};
}

// Shift, Ctrl and Alt add 0x800, 0x1000 and 0x2000 to the code; FShift comes from the last key
// event, so a mouse binding uses the modifiers of the previous key press.
uint16_t TPHXKeyBinder::ModifierBits() const {
  uint16_t bits = 0;
  if (FShift & phxEvents::ssShift) bits |= 0x800;
  if (FShift & phxEvents::ssAlt) bits |= 0x2000;
  if (FShift & phxEvents::ssCtrl) bits |= 0x1000;
  return bits;
}

// Escape drops focus without changing the binding; any other key is recorded and drops focus.
void TPHXKeyBinder::keyPressed(const TPHXKeyboardEvent& Event) {
  FShift = Event.Shift;
  if (Event.Key != zgl::K_ESCAPE) {
    // Codes below 32 are refused unless a modifier lifts the short-cut above them.
    const uint16_t code = static_cast<uint16_t>(ModifierBits() | (Event.Key & 0xFFFF));
    // Returns with focus kept: plain key 13 gives 13 and is refused, while Shift+13 gives 0x80D
    // and is stored.
    if (code < 32) return;
    FInputKey = code;
  }
  FEngine->SetFocused(nullptr);
}

void TPHXKeyBinder::mousePressed(const TPHXMouseEvent& Event) {
  if (!FActive) return;
  // Mouse buttons are marked with 0x4000 so they differ from key codes; FActive is set in Render,
  // so a click counts only if the last render that reached it saw the control focused.
  FInputKey = static_cast<uint16_t>(ModifierBits() | Event.Button | 0x4000);
  FEngine->SetFocused(nullptr);
}

void TPHXKeyBinder::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXKeyBinder::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FInputKey = Stream.ReadValue<uint16_t>();
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXKeyBinder::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<uint16_t>(FInputKey);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

void TPHXKeyBinder::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  const bool focused = FControlStates & csFocused;
  TPHXSkinElement* element = FSkin->GetDisabled();
  if (FEnabled) {
    element = focused                      ? FSkin->GetPressed()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  DrawElement(element, Renderer, r.Left, r.Top, FSize, alpha);
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  // Set only after the font check, so with no font FActive keeps its earlier value.
  FActive = focused;
  const std::string text = focused ? "Enter a key" : phxEvents::ShortCutToString(FInputKey);
  const TVector2i extent = font->TextExtent(Utf8ToUtf16(text));
  // The label is centred and rounded to whole pixels.
  const float x = r.Left + platform::RoundToInt((FSize.X - extent.X) / 2);
  const float y = r.Top + platform::RoundToInt((FSize.Y - extent.Y) / 2);
  FFont->TextOut(text, x, y, alpha);
}

// ---- TPHXComboBox -----------------------------------------------------------------------------

TPHXComboBox::TPHXComboBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FSkin(std::make_unique<TPHXComboBoxSkin>(this)),
      FFont(std::make_unique<TPHXGuiFont>(this)) {
  FSize = {160, 25};
}

void TPHXComboBox::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXComboBox::mousePressed(const TPHXMouseEvent& Event) {
  // Each click inside the control flips the dropped-down state.
  if (PointInControl(Event.X, Event.Y, false)) FDroppedDown = !FDroppedDown;
}

void TPHXComboBox::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FText);
  ReadString(Stream, FOnChange);
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXComboBox::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteWideString(Stream, FText);
  WriteWideString(Stream, FOnChange);
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

void TPHXComboBox::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  TPHXSkinElement* element = FSkin->GetDisabled();
  if (FEnabled) {
    element = FDroppedDown                 ? FSkin->GetPressed()
              : (FControlStates & csHover) ? FSkin->GetHover()
                                           : FSkin->GetNormal();
  }
  DrawElement(element, Renderer, r.Left, r.Top, FSize, alpha);
  // Text takes the drawn element's colour and the control's alpha, or white when no element is
  // drawn.
  const TColor4f color = element ? Color4f(element->GetColor(), alpha) : clrWhite;
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    const float textHeight = static_cast<float>(font->TextHeight(FText, 1000000));
    // Drawn from the left edge with no font offset, centred vertically.
    font->TextOut(r.Left, r.Top + (FSize.Y - textHeight) / 2, Utf8ToUtf16(FText), color);
  }
}

}  // namespace phxGuiControls
