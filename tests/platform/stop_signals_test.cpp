// Stop requests in a process of their own (a child, whose signals cannot reach the test): the first
// stop signal is recorded with its reason and the process goes on to its orderly stop; the next one
// ends the process at once, by the signal's own default action, as a second Ctrl+C ends a terminal
// program. A stop asked from inside (the window closed) counts as no signal: the first Ctrl+C that
// follows it is still only recorded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/stop_signals.h"
#include "tests/common/child_process.h"

namespace {

using platform::StopCause;

struct StopCase {
  const char* name;
  StopCause askedFirst;       // from inside the program, before any signal; None for none
  std::vector<int> recorded;  // signals the process lives through, in order
  const char* reason;         // the stop's reason after them
  int endsAtOnce;             // the signal after them, which ends the process
};

// How the child went: "killed by N", "exited with N".
std::string EndOf(pid_t Child) {
  int status = 0;
  if (waitpid(Child, &status, 0) != Child) return "not waited for";
  if (WIFSIGNALED(status)) return "killed by " + std::to_string(WTERMSIG(status));
  return "exited with " + std::to_string(WEXITSTATUS(status));
}

TEST(PlatformStopSignals, TheFirstStopSignalIsRecordedAndTheNextEndsTheProcess) {
  const StopCase cases[] = {
      {"Ctrl+C twice", StopCause::None, {SIGINT}, "SIGINT received", SIGINT},
      {"a terminal closed, then a service stop", StopCause::None, {SIGHUP}, "SIGHUP received", SIGTERM},
      {"a service stop, then Ctrl+C", StopCause::None, {SIGTERM}, "SIGTERM received", SIGINT},
      {"the window closed, then Ctrl+C twice",
       StopCause::WindowClosed,
       {SIGINT},
       "the window was closed",
       SIGINT},
  };
  for (const StopCase& c : cases) {
    const pid_t child = testing_support::StartChildRunning([&c] {
      platform::CatchStopSignals();
      if (c.askedFirst != StopCause::None) platform::RequestStop(c.askedFirst);
      for (const int signal : c.recorded) raise(signal);
      // Exit statuses tell what went wrong where the process should have been ended.
      if (!platform::StopSignalled()) _exit(2);
      if (platform::StopReason() != c.reason) _exit(3);
      raise(c.endsAtOnce);
      _exit(4);
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(EndOf(child), "killed by " + std::to_string(c.endsAtOnce))
        << c.name << " (exit 2: no stop recorded, 3: another reason, 4: the process went on)";
  }
}

}  // namespace
