/*
 * Reads the pacing choice from TESSARY_PACING, turns a refresh rate into a period, and sleeps a
 * RefreshBeat until its next due time.
 */
#include "platform/frame_pacing.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace platform {

PacingAsked PacingFromEnvironment() {
  const char* text = std::getenv("TESSARY_PACING");
  if (!text) return PacingAsked::Default;
  const std::string value = text;
  if (value == "on" || value == "1") return PacingAsked::On;
  if (value == "off" || value == "0") return PacingAsked::Off;
  return PacingAsked::Default;
}

std::chrono::steady_clock::duration RefreshPeriod(int32_t rate) {
  // Rate 60 gives one second divided by 60, about 16.67 ms, with integer division dropping any
  // leftover tick.
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
         (rate > 0 ? rate : 60);
}

void RefreshBeat::WaitUntilDue() const {
  if (Clock::now() < due_) std::this_thread::sleep_until(due_);
}

}  // namespace platform
