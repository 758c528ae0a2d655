#include "platform/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace platform {

namespace {

// Written by the signal handler and by any thread that loses the display or the window, read by
// the main loop: a lock-free atomic serves both.
std::atomic<int> stopCause{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Record(StopCause Cause) {
  int none = static_cast<int>(StopCause::None);
  stopCause.compare_exchange_strong(none, static_cast<int>(Cause));
}

extern "C" void RecordStop(int Signal) {
  Record(Signal == SIGINT ? StopCause::Interrupt : StopCause::Terminate);
}

}  // namespace

void CatchStopSignals() {
  stopCause = static_cast<int>(StopCause::None);
  struct sigaction action {};
  action.sa_handler = RecordStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalled() { return stopCause != static_cast<int>(StopCause::None); }

void RequestStop(StopCause Cause) { Record(Cause); }

StopCause StopRequestCause() { return static_cast<StopCause>(stopCause.load()); }

std::string StopReason() {
  switch (StopRequestCause()) {
    case StopCause::None:
      return "";
    case StopCause::Interrupt:
      return "SIGINT received";
    case StopCause::Terminate:
      return "SIGTERM received";
    case StopCause::DisplayLost:
      return "the display was lost";
    case StopCause::WindowLost:
      return "the window was lost";
  }
  return "";
}

}  // namespace platform
