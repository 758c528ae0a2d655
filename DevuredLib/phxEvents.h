#pragma once
// The event vocabulary of the application template and its screens: the event record, a queue of
// fixed capacity, and the names of keys and mouse buttons used to print shortcuts.
#include <cstdint>
#include <string>
#include <vector>

namespace phxEvents {

enum TPHXEventType : uint8_t {
  PHX_EVENT_NONE = 0,
  PHX_EVENT_QUIT = 1,
  PHX_EVENT_USER = 2,
  PHX_DEVICE_RESIZED = 3,
  PHX_DEVICE_RESET = 4,
  PHX_DEVICE_ACTIVATED = 5,
  PHX_DEVICE_DEACTIVATED = 6,
  PHX_MOUSE_PRESSED = 7,
  PHX_MOUSE_RELEASED = 8,
  PHX_MOUSE_MOVED = 9,
  PHX_MOUSE_WHEELUP = 10,
  PHX_MOUSE_WHEELDOWN = 11,
  PHX_KEY_PRESSED = 12,
  PHX_KEY_RELEASED = 13,
  PHX_KEY_TEXT = 14,
  PHX_JOYSTICK_AXIS = 15,
  PHX_JOYSTICK_HAT = 16,
  PHX_JOYSTICK_BALL = 17,
  PHX_JOYSTICK_BUTTON_PRESSED = 18,
  PHX_JOYSTICK_BUTTON_RELEASED = 19,
};

// The key code of Tab in the key names' table.
inline constexpr int32_t VK_TAB = 293;

// A set of shift states, one bit each.
using TPHXShiftStates = uint8_t;
enum TPHXShiftState : uint8_t { ssCtrl = 1 << 0, ssAlt = 1 << 1, ssShift = 1 << 2, ssCaps = 1 << 3 };

struct TPHXUserEvent {
  uint32_t Code;
  void* Param1;
  void* Param2;
};
struct TPHXMouseEvent {
  int32_t X, Y, Button;
};
struct TPHXKeyboardEvent {
  int32_t Key;
  // The modifiers held, as the event's own shift states; set by whoever hands a key event on.
  TPHXShiftStates Shift;
};
struct TPHXJoystickEvent {
  int32_t Index, Button, AxisIndex, AxisPosition;
};
struct TPHXDeviceEvent {
  int32_t Width, Height;
};

// Every event has its type and shift states; the fields after them depend on the type.
struct TPHXEvent {
  TPHXEventType Event;
  TPHXShiftStates Shift;
  union {
    TPHXUserEvent User;
    TPHXMouseEvent Mouse;
    TPHXKeyboardEvent Keyboard;
    TPHXJoystickEvent Joystick;
    TPHXDeviceEvent Device;
  };
};

// The all-zero event answered by an empty queue.
const TPHXEvent& DefaultEvent();

// A ring of events of fixed capacity; an event pushed into a full queue is dropped.
class TPHXEvents {
 public:
  explicit TPHXEvents(int32_t ACapacity);
  virtual ~TPHXEvents() = default;

  void Clear();
  void Push(const TPHXEvent& AEvent);
  // Takes the oldest event; false when empty.
  bool Poll(TPHXEvent& Event);
  // Copies the oldest event without taking it; false when empty.
  bool Peek(TPHXEvent& Event) const;
  // Takes the oldest event and answers its slot (valid until overwritten), or DefaultEvent().
  const TPHXEvent& Pop();
  // The oldest event without taking it, or DefaultEvent().
  const TPHXEvent& Peek() const;

  int32_t GetCount() const { return FCount; }
  int32_t GetCapacity() const { return FCapacity; }

 private:
  int32_t FCount = 0;
  int32_t FCapacity;
  int32_t FHead = 0;
  int32_t FTail = 0;
  std::vector<TPHXEvent> FList;
};

// The application's queue, capacity 16.
TPHXEvents& Events();

// The name of a key code (a code outside the table gives the character with that code).
std::string KeyToString(int32_t Key);
// "Left Mouse", "Right Mouse", "Middle Mouse", "Mouse Button 4".."Mouse Button 8", else "".
std::string MouseToString(int32_t Button);
// A 16-bit shortcut: 0x0800 shift, 0x1000 control, 0x2000 alt, 0x4000 mouse button.
std::string ShortCutToString(uint16_t ShortCut);

}  // namespace phxEvents
