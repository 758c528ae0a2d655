/*
 * Keeps the keyboard state in 256-entry arrays indexed by engine key code, together with the
 * captured text. The window procedure maps a platform key through winkey_to_scancode, then calls
 * key_OnDown or key_OnUp. These set both the raw code and its SCA either-side code, record the
 * last code, arm keysPress once per key until key_ClearState, and call the key_PPress or
 * key_PRelease callback when it is set. Typed characters arrive through key_OnText and
 * key_OnEditKey. key_InputText may replace them with the US-English layout character, then appends
 * them to keysText within keysMax. The program polls key_Down and key_Press, and calls
 * key_ClearState to drop the edges.
 */
#include "engine/zgl_keyboard.h"

#include <algorithm>

#include "engine/zgl_application.h"
#include "engine/zgl_main.h"
#include "engine/zgl_utils.h"

namespace zgl {

// Held keys: set by key_OnDown, cleared by key_OnUp or key_ResetState, and left alone by
// key_ClearState.
bool keysDown[256];
// Set on release and cleared by the next down or by key_ClearState.
bool keysUp[256];
// Set on the first down after arming and cleared by key_ClearState.
bool keysPress[256];
// Arms keysPress. doKeyPress disarms a key, and only key_ClearState arms every key again; a
// release does not.
bool keysCanPress[256];
// A press before the program's first key_ClearState counts too.
static const bool keysCanPressReady = [] {
  // Runs during dynamic initialization. Without it the zero-initialized array would be all false,
  // and no press would register before the first key_ClearState.
  std::fill(std::begin(keysCanPress), std::end(keysCanPress), true);
  return true;
}();
// KA_DOWN is read by key_InputText to find the layout character of the key that produced the text.
uint8_t keysLast[2];
std::string keysText;
bool keysCanText = false;
// -1 means no limit; key_BeginReadText sets it and key_ResetState puts it back.
int32_t keysMax = -1;

namespace {

// Physical key to engine code. The codes are those the system's virtual-key to scan-code mapping
// yields, so a key with two places (Enter, the modifiers, "/") gives one code for both.
struct KeyCodeEntry {
  platform::Key key;
  uint8_t code;
};
using platform::Key;
// Searched linearly by winkey_to_scancode. Several keys share a code: Return and KpEnter,
// Backslash and NonUsHash, Slash and KpDivide, Pause and NumLock, and each left and right
// modifier. The program cannot tell the keys of a pair apart.
constexpr KeyCodeEntry kKeyCodes[] = {
    {Key::A, K_A},
    {Key::B, K_B},
    {Key::C, K_C},
    {Key::D, K_D},
    {Key::E, K_E},
    {Key::F, K_F},
    {Key::G, K_G},
    {Key::H, K_H},
    {Key::I, K_I},
    {Key::J, K_J},
    {Key::K, K_K},
    {Key::L, K_L},
    {Key::M, K_M},
    {Key::N, K_N},
    {Key::O, K_O},
    {Key::P, K_P},
    {Key::Q, K_Q},
    {Key::R, K_R},
    {Key::S, K_S},
    {Key::T, K_T},
    {Key::U, K_U},
    {Key::V, K_V},
    {Key::W, K_W},
    {Key::X, K_X},
    {Key::Y, K_Y},
    {Key::Z, K_Z},
    {Key::Num1, K_1},
    {Key::Num2, K_2},
    {Key::Num3, K_3},
    {Key::Num4, K_4},
    {Key::Num5, K_5},
    {Key::Num6, K_6},
    {Key::Num7, K_7},
    {Key::Num8, K_8},
    {Key::Num9, K_9},
    {Key::Num0, K_0},
    {Key::Return, K_ENTER},
    {Key::Escape, K_ESCAPE},
    {Key::Backspace, K_BACKSPACE},
    {Key::Tab, K_TAB},
    {Key::Space, K_SPACE},
    {Key::Minus, K_MINUS},
    {Key::Equals, K_EQUALS},
    {Key::LeftBracket, K_BRACKET_L},
    {Key::RightBracket, K_BRACKET_R},
    {Key::Backslash, K_BACKSLASH},
    {Key::NonUsHash, K_BACKSLASH},
    {Key::Semicolon, K_SEMICOLON},
    {Key::Apostrophe, K_APOSTROPHE},
    {Key::Grave, K_TILDE},
    {Key::Comma, K_COMMA},
    {Key::Period, K_DECIMAL},
    {Key::Slash, K_SLASH},
    {Key::CapsLock, K_CAPSLOCK},
    {Key::F1, K_F1},
    {Key::F2, K_F2},
    {Key::F3, K_F3},
    {Key::F4, K_F4},
    {Key::F5, K_F5},
    {Key::F6, K_F6},
    {Key::F7, K_F7},
    {Key::F8, K_F8},
    {Key::F9, K_F9},
    {Key::F10, K_F10},
    {Key::F11, K_F11},
    {Key::F12, K_F12},
    // Print Screen maps to the Alt+SysRq scan code and Pause to Num Lock's, as the system does.
    {Key::PrintScreen, 84},
    {Key::ScrollLock, K_SCROLL},
    {Key::Pause, K_NUMLOCK},
    // The navigation block: fixed codes.
    {Key::Insert, K_INSERT},
    {Key::Home, K_HOME},
    {Key::PageUp, K_PAGEUP},
    {Key::Delete, K_DELETE},
    {Key::End, K_END},
    {Key::PageDown, K_PAGEDOWN},
    {Key::Right, K_RIGHT},
    {Key::Left, K_LEFT},
    {Key::Down, K_DOWN},
    {Key::Up, K_UP},
    {Key::NumLock, K_NUMLOCK},
    {Key::KpDivide, K_SLASH},
    {Key::KpMultiply, K_KP_MUL},
    {Key::KpMinus, K_KP_SUB},
    {Key::KpPlus, K_KP_ADD},
    {Key::KpEnter, K_ENTER},
    {Key::Kp1, K_KP_1},
    {Key::Kp2, K_KP_2},
    {Key::Kp3, K_KP_3},
    {Key::Kp4, K_KP_4},
    {Key::Kp5, K_KP_5},
    {Key::Kp6, K_KP_6},
    {Key::Kp7, K_KP_7},
    {Key::Kp8, K_KP_8},
    {Key::Kp9, K_KP_9},
    {Key::Kp0, K_KP_0},
    {Key::KpPeriod, K_KP_DECIMAL},
    {Key::NonUsBackslash, 86},
    {Key::Application, 93},
    {Key::F13, 100},
    {Key::F14, 101},
    {Key::F15, 102},
    {Key::F16, 103},
    {Key::F17, 104},
    {Key::F18, 105},
    {Key::F19, 106},
    {Key::F20, 107},
    {Key::F21, 108},
    {Key::F22, 109},
    {Key::F23, 110},
    {Key::F24, 118},
    {Key::LCtrl, K_CTRL_L},
    {Key::LShift, K_SHIFT_L},
    {Key::LAlt, K_ALT_L},
    {Key::LGui, 91},
    {Key::RCtrl, K_CTRL_L},
    {Key::RShift, K_SHIFT_L},
    {Key::RAlt, K_ALT_L},
    {Key::RGui, 92},
};

// The US-English layout: unshifted and shifted character of each key that prints one.
struct LayoutEntry {
  uint8_t code;
  char plain;
  char shifted;
};
// Searched linearly by scancode_to_utf8, so a code listed twice would take its first entry.
constexpr LayoutEntry kEnglishLayout[] = {
    {K_1, '1', '!'},
    {K_2, '2', '@'},
    {K_3, '3', '#'},
    {K_4, '4', '$'},
    {K_5, '5', '%'},
    {K_6, '6', '^'},
    {K_7, '7', '&'},
    {K_8, '8', '*'},
    {K_9, '9', '('},
    {K_0, '0', ')'},
    {K_MINUS, '-', '_'},
    {K_EQUALS, '=', '+'},
    {K_Q, 'q', 'Q'},
    {K_W, 'w', 'W'},
    {K_E, 'e', 'E'},
    {K_R, 'r', 'R'},
    {K_T, 't', 'T'},
    {K_Y, 'y', 'Y'},
    {K_U, 'u', 'U'},
    {K_I, 'i', 'I'},
    {K_O, 'o', 'O'},
    {K_P, 'p', 'P'},
    {K_BRACKET_L, '[', '{'},
    {K_BRACKET_R, ']', '}'},
    {K_A, 'a', 'A'},
    {K_S, 's', 'S'},
    {K_D, 'd', 'D'},
    {K_F, 'f', 'F'},
    {K_G, 'g', 'G'},
    {K_H, 'h', 'H'},
    {K_J, 'j', 'J'},
    {K_K, 'k', 'K'},
    {K_L, 'l', 'L'},
    {K_SEMICOLON, ';', ':'},
    {K_APOSTROPHE, '\'', '"'},
    {K_TILDE, '`', '~'},
    {K_BACKSLASH, '\\', '|'},
    {K_Z, 'z', 'Z'},
    {K_X, 'x', 'X'},
    {K_C, 'c', 'C'},
    {K_V, 'v', 'V'},
    {K_B, 'b', 'B'},
    {K_N, 'n', 'N'},
    {K_M, 'm', 'M'},
    {K_COMMA, ',', '<'},
    {K_DECIMAL, '.', '>'},
    {K_SLASH, '/', '?'},
    // The keypad keeps its characters under Shift, except the decimal point.
    {K_KP_7, '7', '7'},
    {K_KP_8, '8', '8'},
    {K_KP_9, '9', '9'},
    {K_KP_4, '4', '4'},
    {K_KP_5, '5', '5'},
    {K_KP_6, '6', '6'},
    {K_KP_1, '1', '1'},
    {K_KP_2, '2', '2'},
    {K_KP_3, '3', '3'},
    {K_KP_0, '0', '0'},
    {K_KP_DECIMAL, '.', '>'},
    {K_KP_MUL, '*', '*'},
    {K_KP_SUB, '-', '-'},
    {K_KP_ADD, '+', '+'},
    {K_KP_DIV, '/', '/'},
};

// Keeps down and up opposite for one code; callers use it for both the raw and the merged code.
void SetKey(uint8_t code, bool down) {
  keysDown[code] = down;
  keysUp[code] = !down;
}

// Printable characters only: no C0 or C1 controls, no DEL, no lone surrogate halves.
bool IsTypable(uint32_t cp) {
  // Example: 0x1B (escape) and 0x85 are rejected, 0xD800 is rejected, 'A' (0x41) passes, and
  // anything above 0x10FFFF fails the last test.
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  return cp <= 0x10FFFF;
}

}  // namespace

// A uint8_t index is at most 255, so it always fits the 256-entry arrays.
bool key_Down(uint8_t KeyCode) { return keysDown[KeyCode]; }

bool key_Press(uint8_t KeyCode) { return keysPress[KeyCode]; }

// Leaves keysDown untouched, so held keys stay held. Re-arming means the next key_OnDown of any
// key, even one still held, records a press again.
void key_ClearState() {
  std::fill(std::begin(keysUp), std::end(keysUp), false);
  std::fill(std::begin(keysPress), std::end(keysPress), false);
  std::fill(std::begin(keysCanPress), std::end(keysCanPress), true);
  keysLast[KA_DOWN] = 0;
  keysLast[KA_UP] = 0;
}

// The limit is applied only to later input; Text is copied as it is, even when it is longer than
// MaxSymbols.
void key_BeginReadText(const std::string& Text, int32_t MaxSymbols) {
  keysText = Text;
  keysMax = MaxSymbols;
  keysCanText = true;
}

std::string key_GetText() { return keysText; }

// Clears keysText, so the text must be read with key_GetText before this call.
void key_EndReadText() {
  keysText.clear();
  keysCanText = false;
}

// Unlike key_ClearState, this also clears keysDown and stops text capture.
void key_ResetState() {
  std::fill(std::begin(keysDown), std::end(keysDown), false);
  key_ClearState();
  keysText.clear();
  keysCanText = false;
  keysMax = -1;
}

// Returns 0 for keys that are not in the table.
uint8_t winkey_to_scancode(platform::Key Key) {
  for (const KeyCodeEntry& entry : kKeyCodes)
    if (entry.key == Key) return entry.code;
  return 0;
}

// Example: K_SHIFT_R (54) and K_SHIFT_L (42) both give K_SHIFT (252), while K_A comes back
// unchanged.
uint8_t SCA(uint8_t KeyCode) {
  switch (KeyCode) {
    case K_SUPER_L:
    case K_SUPER_R:
      return K_SUPER;
    case K_SHIFT_L:
    case K_SHIFT_R:
      return K_SHIFT;
    case K_CTRL_L:
    case K_CTRL_R:
      return K_CTRL;
    case K_ALT_L:
    case K_ALT_R:
      return K_ALT;
    default:
      return KeyCode;
  }
}

// A key records at most one press until key_ClearState arms it again.
void doKeyPress(uint8_t KeyCode) {
  if (!keysCanPress[KeyCode]) return;
  keysPress[KeyCode] = true;
  keysCanPress[KeyCode] = false;
}

// Example: Left Shift (42) sets keysDown and keysPress for both 42 and 252. For a non-modifier the
// merged code equals the raw one, so the second SetKey repeats the first and the second doKeyPress
// finds the key already disarmed. The callback receives the merged code.
uint8_t key_OnDown(uint8_t KeyCode) {
  SetKey(KeyCode, true);
  keysLast[KA_DOWN] = KeyCode;
  doKeyPress(KeyCode);
  uint8_t merged = SCA(KeyCode);
  SetKey(merged, true);
  doKeyPress(merged);
  if (key_PPress) key_PPress(merged);
  return merged;
}

// keysCanPress is not touched, so releasing and pressing a key again before key_ClearState gives
// no new press.
uint8_t key_OnUp(uint8_t KeyCode) {
  SetKey(KeyCode, false);
  keysLast[KA_UP] = KeyCode;
  uint8_t merged = SCA(KeyCode);
  SetKey(merged, false);
  if (key_PRelease) key_PRelease(merged);
  return merged;
}

// Backspace removes the last UTF-8 character of the capture. Tab inserts two spaces through
// key_InputText, and since that text starts with a space, English input leaves it unreplaced.
void key_OnEditKey(uint8_t KeyCode) {
  if (!keysCanText) return;
  if (KeyCode == K_BACKSPACE)
    utf8_Backspace(keysText);
  else if (KeyCode == K_TAB)
    key_InputText("  ");
}

// Positions are 1-based, so pos runs from 1 to the byte length. When utf8_GetID does not advance
// next, the loop steps one byte so that it always ends. Each printable code point is re-encoded
// and passed on by itself.
void key_OnText(const std::string& Text) {
  if (!keysCanText) return;
  int32_t pos = 1;
  const int32_t end = static_cast<int32_t>(Text.size());
  while (pos <= end) {
    int32_t next = pos;
    uint32_t cp = utf8_GetID(Text, pos, &next);
    if (next <= pos) next = pos + 1;
    if (IsTypable(cp)) {
      std::string text;
      utf8_Append(text, cp);
      key_InputText(text);
    }
    pos = next;
  }
}

// With APP_USE_ENGLISH_INPUT set, any text not starting with a space is replaced by the layout
// character of the last key pressed; a key without one gives empty text, which is dropped. The
// limit counts UTF-8 characters. Example: keysMax 3 with keysText "abc" leaves the text unchanged,
// but the callback still gets the symbol.
void key_InputText(const std::string& Text) {
  std::string symbol = Text;
  if ((appFlags & APP_USE_ENGLISH_INPUT) && (Text.empty() || Text[0] != ' '))
    symbol = scancode_to_utf8(keysLast[KA_DOWN]);
  if (symbol.empty()) return;
  if (keysMax == -1 || utf8_Length(keysText) < keysMax) keysText += symbol;
  if (key_PInputChar) key_PInputChar(symbol);
}

// Reads the merged K_SHIFT slot, so either Shift key selects the shifted character.
std::string scancode_to_utf8(uint8_t ScanCode) {
  for (const LayoutEntry& entry : kEnglishLayout)
    if (entry.code == ScanCode) return std::string(1, keysDown[K_SHIFT] ? entry.shifted : entry.plain);
  return "";
}

}  // namespace zgl
