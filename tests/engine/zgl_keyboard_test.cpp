#include <string>
#include <vector>

#include "engine/zgl_keyboard.h"
#include "tests/engine/window_fixture.h"

using namespace zgl;
using platform::Key;
using ZglKeyboard_Headless = window_testing::HeadlessWindowTest;

namespace {

std::vector<std::string> typedSymbols;
void RecordSymbol(const std::string& symbol) { typedSymbols.push_back(symbol); }
std::vector<int> pressed, released;
void RecordKeyPress(uint8_t code) { pressed.push_back(code); }
void RecordKeyRelease(uint8_t code) { released.push_back(code); }

}  // namespace

TEST(ZglKeyboard_Codes, KeysMapToTheSystemsScanCodes) {
  struct Case {
    Key key;
    int code;
  } cases[] = {
      {Key::Return, 28},      {Key::KpEnter, 28},  {Key::LCtrl, 29},   {Key::RCtrl, 29}, {Key::LShift, 42},
      {Key::RShift, 42},      {Key::LAlt, 56},     {Key::RAlt, 56},    {Key::LGui, 91},  {Key::RGui, 92},
      {Key::Application, 93}, {Key::KpDivide, 53}, {Key::Slash, 53},   {Key::Home, 199}, {Key::Up, 200},
      {Key::PageUp, 201},     {Key::Left, 203},    {Key::Right, 205},  {Key::End, 207},  {Key::Down, 208},
      {Key::PageDown, 209},   {Key::Insert, 210},  {Key::Delete, 211}, {Key::A, 30},     {Key::Q, 16},
      {Key::Num1, 2},         {Key::Num0, 11},     {Key::F1, 59},      {Key::F10, 68},   {Key::F11, 87},
      {Key::F12, 88},         {Key::Escape, 1},    {Key::Grave, 41},   {Key::Kp7, 71},   {Key::KpPeriod, 83},
      {Key::KpMultiply, 55},  {Key::Unknown, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(winkey_to_scancode(c.key), c.code) << static_cast<int>(c.key);
  // The codes only the K_ table knows never come out of the mapping.
  for (int k = 0; k < 256; ++k) {
    int code = winkey_to_scancode(static_cast<Key>(k));
    for (int never : {156, 157, 181, 184, 219, 220, 221}) EXPECT_NE(code, never) << k;
  }
}

TEST(ZglKeyboard_Codes, SideKeysMergeIntoEitherSideCodes) {
  EXPECT_EQ(SCA(K_SHIFT_L), K_SHIFT);
  EXPECT_EQ(SCA(K_SHIFT_R), K_SHIFT);
  EXPECT_EQ(SCA(K_CTRL_R), K_CTRL);
  EXPECT_EQ(SCA(K_ALT_R), K_ALT);
  EXPECT_EQ(SCA(K_SUPER_L), K_SUPER);
  EXPECT_EQ(SCA(K_A), K_A);
  EXPECT_EQ(SCA(91), 91);  // what the left Super key gives stays as it is
}

TEST_F(ZglKeyboard_Headless, PressIsOncePerHoldUnderAutoRepeat) {
  Pump({KeyDown(Key::A), KeyDown(Key::A, true), KeyDown(Key::A, true)});
  EXPECT_TRUE(key_Down(K_A));
  EXPECT_TRUE(key_Press(K_A));
  EXPECT_EQ(keysLast[KA_DOWN], K_A);
  key_ClearState();
  EXPECT_TRUE(key_Down(K_A));  // clearing leaves the held state
  EXPECT_EQ(keysLast[KA_DOWN], 0);
  // A repeat after the clear is a new edge only because the clear allowed one.
  Pump({KeyDown(Key::A, true)});
  EXPECT_TRUE(key_Press(K_A));
  key_ClearState();
  Pump({KeyDown(Key::A, true), KeyDown(Key::A, true)});
  EXPECT_TRUE(key_Press(K_A));
  // Without a clear, release and press again do not give a second edge.
  Pump({KeyUp(Key::A)});
  EXPECT_FALSE(key_Down(K_A));
  EXPECT_TRUE(keysUp[K_A]);
  EXPECT_EQ(keysLast[KA_UP], K_A);
}

TEST_F(ZglKeyboard_Headless, PressAgainOnlyAfterReleaseOrClear) {
  Pump({KeyDown(Key::B)});
  EXPECT_TRUE(key_Press(K_B));
  keysPress[K_B] = false;  // the program looked at it; no clear
  Pump({KeyDown(Key::B, true)});
  EXPECT_FALSE(key_Press(K_B));
  Pump({KeyUp(Key::B), KeyDown(Key::B)});
  EXPECT_FALSE(key_Press(K_B));  // the edge waits for key_ClearState
  key_ClearState();
  Pump({KeyUp(Key::B), KeyDown(Key::B)});
  EXPECT_TRUE(key_Press(K_B));
}

TEST_F(ZglKeyboard_Headless, EitherShiftAndReleasingOneClearsShift) {
  key_PPress = RecordKeyPress;
  key_PRelease = RecordKeyRelease;
  pressed.clear();
  released.clear();
  Pump({KeyDown(Key::LShift), KeyDown(Key::RShift)});
  EXPECT_TRUE(key_Down(K_SHIFT));
  EXPECT_TRUE(key_Down(K_SHIFT_L));
  EXPECT_EQ(pressed, (std::vector<int>{K_SHIFT, K_SHIFT}));
  Pump({KeyUp(Key::RShift)});
  EXPECT_FALSE(key_Down(K_SHIFT));
  EXPECT_EQ(released, (std::vector<int>{K_SHIFT}));
  Pump({KeyDown(Key::RCtrl)});
  EXPECT_TRUE(key_Down(K_CTRL));
  EXPECT_TRUE(key_Down(K_CTRL_L));
  EXPECT_FALSE(key_Down(K_CTRL_R));
}

TEST_F(ZglKeyboard_Headless, TypedTextLimitsAndEditKeys) {
  key_PInputChar = RecordSymbol;
  typedSymbols.clear();
  Pump({Text("ignored")});  // no capture yet
  EXPECT_EQ(key_GetText(), "");
  EXPECT_TRUE(typedSymbols.empty());

  key_BeginReadText("ab", 5);
  Pump({Text("cdef")});
  EXPECT_EQ(key_GetText(), "abcde");
  // The character callback hears every character, the limit notwithstanding.
  EXPECT_EQ(typedSymbols, (std::vector<std::string>{"c", "d", "e", "f"}));

  // Backspace removes a whole multi-byte character, repeats included.
  key_BeginReadText("x\xC3\xA9\xE2\x82\xAC", -1);
  Pump({KeyDown(Key::Backspace)});
  EXPECT_EQ(key_GetText(), "x\xC3\xA9");
  Pump({KeyDown(Key::Backspace, true), KeyDown(Key::Backspace, true), KeyDown(Key::Backspace, true)});
  EXPECT_EQ(key_GetText(), "");  // backspace in an empty capture does nothing

  // Tab adds two spaces, Enter (either) nothing; Alt with a key types nothing.
  Pump({KeyDown(Key::Tab), KeyDown(Key::Return), KeyDown(Key::KpEnter), KeyDown(Key::Tab, false, true)});
  EXPECT_EQ(key_GetText(), "  ");

  key_EndReadText();
  EXPECT_EQ(key_GetText(), "");
  EXPECT_FALSE(keysCanText);
}

TEST_F(ZglKeyboard_Headless, OnlyPrintableCharactersAreTyped) {
  key_PInputChar = RecordSymbol;
  typedSymbols.clear();
  key_BeginReadText("", -1);
  // Esc, Ctrl+A, DEL and a C1 control are dropped; a character beyond the BMP arrives whole.
  Pump({Text("\x1B"), Text("\x01"), Text("\x7F"), Text("\xC2\x85"),
        Text("a\xF0\x9F\x98\x80"
             "b")});
  EXPECT_EQ(key_GetText(),
            "a\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(typedSymbols, (std::vector<std::string>{"a", "\xF0\x9F\x98\x80", "b"}));
  // A limit counts characters, not bytes.
  key_BeginReadText("\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3);
  Pump({Text("\xE2\x82\xAC\xE2\x82\xAC")});
  EXPECT_EQ(key_GetText(), "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xE2\x82\xAC");
}

TEST(ZglKeyboard_English, LayoutWithShiftAndKeypadRules) {
  key_ResetState();
  struct Case {
    uint8_t code;
    const char* plain;
    const char* shifted;
  } cases[] = {
      {K_1, "1", "!"},           {K_0, "0", ")"},      {K_MINUS, "-", "_"},      {K_EQUALS, "=", "+"},
      {K_A, "a", "A"},           {K_M, "m", "M"},      {K_BRACKET_L, "[", "{"},  {K_SEMICOLON, ";", ":"},
      {K_APOSTROPHE, "'", "\""}, {K_TILDE, "`", "~"},  {K_BACKSLASH, "\\", "|"}, {K_COMMA, ",", "<"},
      {K_DECIMAL, ".", ">"},     {K_SLASH, "/", "?"},  {K_KP_7, "7", "7"},       {K_KP_0, "0", "0"},
      {K_KP_MUL, "*", "*"},      {K_KP_SUB, "-", "-"}, {K_KP_ADD, "+", "+"},     {K_KP_DIV, "/", "/"},
      {K_KP_DECIMAL, ".", ">"},  {K_SPACE, "", ""},    {K_ENTER, "", ""},        {K_F1, "", ""},
  };
  for (const Case& c : cases) {
    keysDown[K_SHIFT] = false;
    EXPECT_EQ(scancode_to_utf8(c.code), c.plain) << int(c.code);
    keysDown[K_SHIFT] = true;
    EXPECT_EQ(scancode_to_utf8(c.code), c.shifted) << int(c.code);
  }
  keysDown[K_SHIFT] = false;
}

TEST_F(ZglKeyboard_Headless, EnglishInputTakesTheLastKey) {
  appFlags |= APP_USE_ENGLISH_INPUT;
  key_BeginReadText("", -1);
  // The system typed "z" on a German layout for the key the US layout calls Y.
  Pump({KeyDown(Key::Y), Text("z"), KeyDown(Key::LShift), KeyDown(Key::Num2), Text("\"")});
  EXPECT_EQ(key_GetText(), "y@");
  // Text starting with a space is taken as it is (Tab's two spaces too).
  Pump({KeyDown(Key::Space), Text(" "), KeyDown(Key::Tab)});
  EXPECT_EQ(key_GetText(), "y@   ");
}
