// Edit boxes, key binders and combo boxes.
#include <gtest/gtest.h>

#include "DevuredLib/phxScripting.h"
#include "engine/zgl_keyboard.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/DevuredLib/phxGuiControls_fixture.h"

using namespace phxguicontrols_fixture;
using phxGuiBytes::Le32;
using phxGuiBytes::Wide;

namespace {

// The engine's keyboard state, cleared before and after a test.
struct KeyboardState {
  // The zgl keyboard buffer is shared by every edit, so it is cleared first; otherwise text left
  // by an earlier test would be read as typed here.
  KeyboardState() { zgl::key_ResetState(); }
  // It is cleared again on exit so that this test's typing cannot reach the next one.
  ~KeyboardState() { zgl::key_ResetState(); }
};

// The `{}` zero-fills every field of the event that is not set here, and Shift defaults to no
// modifiers.
phxEvents::TPHXKeyboardEvent Key(int32_t Code, phxEvents::TPHXShiftStates Shift = 0) {
  phxEvents::TPHXKeyboardEvent e{};
  e.Key = Code;
  e.Shift = Shift;
  return e;
}

// Types Text into the engine's buffer one character at a time, giving the edit two frames each.
void Type(TPHXEdit& Edit, const std::string& Text) {
  // Each character gets two updates because a focused edit reads the buffer only on every second
  // frame, as the idle case in TypedTextFilteredAndCut shows. One of the two updates is therefore
  // sure to read it.
  for (char c : Text) {
    zgl::key_OnText(std::string(1, c));
    Edit.Update(0.01f);
    Edit.Update(0.01f);
  }
}

// The buffer starts again from this new edit's text, so characters typed afterwards are read into
// this edit and not into one made earlier.
std::unique_ptr<TPHXEdit> FocusedEdit(TPHXGuiEngine& Engine) {
  std::unique_ptr<TPHXEdit> e(NewControl<TPHXEdit>(&Engine, nullptr));
  e->SetControlStates(csFocused);
  zgl::key_BeginReadText(e->GetText(), -1);
  return e;
}

}  // namespace

TEST(PhxGuiControls_Edit, TypedTextFilteredAndCut) {
  KeyboardState keys;
  RecordingEngine engine;
  auto e = FocusedEdit(engine);
  EXPECT_EQ(e->GetName(), "Edit");
  // A new, empty edit reports its caret as 1. Each accepted character moves it on by one, so after
  // "abc" it is 4.
  EXPECT_EQ(e->GetSelStart(), 1);
  e->SetOnChange("Changed");
  Type(*e, "ab c,");
  EXPECT_EQ(e->GetText(), "abc");
  EXPECT_EQ(zgl::key_GetText(), "abc");  // filtered characters leave the buffer too
  EXPECT_EQ(e->GetSelStart(), 4);
  EXPECT_TRUE(engine.events.empty());  // typed text runs no event

  // The shared buffer starts again from this new edit's empty text, which is why the first edit's
  // "abc" does not show up here.
  auto all = FocusedEdit(engine);
  all->SetOnlyASCII(false);
  Type(*all, "ab c,");
  EXPECT_EQ(all->GetText(), "ab c,");

  auto cut = FocusedEdit(engine);
  // With a maximum of 3, the fourth character "z" is dropped from both the edit and the buffer.
  cut->SetMaxLength(3);
  Type(*cut, "wxyz");
  EXPECT_EQ(cut->GetText(), "wxy");
  EXPECT_EQ(zgl::key_GetText(), "wxy");

  // Typing over a selection keeps only the newly typed character.
  auto sel = FocusedEdit(engine);
  // The selection below covers three of the five letters, yet the whole text ends up as the single
  // letter typed.
  Type(*sel, "hello");
  sel->SetSelStart(1);
  sel->SetSelLength(3);
  Type(*sel, "Q");
  EXPECT_EQ(sel->GetText(), "Q");

  // Not focused: the buffer is not read; focused, only every second frame.
  std::unique_ptr<TPHXEdit> idle(NewControl<TPHXEdit>(&engine, nullptr));
  idle->Update(0.1f);
  EXPECT_EQ(idle->GetText(), "");
  EXPECT_FALSE(idle->GetLendoTeclado());
  idle->SetControlStates(csFocused);
  idle->Update(0.1f);
  // The reading flag alternates on successive focused updates: true, then false. Type depends on
  // this when it updates twice for each character.
  EXPECT_TRUE(idle->GetLendoTeclado());
  idle->Update(0.1f);
  EXPECT_FALSE(idle->GetLendoTeclado());
}

TEST(PhxGuiControls_Edit, SettersClampAndCut) {
  RecordingEngine engine;
  std::unique_ptr<TPHXEdit> e(NewControl<TPHXEdit>(&engine, nullptr));
  e->SetText("hello");
  // SetText puts the caret one past the last character (6 for "hello"). SetSelStart, in contrast,
  // clamps to 0 .. length, so 9 gives 5 and -2 gives 0.
  EXPECT_EQ(e->GetSelStart(), 6);
  e->SetSelStart(9);
  EXPECT_EQ(e->GetSelStart(), 5);
  e->SetSelStart(-2);
  EXPECT_EQ(e->GetSelStart(), 0);
  struct Case {
    int32_t start, ask, got;
  } cases[] = {{0, -1, 0}, {0, 9, 5}, {3, 4, 2}, {1, 2, 2}};
  // The selection length is clamped to the characters left after the start. Start 0 asking 9 gives
  // 5, start 3 asking 4 gives 5 - 3 = 2, and a negative request gives 0.
  for (const Case& c : cases) {
    e->SetSelStart(c.start);
    e->SetSelLength(c.ask);
    EXPECT_EQ(e->GetSelLength(), c.got) << c.start << " " << c.ask;
  }
  e->SetSelStart(4);
  // Lowering the maximum length cuts the stored text to "he" at once.
  e->SetMaxLength(2);
  EXPECT_EQ(e->GetText(), "he");
  EXPECT_EQ(e->GetSelStart(), 4);  // the caret is not moved
  // With false, only the carriage return goes, and '-', 'é' and the digit stay. With true, '-',
  // 'é' and the space go as well, leaving "ab9Z".
  EXPECT_EQ(RetiraCoisasIndevidas("a\rb-é9", false), "ab-é9");
  EXPECT_EQ(RetiraCoisasIndevidas("a\rb-é9 Z", true), "ab9Z");
}

TEST(PhxGuiControls_Edit, KeyEditing) {
  RecordingEngine engine;
  std::unique_ptr<TPHXEdit> e(NewControl<TPHXEdit>(&engine, nullptr));
  e->SetOnChange("Changed");
  e->SetText("abcd");
  // Home puts the caret at 0. Each Shift+Right then moves the caret on by one and grows the
  // selection by one, giving caret 2 and length 2.
  e->keyPressed(Key(zgl::K_HOME));
  EXPECT_EQ(e->GetSelStart(), 0);
  e->keyPressed(Key(zgl::K_RIGHT, phxEvents::ssShift));
  e->keyPressed(Key(zgl::K_RIGHT, phxEvents::ssShift));
  EXPECT_EQ(e->GetSelStart(), 2);
  EXPECT_EQ(e->GetSelLength(), 2);
  // Left without Shift moves the caret back by one and drops the selection.
  e->keyPressed(Key(zgl::K_LEFT));
  EXPECT_EQ(e->GetSelStart(), 1);
  EXPECT_EQ(e->GetSelLength(), 0);
  e->keyPressed(Key(zgl::K_BACKSPACE));  // deletes "a"
  EXPECT_EQ(e->GetText(), "bcd");
  EXPECT_EQ(e->GetSelStart(), 0);
  // The caret is at 0 after the backspace, so Delete removes the character after it.
  e->keyPressed(Key(zgl::K_DELETE));  // deletes "b"
  EXPECT_EQ(e->GetText(), "cd");
  // From caret 0, Shift+End selects the two remaining characters, "cd".
  e->keyPressed(Key(zgl::K_END, phxEvents::ssShift));
  EXPECT_EQ(e->GetSelLength(), 2);
  e->keyPressed(Key(zgl::K_DELETE));  // deletes the selection
  EXPECT_EQ(e->GetText(), "");
  // Characters: lower-cased, upper-cased with Shift or Caps; the caret moves even when the
  // maximum length refuses the character.
  e->keyPressed(Key('Q'));
  e->keyPressed(Key('w', phxEvents::ssShift));
  e->keyPressed(Key('e', phxEvents::ssCaps));
  EXPECT_EQ(e->GetText(), "qWE");
  // The text is already 3 long, so "z" is refused, but the caret still moves on from 3 to 4.
  e->SetMaxLength(3);
  e->keyPressed(Key('z'));
  EXPECT_EQ(e->GetText(), "qWE");
  EXPECT_EQ(e->GetSelStart(), 4);
  e->keyPressed(Key(zgl::K_HOME, phxEvents::ssShift));  // selection = caret, caret = 0
  EXPECT_EQ(e->GetSelStart(), 0);
  EXPECT_EQ(e->GetSelLength(), 4);
  // Enter moves the caret to the text's length, 3, and clears the selection length of 4.
  e->keyPressed(Key(zgl::K_ENTER));
  EXPECT_EQ(e->GetSelStart(), 3);
  EXPECT_EQ(e->GetSelLength(), 0);
  EXPECT_EQ(engine.events.size(), 7u);  // 3 deletions, 4 characters (one refused), Enter none
  e->keyPressed(Key(5));                // other codes below 32 do nothing
  EXPECT_EQ(engine.events.size(), 7u);
}

TEST(PhxGuiControls_Edit, BlockKeepsTheStreamedCaret) {
  RecordingEngine engine;
  std::unique_ptr<TPHXEdit> e(NewControl<TPHXEdit>(&engine, nullptr));
  e->SetText("hi");
  e->SetSelStart(1);
  e->SetMaxLength(9);
  e->SetOnChange("C");
  const std::string skins = Wide("TPHXEdit.Normal") + Wide("TPHXEdit.Hover") + Wide("TPHXEdit.Disabled") +
                            Wide("TPHXEdit.Cursor") + Wide("TPHXEdit.Selection");
  // The block is laid out as text, caret 1, selection length 0, maximum 9, the change event's
  // name, the font block and then the five skin names.
  EXPECT_EQ(OwnBlock<TPHXControl>(*e),
            Wide("hi") + Le32(1) + Le32(0) + Le32(9) + Wide("C") + FontBlock() + skins);
  // The same layout follows a version-90 base record. The stored maximum of 3 is shorter than
  // "hello", but loading does not apply it.
  auto l = Loaded<TPHXEdit>(engine, BaseRecord(90, "E") + Wide("hello") + Le32(2) + Le32(1) + Le32(3) +
                                        Wide("") + FontBlock() + skins);
  EXPECT_EQ(l->GetText(), "hello");  // read as stored, without cutting
  EXPECT_EQ(l->GetSelStart(), 2);
  EXPECT_EQ(l->GetSelLength(), 1);
  EXPECT_EQ(l->GetMaxLength(), 3);
  auto [first, second] = RoundTrip(engine, *e);
  EXPECT_EQ(first, second);
}

TEST(PhxGuiControls_Edit, DrawingFrameTextSelectionAndBlinkingCaret) {
  KeyboardState keys;
  phxfont_fixture::TRecordingBackend backend;
  SkinRecorder rec;
  rec.Add("TPHXEdit.Normal");
  rec.Add("TPHXEdit.Hover");
  rec.Add("TPHXEdit.Cursor", 2, 20);
  rec.Add("TPHXEdit.Selection");
  phxFont::TPHXFontList fonts;
  phxFont::TPHXFont* font = phxfont_fixture::AddFixtureFont(fonts);
  RecordingEngine engine;
  engine.SetFonts(&fonts);
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXEdit> e(NewControl<TPHXEdit>(&engine, nullptr));
  e->SetText("ab");
  e->SetSelStart(1);
  // With hover added to focus, the frame is drawn with the Hover element rather than Normal.
  e->SetControlStates(csFocused | csHover);
  zgl::key_BeginReadText("ab", -1);
  e->Render(engine.GetRenderer());
  ASSERT_EQ(rec.Names(),
            (std::vector<std::string>{"TPHXEdit.Hover", "TPHXEdit.Selection", "TPHXEdit.Cursor"}));
  EXPECT_EQ(backend.DrawnText(), "ab");
  // The caret at 1 stands after "a". The cursor element is 2 wide, so its left edge is one pixel
  // before the end of "a".
  const float caretX = rec.drawn[2].X;
  EXPECT_EQ(caretX, font->TextWidth(std::string("a")) - 1);  // centred on the caret
  EXPECT_EQ(rec.drawn[2].W, 2);
  EXPECT_EQ(rec.drawn[2].H, 20);
  // Hidden for the second half of each second, and whenever the box has no focus.
  rec.drawn.clear();
  e->SetControlStates(csFocused);
  // 0.6 seconds puts the blink into its hidden half, so only the frame and the selection are
  // drawn.
  e->Update(0.6f);
  e->Render(engine.GetRenderer());
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"TPHXEdit.Normal", "TPHXEdit.Selection"}));
  rec.drawn.clear();
  e->SetControlStates(0);
  e->Update(0.5f);
  e->Render(engine.GetRenderer());
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"TPHXEdit.Normal", "TPHXEdit.Selection"}));
  // A selection widens the selection element by twice the cursor's width.
  const TRectf client{0, 160, 0, 25};
  // A zero-length selection still draws the selection element, at the font's rectangle width.
  // Length 1 adds 4, which is twice the 2-pixel cursor.
  for (int32_t length : {0, 1}) {
    rec.drawn.clear();
    e->SetSelStart(1);
    e->SetSelLength(length);
    e->Render(engine.GetRenderer());
    const TRectf sel = font->SelectionRect(client, u"ab", 1, length);
    ASSERT_EQ(rec.drawn.size(), 2u);
    EXPECT_EQ(rec.drawn[1].X, sel.Left);
    EXPECT_EQ(rec.drawn[1].W, sel.Right - sel.Left + (length > 0 ? 4 : 0)) << length;
  }
}

// The caret stands on the text's line: its middle is the text's, for any box, caret and font offset.
TEST(PhxGuiControls_Edit, TheCaretIsCentredOnTheTextsLine) {
  struct Case {
    float boxHeight;
    int32_t caretHeight;
    float offsetY;
  };
  // The last case has a caret taller than its box and a negative font offset.
  for (const Case& c : {Case{25, 20, 0}, Case{48, 32, 0}, Case{48, 32, 6}, Case{20, 30, -2}}) {
    SCOPED_TRACE(testing::Message() << c.boxHeight << " " << c.caretHeight << " " << c.offsetY);
    KeyboardState keys;
    phxfont_fixture::TRecordingBackend backend;
    SkinRecorder rec;
    rec.Add("TPHXEdit.Normal");
    rec.Add("TPHXEdit.Cursor", 3, c.caretHeight);
    phxFont::TPHXFontList fonts;
    phxFont::TPHXFont* font = phxfont_fixture::AddFixtureFont(fonts);
    RecordingEngine engine;
    engine.SetFonts(&fonts);
    engine.SetSkin(&rec.skin);
    std::unique_ptr<TPHXEdit> e(NewControl<TPHXEdit>(&engine, nullptr));
    e->SetTop(100);
    e->SetHeight(c.boxHeight);
    e->GetFont().SetOffsetY(c.offsetY);
    e->SetText("Anna");
    e->SetControlStates(csFocused);
    e->Render(engine.GetRenderer());
    ASSERT_EQ(rec.Names(), (std::vector<std::string>{"TPHXEdit.Normal", "TPHXEdit.Cursor"}));
    const float textHeight = float(font->TextHeight(std::string("Anna"), 1000000));
    // With no offset the text's middle is simply top plus half the box: 112.5 for a 25-high box
    // and 124 for 48. An offset of 6 moves it to 130, whatever the text's height.
    const float textMiddle = 100 + c.offsetY + (c.boxHeight - textHeight) / 2 + textHeight / 2;
    // Within the half pixel the drawing rounds to.
    EXPECT_NEAR(rec.drawn[1].Y + rec.drawn[1].H / 2, textMiddle, 0.5f);
  }
}

TEST(PhxGuiControls_KeyBinder, CapturesKeysAndMouseButtons) {
  RecordingEngine engine;
  TPHXKeyBinder* k = NewControl<TPHXKeyBinder>(&engine, engine.GetRoot());
  EXPECT_EQ(k->GetName(), "KeyBinder1");
  // A new binder holds code 57 until a key is captured.
  EXPECT_EQ(k->GetShortCut(), 57);
  engine.SetFocused(k);
  k->keyPressed(Key(30));  // a code below 32 without modifiers: ignored, focus kept
  EXPECT_EQ(engine.GetFocused(), k);
  EXPECT_EQ(k->GetShortCut(), 57);
  // A capture ends the binding by dropping focus. Here Shift turns code 30 (0x1E) into 0x81E.
  k->keyPressed(Key(30, phxEvents::ssShift));
  EXPECT_EQ(k->GetShortCut(), 0x81E);
  EXPECT_EQ(engine.GetFocused(), nullptr);
  engine.SetFocused(k);
  k->keyPressed(Key(zgl::K_ESCAPE, phxEvents::ssAlt));  // escape keeps the code, drops focus
  EXPECT_EQ(k->GetShortCut(), 0x81E);
  EXPECT_EQ(engine.GetFocused(), nullptr);
  k->keyPressed(Key(40, phxEvents::ssAlt | phxEvents::ssCtrl));
  EXPECT_EQ(k->GetShortCut(), 0x3000 | 40);
  // A mouse press counts only while active (focused when last drawn with a font).
  k->keyReleased(Key(0, phxEvents::ssCtrl));
  EXPECT_EQ(k->GetShift(), phxEvents::ssCtrl);
  k->mousePressed(Mouse(0, 0, 1));
  EXPECT_EQ(k->GetShortCut(), 0x3000 | 40);

  phxfont_fixture::TRecordingBackend backend;
  phxFont::TPHXFontList fonts;
  auto* font = new phxFont::TPHXFont();
  phxStreams::TBytesStream bytes(phxfont_fixture::FontBytes());
  font->LoadFromStream(bytes);
  fonts.Add(font);
  engine.SetFonts(&fonts);
  k->GetFont().SetName(font->GetName());
  engine.SetFocused(k);
  // Focused and drawn with a font, the binder becomes active and shows its prompt in place of a
  // code.
  k->Render(nullptr);
  EXPECT_TRUE(k->GetActive());
  EXPECT_EQ(backend.DrawnText(), "Enter a key");
  k->mousePressed(Mouse(0, 0, 1));
  EXPECT_EQ(k->GetShortCut(), 0x5001);
  EXPECT_EQ(engine.GetFocused(), nullptr);
  backend.Glyphs.clear();
  // The capture dropped focus, so the next drawing is inactive and shows the stored code as text.
  k->Render(nullptr);
  EXPECT_FALSE(k->GetActive());
  EXPECT_EQ(backend.DrawnText(), phxEvents::ShortCutToString(0x5001));

  // The block starts with the code as two little-endian bytes (0x5001), then the font block, then
  // four skin names taken from the button's set.
  EXPECT_EQ(OwnBlock<TPHXControl>(*k), std::string("\x01\x50", 2) + Wide("Test Sans") + Le32(-1) + Le32(-1) +
                                           Le32(0) + Le32(0) + Wide("TPHXButton.Normal") +
                                           Wide("TPHXButton.Hover") + Wide("TPHXButton.Disabled") +
                                           Wide("TPHXButton.Pressed"));
  auto [first, second] = RoundTrip(engine, *k);
  EXPECT_EQ(first, second);
}

TEST(PhxGuiControls_ComboBox, DropsDownOnClicksAndDrawsItsText) {
  SkinRecorder rec;
  rec.Add("TPHXComboBox.Normal");
  rec.Add("TPHXComboBox.Pressed");
  rec.skin.GetElements()[1]->SetColor(TColor4f{1, 0, 0, 1});
  RecordingEngine engine;
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXComboBox> c(NewControl<TPHXComboBox>(&engine, nullptr));
  // A new combo box is named "Edit".
  EXPECT_EQ(c->GetName(), "Edit");
  c->SetItems({"one", "two"});
  // A press inside opens the list and a second press inside closes it, while a press outside
  // changes nothing. The drawings show Pressed while open and Normal after.
  c->mousePressed(Mouse(3, 3));
  EXPECT_TRUE(c->GetDroppedDown());
  c->Render(engine.GetRenderer());
  c->mousePressed(Mouse(300, 3));  // outside: no change
  c->mousePressed(Mouse(3, 3));
  c->Render(engine.GetRenderer());
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"TPHXComboBox.Pressed", "TPHXComboBox.Normal"}));
  // A tween given to it does not move it: its update runs nothing.
  c->GetAnimation().AnimatePosition({0, 0}, {50, 50}, 0, 1, false);
  c->Update(2);
  EXPECT_EQ(c->GetLeft(), 0);

  c->SetText("pick");
  c->SetOnChange("Never");
  const std::string skins = Wide("TPHXComboBox.Normal") + Wide("TPHXComboBox.Hover") +
                            Wide("TPHXComboBox.Disabled") + Wide("TPHXComboBox.Pressed") +
                            Wide("TPHXComboBox.Popup");
  // The block holds the text, the change event's name, the font block and five skin names.
  EXPECT_EQ(OwnBlock<TPHXControl>(*c), Wide("pick") + Wide("Never") + FontBlock() + skins);
  auto [first, second] = RoundTrip(engine, *c);
  EXPECT_EQ(first, second);

  phxScripting::TPHXScript script("x");
  phxScripting::TPHXScriptProperty prop(script.GetLuaState());
  prop.SetLuaIndex(-1);
  // The property's name is given in capitals here, as "position" and "MIN" are given in their own
  // case in the slider test.
  prop.SetName("TEXT");
  prop.pushString("new");
  c->ReadProperty(prop);
  EXPECT_EQ(c->GetText(), "new");
}

// A caret and a selection at 2^31-1, as a file may hold them: keys, typing and the selection's
// drawing work without a 32-bit overflow.
TEST(PhxGuiControls_Edit, CaretAndSelectionAtTheEndOfTheRangeNeverOverflow) {
  KeyboardState keys;
  phxfont_fixture::TRecordingBackend backend;
  phxFont::TPHXFontList fonts;
  {
    auto* font = new phxFont::TPHXFont();
    phxStreams::TBytesStream bytes(phxfont_fixture::FontBytes());
    font->LoadFromStream(bytes);
    font->SetName("fixture");
    fonts.Add(font);
  }
  SkinRecorder rec;
  rec.Add("TPHXEdit.Normal");
  rec.Add("TPHXEdit.Selection");
  RecordingEngine engine;
  engine.SetFonts(&fonts);
  engine.SetSkin(&rec.skin);
  std::unique_ptr<TPHXEdit> written(NewControl<TPHXEdit>(&engine, nullptr));
  written->SetText("ab");
  // The record with the caret and the selection length at 2^31-1.
  const std::string own = OwnBlock<TPHXControl>(*written);
  phxStreams::TMemoryStream base;
  written->TPHXControl::SaveToStream(base);
  const size_t text = Wide("ab").size();
  const std::string record =
      base.ToString() + own.substr(0, text) + Le32(INT32_MAX) + Le32(INT32_MAX) + own.substr(text + 8);
  auto e = Loaded<TPHXEdit>(engine, record);
  ASSERT_EQ(e->GetSelStart(), INT32_MAX);
  ASSERT_EQ(e->GetSelLength(), INT32_MAX);
  e->SetSkin(&rec.skin);
  e->GetFont().SetName("fixture");
  e->Render(engine.GetRenderer());
  EXPECT_FALSE(rec.drawn.empty());
  // Shift+Right brings the caret back inside "ab", giving start 2 and length 2 rather than
  // wrapping past INT32_MAX.
  e->keyPressed(Key(zgl::K_RIGHT, phxEvents::ssShift));
  EXPECT_EQ(e->GetSelStart(), 2);
  EXPECT_EQ(e->GetSelLength(), 2);

  auto typed = Loaded<TPHXEdit>(engine, record);
  // The typed character is appended at the end, and the caret stays at INT32_MAX instead of
  // wrapping.
  typed->keyPressed(Key('c'));
  EXPECT_EQ(typed->GetText(), "abc");
  EXPECT_EQ(typed->GetSelStart(), INT32_MAX);
  typed->keyPressed(Key(zgl::K_END, phxEvents::ssShift));
  EXPECT_EQ(typed->GetSelLength(), 0);
}
