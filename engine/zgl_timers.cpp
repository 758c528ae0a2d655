#include "engine/zgl_timers.h"

#include <utility>

#include "platform/clock.h"

namespace zgl {

namespace {

// The first reading, so the clock counts from program start. Kept in a function so that a reading
// made while other modules start up already sees it.
double TimerStart() {
  static const double start = platform::MonotonicMs();
  return start;
}
[[maybe_unused]] const double timerStartTaken = TimerStart();

std::function<double()>& ClockSource() {
  static std::function<double()> source;
  return source;
}

}  // namespace

double timer_GetTicks() {
  const std::function<double()>& source = ClockSource();
  if (source) return source();
  return platform::MonotonicMs() - TimerStart();
}

void timer_SetClock(std::function<double()> source) { ClockSource() = std::move(source); }

}  // namespace zgl
