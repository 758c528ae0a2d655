#include "platform/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace platform {

namespace {

// Written by the signal handler and by any thread that loses the display or the window, read by
// the main loop: a lock-free atomic serves both.
std::atomic<int> stopCause{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Whether a stop signal has come: the one after it ends the process.
std::atomic<bool> signalCame{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void Record(StopCause Cause) {
  int none = static_cast<int>(StopCause::None);
  stopCause.compare_exchange_strong(none, static_cast<int>(Cause));
}

StopCause CauseOf(int Signal) {
  switch (Signal) {
    case SIGINT:
      return StopCause::Interrupt;
    case SIGHUP:
      return StopCause::Hangup;
    default:
      return StopCause::Terminate;
  }
}

// The signal's default action, taken as soon as the handler returns (the signal is held back while
// it runs): the process ends as killed by that signal, which is what its parent expects to see.
void EndBySignal(int Signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(Signal, &action, nullptr);
  raise(Signal);
}

extern "C" void TakeStopSignal(int Signal) {
  if (signalCame.exchange(true)) {
    EndBySignal(Signal);
    return;
  }
  Record(CauseOf(Signal));
}

}  // namespace

void CatchStopSignals() {
  stopCause = static_cast<int>(StopCause::None);
  signalCame = false;
  struct sigaction action {};
  action.sa_handler = TakeStopSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a second signal arriving while the first is recorded waits its turn.
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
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
    case StopCause::Hangup:
      return "SIGHUP received";
    case StopCause::DisplayLost:
      return "the display was lost";
    case StopCause::WindowLost:
      return "the window was lost";
    case StopCause::WindowClosed:
      return "the window was closed";
  }
  return "";
}

}  // namespace platform
