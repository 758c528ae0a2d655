#pragma once
// The engine clock and the timers the main loop drives.
#include <functional>

namespace zgl {

// Milliseconds since the program started, from a monotonic clock. Also read by the sound workers.
double timer_GetTicks();

// Replaces the clock's source (tests drive time by hand with it); an empty function restores the
// real clock. The source answers milliseconds; set it only while no other thread reads the clock.
void timer_SetClock(std::function<double()> source);

}  // namespace zgl
