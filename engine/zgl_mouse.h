#pragma once
// Mouse state: the position in logical pixels and per-button edges the window procedure sets and
// the program clears once a frame.
#include <cstdint>

namespace zgl {

constexpr uint8_t M_BLEFT = 0;
constexpr uint8_t M_BMIDDLE = 1;
constexpr uint8_t M_BRIGHT = 2;
constexpr uint8_t M_WUP = 0;
constexpr uint8_t M_WDOWN = 1;

extern int32_t mouseX, mouseY;    // logical pixels
extern int32_t mouseDX, mouseDY;  // relative to the window centre
extern int32_t mouseLX, mouseLY;  // last position given to the move callback
extern bool mouseDown[3];
extern bool mouseUp[3];
extern bool mouseClick[3];
extern bool mouseCanClick[3];
extern bool mouseDblClick[3];
extern bool mouseWheel[2];

int32_t mouse_X();
int32_t mouse_Y();
// The button's state at the moment of the call, asked of the system (not the message state);
// left and right follow the system's swapped-buttons setting; numbers above 2 give false. A press
// the window reported since the last mouse_ClearState counts as held too, so that a click whose
// press and release both fall between two frames is seen down for one frame and up the next.
bool mouse_Down(uint8_t Button);
// Released since the last mouse_ClearState.
bool mouse_Up(uint8_t Button);
// Pressed since the last mouse_ClearState (once per press).
bool mouse_Click(uint8_t Button);
void mouse_ClearState();

// Puts every value back to its program-start state.
void mouse_ResetState();

// ---- what the window procedure uses ----
// Client pixels (x, y) to the logical position; calls the move callback when it changed.
void mouse_OnPosition(int32_t X, int32_t Y);
void mouse_OnButtonDown(uint8_t Button, bool DoubleClick);
void mouse_OnButtonUp(uint8_t Button);
void mouse_OnWheel(bool Up);

}  // namespace zgl
