// A whole headless run: the main loop pauses while the window has lost the focus, comes back with
// every held key forgotten and a short first frame, and a close request ends it.
#include <vector>

#include "engine/zgl_timers.h"
#include "tests/engine/window_fixture.h"

using namespace zgl;
using platform::Key;
using platform::WindowEventKind;
using ZglWindow_Run = window_testing::HeadlessWindowTest;

namespace {

platform::HeadlessWindow* runWindow = nullptr;
double now = 0;
std::vector<double> frameTimes;
std::vector<bool> keyHeld;
int pausedPasses = 0;

platform::WindowEvent Of(WindowEventKind kind, Key key = Key::Unknown) {
  platform::WindowEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

void RecordFrame(double dt) {
  frameTimes.push_back(dt);
  keyHeld.push_back(key_Down(K_SPACE));
  now += 16;
  if (frameTimes.size() == 1) {
    runWindow->PushEvent(Of(WindowEventKind::KeyDown, Key::Space));
    runWindow->PushEvent(Of(WindowEventKind::FocusLost));
  } else if (frameTimes.size() == 3) {
    runWindow->PushEvent(Of(WindowEventKind::Close));
  }
}

void PausedSleep(uint32_t ms) {
  now += ms;
  if (++pausedPasses == 3) runWindow->PushEvent(Of(WindowEventKind::FocusGained));
}

}  // namespace

TEST_F(ZglWindow_Run, PauseWhileUnfocusedThenCloseEndsTheLoop) {
  runWindow = window;
  now = 1000;
  frameTimes.clear();
  keyHeld.clear();
  pausedPasses = 0;
  timer_SetClock([] { return now; });
  hooks.clockSleep = PausedSleep;
  zgl_Disable(APP_USE_LOG);
  appWork = false;
  scr_SetOptions(640, 480, 0, false, false);
  zgl_Reg(SYS_UPDATE, RecordFrame);

  zgl_Init();

  EXPECT_EQ(pausedPasses, 3);
  // The close request arrives at the start of the fourth pass, which still runs to its end.
  ASSERT_EQ(frameTimes.size(), 4u);
  // Space went down with the focus loss in the same pass: held while paused, forgotten on return.
  EXPECT_EQ(keyHeld, (std::vector<bool>{false, false, false, false}));
  EXPECT_DOUBLE_EQ(frameTimes[1], 10);  // only the last paused pass's sleep, not the pause
  EXPECT_DOUBLE_EQ(frameTimes[2], 16);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(window->Placement().width, 640);
  timer_SetClock({});
}

namespace {

platform::HeadlessWindow* pacedWindow = nullptr;
double pacedNow = 0;
std::vector<double> pacedUpdates;
int pacedDraws = 0;

}  // namespace

// A window that takes the frames presented one at a time, as a display takes one a refresh (here
// when the script says): while the frame before waits to be taken, a pass of the main loop reads
// the input but neither updates nor draws; once it is taken the next pass draws, and its update
// takes all the time since the one before.
TEST_F(ZglWindow_Run, TheLoopDrawsOnlyWhenTheWindowHasTakenTheFrameBefore) {
  pacedWindow = window;
  pacedNow = 1000;
  pacedUpdates.clear();
  pacedDraws = 0;
  timer_SetClock([] { return pacedNow; });
  window->SetPacing(platform::HeadlessWindow::Pacing::Scripted);
  zgl_Reg(
      SYS_UPDATE, +[](double dt) { pacedUpdates.push_back(dt); });
  zgl_Reg(
      SYS_DRAW, +[] { ++pacedDraws; });
  // The device's present, as far as the window sees it.
  hooks.devicePresent = [] {
    const uint32_t pixel = 0xFF336699u;
    pacedWindow->Present(&pixel, 1, 1, 4);
  };
  appdt = pacedNow;

  struct Pass {
    bool taken;  // the window takes the frame before just ahead of the pass
    int draws;   // frames drawn after it
    size_t updates;
  };
  const Pass passes[] = {{false, 1, 1}, {false, 1, 1}, {false, 1, 1},
                         {true, 2, 2},  {false, 2, 2}, {true, 3, 3}};
  for (size_t i = 0; i < std::size(passes); ++i) {
    pacedNow += 10;
    if (passes[i].taken) window->TakeFrame();
    window->PushEvent(Of(WindowEventKind::KeyDown, Key::Space));
    app_MainLoopPass();
    EXPECT_EQ(window->PendingEvents(), 0u) << "pass " << i + 1;  // the input is read every pass
    EXPECT_EQ(pacedDraws, passes[i].draws) << "pass " << i + 1;
    EXPECT_EQ(pacedUpdates.size(), passes[i].updates) << "pass " << i + 1;
  }
  EXPECT_EQ(window->SlotWaits(), int(std::size(passes)));
  EXPECT_EQ(window->PresentCount(), 3);
  // Each update takes the time since the one before, the passes that drew nothing included.
  EXPECT_EQ(pacedUpdates, (std::vector<double>{10, 30, 20}));
  timer_SetClock({});
}
