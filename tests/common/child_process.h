#pragma once
// Programs a test starts beside itself (an X server, a window manager): each ends with the test's
// process, also when the test aborts and never reaches the object that would stop it.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Starts Path with Arguments (Arguments[0] is the program's name) and this process's environment
// with Environment's "NAME=value" entries put over it; its standard output and error go to
// /dev/null. -1 when it could not be started.
pid_t StartChild(const std::string& Path, const std::vector<std::string>& Arguments,
                 const std::vector<std::string>& Environment = {});

// Runs Body in a copy of this process (a fork, taken before the test starts threads of its own),
// which ends when Body returns or raises, or when the test's process goes. -1 when it could not be
// started.
pid_t StartChildRunning(const std::function<void()>& Body);

// Asks the child to end and waits for it.
void StopChild(pid_t Pid);
// Waits for the child to end: its exit status, or -1 when it did not end by exiting.
int WaitForChild(pid_t Pid);
// The child's status once it has ended (its exit status, or 128 + the signal that ended it),
// having waited for it; -1 while it runs.
int EndedStatus(pid_t Pid);
// EndedStatus, looked at until the child ends or Within has passed: -1 when it still runs then.
int EndedStatusWithin(pid_t Pid, std::chrono::milliseconds Within);
// Ends the child as a crash would (SIGKILL: nothing of its own runs) and waits for it.
void KillChild(pid_t Pid);

// Waits until some other holder has the lock on the file (platform::FileLock); false when none
// does within the time a process needs to start.
bool WaitUntilLockedElsewhere(const std::string& File);

}  // namespace testing_support
