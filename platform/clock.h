#pragma once
// The monotonic clock and sleeping. The clock never goes back and is unaffected by changes of the
// wall-clock time, so elapsed times measured with it are never negative.
#include <cstdint>

namespace platform {

// Milliseconds from an arbitrary fixed origin, with sub-millisecond precision.
double MonotonicMs();

// Suspends the calling thread for at least the given number of milliseconds (0 yields).
void SleepMs(uint32_t milliseconds);

}  // namespace platform
