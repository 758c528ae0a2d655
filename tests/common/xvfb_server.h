#pragma once
// An Xvfb server of the test's own, on a display number the server picks itself, with no window
// manager; stopped when the object goes. The constructor waits until the server accepts
// connections; display() is empty when Xvfb is missing, ended, or did not start within kReadyWithin.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class XvfbServer {
 public:
  // Screen is Xvfb's "WxHxD" (for example "1920x1080x24"); More are further arguments of Xvfb's
  // (for example {"-extension", "MIT-SHM"} for a server without shared memory).
  explicit XvfbServer(const std::string& Screen = "1920x1080x24", const std::vector<std::string>& More = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  static constexpr std::chrono::seconds kReadyWithin{90};

  const std::string& display() const { return display_; }
  // Ends the server now, as a display that goes away under its clients.
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_support
