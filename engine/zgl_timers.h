#pragma once
// The engine clock and the timers the main loop drives.
#include <cstdint>
#include <functional>
#include <vector>

namespace zgl {

// Milliseconds since the program started, from a monotonic clock. Also read by the sound workers.
double timer_GetTicks();

// Replaces the clock's source (tests drive time by hand with it); an empty function restores the
// real clock. The source answers milliseconds; set it only while no other thread reads the clock.
void timer_SetClock(std::function<double()> source);

// ---- timers ----

struct zglTTimer;
using zglPTimer = zglTTimer*;

// A timer the main loop fires every Interval milliseconds while it is active.
struct zglTTimer {
  bool Active = false;       // only active timers fire
  bool Custom = false;       // the callback is OnTimerEx and receives the timer
  void* UserData = nullptr;  // the caller's
  uint32_t Interval = 0;     // milliseconds
  double LastTick = 0;       // clock at the due time of the last firing
  void (*OnTimer)() = nullptr;
  void (*OnTimerEx)(zglPTimer Timer) = nullptr;
  zglPTimer prev = nullptr;
  zglPTimer next = nullptr;
};

// The timer list: First is a head record that never fires; new timers go at the tail.
struct zglTTimerManager {
  int32_t Count = 0;
  zglTTimer First;
};

extern zglTTimerManager managerTimer;
// False during a timer pass: deletions then wait until the pass ends.
extern bool canKillTimers;
// The deletions deferred during the current pass, in the order they were asked for. The list
// grows as needed, so a pass may defer any number of them.
extern std::vector<zglPTimer> aTimersToKill;
// How many times timer_Reset has run; the main loop compares it around the update callback.
extern uint32_t timerResets;

// Appends an active timer whose last tick is now. OnTimer is a procedure without arguments, or,
// with UseSenderForCallback, one taking the timer.
zglPTimer timer_Add(const void* OnTimer, uint32_t Interval, bool UseSenderForCallback, void* UserData);
template <class R, class... Args>
zglPTimer timer_Add(R (*OnTimer)(Args...), uint32_t Interval, bool UseSenderForCallback, void* UserData) {
  return timer_Add(reinterpret_cast<const void*>(OnTimer), Interval, UseSenderForCallback, UserData);
}
// Deletes a timer (nil does nothing) and clears the caller's pointer. During a timer pass the
// timer stays linked, and may still fire in that pass, until the pass ends.
void timer_Del(zglPTimer& Timer);
// One timer pass: every active timer that is due fires, catching up on missed intervals.
void timer_MainLoop();
// Restarts the application time base and every timer from now.
void timer_Reset();
// Frees every timer without logging and puts the list back to its program-start state.
void timer_ResetState();

}  // namespace zgl
