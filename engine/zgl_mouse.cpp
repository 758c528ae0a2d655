/*
 * Keeps the mouse state that the window procedure feeds through the mouse_On functions, with
 * optional callbacks run after each change. The state is the position in logical pixels,
 * per-button down, up, click and double-click flags, and the wheel flags. The program reads the
 * flags and calls mouse_ClearState once a frame. That call drops the one-frame edges but keeps the
 * positions and mouseDown. mouse_Down alone asks the window backend for the live state and ORs it
 * with pressSeen, a sticky press flag cleared together with the edges.
 */
#include "engine/zgl_mouse.h"

#include <algorithm>

#include "engine/zgl_application.h"
#include "engine/zgl_main.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_window.h"
#include "platform/rounding.h"

namespace zgl {

int32_t mouseX, mouseY;
int32_t mouseDX, mouseDY;
int32_t mouseLX, mouseLY;
bool mouseDown[3];
bool mouseUp[3];
bool mouseClick[3];
// Starts armed, so the first press of each button counts as a click.
bool mouseCanClick[3] = {true, true, true};
bool mouseDblClick[3];
bool mouseWheel[2];

namespace {

// Presses the window reported since the last clear, by the hardware's button numbers.
bool pressSeen[3];

}  // namespace

int32_t mouse_X() { return mouseX; }

int32_t mouse_Y() { return mouseY; }

bool mouse_Down(uint8_t Button) {
  // Before a window backend is made no button is held over the program's window. Asking makes
  // none: one made now would be made from this moment's environment and kept for the window the
  // program opens later.
  platform::Window* backend = wnd_BackendIfMade();
  if (!backend) return false;
  platform::Window& window = *backend;
  // With swapped buttons, M_BLEFT asks about the right physical button and M_BRIGHT about the left
  // one.
  bool swapped = window.ButtonsSwapped();
  platform::Button physical;
  switch (Button) {
    case M_BLEFT:
      physical = swapped ? platform::Button::Right : platform::Button::Left;
      break;
    case M_BMIDDLE:
      physical = platform::Button::Middle;
      break;
    case M_BRIGHT:
      physical = swapped ? platform::Button::Left : platform::Button::Right;
      break;
    default:
      return false;
  }
  return pressSeen[static_cast<int>(physical)] || window.ButtonHeld(physical);
}

// The bound check keeps larger numbers from indexing the arrays; they give false.
bool mouse_Up(uint8_t Button) { return Button <= M_BRIGHT && mouseUp[Button]; }

bool mouse_Click(uint8_t Button) { return Button <= M_BRIGHT && mouseClick[Button]; }

void mouse_ClearState() {
  std::fill(std::begin(mouseUp), std::end(mouseUp), false);
  std::fill(std::begin(mouseClick), std::end(mouseClick), false);
  std::fill(std::begin(mouseDblClick), std::end(mouseDblClick), false);
  std::fill(std::begin(mouseWheel), std::end(mouseWheel), false);
  // Re-arming here means the next press message counts as a click even if no release arrived since
  // the last one.
  std::fill(std::begin(mouseCanClick), std::end(mouseCanClick), true);
  std::fill(std::begin(pressSeen), std::end(pressSeen), false);
}

void mouse_ResetState() {
  mouseX = mouseY = mouseDX = mouseDY = mouseLX = mouseLY = 0;
  std::fill(std::begin(mouseDown), std::end(mouseDown), false);
  mouse_ClearState();
}

void mouse_OnPosition(int32_t X, int32_t Y) {
  if (appFlags & CORRECT_RESOLUTION) {
    // Example: X 500, scrAddCX 100, scrResCX 2 and wndWidth 800 give mouseX (500-100)/2 = 200 and
    // mouseDX (500-400-100)/2 = 0.
    mouseDX = platform::RoundToInt((X - wndWidth / 2 - scrAddCX) / static_cast<double>(scrResCX));
    mouseDY = platform::RoundToInt((Y - wndHeight / 2 - scrAddCY) / static_cast<double>(scrResCY));
    mouseX = platform::RoundToInt((X - scrAddCX) / static_cast<double>(scrResCX));
    mouseY = platform::RoundToInt((Y - scrAddCY) / static_cast<double>(scrResCY));
  } else {
    mouseDX = X - wndWidth / 2;
    mouseDY = Y - wndHeight / 2;
    mouseX = X;
    mouseY = Y;
  }
  // The callback runs only when the logical position moved, so client moves that round to the same
  // logical pixel make no call.
  if (mouseX == mouseLX && mouseY == mouseLY) return;
  mouseLX = mouseX;
  mouseLY = mouseY;
  if (mouse_PMove) mouse_PMove(mouseX, mouseY);
}

void mouse_OnButtonDown(uint8_t Button, bool DoubleClick) {
  if (Button > M_BRIGHT) return;
  mouseDown[Button] = true;
  pressSeen[Button] = true;
  // mouseCanClick stays false until the release, so a repeated down message without an up makes no
  // second click.
  if (mouseCanClick[Button]) {
    mouseClick[Button] = true;
    mouseCanClick[Button] = false;
  }
  if (DoubleClick) mouseDblClick[Button] = true;
  // Callbacks run after the flags are set, so they can read the new state.
  if (mouse_PPress) mouse_PPress(Button);
}

void mouse_OnButtonUp(uint8_t Button) {
  if (Button > M_BRIGHT) return;
  mouseDown[Button] = false;
  mouseUp[Button] = true;
  mouseCanClick[Button] = true;
  if (mouse_PRelease) mouse_PRelease(Button);
}

void mouse_OnWheel(bool Up) {
  // Both flags are written, so only the last wheel direction of the frame stays set.
  mouseWheel[M_WUP] = Up;
  mouseWheel[M_WDOWN] = !Up;
  if (mouse_PWheel) mouse_PWheel(Up ? M_WUP : M_WDOWN);
}

}  // namespace zgl
