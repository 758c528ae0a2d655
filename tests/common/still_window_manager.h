#pragma once
// A window manager that takes every window's request to be mapped and never maps one, as a manager
// still starting or one that hangs does: a window asked to show on that display never shows. It
// holds the display's redirection for as long as the object lives. Ready() is false when Xlib is
// missing, the display cannot be opened, or another manager holds the display already.
#include <string>

namespace testing_support {

class StillWindowManager {
 public:
  explicit StillWindowManager(const std::string& Display);
  // The libraries stay loaded: what Xlib keeps for the process must be traceable to it.
  ~StillWindowManager();
  StillWindowManager(const StillWindowManager&) = delete;
  StillWindowManager& operator=(const StillWindowManager&) = delete;

  bool Ready() const { return ready_; }

 private:
  void* x11_ = nullptr;
  void* display_ = nullptr;
  bool ready_ = false;
};

}  // namespace testing_support
