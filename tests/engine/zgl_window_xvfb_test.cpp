// The engine opens a real SDL2 window on an X server of its own (Xvfb, no window manager), runs
// the main loop and ends it through a close request.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/zgl_application.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_window.h"
#include "platform/message_box.h"
#include "platform/sdl_window.h"
#include "tests/common/temp_dir.h"
#include "tests/common/xvfb_server.h"

// SDL reaches the session bus through libdbus, which keeps a buffer for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using testing_support::XvfbServer;

int frames = 0;
void CountAndCloseAfterThree(double) {
  if (++frames == 3) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace

TEST(ZglWindow_Xvfb, RealWindowRunsTheLoopUntilClosed) {
  XvfbServer server;
  if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available (scripts/deps installs it)";
  testing_support::ScopedEnv display("DISPLAY", server.display().c_str());
  testing_support::ScopedEnv video("TESSARY_VIDEO", nullptr);
  testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "x11");

  zgl::zglTStartUpSteps steps;
  steps.window = zgl::wnd_StartUp;
  zgl::zgl_StartUp(steps);
  zgl::wnd_ResetState();
  zgl::wnd_SetBackend(nullptr);
  auto* sdl = dynamic_cast<platform::SdlWindow*>(&zgl::wnd_Backend());
  ASSERT_NE(sdl, nullptr);
  ASSERT_EQ(platform::SdlWindow::DriverName(), "x11");
  platform::SetMessageBoxHook(nullptr);  // nobody is there to close a box
  zgl::zgl_Disable(zgl::APP_USE_LOG);

  zgl::scr_SetOptions(640, 480, 0, false, false);
  zgl::wnd_SetCaption("Xvfb window");
  zgl::zgl_Reg(zgl::SYS_UPDATE, CountAndCloseAfterThree);
  int32_t width = 0, height = 0;
  std::string caption;
  zgl::zgl_Reg(
      zgl::SYS_DRAW, +[] {});
  zgl::hooks.windowDestroy = [&] {
    SDL_GetWindowSize(sdl->Handle(), &width, &height);
    caption = SDL_GetWindowTitle(sdl->Handle());
    zgl::wnd_Destroy();
  };
  frames = 0;
  zgl::zgl_Init();

  EXPECT_GE(frames, 3);
  EXPECT_EQ(zgl::scrDesktop.Width, 1920);
  EXPECT_EQ(zgl::scrDesktop.BytesPerPixel, 4);  // 24-bit depth counts as 32-bit
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(caption, "Xvfb window");
  EXPECT_FALSE(sdl->IsOpen());
  zgl::wnd_SetBackend(nullptr);
  zgl::zgl_StartUp();
}
