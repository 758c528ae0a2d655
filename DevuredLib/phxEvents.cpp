/*
 * Implements the fixed-capacity event ring, the application's shared queue and the text names of
 * key codes, mouse buttons and 16-bit shortcuts. Push writes at FHead and Poll and Pop read at
 * FTail, each index wrapping modulo the capacity. FCount tells an empty ring from a full one,
 * since the two indices are equal in both cases. The name functions map fixed code ranges to names
 * and fall back to the character with that code, encoded in UTF-8.
 */
#include "DevuredLib/phxEvents.h"

#include "engine/zgl_utils.h"

namespace phxEvents {

namespace {

// The character with that code, in UTF-8; empty when the code is no character.
std::string CharacterText(int32_t code) {
  // Surrogate codes cannot stand alone in UTF-8, so they give an empty name, as do codes of zero
  // or less and codes past the Unicode range.
  if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::string();
  std::string out;
  zgl::utf8_Append(out, static_cast<uint32_t>(code));
  return out;
}

// Names of the codes 283..318 in order.
const char* const kSpecialKeys[] = {
    "Up Arrow",  "Down Arrow", "Left Arrow", "Right Arrow", "Shift",     "Shift",
    "Ctrl",      "Ctrl",       "Alt",        "Alt",         "Tab",       "Enter",
    "Backspace", "Insert",     "Delete",     "Page Up",     "Page Down", "Home",
    "End",       "Num Pad 0",  "Num Pad 1",  "Num Pad 2",   "Num Pad 3", "Num Pad 4",
    "Num Pad 5", "Num Pad 6",  "Num Pad 7",  "Num Pad 8",   "Num Pad 9", "Num Pad /",
    "Num Pad *", "Num Pad -",  "Num Pad +",  "Num Pad ,",   "Num Pad =", "Num Pad Return",
};

}  // namespace

const TPHXEvent& DefaultEvent() {
  static const TPHXEvent event{};
  return event;
}

TPHXEvents::TPHXEvents(int32_t ACapacity)
    : FCapacity(ACapacity > 0 ? ACapacity : 0), FList(static_cast<size_t>(FCapacity), DefaultEvent()) {}

void TPHXEvents::Clear() {
  FCount = 0;
  FHead = 0;
  FTail = 0;
}

void TPHXEvents::Push(const TPHXEvent& AEvent) {
  // A full ring drops the new event. This check also stops a zero-capacity ring from dividing by
  // zero below.
  if (FCount >= FCapacity) return;
  FList[static_cast<size_t>(FHead)] = AEvent;
  // With capacity 16, a head at 15 wraps to 0.
  FHead = (FHead + 1) % FCapacity;
  ++FCount;
}

bool TPHXEvents::Poll(TPHXEvent& Event) {
  if (FCount == 0) return false;
  Event = Pop();
  return true;
}

bool TPHXEvents::Peek(TPHXEvent& Event) const {
  if (FCount == 0) return false;
  Event = FList[static_cast<size_t>(FTail)];
  return true;
}

const TPHXEvent& TPHXEvents::Pop() {
  if (FCount == 0) return DefaultEvent();
  // The reference is to the ring's own slot, so once the ring wraps round, a later Push can
  // overwrite what the caller holds.
  const TPHXEvent& event = FList[static_cast<size_t>(FTail)];
  FTail = (FTail + 1) % FCapacity;
  --FCount;
  return event;
}

const TPHXEvent& TPHXEvents::Peek() const {
  return FCount == 0 ? DefaultEvent() : FList[static_cast<size_t>(FTail)];
}

TPHXEvents& Events() {
  static TPHXEvents events(16);
  return events;
}

std::string KeyToString(int32_t Key) {
  if (Key == 0) return std::string();
  if (Key == -1) return "Unknown";
  if (Key == 32) return "Spacebar";
  if (Key == 256) return "Special";
  if (Key == 257) return "Escape";
  // Codes 258..282 become "F1".."F25".
  if (Key >= 258 && Key <= 282) return std::string("F").append(std::to_string(Key - 257));
  // The table has 36 names, so code 283 gives "Up Arrow" and code 318 gives "Num Pad Return".
  if (Key >= 283 && Key <= 318) return kSpecialKeys[Key - 283];
  return CharacterText(Key);
}

std::string MouseToString(int32_t Button) {
  switch (Button) {
    case 0:
      return "Left Mouse";
    case 1:
      return "Right Mouse";
    case 2:
      return "Middle Mouse";
    default:
      // Buttons 3..7 are printed one-based, so 3 gives "Mouse Button 4" and 7 gives "Mouse Button
      // 8".
      return Button >= 3 && Button <= 7 ? "Mouse Button " + std::to_string(Button + 1) : std::string();
  }
}

std::string ShortCutToString(uint16_t ShortCut) {
  std::string text;
  if (ShortCut & 0x0800) text += "SHIFT + ";
  if (ShortCut & 0x1000) text += "CTRL + ";
  if (ShortCut & 0x2000) text += "ALT + ";
  // The mask drops the shift, control, alt and mouse bits. For example, 0x4801 gives "SHIFT +
  // Right Mouse".
  if (ShortCut & 0x4000) return text + MouseToString(ShortCut & 0x87FF);
  // For example, 0x1101 masks to 257 and gives "CTRL + Escape".
  return text + KeyToString(ShortCut & 0xC7FF);
}

}  // namespace phxEvents
