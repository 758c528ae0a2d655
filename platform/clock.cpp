/*
 * Reads std::chrono::steady_clock as fractional milliseconds since its epoch, and sleeps with
 * sleep_for, turning a zero wait into a yield.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

double MonotonicMs() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(since).count();
}

void SleepMs(uint32_t milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
