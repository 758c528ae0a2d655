#include "platform/stop_ends_children.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/stop_signals.h"

namespace platform {

namespace {

// How often a stop is looked for: the time a box may stay once the stop is asked.
constexpr std::chrono::milliseconds kLookEvery{20};

// The children the thread has started that have not been waited for, as the kernel lists them
// (those started by the process's other threads are theirs).
std::vector<pid_t> ChildrenOf(pid_t Thread) {
  std::ifstream listed("/proc/self/task/" + std::to_string(Thread) + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; listed >> child;) children.push_back(child);
  return children;
}

// A handle on the process numbered Pid now (a pidfd), which stays that process's; -1 when no process
// has the number. Through the system call itself: the C library declares its own wrappers for C
// alone.
int HandleOn(pid_t Pid) { return int(syscall(SYS_pidfd_open, Pid, 0)); }

// Ends the process the handle holds, if it still runs.
void Kill(int Handle) { syscall(SYS_pidfd_send_signal, Handle, SIGKILL, nullptr, 0); }

// Whether the process the handle holds has ended (its number may be another's by now).
bool Ended(int Handle) {
  pollfd ended{Handle, POLLIN, 0};
  return poll(&ended, 1, 0) == 1;
}

}  // namespace

StopEndsChildren::StopEndsChildren() : thread_(gettid()) {
  for (const pid_t child : ChildrenOf(thread_)) {
    const int handle = HandleOn(child);
    // One that is gone already is no child of the thread's any more.
    if (handle >= 0) fromTheStart_.push_back(Child{child, handle});
  }
  watch_ = std::make_unique<PeriodicWatch>(kLookEvery, [this] { Look(); });
}

StopEndsChildren::~StopEndsChildren() {
  watch_.reset();
  for (const Child& child : fromTheStart_) close(child.handle);
}

bool StopEndsChildren::FromTheStart(pid_t Pid) const {
  // One from the start that has not ended still has its number: the handle holds that very process.
  return std::any_of(fromTheStart_.begin(), fromTheStart_.end(),
                     [Pid](const Child& child) { return child.pid == Pid && !Ended(child.handle); });
}

void StopEndsChildren::Look() const {
  // Again at each look: the process may start after the stop.
  if (!StopSignalled()) return;
  std::vector<Child> listed;
  for (const pid_t child : ChildrenOf(thread_))
    if (const int handle = HandleOn(child); handle >= 0) listed.push_back(Child{child, handle});
  // A handle holds the child listed only where the number is listed still: else that child ended and
  // was waited for in between, and the number may have gone to a process of another's. The signal
  // goes through the handle, so it never reaches a process that takes the number later.
  const std::vector<pid_t> still = ChildrenOf(thread_);
  for (const Child& child : listed) {
    if (std::find(still.begin(), still.end(), child.pid) != still.end() && !FromTheStart(child.pid))
      Kill(child.handle);
    close(child.handle);
  }
}

}  // namespace platform
