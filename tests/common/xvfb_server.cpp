#include "tests/common/xvfb_server.h"

#include <unistd.h>

#include "tests/common/child_process.h"

namespace testing_support {

XvfbServer::XvfbServer(const std::string& Screen, const std::vector<std::string>& More) {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::vector<std::string> arguments = {
      "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", Screen, "-nolisten", "tcp"};
  arguments.insert(arguments.end(), More.begin(), More.end());
  pid_ = StartChild("/usr/bin/Xvfb", arguments);
  close(fds[1]);
  // The server writes its display number once it accepts connections; a server that did not start
  // closes the pipe without a word.
  std::string number;
  char c;
  while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop() {
  StopChild(pid_);
  pid_ = -1;
}

}  // namespace testing_support
