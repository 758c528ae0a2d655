// A stop asked while a call waits for a process of its own (SDL's message box on X11) ends that
// process: every process the watching thread starts while the watch lives, whether before or after
// the stop, and one that took the number of a process the thread had started before the watch and
// that has since ended and been waited for. The processes the thread started before the watch, and
// those another thread starts, are left alone. Each case runs in a copy of the test's process (a
// stop, once asked, stays asked) with real child processes that wait until they are killed.
#include "platform/stop_ends_children.h"

#include <gtest/gtest.h>
#include <linux/sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/stop_signals.h"
#include "tests/common/child_process.h"

namespace {

using platform::StopEndsChildren;

// How a copy tells the test how its case went.
constexpr int kAsExpected = 0;
constexpr int kEndedWrongly = 2;        // the process was ended though it is not the watch's
constexpr int kLivedWrongly = 3;        // the process lived on though the watch should have ended it
constexpr int kWatchIdle = 4;           // a process started under the watch outlived the stop
constexpr int kNoNumberChosen = 5;      // this system lets no process choose its number
constexpr int kKilled = 128 + SIGKILL;  // the status of a process the watch ended
const char* const kMeaning =
    "(2: ended though not the watch's; 3: lived on though the watch's; 4: the watch never acted)";

// Only async-signal-safe calls here: the copy may hold a thread of the watch's.
[[noreturn]] void WaitToBeKilled() {
  // Ends with the thread that started it, whatever the case's end.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (;;) pause();
}

// A child of the calling thread that waits until it is killed.
pid_t StartWaiter() {
  const pid_t pid = fork();
  if (pid == 0) WaitToBeKilled();
  return pid;
}

// The same, numbered Pid (a number no process has); -1 where the system lets no process choose its
// number (it takes the right to administer the system).
pid_t StartWaiterNumbered(pid_t Pid) {
  clone_args args{};
  args.exit_signal = SIGCHLD;
  args.set_tid = reinterpret_cast<uintptr_t>(&Pid);
  args.set_tid_size = 1;
  const long pid = syscall(SYS_clone3, &args, sizeof args);
  if (pid == 0) WaitToBeKilled();
  return pid_t(pid);
}

// A child started by another thread of the process, which stays until the case ends (the children
// of a thread that ends go to another thread).
class OtherThreadsChild {
 public:
  OtherThreadsChild()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          pid_ = StartWaiter();
          changed_.notify_all();
          changed_.wait(lock, [this] { return ending_; });
        }) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return pid_ != 0; });
  }
  ~OtherThreadsChild() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  pid_t Pid() const { return pid_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  pid_t pid_ = 0;
  bool ending_ = false;
  std::thread thread_;  // last: it sets the others
};

enum class Started {
  BeforeTheWatch,
  UnderTheWatch,
  AfterTheStop,
  ByAnotherThread,
  OnTheNumberOfOneFromBefore  // that one ended and was waited for under the watch
};

struct ChildCase {
  const char* name;
  Started started;
  bool ended;  // by the watch, once the stop is asked
};

// The case, in a copy of the process. A child started under the watch before the stop shows when
// the watch has looked after the stop: each look judges every child the thread has.
int RunCase(const ChildCase& Case) {
  pid_t child = Case.started == Started::BeforeTheWatch ? StartWaiter() : -1;
  const pid_t fromBefore = Case.started == Started::OnTheNumberOfOneFromBefore ? StartWaiter() : -1;
  auto watch = std::make_unique<StopEndsChildren>();
  std::unique_ptr<OtherThreadsChild> other;
  if (Case.started == Started::ByAnotherThread) {
    other = std::make_unique<OtherThreadsChild>();
    child = other->Pid();
  }
  if (Case.started == Started::UnderTheWatch) child = StartWaiter();
  if (Case.started == Started::OnTheNumberOfOneFromBefore) {
    testing_support::KillChild(fromBefore);
    child = StartWaiterNumbered(fromBefore);
    if (child < 0) return kNoNumberChosen;
  }
  const pid_t lookedAt = StartWaiter();
  platform::RequestStop(platform::StopCause::Terminate);
  if (Case.started == Started::AfterTheStop) child = StartWaiter();
  const auto within = std::chrono::seconds(10);
  if (testing_support::EndedStatusWithin(lookedAt, within) != kKilled) return kWatchIdle;
  const int end =
      Case.ended ? testing_support::EndedStatusWithin(child, within) : testing_support::EndedStatus(child);
  watch.reset();
  // Only one still running is ours to kill: the number of one waited for may be another's now.
  if (end < 0) testing_support::KillChild(child);
  if (Case.ended) return end == kKilled ? kAsExpected : kLivedWrongly;
  return end < 0 ? kAsExpected : kEndedWrongly;
}

TEST(PlatformStopEndsChildren, AStopEndsTheProcessesTheWatchingThreadStartedUnderTheWatchAlone) {
  const ChildCase cases[] = {
      {"started by the thread before the watch", Started::BeforeTheWatch, false},
      {"started by the thread under the watch", Started::UnderTheWatch, true},
      {"started by the thread after the stop", Started::AfterTheStop, true},
      {"started by another thread under the watch", Started::ByAnotherThread, false},
      {"started by the thread on the number of one it had started before, since ended",
       Started::OnTheNumberOfOneFromBefore, true},
  };
  std::vector<pid_t> copies;
  for (const ChildCase& c : cases)
    copies.push_back(testing_support::StartChildRunning([&c] { _exit(RunCase(c)); }));
  for (size_t i = 0; i < copies.size(); ++i) {
    ASSERT_GT(copies[i], 0);
    const int status = testing_support::EndedStatusWithin(copies[i], std::chrono::seconds(30));
    if (status < 0) testing_support::KillChild(copies[i]);
    if (status == kNoNumberChosen) {
      std::printf("[ SKIPPED  ] %s: this system lets no process choose its number\n", cases[i].name);
      continue;
    }
    EXPECT_EQ(status, kAsExpected) << cases[i].name << " " << kMeaning;
  }
}

}  // namespace
