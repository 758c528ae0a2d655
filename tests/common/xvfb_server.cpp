#include "tests/common/xvfb_server.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "tests/common/child_process.h"

namespace testing_support {

XvfbServer::XvfbServer(const std::string& Screen, const std::vector<std::string>& More) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // Without -noreset the server resets each time its last client leaves, and a client connecting
  // while it resets is hung up on: a test's checks that connect and leave (is the window manager up
  // yet?) would make the next client (the window manager itself) fail at random.
  std::vector<std::string> arguments = {
      "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", Screen, "-nolisten", "tcp", "-noreset"};
  arguments.insert(arguments.end(), More.begin(), More.end());
  pid_ = StartChild("/usr/bin/Xvfb", arguments);
  close(fds[1]);
  // The server writes its display number once it accepts connections, however long a loaded
  // machine takes; a server that did not start closes the pipe without a word. The bound, far above
  // a start under load, only keeps a hung server from hanging its test.
  std::string number;
  bool complete = false;
  const auto deadline = std::chrono::steady_clock::now() + kReadyWithin;
  while (pid_ > 0 && !complete) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fds[0], POLLIN, 0};
    const int polled = left.count() > 0 ? poll(&ready, 1, int(left.count())) : 0;
    if (polled < 0 && errno == EINTR) continue;
    char c;
    if (polled <= 0 || read(fds[0], &c, 1) != 1) break;
    complete = c == '\n';
    if (!complete) number += c;
  }
  close(fds[0]);
  if (complete && !number.empty())
    display_ = ":" + number;
  else
    Stop();
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop() {
  StopChild(pid_);
  pid_ = -1;
}

}  // namespace testing_support
