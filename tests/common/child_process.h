#pragma once
// Programs a test starts beside itself (an X server, a window manager): each ends with the test's
// process, also when the test aborts and never reaches the object that would stop it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// Starts Path with Arguments (Arguments[0] is the program's name) and this process's environment
// with Environment's "NAME=value" entries put over it; its standard output and error go to
// /dev/null. -1 when it could not be started.
pid_t StartChild(const std::string& Path, const std::vector<std::string>& Arguments,
                 const std::vector<std::string>& Environment = {});

// Asks the child to end and waits for it.
void StopChild(pid_t Pid);

}  // namespace testing_support
