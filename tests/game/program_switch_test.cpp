// The program itself, full screen under a window manager as a first start leaves it, switched away
// from as a person does it (a terminal opened over it, Alt+Tab) and back (Alt+Tab), round after
// round: the window gets out of the way each time and comes back full screen, and the setting stays
// full screen, as shown, as logged and as saved. The window manager's own switch, made while the
// game shows, is still the player's: the window and the saved setting follow it, and a window that
// is no longer full screen is no longer kept above the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/window_manager.h"
#include "tests/game/program_run.h"

namespace {

class ProgramSwitchedAway : public play_test::ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    NEED_TOOL(manager.Ready(), "openbox is missing or did not manage the screen (scripts/deps installs it)");
    NEED_TOOL(access("/usr/bin/xterm", X_OK) == 0, "xterm is not available (scripts/deps installs it)");
  }
  void TearDown() override {
    if (terminal > 0) testing_support::KillChild(terminal);
    ProgramRun::TearDown();
  }

  // Whether Done holds within the time given, asked again and again.
  bool Eventually(const std::function<bool()>& Done) {
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (!Done()) {
      if (Clock::now() >= giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Whether the window is shown full screen, with the keyboard's focus: the window manager holds it
  // so and the window covers the screen.
  bool FullScreenInFront(unsigned long Window) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    return input.Focused() == Window && !input.Iconic(Window) &&
           input.InState(Window, "_NET_WM_STATE_FULLSCREEN") && input.Place(Window, x, y, width, height) &&
           width == 1280 && height == 720;
  }
  // Whether the window has got out of the way of the one switched to: minimised, as a full-screen
  // window that loses the focus is.
  bool OutOfTheWay(unsigned long Window) { return input.Focused() != Window && input.Iconic(Window); }
  // What the test sees of the window, for a failure's message.
  std::string Seen(unsigned long Window) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    input.Place(Window, x, y, width, height);
    return std::string(input.Focused() == Window ? "focused" : "not focused") +
           (input.Iconic(Window) ? ", minimised" : "") +
           (input.InState(Window, "_NET_WM_STATE_FULLSCREEN") ? ", full screen" : "") +
           (input.InState(Window, "_NET_WM_STATE_ABOVE") ? ", above" : "") + ", " + std::to_string(width) +
           " x " + std::to_string(height);
  }
  // Alt+Tab pressed until Arrived holds. The window manager's switcher takes the keyboard for
  // itself as it opens, and a loaded machine may open it only after Alt was let go: it then waits
  // for Alt to be let go again, as a person seeing it still open does.
  bool SwitchWithAltTab(const std::function<bool()>& Arrived) {
    if (!input.PressTogether({play_test::kAltLeft, play_test::kTab})) return false;
    int looks = 0;
    return Eventually([&] {
      if (Arrived()) return true;
      if (++looks % 25 == 0) input.PressTogether({play_test::kAltLeft});
      return false;
    });
  }

  testing_support::WindowManager manager{server.display()};
  pid_t terminal = -1;
};

TEST_F(ProgramSwitchedAway, ComesBackFullScreenEveryTimeAndTheManagersOwnSwitchIsFollowed) {
  const std::string profile = WriteSaves();
  // The game draws its own cursor.
  dir.write("home/Orvelle/Quorin - Velkaris/config.dat", Settings() + "CustomCursom = TRUE\r\n");
  const unsigned long game = Start();
  ASSERT_NE(game, 0u) << "the window never showed the game";
  const auto profileWritten = std::filesystem::last_write_time(SaveFolder() + profile);
  ASSERT_TRUE(Eventually([&] { return FullScreenInFront(game); })) << "the first start is full screen";

  // A terminal opened over the game takes the focus; from then on Alt+Tab goes between the two.
  terminal = testing_support::StartChild("/usr/bin/xterm", {"xterm", "-T", "A terminal"}, Environment());
  ASSERT_GT(terminal, 0);
  for (int round = 0; round < 4; ++round) {
    const auto outOfTheWay = [&] { return OutOfTheWay(game); };
    ASSERT_TRUE(round == 0 ? Eventually(outOfTheWay) : SwitchWithAltTab(outOfTheWay))
        << "round " << round << ": the game is out of the way of the window switched to: " << Seen(game);
    ASSERT_TRUE(SwitchWithAltTab([&] { return FullScreenInFront(game); }))
        << "round " << round << ": the game comes back full screen: " << Seen(game);
    EXPECT_EQ(Log().find("windowed"), std::string::npos) << "round " << round << ": " << Log();
    EXPECT_EQ(Settings().find("FullScreen = FALSE"), std::string::npos) << "round " << round;
  }

  // The game has read every event the server sent it before the pointer moved (the manager's own
  // state of the window among them) once it draws its cursor where the pointer went: a dark, still
  // corner of the picture.
  const std::vector<uint32_t> corner = input.Screen(100, 680, 16, 16);
  input.Move(100, 680);
  ASSERT_TRUE(Eventually([&] { return input.Screen(100, 680, 16, 16) != corner; })) << "the cursor is drawn";

  // The manager's own switch while the game shows: a window, not kept above the others, then full
  // screen again; the setting follows and is saved each time.
  for (const bool fullScreen : {false, true}) {
    const char* mode = fullScreen ? "full screen" : "a window";
    input.AskFullScreen(game, fullScreen);
    EXPECT_TRUE(Eventually([&] {
      int32_t x = 0, y = 0, width = 0, height = 0;
      return input.InState(game, "_NET_WM_STATE_FULLSCREEN") == fullScreen &&
             (fullScreen || !input.InState(game, "_NET_WM_STATE_ABOVE")) &&
             input.Place(game, x, y, width, height) && width == (fullScreen ? 1280 : 800) &&
             height == (fullScreen ? 720 : 600);
    })) << mode
        << ": " << Seen(game);
    EXPECT_TRUE(Eventually([&] {
      return Settings().find(fullScreen ? "FullScreen = TRUE" : "FullScreen = FALSE") != std::string::npos;
    })) << mode
        << ": the setting is saved";
  }

  input.AskToClose(game);
  EXPECT_EQ(WaitForTheEnd(std::chrono::seconds(20)), 0);
  ExpectEverythingSaved(profile, profileWritten, 0);
  EXPECT_NE(Settings().find("FullScreen = TRUE"), std::string::npos) << Settings();
}

// A focus lost and back at once (a quick Alt+Tab there and back, another program's focus taken and
// given back): the game reads the loss while the focus is on its window again. Asking where the
// focus went must leave the window guarded: destroyed by another program afterwards, the game
// takes its orderly stop and saves, where it died of the server's error without a word.
TEST_F(ProgramSwitchedAway, AWindowDestroyedAfterQuickSwitchesStopsInOrder) {
  const std::string profile = WriteSaves();
  const unsigned long game = Start();
  ASSERT_NE(game, 0u) << "the window never showed the game";
  const auto profileWritten = std::filesystem::last_write_time(SaveFolder() + profile);
  ASSERT_TRUE(Eventually([&] { return FullScreenInFront(game); })) << "the first start is full screen";
  // The focus away for a moment and back, for lengths around the one after which the loss is told.
  for (const int away : {0, 30, 100, 180, 200, 210, 220, 240, 260, 300}) {
    input.Focus(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(away));
    input.Focus(game);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  ASSERT_TRUE(Eventually([&] { return FullScreenInFront(game); })) << Seen(game);
  input.DestroyWindow(game);
  EXPECT_EQ(WaitForTheEnd(std::chrono::seconds(20)), 0);
  EXPECT_NE(Log().find("Stopping: the window was lost"), std::string::npos) << Log();
  ExpectEverythingSaved(profile, profileWritten, 0);
}

}  // namespace
