#pragma once
// The pointer, the buttons and the keyboard of an X server (an Xvfb of a test's or a bench's own),
// worked through its test extension as a person works them. Xlib and the extension are loaded by
// name; Ready() is false when either is missing or the display cannot be opened.
#include <dlfcn.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace testing_support {

class FakeInput {
 public:
  explicit FakeInput(const std::string& Display) {
    if (Display.empty()) return;
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
    sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
    keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
    motion_ =
        reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst_, "XTestFakeMotionEvent"));
    button_ =
        reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeButtonEvent"));
    key_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeKeyEvent"));
    if (open_ && close_ && sync_ && keycode_ && motion_ && button_ && key_) display_ = open_(Display.c_str());
  }
  // The libraries stay loaded: what Xlib keeps for the process must be traceable to it.
  ~FakeInput() {
    if (display_) close_(display_);
  }
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  bool Ready() const { return display_ != nullptr; }
  void Move(int32_t X, int32_t Y) {
    motion_(display_, -1, X, Y, 0);
    sync_(display_, 0);
  }
  void Left(bool Held) {
    button_(display_, 1, Held ? 1 : 0, 0);
    sync_(display_, 0);
  }
  // Letters and digits pressed and let go one by one, capitals with the left Shift held; false
  // when the server's keyboard lacks a key.
  bool Type(const std::string& Text) {
    const unsigned shift = keycode_(display_, kShiftLeft);
    for (const char c : Text) {
      const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
      // The keysyms of ASCII's printable characters are their codes.
      const unsigned key =
          keycode_(display_, static_cast<unsigned long>(std::tolower(static_cast<unsigned char>(c))));
      if (key == 0 || (capital && shift == 0)) return false;
      if (capital) key_(display_, shift, 1, 0);
      key_(display_, key, 1, 0);
      key_(display_, key, 0, 0);
      if (capital) key_(display_, shift, 0, 0);
    }
    sync_(display_, 0);
    return true;
  }

 private:
  static constexpr unsigned long kShiftLeft = 0xFFE1;
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  int (*sync_)(void*, int) = nullptr;
  unsigned char (*keycode_)(void*, unsigned long) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
  int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
};

}  // namespace testing_support
