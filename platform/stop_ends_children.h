#pragma once
// A call that starts a process of its own and waits for it, deaf to a stop signal, would hold the
// program for ever when that process never ends: SDL shows its message box on X11 from a copy of
// the program (or from a helper program it starts), and a box nobody answers never goes. While an
// object of this class lives, a stop asked (StopSignalled) ends, as if they had finished, the
// processes that the thread which made the object starts from then on: those it started before, and
// every process another thread starts, are left alone. A process that has ended and been waited
// for gives its number back to the system, which may give it to any process: none is ever taken
// for another by its number. It takes Linux 5.3 or later (handles on processes) with the lists of
// a thread's children in /proc (CONFIG_PROC_CHILDREN, as distributions build it); elsewhere nothing
// is ended, and a box stays until it is answered.
#include <sys/types.h>

#include <memory>
#include <vector>

#include "platform/periodic_watch.h"

namespace platform {

class StopEndsChildren {
 public:
  // Returns once the watch is under way (PeriodicWatch): the process may be copied at once.
  StopEndsChildren();
  // Neither copied nor moved: the watch's thread holds this object.
  ~StopEndsChildren();

 private:
  // A child by its number and a handle on the process itself (a pidfd), which stays that
  // process's once the number goes to another.
  struct Child {
    pid_t pid;
    int handle;
  };

  // Once a stop is asked, ends the thread's children that were not there from the start.
  void Look() const;
  // Whether the process the handle holds, numbered Pid, is one of the children from the start.
  bool FromTheStart(pid_t Pid) const;

  const pid_t thread_;  // whose children are watched
  std::vector<Child> fromTheStart_;
  std::unique_ptr<PeriodicWatch> watch_;  // last: it reads the others
};

}  // namespace platform
