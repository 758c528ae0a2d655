#include "platform/window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/headless_window.h"
#include "platform/message_box.h"
#include "platform/sdl_window.h"

namespace platform {

namespace {

void SdlBox(BoxKind kind, const std::string& title, const std::string& text) {
  ShowSdlMessageBox(kind == BoxKind::Warning, title, text);
}

// A person sees the error and warning boxes only on a real desktop; SDL's display-less drivers
// would block or fail.
bool OnDesktop() {
  std::string driver = SdlWindow::DriverName();
  return driver != "dummy" && driver != "offscreen" && driver != "evdev";
}

bool HeadlessAsked() {
  const char* video = std::getenv("TESSARY_VIDEO");
  return video && std::strcmp(video, "headless") == 0;
}

// A box before the window exists: SDL's video starts for it alone, and stops again once it is
// closed.
void SdlBoxAlone(BoxKind kind, const std::string& title, const std::string& text) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  if (OnDesktop()) SdlBox(kind, title, text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

bool ModeTakesFrames(const DisplayMode& mode) {
  return mode.bitsPerPixel >= 15 && mode.bytesPerPixel >= 2 && mode.bytesPerPixel <= 4;
}

std::unique_ptr<Window> CreateWindowBackend() {
  if (!HeadlessAsked()) {
    if (std::unique_ptr<SdlWindow> sdl = SdlWindow::Create()) {
      if (OnDesktop()) SetMessageBoxHook(SdlBox);
      return sdl;
    }
  }
  return std::make_unique<HeadlessWindow>();
}

void ShowMessageBoxBeforeWindow(BoxKind kind, const std::string& title, const std::string& text) {
  const MessageBoxHook installed = SetMessageBoxHook(nullptr);
  SetMessageBoxHook(installed ? installed : HeadlessAsked() ? nullptr : &SdlBoxAlone);
  ShowMessageBox(kind, title, text);
  SetMessageBoxHook(installed);
}

}  // namespace platform
