#include "tests/common/still_window_manager.h"

#include <dlfcn.h>

namespace testing_support {

namespace {

constexpr long kSubstructureRedirectMask = 1L << 20;

// Whether a request failed: a second client asking for the redirection is refused (BadAccess).
bool refused = false;
int NoteRefusal(void*, void*) {
  refused = true;
  return 0;
}

}  // namespace

StillWindowManager::StillWindowManager(const std::string& Display) {
  x11_ = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11_ || Display.empty()) return;
  auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
  auto rootOf = reinterpret_cast<unsigned long (*)(void*)>(dlsym(x11_, "XDefaultRootWindow"));
  auto selectInput = reinterpret_cast<int (*)(void*, unsigned long, long)>(dlsym(x11_, "XSelectInput"));
  auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
  using Handler = int (*)(void*, void*);
  auto setErrorHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11_, "XSetErrorHandler"));
  if (!open || !rootOf || !selectInput || !sync || !setErrorHandler) return;
  display_ = open(Display.c_str());
  if (!display_) return;
  // The map requests of every window on the root come here from now on, and are never answered.
  refused = false;
  const Handler previous = setErrorHandler(NoteRefusal);
  selectInput(display_, rootOf(display_), kSubstructureRedirectMask);
  sync(display_, 0);
  setErrorHandler(previous);
  ready_ = !refused;
}

StillWindowManager::~StillWindowManager() {
  if (display_) reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"))(display_);
}

}  // namespace testing_support
