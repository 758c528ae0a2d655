#include "platform/x11_display.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform {

namespace {

void (*onLost)() = nullptr;

// Xlib calls these once a connection has failed: the first for any connection, the second for
// the window's. Returning from both, instead of ending the process as Xlib's own do, leaves every
// later call on the window's connection failing at once.
int AnyConnectionLost(Display*) {
  if (onLost) onLost();
  return 0;
}

void ConnectionLost(Display*, void*) {
  if (onLost) onLost();
}

}  // namespace

void WatchX11Connection(SDL_Window* Window, void (*OnLost)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads Xlib for itself: the handler is set through the copy it uses. Xlib before 1.7 has no
  // such handler, and keeps its own way.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using SetExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);
  auto setExitHandler = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  using SetHandler = int (*(*)(int (*)(Display*)))(Display*);
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setExitHandler && setHandler) {
    onLost = OnLost;
    setHandler(AnyConnectionLost);
    setExitHandler(info.info.x11.display, ConnectionLost, nullptr);
  }
  dlclose(xlib);
}

}  // namespace platform
