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
