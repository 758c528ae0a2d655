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

// Whether SDL_VIDEODRIVER names the driver SDL took (it may list several, separated by commas).
bool DriverAskedByName() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  const std::string list = "," + std::string(asked) + ",";
  return list.find("," + SdlWindow::DriverName() + ",") != std::string::npos;
}

bool HeadlessAsked() {
  const char* video = std::getenv("TESSARY_VIDEO");
  return video && std::strcmp(video, "headless") == 0;
}

// Why SDL found no display, in the words of the variable a person sets.
std::string NoDisplayReached() {
  const char* display = std::getenv("DISPLAY");
  const std::string why = display && *display
                              ? "the display \"" + std::string(display) + "\" cannot be opened"
                              : "DISPLAY is not set";
  return "No display can be reached (" + why +
         "): set DISPLAY to the display to show the game on (\":0\" for the first), or "
         "TESSARY_VIDEO=headless to run it without a window.";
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

std::unique_ptr<Window> CreateWindowBackend(std::string* Unreachable) {
  if (HeadlessAsked()) return std::make_unique<HeadlessWindow>();
  if (std::unique_ptr<SdlWindow> sdl = SdlWindow::Create()) {
    if (OnDesktop()) {
      SetMessageBoxHook(SdlBox);
      return sdl;
    }
    // SDL falls back to a driver without a display when it finds none: that one serves only when
    // asked for by name.
    if (DriverAskedByName()) return sdl;
  }
  // A game that runs where nobody sees it would play on, and write its saves, until it is killed.
  if (Unreachable) *Unreachable = NoDisplayReached();
  return nullptr;
}

void ShowMessageBoxBeforeWindow(BoxKind kind, const std::string& title, const std::string& text) {
  const MessageBoxHook installed = SetMessageBoxHook(nullptr);
  SetMessageBoxHook(installed ? installed : HeadlessAsked() ? nullptr : &SdlBoxAlone);
  ShowMessageBox(kind, title, text);
  SetMessageBoxHook(installed);
}

}  // namespace platform
