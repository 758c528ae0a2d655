#pragma once
// The program's one top-level window and the desktop it lives on, behind one interface with two
// backends: SDL2 (a real window) and a headless one that tests script and that runs the program
// without a display. The engine's window procedure consumes the events this interface delivers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/shared_frame.h"

namespace platform {

// A display mode of the desktop. Bytes per pixel is what tells a 32-bit desktop: X11 reports a
// 24-bit-depth desktop with 4-byte pixels, which counts as 32-bit.
struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 32;
  int32_t bytesPerPixel = 4;
  int32_t refresh = 0;
};

// Whether frames of 32-bit pixels can be converted to a desktop of that mode's pixels: packed
// colour of 15 bits and more, in 2 to 4 bytes. A palette or a format not told cannot take them.
bool ModeTakesFrames(const DisplayMode& mode);

// Whether the window shows frames of 32-bit pixels on the desktop, or why it cannot.
enum class DesktopFrames : uint8_t {
  Shown,
  // Its pixels take no such frames: a palette, or a format of colour not told.
  NotTaken,
  // Only images shared with the display's server convert the frames to its pixels (X11's depth of
  // 30 bits), and the server shares no memory with this program.
  NoSharedMemory,
};

// Physical keys, numbered as the USB HID keyboard usage table numbers them (which is also the
// numbering of SDL's scan codes). Only the keys the engine gives a code to are named.
enum class Key : uint16_t {
  Unknown = 0,
  A = 4,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num1 = 30,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Num0,
  Return = 40,
  Escape,
  Backspace,
  Tab,
  Space,
  Minus = 45,
  Equals,
  LeftBracket,
  RightBracket,
  Backslash,
  NonUsHash,
  Semicolon,
  Apostrophe,
  Grave,
  Comma,
  Period,
  Slash,
  CapsLock,
  F1 = 58,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PrintScreen = 70,
  ScrollLock,
  Pause,
  Insert,
  Home,
  PageUp,
  Delete,
  End,
  PageDown,
  Right = 79,
  Left,
  Down,
  Up,
  NumLock = 83,
  KpDivide,
  KpMultiply,
  KpMinus,
  KpPlus,
  KpEnter,
  Kp1 = 89,
  Kp2,
  Kp3,
  Kp4,
  Kp5,
  Kp6,
  Kp7,
  Kp8,
  Kp9,
  Kp0,
  KpPeriod,
  NonUsBackslash = 100,
  Application,
  F13 = 104,
  F14,
  F15,
  F16,
  F17,
  F18,
  F19,
  F20,
  F21,
  F22,
  F23,
  F24,
  LCtrl = 224,
  LShift,
  LAlt,
  LGui,
  RCtrl,
  RShift,
  RAlt,
  RGui,
};

// Mouse buttons as the hardware numbers them (before any swapping of left and right).
enum class Button : uint8_t { Left = 0, Middle = 1, Right = 2 };

// Cursor shapes the window can show over its client area.
enum class CursorShape : uint8_t {
  Hidden,
  Arrow,
  IBeam,
  Wait,
  Crosshair,
  WaitArrow,
  SizeNWSE,
  SizeNESW,
  SizeWE,
  SizeNS,
  SizeAll,
  No,
  Hand,
};

enum class WindowEventKind : uint8_t {
  Close,          // the window manager or the user asks the program to close
  Paint,          // the client area must be drawn again
  DisplayChange,  // the desktop's mode changed
  FocusGained,
  FocusLost,
  Minimized,
  Restored,
  Shown,
  Hidden,
  MoveSizeBegin,  // the user started dragging the window
  MoveSizeEnd,
  Moved,       // x, y: the window's new position on the desktop
  Timer,       // the move timer (StartMoveTimer) elapsed
  ButtonDown,  // button, clicks (2 for a double click)
  ButtonUp,    // button
  Wheel,       // wheel: above 0 away from the user
  KeyDown,     // key, repeat, alt
  KeyUp,       // key, alt
  Text,        // text: UTF-8 of the characters typed
  // The window manager made the window full screen or a window again on its own (its shortcut, a
  // pager) while the window had the focus: fullScreen tells which. The program answers with the
  // placement it wants. The manager's changes while the window is behind another (minimised on a
  // switch away, and shown again) are none of the player's and are not told.
  FullScreenAsked,
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Paint;
  int32_t x = 0;
  int32_t y = 0;
  Button button = Button::Left;
  uint8_t clicks = 1;
  int32_t wheel = 0;
  Key key = Key::Unknown;
  bool repeat = false;  // a key-down sent by auto-repeat
  bool alt = false;     // Alt was held with the key (the system-key form)
  bool fullScreen = false;
  std::string text;
};

// How to place and show the window.
struct WindowPlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 800;  // client size
  int32_t height = 600;
  bool fullScreen = false;  // covers the desktop at its size
  bool topmost = false;
};

class Window {
 public:
  virtual ~Window() = default;

  // Desktop.
  virtual DisplayMode DesktopMode() = 0;
  // Whether the window shows frames of 32-bit pixels on this desktop, converting them to its
  // pixels where they differ, or why it cannot: a desktop of another depth is not switched to 32
  // bits, the window converts instead.
  virtual DesktopFrames FramesOnDesktop() {
    return ModeTakesFrames(DesktopMode()) ? DesktopFrames::Shown : DesktopFrames::NotTaken;
  }
  bool ShowsFramesOnDesktop() { return FramesOnDesktop() == DesktopFrames::Shown; }
  // Every mode the default display offers, in the system's order (duplicates included).
  virtual std::vector<DisplayMode> DisplayModes() = 0;

  // The window. Open creates it (false when it cannot); the other calls do nothing while closed.
  // A stop asked (platform::StopSignalled) while the window waits to be shown ends the wait: the
  // window is then open but may not show yet.
  virtual bool Open(const std::string& caption, const WindowPlacement& placement) = 0;
  // Why the last Open failed, for the player.
  virtual std::string OpenFailure() const { return "Cannot create window"; }
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Moves, resizes and switches full screen and topmost; never takes the focus.
  virtual void Place(const WindowPlacement& placement) = 0;
  virtual WindowPlacement Placement() const = 0;
  virtual void Raise() = 0;  // to the top, with the focus
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual bool HasFocus() const = 0;
  virtual void SetCursor(CursorShape shape) = 0;

  // A timer that sends Timer events every interval while the window is being dragged.
  virtual void StartMoveTimer(uint32_t intervalMs) = 0;
  virtual void StopMoveTimer() = 0;

  // The next waiting event; false when none waits.
  virtual bool PollEvent(WindowEvent& event) = 0;

  // Pointer position on the desktop and the buttons held at this moment.
  virtual void GlobalPointer(int32_t& x, int32_t& y) = 0;
  virtual bool ButtonHeld(Button button) = 0;
  // The user's setting that swaps the left and right buttons.
  virtual bool ButtonsSwapped() = 0;

  // Shows a frame of 32-bit pixels (0xAARRGGBB in native byte order); pitch is in bytes. A frame
  // of another size than the client area is stretched over it.
  virtual void Present(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) = 0;
  // The same for a frame the window may keep instead of copying it (the device's own pixels).
  virtual void Present(const SharedFrame& frame) {
    Present(frame.Data(), static_cast<int32_t>(frame.width), static_cast<int32_t>(frame.height),
            static_cast<int32_t>(frame.width * sizeof(uint32_t)));
  }
  // Memory for a frame of that size that Present shows without copying it (the memory the display
  // reads from); nullptr when the window has none for that size.
  virtual std::shared_ptr<Pixels32> FrameMemory(uint32_t /*width*/, uint32_t /*height*/) { return nullptr; }
  // Lets go of a frame in such memory, handed to Present, that the window has not begun to show,
  // so that the next frame is drawn over it; true when the window keeps it no more. The window
  // shows the frame before it until the next present.
  virtual bool WithdrawFrame(const Pixels32& /*pixels*/) { return false; }
  // Waits, at most about a refresh of the display, until a frame presented now would be shown:
  // the frame before has been taken to the display and the display is ready for the next. False
  // when the time ran out first (the frame before still waits). A window that shows every frame
  // as it comes answers true at once.
  virtual bool WaitForFrameSlot() { return true; }
};

// The backend for this run: headless when TESSARY_VIDEO is "headless", else SDL2, which on a
// desktop also shows the error and warning boxes. A run without a window is never taken for one
// that cannot reach its display: then nullptr, and Unreachable (when given) says why and what to
// do, for the player.
std::unique_ptr<Window> CreateWindowBackend(std::string* Unreachable = nullptr);

// A message for the player before the window exists (a start that cannot go on): standard error
// always, and on a desktop (TESSARY_VIDEO not "headless", and a display SDL can show a box on) a
// box of its own, which this waits for. A hook already installed is called instead.
void ShowMessageBoxBeforeWindow(BoxKind kind, const std::string& title, const std::string& text);

}  // namespace platform
