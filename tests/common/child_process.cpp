/*
 * Starts, waits for and stops child processes for tests on Linux. StartChild and StartChildRunning
 * fork. The child ties its life to the test process, sends standard output and error to /dev/null,
 * and then either execs a program with the inherited environment plus overrides, or runs a
 * function and exits 0, or 1 if the function throws. The wait helpers return an exit status, or -1
 * for a bad pid, a child still running or a child already reaped. WaitUntilLockedElsewhere polls
 * until another process holds a file lock.
 */
#include "tests/common/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/file_lock.h"

extern char** environ;

namespace testing_support {

namespace {

// "A=1" gives "A"; a setting with no '=' is its own name, because find returns npos and substr
// then takes everything.
std::string NameOf(const std::string& Setting) { return Setting.substr(0, Setting.find('=')); }

// Drops each inherited variable whose name matches one of Settings, then appends Settings, so
// "HOME=x" replaces the inherited HOME instead of sitting beside it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& Settings) {
  std::vector<std::string> all;
  for (char** e = environ; *e; ++e) {
    const std::string setting = *e;
    bool replaced = false;
    for (const std::string& s : Settings) replaced = replaced || NameOf(s) == NameOf(setting);
    if (!replaced) all.push_back(setting);
  }
  all.insert(all.end(), Settings.begin(), Settings.end());
  return all;
}

// The pointers point into Strings, so they stay valid only while Strings lives unchanged. The
// trailing nullptr ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& Strings) {
  std::vector<char*> out;
  for (std::string& s : Strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// In the child, right after the fork: only async-signal-safe calls. The kernel ends the child when
// the test's process goes, however it goes; a parent that went before this was reached shows as
// another parent. Standard output and error go to /dev/null.
void SettleChildOf(pid_t Parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // Catches a parent that died between the fork and prctl, which the death signal would not cover.
  if (getppid() != Parent) _exit(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
}

}  // namespace

pid_t StartChild(const std::string& Path, const std::vector<std::string>& Arguments,
                 const std::vector<std::string>& Environment) {
  // A path that is not executable gives -1 without forking.
  if (access(Path.c_str(), X_OK) != 0) return -1;
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  std::vector<std::string> arguments = Arguments;
  std::vector<std::string> environment = EnvironmentWith(Environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  // The parent gets the child's pid, or -1 if fork failed.
  if (pid != 0) return pid;
  SettleChildOf(parent);
  execve(Path.c_str(), argv.data(), envp.data());
  // Reached only when execve fails.
  _exit(127);
}

pid_t StartChildRunning(const std::function<void()>& Body) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  SettleChildOf(parent);
  try {
    Body();
  } catch (...) {
    _exit(1);
  }
  _exit(0);
}

int WaitForChild(pid_t Pid) {
  int status = 0;
  // Blocks until the child ends. A child killed by a signal gives -1 here, unlike EndedStatus.
  if (Pid <= 0 || waitpid(Pid, &status, 0) != Pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int EndedStatus(pid_t Pid) {
  int status = 0;
  // With WNOHANG, a child still running makes waitpid return 0, giving -1. Once the child is
  // reaped, later calls also fail, so its status can be read only once.
  if (Pid <= 0 || waitpid(Pid, &status, WNOHANG) != Pid) return -1;
  // A child killed by SIGKILL reports 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int EndedStatusWithin(pid_t Pid, std::chrono::milliseconds Within) {
  const auto giveUp = std::chrono::steady_clock::now() + Within;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (const int status = EndedStatus(Pid); status >= 0) return status;
    // Polls every 5 ms until the deadline, then gives -1.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

void KillChild(pid_t Pid) {
  if (Pid <= 0) return;
  kill(Pid, SIGKILL);
  // Reaps the child so it does not linger as a zombie.
  waitpid(Pid, nullptr, 0);
}

bool WaitUntilLockedElsewhere(const std::string& File) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    platform::FileLock probe;
    // If the lock can be taken, nobody else holds it yet, so it is released and tried again, for
    // up to 20 seconds.
    if (probe.Take(File) == platform::FileLock::Outcome::HeldElsewhere) return true;
    probe.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void StopChild(pid_t Pid) {
  if (Pid <= 0) return;
  kill(Pid, SIGTERM);
  // Waits with no time limit, so a child that ignores SIGTERM blocks here.
  waitpid(Pid, nullptr, 0);
}

}  // namespace testing_support
