// The SDL window at a start on a desktop that does not show it, and the error box of a failed
// start, against a stop signal. A window manager still starting, or one that hangs, takes the
// window's request to be mapped and never maps it: SDL would wait for the window to show for ever,
// deaf to a stop. The window is given up once its time has passed, and a stop signal ends the wait
// at once. SDL's box waits for its answer as deafly: a stop signal closes it. Each runs in a copy of
// the test's process, which the test ends when it did not end in time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/sdl_window.h"
#include "platform/stop_signals.h"
#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/still_window_manager.h"
#include "tests/common/temp_dir.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using testing_support::ScopedEnv;

// What the copy found, as its exit status.
enum Finding : int { AsExpected = 0, NoWindowBackend = 10, Opened, NotOpened, WrongReason, Shown };

class PlatformSdlWindow_Start : public ::testing::Test {
 protected:
  void SetUp() override {
    NEED_TOOL(!server_.display().empty(), "Xvfb is not available (scripts/deps installs it)");
  }
  void TearDown() override {
    if (child_ > 0) testing_support::KillChild(child_);
  }

  // The copy's exit status once it has ended, -1 when it had not ended within the time given.
  int EndedWithin(std::chrono::milliseconds Within) {
    const int status = testing_support::EndedStatusWithin(child_, Within);
    if (status >= 0) child_ = -1;
    return status;
  }

  testing_support::XvfbServer server_{"640x480x24"};
  ScopedEnv display_{"DISPLAY", server_.display().empty() ? nullptr : server_.display().c_str()};
  ScopedEnv video_{"TESSARY_VIDEO", nullptr};
  ScopedEnv driver_{"SDL_VIDEODRIVER", "x11"};
  pid_t child_ = -1;
};

// Opens a window of its own under a manager that never maps it, waiting that long at most; a stop
// signal comes after SignalAfter (never when zero). The finding, as the copy's status.
Finding OpenUnderAStillManager(std::chrono::seconds ShowWithin, std::chrono::milliseconds SignalAfter) {
  CatchStopSignals();
  std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
  if (!sdl) return NoWindowBackend;
  sdl->ShowWithin(ShowWithin);
  std::thread signaller;
  if (SignalAfter.count() > 0)
    signaller = std::thread([SignalAfter] {
      std::this_thread::sleep_for(SignalAfter);
      kill(getpid(), SIGTERM);
    });
  const bool opened = sdl->Open("Held", WindowPlacement{0, 0, 64, 48, false, false});
  if (signaller.joinable()) signaller.join();
  if (SignalAfter.count() == 0) {
    if (opened) return Opened;
    return sdl->OpenFailure() ==
                   "Cannot create window: the desktop did not show it within 1 seconds (its window "
                   "manager is still starting, or hangs)."
               ? AsExpected
               : WrongReason;
  }
  // Open, and left to be shown when the manager maps it.
  if (!opened) return NotOpened;
  return (SDL_GetWindowFlags(sdl->Handle()) & SDL_WINDOW_SHOWN) == 0 ? AsExpected : Shown;
}

TEST_F(PlatformSdlWindow_Start, AWindowNotShownIsGivenUpOnceItsTimeHasPassed) {
  testing_support::StillWindowManager manager(server_.display());
  ASSERT_TRUE(manager.Ready());
  child_ = testing_support::StartChildRunning(
      [] { _exit(OpenUnderAStillManager(std::chrono::seconds(1), std::chrono::milliseconds(0))); });
  ASSERT_GT(child_, 0);
  EXPECT_EQ(EndedWithin(std::chrono::seconds(10)), AsExpected)
      << "-1: the window was waited for after its time";
}

TEST_F(PlatformSdlWindow_Start, AStopSignalEndsTheWaitForTheWindowToShow) {
  testing_support::StillWindowManager manager(server_.display());
  ASSERT_TRUE(manager.Ready());
  child_ = testing_support::StartChildRunning([] {
    // The window would be waited for far longer than the test waits for the copy.
    _exit(OpenUnderAStillManager(std::chrono::seconds(60), std::chrono::milliseconds(200)));
  });
  ASSERT_GT(child_, 0);
  EXPECT_EQ(EndedWithin(std::chrono::seconds(20)), AsExpected) << "-1: the signal did not end the wait";
}

// The box shows (nobody answers it); a stop signal closes it, and the call returns as answered.
TEST_F(PlatformSdlWindow_Start, AStopSignalClosesTheBox) {
  testing_support::XTestInput person(server_.display());
  ASSERT_TRUE(person.Ready());
  child_ = testing_support::StartChildRunning([] {
    CatchStopSignals();
    std::unique_ptr<SdlWindow> sdl = SdlWindow::Create();
    if (!sdl) _exit(NoWindowBackend);
    ShowSdlMessageBox(false, "Quorin - Velkaris", "The game is already running: its save folder is in use.");
    _exit(AsExpected);
  });
  ASSERT_GT(child_, 0);
  const auto giveUp = Clock::now() + std::chrono::seconds(20);
  while (!person.TopWindowNamed("Quorin - Velkaris") && Clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(person.TopWindowNamed("Quorin - Velkaris"), 0u) << "the box never showed";
  kill(child_, SIGTERM);
  EXPECT_EQ(EndedWithin(std::chrono::seconds(2)), AsExpected) << "-1: the box held the process";
  // The box's own process went with it.
  const auto gone = Clock::now() + std::chrono::seconds(2);
  while (person.TopWindowNamed("Quorin - Velkaris") && Clock::now() < gone)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(person.TopWindowNamed("Quorin - Velkaris"), 0u);
}

}  // namespace
