#include "platform/window.h"

#include <cstdlib>
#include <cstring>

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

}  // namespace

bool ModeTakesFrames(const DisplayMode& mode) {
  return mode.bitsPerPixel >= 15 && mode.bytesPerPixel >= 2 && mode.bytesPerPixel <= 4;
}

std::unique_ptr<Window> CreateWindowBackend() {
  const char* video = std::getenv("TESSARY_VIDEO");
  if (!(video && std::strcmp(video, "headless") == 0)) {
    if (std::unique_ptr<SdlWindow> sdl = SdlWindow::Create()) {
      if (OnDesktop()) SetMessageBoxHook(SdlBox);
      return sdl;
    }
  }
  return std::make_unique<HeadlessWindow>();
}

}  // namespace platform
