#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// Written by the signal handler and by any thread that loses the display or the window, read by
// the main loop: lock-free atomics serve both.
std::atomic<int> stopCause{0};
static_assert(std::atomic<int>::is_always_lock_free);
// When the first stop signal came, in nanoseconds of the monotonic clock; -1 while none has.
std::atomic<int64_t> firstSignalAt{-1};
static_assert(std::atomic<int64_t>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int64_t kGraceNanoseconds = std::chrono::nanoseconds(StopSignalGrace).count();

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

// Everything below runs in the signal handler: async-signal-safe calls only.

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void SetAction(int Signal, void (*Handler)(int)) {
  struct sigaction action {};
  action.sa_handler = Handler;
  sigemptyset(&action.sa_mask);
  sigaction(Signal, &action, nullptr);
}

// Standard error once the terminal may be gone. A pipe or a terminal is opened again on an open
// file of its own that never blocks (the one the program shares with the shell that started it
// keeps its mode); one that cannot be opened again (a terminal hung up, a pipe whose reader went)
// gives way to /dev/null. A write to a terminal from a process the terminal no longer has in front
// would stop the process (SIGTTOU): it goes through instead, or fails.
void LetGoOfStandardError() {
  SetAction(SIGTTOU, SIG_IGN);
  struct stat status {};
  if (fstat(STDERR_FILENO, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) return;
  int replacement = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (replacement < 0) replacement = open("/dev/null", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (replacement < 0) return;
  dup2(replacement, STDERR_FILENO);
  close(replacement);
}

// The signal's default action, taken as soon as the handler returns (the signal is held back while
// it runs): the process ends as killed by that signal, which is what its parent expects to see.
void EndBySignal(int Signal) {
  SetAction(Signal, SIG_DFL);
  raise(Signal);
}

extern "C" void TakeStopSignal(int Signal) {
  const int callersError = errno;
  const int64_t now = MonotonicNanoseconds();
  int64_t first = -1;
  if (firstSignalAt.compare_exchange_strong(first, now)) {
    Record(CauseOf(Signal));
    LetGoOfStandardError();
  } else if (Signal != SIGHUP && now - first >= kGraceNanoseconds) {
    EndBySignal(Signal);
  }
  errno = callersError;
}

// A SIGHUP ignored by whoever started the program (nohup) says the program is to outlive its
// terminal.
bool StartedIgnoring(int Signal) {
  struct sigaction current {};
  return Signal == SIGHUP && sigaction(Signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void CatchStopSignals() {
  stopCause = static_cast<int>(StopCause::None);
  firstSignalAt = -1;
  // A write to a pipe whose reader went fails instead of killing the program where it stands.
  SetAction(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = TakeStopSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a second signal arriving while the first is recorded waits its turn.
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kStopSignals)
    if (!StartedIgnoring(signal)) sigaction(signal, &action, nullptr);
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
