// Stop requests in a process of their own (a child, whose signals cannot reach the test). Signals
// that come together (a terminal closing sends SIGHUP several times, a service manager SIGTERM and
// SIGHUP at once) are one request: recorded with the first one's reason, and the process goes on
// to its orderly stop. A SIGINT or SIGTERM that comes past the grace is a person asking again: it
// ends the process at once, by the signal's own default action. SIGHUP never does, and under nohup
// it is not even recorded. Once a stop signal has come, standard error (a pipe whose reader went, a
// full pipe nobody reads, a terminal that has the process in the background) can neither kill the
// process, nor stop it, nor hold it up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/stop_signals.h"
#include "tests/common/child_process.h"

namespace {

using platform::StopCause;
using Clock = std::chrono::steady_clock;

// Exit statuses by which a child tells what went wrong.
constexpr int kWrongRecord = 2;
constexpr int kOtherReason = 3;
constexpr int kStopped = 4;
const char* const kExitMeaning =
    "(exit 2: a stop recorded against the case, or none where it wants one; 3: another reason; 4: "
    "stopped by its terminal)";

// How the child went: "goes on" (it lived to its end), "killed by N", "exited with N", or "still
// running" when it had not ended long after it should have (a write that blocks), and is then
// killed. Waits for all the children at once: each may take a grace or two.
std::vector<std::string> EndsOf(const std::vector<pid_t>& Children) {
  std::vector<std::string> ends;
  const auto giveUp = Clock::now() + std::chrono::seconds(20);
  for (const pid_t child : Children) {
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waited != child) {
      testing_support::KillChild(child);
      ends.push_back("still running");
    } else if (WIFSIGNALED(status)) {
      ends.push_back("killed by " + std::to_string(WTERMSIG(status)));
    } else {
      const int code = WEXITSTATUS(status);
      ends.push_back(code == 0 ? "goes on" : "exited with " + std::to_string(code));
    }
  }
  return ends;
}

std::string KilledBy(int Signal) { return "killed by " + std::to_string(Signal); }

// A wait well past the grace: what follows is another request, as a person makes it.
void Later() { std::this_thread::sleep_for(platform::StopSignalGrace + std::chrono::milliseconds(300)); }

struct SignalCase {
  const char* name;
  bool startedUnderNohup;
  StopCause askedFirst;                  // from inside the program, before any signal; None for none
  std::vector<std::vector<int>> bursts;  // signals sent together; the bursts a grace and more apart
  std::vector<const char*> reasons;      // the stop's reason after each burst the process lives through
  std::string end;
};

TEST(PlatformStopSignals, SignalsTogetherAreOneRequestAndOnlyALaterRepeatEndsTheProcess) {
  const SignalCase cases[] = {
      {"a terminal closed: SIGHUP three times at once",
       false,
       StopCause::None,
       {{SIGHUP, SIGHUP, SIGHUP}},
       {"SIGHUP received"},
       "goes on"},
      {"a service stop: SIGTERM then SIGHUP at once",
       false,
       StopCause::None,
       {{SIGTERM, SIGHUP}},
       {"SIGTERM received"},
       "goes on"},
      {"Ctrl+C passed on by a wrapper as well: SIGINT twice at once",
       false,
       StopCause::None,
       {{SIGINT, SIGINT}},
       {"SIGINT received"},
       "goes on"},
      {"Ctrl+C twice, a second apart",
       false,
       StopCause::None,
       {{SIGINT}, {SIGINT}},
       {"SIGINT received"},
       KilledBy(SIGINT)},
      {"a service stop, then Ctrl+C",
       false,
       StopCause::None,
       {{SIGTERM}, {SIGINT}},
       {"SIGTERM received"},
       KilledBy(SIGINT)},
      {"a terminal closed, then a service stop",
       false,
       StopCause::None,
       {{SIGHUP}, {SIGTERM}},
       {"SIGHUP received"},
       KilledBy(SIGTERM)},
      {"a service stop, then the terminal closed",
       false,
       StopCause::None,
       {{SIGTERM}, {SIGHUP, SIGHUP}},
       {"SIGTERM received", "SIGTERM received"},
       "goes on"},
      {"the window closed, then Ctrl+C twice",
       false,
       StopCause::WindowClosed,
       {{SIGINT}, {SIGINT}},
       {"the window was closed"},
       KilledBy(SIGINT)},
      {"started under nohup: the terminal closed, then a service stop",
       true,
       StopCause::None,
       {{SIGHUP}, {SIGTERM, SIGHUP}},
       {"", "SIGTERM received"},
       "goes on"},
  };
  std::vector<pid_t> children;
  for (const SignalCase& c : cases) {
    children.push_back(testing_support::StartChildRunning([&c] {
      // What the child inherits from the test's own runner is not the case's to depend on.
      for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
      if (c.startedUnderNohup) ::signal(SIGHUP, SIG_IGN);
      platform::CatchStopSignals();
      if (c.askedFirst != StopCause::None) platform::RequestStop(c.askedFirst);
      for (size_t burst = 0; burst < c.bursts.size(); ++burst) {
        if (burst > 0) Later();
        for (const int signal : c.bursts[burst]) raise(signal);
        if (burst >= c.reasons.size()) continue;
        const std::string reason = c.reasons[burst];
        if (platform::StopSignalled() == reason.empty()) _exit(kWrongRecord);
        if (platform::StopReason() != reason) _exit(kOtherReason);
      }
    }));
    ASSERT_GT(children.back(), 0);
  }
  const std::vector<std::string> ends = EndsOf(children);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ends[i], cases[i].end) << cases[i].name << " " << kExitMeaning;
}

// Standard error made a pipe whose reading end the process holds: Reader gets that end.
void ErrorsIntoAPipe(int& Reader) {
  int ends[2];
  if (pipe(ends) != 0) _exit(1);
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
  Reader = ends[0];
}

// A whole pipe's worth written into standard error, left unread.
void FillStandardError() {
  const int flags = fcntl(STDERR_FILENO, F_GETFL);
  fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(STDERR_FILENO, block.data(), block.size()) > 0) {
  }
  fcntl(STDERR_FILENO, F_SETFL, flags);
}

// A stop signal, then the messages a stop may write on standard error.
void StopAndWriteToStandardError() {
  platform::CatchStopSignals();
  raise(SIGHUP);
  const std::string message(8192, 'm');
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  (void)!write(STDERR_FILENO, "Stopping\n", 9);
}

// In a session of its own on a new terminal that stops background writers (TOSTOP), Body runs in a
// background process group, as a program started with & from the terminal's shell: its end is this
// process's end, and its being stopped ends this process with kStopped.
void InTheBackgroundOfATerminal(const std::function<void()>& Body) {
  setsid();
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) _exit(1);
  // The first terminal a session leader opens becomes its controlling terminal.
  const int device = open(ptsname(terminal), O_RDWR);
  termios settings{};
  if (device < 0 || tcgetattr(device, &settings) != 0) _exit(1);
  settings.c_lflag |= TOSTOP;
  tcsetattr(device, TCSANOW, &settings);
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    dup2(device, STDERR_FILENO);
    for (const int signal : {SIGTTOU, SIGPIPE}) ::signal(signal, SIG_DFL);
    Body();
    _exit(0);
  }
  int status = 0;
  if (job < 0 || waitpid(job, &status, WUNTRACED) != job) _exit(1);
  if (WIFSTOPPED(status)) {
    kill(job, SIGKILL);
    _exit(kStopped);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

TEST(PlatformStopSignals, OnceAStopSignalCameStandardErrorNeitherKillsStopsNorHoldsUpTheProcess) {
  struct StreamCase {
    const char* name;
    std::function<void()> body;
  };
  const StreamCase cases[] = {
      {"a pipe whose reader went (the terminal's pager closed with it)",
       [] {
         ::signal(SIGPIPE, SIG_DFL);
         int reader = -1;
         ErrorsIntoAPipe(reader);
         close(reader);
         StopAndWriteToStandardError();
       }},
      {"a full pipe nobody reads",
       [] {
         int reader = -1;
         ErrorsIntoAPipe(reader);
         FillStandardError();
         StopAndWriteToStandardError();
       }},
      {"a terminal that has the process in the background",
       [] { InTheBackgroundOfATerminal(StopAndWriteToStandardError); }},
  };
  std::vector<pid_t> children;
  for (const StreamCase& c : cases) {
    children.push_back(testing_support::StartChildRunning(c.body));
    ASSERT_GT(children.back(), 0);
  }
  const std::vector<std::string> ends = EndsOf(children);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ends[i], "goes on") << cases[i].name << " " << kExitMeaning;
}

}  // namespace
