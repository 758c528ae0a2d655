#pragma once
// Frames at the pace a display shows them. A display takes a frame at each refresh; a program
// that draws faster throws the rest away, so the window tells the main loop when a frame drawn now
// would be shown (Window::WaitForFrameSlot), and the frames follow the display's beat.
#include <chrono>
#include <cstdint>

namespace platform {

// What TESSARY_PACING asks: "on" (or "1") paces the frames even without a display, to the headless
// desktop's refresh; "off" (or "0") draws them as fast as the machine can even in a window; unset
// or anything else leaves each window to its kind (a real window paces, the headless one does not).
enum class PacingAsked : uint8_t { Default, On, Off };
PacingAsked PacingFromEnvironment();

// The time between two refreshes of a display of that rate; a display that does not tell its rate
// (0) is taken for 60 a second.
std::chrono::steady_clock::duration RefreshPeriod(int32_t rate);

// The beat of a display's refreshes: when the next frame is due to be shown. Frames that keep up
// stay on the beat, one a refresh, however long each took to come within its refresh; a frame that
// comes more than a refresh after its time (after a pause, or a frame slower than the display)
// starts the beat again from itself.
class RefreshBeat {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RefreshBeat(Clock::duration refresh) : refresh_(refresh) {}

  // When the next frame may be shown; the first at once.
  Clock::time_point Due() const { return due_; }
  // A frame was shown at that time.
  void Shown(Clock::time_point at) { due_ = at - due_ < refresh_ ? due_ + refresh_ : at + refresh_; }
  // Sleeps until the next frame is due.
  void WaitUntilDue() const;

 private:
  Clock::duration refresh_;
  Clock::time_point due_{};
};

}  // namespace platform
