#include "tests/common/window_manager.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>

#include "tests/common/child_process.h"

namespace testing_support {

WindowManager::WindowManager(const std::string& Display) {
  if (Display.empty()) return;
  // No session manager and no autostart: the manager alone, as a desktop's would stand.
  pid_ = StartChild("/usr/bin/openbox", {"openbox", "--sm-disable"}, {"DISPLAY=" + Display});
  // The manager names itself once it manages the screen: that is waited for, however long a loaded
  // machine takes to start it, unless the manager ended. A manager that never does is not ready;
  // the bound, far above a start under load, only keeps a broken one from hanging its test.
  const auto deadline = std::chrono::steady_clock::now() + kReadyWithin;
  while (pid_ > 0 && !ready_ && std::chrono::steady_clock::now() < deadline) {
    ready_ = Named(Display);
    if (ready_) break;
    if (EndedStatus(pid_) != -1) {
      pid_ = -1;  // reaped: nothing to stop
      break;
    }
    usleep(20 * 1000);
  }
}

WindowManager::~WindowManager() { StopChild(pid_); }

bool WindowManager::Named(const std::string& Display) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW);
  if (!xlib) return false;
  using XDisplay = void;
  auto open = reinterpret_cast<XDisplay* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
  auto close = reinterpret_cast<int (*)(XDisplay*)>(dlsym(xlib, "XCloseDisplay"));
  auto internAtom =
      reinterpret_cast<unsigned long (*)(XDisplay*, const char*, int)>(dlsym(xlib, "XInternAtom"));
  auto rootOf = reinterpret_cast<unsigned long (*)(XDisplay*)>(dlsym(xlib, "XDefaultRootWindow"));
  auto getProperty =
      reinterpret_cast<int (*)(XDisplay*, unsigned long, unsigned long, long, long, int, unsigned long,
                               unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**)>(
          dlsym(xlib, "XGetWindowProperty"));
  auto xFree = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFree"));
  bool named = false;
  XDisplay* display =
      open && close && internAtom && rootOf && getProperty && xFree ? open(Display.c_str()) : nullptr;
  if (display) {
    constexpr unsigned long kWindowType = 33;  // XA_WINDOW
    const unsigned long check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", 0);
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* value = nullptr;
    named = check != 0 &&
            getProperty(display, rootOf(display), check, 0, 1, 0, kWindowType, &type, &format, &items, &after,
                        &value) == 0 &&
            type == kWindowType && items == 1;
    if (value) xFree(value);
    close(display);
  }
  // Xlib stays loaded: what it keeps for the process must stay traceable to it.
  return named;
}

}  // namespace testing_support
