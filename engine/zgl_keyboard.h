#pragma once
// Keyboard state and typed text. The window procedure fills per-key arrays indexed by key code
// (PC scan codes, set 1); the program polls them once a frame and clears the edges itself.
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace zgl {

constexpr uint8_t K_SYSRQ = 183;
constexpr uint8_t K_PAUSE = 197;
constexpr uint8_t K_ESCAPE = 1;
constexpr uint8_t K_ENTER = 28;
constexpr uint8_t K_KP_ENTER = 156;
constexpr uint8_t K_UP = 200;
constexpr uint8_t K_DOWN = 208;
constexpr uint8_t K_LEFT = 203;
constexpr uint8_t K_RIGHT = 205;
constexpr uint8_t K_BACKSPACE = 14;
constexpr uint8_t K_SPACE = 57;
constexpr uint8_t K_TAB = 15;
constexpr uint8_t K_TILDE = 41;
constexpr uint8_t K_INSERT = 210;
constexpr uint8_t K_DELETE = 211;
constexpr uint8_t K_HOME = 199;
constexpr uint8_t K_END = 207;
constexpr uint8_t K_PAGEUP = 201;
constexpr uint8_t K_PAGEDOWN = 209;
constexpr uint8_t K_CTRL = 254;
constexpr uint8_t K_CTRL_L = 29;
constexpr uint8_t K_CTRL_R = 157;
constexpr uint8_t K_ALT = 253;
constexpr uint8_t K_ALT_L = 56;
constexpr uint8_t K_ALT_R = 184;
constexpr uint8_t K_SHIFT = 252;
constexpr uint8_t K_SHIFT_L = 42;
constexpr uint8_t K_SHIFT_R = 54;
constexpr uint8_t K_SUPER = 251;
constexpr uint8_t K_SUPER_L = 219;
constexpr uint8_t K_SUPER_R = 220;
constexpr uint8_t K_APP_MENU = 221;
constexpr uint8_t K_CAPSLOCK = 58;
constexpr uint8_t K_NUMLOCK = 69;
constexpr uint8_t K_SCROLL = 70;
constexpr uint8_t K_BRACKET_L = 26;
constexpr uint8_t K_BRACKET_R = 27;
constexpr uint8_t K_BACKSLASH = 43;
constexpr uint8_t K_SLASH = 53;
constexpr uint8_t K_COMMA = 51;
constexpr uint8_t K_DECIMAL = 52;
constexpr uint8_t K_SEMICOLON = 39;
constexpr uint8_t K_APOSTROPHE = 40;
constexpr uint8_t K_0 = 11;
constexpr uint8_t K_1 = 2;
constexpr uint8_t K_2 = 3;
constexpr uint8_t K_3 = 4;
constexpr uint8_t K_4 = 5;
constexpr uint8_t K_5 = 6;
constexpr uint8_t K_6 = 7;
constexpr uint8_t K_7 = 8;
constexpr uint8_t K_8 = 9;
constexpr uint8_t K_9 = 10;
constexpr uint8_t K_MINUS = 12;
constexpr uint8_t K_EQUALS = 13;
constexpr uint8_t K_A = 30;
constexpr uint8_t K_B = 48;
constexpr uint8_t K_C = 46;
constexpr uint8_t K_D = 32;
constexpr uint8_t K_E = 18;
constexpr uint8_t K_F = 33;
constexpr uint8_t K_G = 34;
constexpr uint8_t K_H = 35;
constexpr uint8_t K_I = 23;
constexpr uint8_t K_J = 36;
constexpr uint8_t K_K = 37;
constexpr uint8_t K_L = 38;
constexpr uint8_t K_M = 50;
constexpr uint8_t K_N = 49;
constexpr uint8_t K_O = 24;
constexpr uint8_t K_P = 25;
constexpr uint8_t K_Q = 16;
constexpr uint8_t K_R = 19;
constexpr uint8_t K_S = 31;
constexpr uint8_t K_T = 20;
constexpr uint8_t K_U = 22;
constexpr uint8_t K_V = 47;
constexpr uint8_t K_W = 17;
constexpr uint8_t K_X = 45;
constexpr uint8_t K_Y = 21;
constexpr uint8_t K_Z = 44;
constexpr uint8_t K_KP_0 = 82;
constexpr uint8_t K_KP_1 = 79;
constexpr uint8_t K_KP_2 = 80;
constexpr uint8_t K_KP_3 = 81;
constexpr uint8_t K_KP_4 = 75;
constexpr uint8_t K_KP_5 = 76;
constexpr uint8_t K_KP_6 = 77;
constexpr uint8_t K_KP_7 = 71;
constexpr uint8_t K_KP_8 = 72;
constexpr uint8_t K_KP_9 = 73;
constexpr uint8_t K_KP_SUB = 74;
constexpr uint8_t K_KP_ADD = 78;
constexpr uint8_t K_KP_MUL = 55;
constexpr uint8_t K_KP_DIV = 181;
constexpr uint8_t K_KP_DECIMAL = 83;
constexpr uint8_t K_F1 = 59;
constexpr uint8_t K_F2 = 60;
constexpr uint8_t K_F3 = 61;
constexpr uint8_t K_F4 = 62;
constexpr uint8_t K_F5 = 63;
constexpr uint8_t K_F6 = 64;
constexpr uint8_t K_F7 = 65;
constexpr uint8_t K_F8 = 66;
constexpr uint8_t K_F9 = 67;
constexpr uint8_t K_F10 = 68;
constexpr uint8_t K_F11 = 87;
constexpr uint8_t K_F12 = 88;

// Indices of keysLast.
constexpr int KA_DOWN = 0;
constexpr int KA_UP = 1;

extern bool keysDown[256];
extern bool keysUp[256];
extern bool keysPress[256];
extern bool keysCanPress[256];
extern uint8_t keysLast[2];   // raw codes, before the modifier merge
extern std::string keysText;  // the text typed so far; the GUI's edit box may replace it
extern bool keysCanText;
extern int32_t keysMax;  // the capture's character limit, -1 for none

bool key_Down(uint8_t KeyCode);
// The key went down since the last key_ClearState (once per hold; auto-repeat does not count).
bool key_Press(uint8_t KeyCode);
void key_ClearState();
// Starts capturing typed text into a copy of Text, at most MaxSymbols characters (-1: no limit).
void key_BeginReadText(const std::string& Text, int32_t MaxSymbols = -1);
std::string key_GetText();
void key_EndReadText();

// Puts every array, the text and the capture back to their program-start values.
void key_ResetState();

// ---- what the window procedure uses ----
// A physical key's code: the navigation block has fixed codes, every other key the scan code the
// system gives for its virtual key (both Enter keys 28, right-hand modifiers the left codes).
uint8_t winkey_to_scancode(platform::Key Key);
// Side key to either-side code; other codes come back unchanged.
uint8_t SCA(uint8_t KeyCode);
void doKeyPress(uint8_t KeyCode);
// A key went down (auto-repeat included) or up; returns the merged code given to the callbacks.
uint8_t key_OnDown(uint8_t KeyCode);
uint8_t key_OnUp(uint8_t KeyCode);
// The keys that edit typed text (Backspace, Tab; Enter adds nothing) while text is captured.
void key_OnEditKey(uint8_t KeyCode);
// Typed characters (UTF-8, one or more) while text is captured: each printable character goes
// through key_InputText; control characters are dropped.
void key_OnText(const std::string& Text);
// Adds one typed character to the capture (within the limit) and gives it to the char callback.
void key_InputText(const std::string& Text);
// The character the US-English layout prints on the key, shifted while K_SHIFT is held; empty
// for keys without one.
std::string scancode_to_utf8(uint8_t ScanCode);

}  // namespace zgl
