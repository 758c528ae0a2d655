// The engine opens a real SDL2 window on an X server of its own (Xvfb, no window manager), runs
// the main loop and ends it through a close request.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/zgl_application.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_window.h"
#include "platform/message_box.h"
#include "platform/sdl_window.h"
#include "tests/common/needed_tool.h"
#include "tests/common/temp_dir.h"
#include "tests/common/x_test_input.h"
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

// The engine's window steps over an X server of the test's own, with no window manager.
class ZglWindow_Xvfb : public testing::Test {
 protected:
  void SetUp() override {
    NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
    zgl::zglTStartUpSteps steps;
    steps.window = zgl::wnd_StartUp;
    zgl::zgl_StartUp(steps);
    zgl::wnd_ResetState();
    zgl::wnd_SetBackend(nullptr);
    sdl = dynamic_cast<platform::SdlWindow*>(&zgl::wnd_Backend());
    ASSERT_NE(sdl, nullptr);
    ASSERT_EQ(platform::SdlWindow::DriverName(), "x11");
    platform::SetMessageBoxHook(nullptr);  // nobody is there to close a box
  }
  void TearDown() override {
    zgl::wnd_ResetState();
    zgl::wnd_SetBackend(nullptr);
    zgl::zgl_StartUp();
  }

  // The engine's input step, pass after pass, until the mouse stands at the client point; the
  // server hands the window its events in its own time.
  static bool Seen(int32_t X, int32_t Y) {
    for (int pass = 0; pass < 100; ++pass) {
      zgl::app_ProcessOS();
      if (zgl::mouse_X() == X && zgl::mouse_Y() == Y) return true;
      SDL_WaitEventTimeout(nullptr, 20);
    }
    return false;
  }

  XvfbServer server;
  testing_support::ScopedEnv display{"DISPLAY", server.display().c_str()};
  testing_support::ScopedEnv video{"TESSARY_VIDEO", nullptr};
  testing_support::ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
  platform::SdlWindow* sdl = nullptr;
};

TEST_F(ZglWindow_Xvfb, RealWindowRunsTheLoopUntilClosed) {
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
}

// The pointer put somewhere over the window as input tools and remote desktops put it (warped by
// the server, no device reporting a motion) moves the engine's mouse there at once: no button
// event has to come first.
TEST_F(ZglWindow_Xvfb, PointerOverTheWindowFollowsItsMotion) {
  testing_support::XTestInput input(server.display());
  NEED_TOOL(input.Ready(), "the X test extension is not available");
  zgl::zgl_Disable(zgl::CORRECT_RESOLUTION);
  zgl::scr_Init();  // the desktop the window is centred on
  ASSERT_TRUE(zgl::wnd_Create(640, 480));
  const platform::WindowPlacement at = zgl::wnd_Backend().Placement();
  // A click first: the desktop's pointer state is fresh after a device's event.
  input.Move(at.x + 100, at.y + 100);
  input.Left(true);
  input.Left(false);
  EXPECT_TRUE(Seen(100, 100));
  const struct { int32_t x, y; } moves[] = {{300, 200}, {20, 450}, {610, 15}};
  for (const auto& m : moves) {
    input.Warp(at.x + m.x, at.y + m.y);
    EXPECT_TRUE(Seen(m.x, m.y)) << "moved to " << m.x << ", " << m.y << "; seen at " << zgl::mouse_X() << ", "
                                << zgl::mouse_Y();
  }
}

// A window that moves under a still pointer, as a change of screen mode moves it, gets no pointer
// motion: the engine's mouse reads the pointer where it now stands in the window, not where it
// stood in the window's old place (the drawn cursor stood the window's shift away from the pointer
// until the pointer moved).
TEST_F(ZglWindow_Xvfb, PointerStaysPutWhenTheWindowMovesUnderIt) {
  testing_support::XTestInput input(server.display());
  NEED_TOOL(input.Ready(), "the X test extension is not available");
  zgl::zgl_Disable(zgl::CORRECT_RESOLUTION);
  zgl::scr_Init();
  ASSERT_TRUE(zgl::wnd_Create(640, 480));
  const platform::WindowPlacement at = zgl::wnd_Backend().Placement();
  input.Move(at.x + 200, at.y + 150);
  ASSERT_TRUE(Seen(200, 150));
  zgl::wnd_SetPos(at.x - 100, at.y - 50);
  EXPECT_TRUE(Seen(300, 200)) << "seen at " << zgl::mouse_X() << ", " << zgl::mouse_Y();
}

namespace {

platform::SdlWindow* pacedSdlWindow = nullptr;
uint64_t drawnOverPut = 0;
uint64_t putInTheRun = 0;

// Before each pass's frame: how far the frames drawn have run ahead of those put; the run ends
// once the window has put thirty.
void NoteFramesAhead(double) {
  const uint64_t presented = pacedSdlWindow->PresentCount(), put = pacedSdlWindow->SharedFramesPut();
  drawnOverPut = std::max(drawnOverPut, presented > put ? presented - put : 0);
  putInTheRun = put;
  if (put >= 30) zgl::zgl_Exit();
}

}  // namespace

// In a window the main loop draws a frame only when the window can put it on the display: over a
// stretch of thirty frames put, the frames drawn never run more than a few ahead of them (the one
// being put, and those the start-up and the server's paint requests draw outside the loop's turn),
// where a loop that draws as fast as it can draws many for each one put.
TEST_F(ZglWindow_Xvfb, TheLoopDrawsNoMoreFramesThanTheWindowPuts) {
  zgl::zglTStartUpSteps steps;
  steps.window = zgl::wnd_StartUp;
  steps.device = zgl::d3d_StartUp;
  zgl::zgl_StartUp(steps);
  zgl::zgl_Disable(zgl::APP_USE_LOG);
  zgl::scr_SetOptions(640, 480, 0, false, false);
  zgl::zgl_Reg(zgl::SYS_UPDATE, NoteFramesAhead);
  pacedSdlWindow = sdl;
  drawnOverPut = putInTheRun = 0;
  zgl::zgl_Init();

  ASSERT_EQ(putInTheRun, 30u) << "the window put no frames through its shared images";
  EXPECT_LE(drawnOverPut, 4u);
}
