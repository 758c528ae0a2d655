#include "platform/window.h"

#include <cstdlib>
#include <cstring>

#include "platform/headless_window.h"
#include "platform/sdl_window.h"

namespace platform {

std::unique_ptr<Window> CreateWindowBackend() {
  const char* video = std::getenv("TESSARY_VIDEO");
  if (!(video && std::strcmp(video, "headless") == 0)) {
    if (std::unique_ptr<SdlWindow> sdl = SdlWindow::Create()) return sdl;
  }
  return std::make_unique<HeadlessWindow>();
}

}  // namespace platform
