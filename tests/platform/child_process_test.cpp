// The programs a test starts beside itself end with the test's process: a test that aborts leaves
// no X server or window manager behind on the machine.
#include "tests/common/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Whether the process runs (a process that ended but was not reaped yet, a zombie, does not).
bool Runs(pid_t Pid) {
  std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
  std::string pid, name, state;
  if (!(stat >> pid >> name >> state)) return false;
  return state != "Z" && state != "X";
}

TEST(TestSupport_ChildProcess, AChildEndsWithTheProcessThatStartedIt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    // The test's process: starts its child, says which it is, and aborts.
    const pid_t child = testing_support::StartChild("/bin/sleep", {"sleep", "600"});
    (void)!write(fds[1], &child, sizeof child);
    signal(SIGABRT, SIG_DFL);
    std::abort();
  }
  close(fds[1]);
  pid_t child = -1;
  ASSERT_EQ(read(fds[0], &child, sizeof child), ssize_t(sizeof child));
  close(fds[0]);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(test, &status, 0), test);
  EXPECT_TRUE(WIFSIGNALED(status));
  // The kernel sends the child its signal as the parent goes; it ends in its own time.
  bool running = true;
  for (int pass = 0; pass < 500 && running; ++pass) {
    running = Runs(child);
    if (running) usleep(10 * 1000);
  }
  EXPECT_FALSE(running);
  if (running) kill(child, SIGKILL);
}

TEST(TestSupport_ChildProcess, AProgramThatIsNotThereIsNotStarted) {
  EXPECT_EQ(testing_support::StartChild("/nonexistent/program", {"program"}), -1);
}

}  // namespace
