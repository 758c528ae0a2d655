#pragma once
// A window manager of the test's own (openbox) on a test's X server, stopped when the object goes.
// Ready() is true once the manager has named itself on the root window as the desktop conventions
// ask (_NET_SUPPORTING_WM_CHECK), which the constructor waits for; false when openbox is missing,
// ended, or did not come up within kReadyWithin.
#include <sys/types.h>

#include <chrono>
#include <string>

namespace testing_support {

class WindowManager {
 public:
  explicit WindowManager(const std::string& Display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  static constexpr std::chrono::seconds kReadyWithin{90};

  bool Ready() const { return ready_; }

 private:
  // Whether the root window of the display names a window manager's own window.
  static bool Named(const std::string& Display);

  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace testing_support
