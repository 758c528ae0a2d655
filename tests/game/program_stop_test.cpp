// The program itself, started as a person starts it, in a real window on an X server of the
// test's own, ended from outside: its window asked to close (the window manager's close button,
// Alt+F4 under a window manager), its window destroyed by another client or its connection dropped
// by the server (as xkill does) while frames are put, a stop signal (its terminal closed among
// them) while another window has the focus, the server gone while another window has the focus.
// Each time the program takes its orderly stop, saving the settings and the profile, says in its
// log why, and ends with status 0. Started from a terminal (an interactive shell in xterm), it
// does the same when the terminal's window is closed, which sends it SIGHUP several times at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "game/Game.h"
#include "game/Player.h"
#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/window_manager.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"
#include "tests/game/play_test.h"
#include "tests/game/program_saves.h"

namespace {

using Clock = std::chrono::steady_clock;

// X key symbols.
constexpr unsigned long kAltLeft = 0xFFE9;
constexpr unsigned long kF4 = 0xFFC1;

enum class Ending {
  AskToClose,
  AltF4UnderAWindowManager,
  DestroyWindow,
  KillClient,
  SigtermUnfocused,
  SigintUnfocused,
  SighupUnfocused,
  ServerGoneUnfocused
};

struct EndingCase {
  Ending ending;
  int rounds;
  const char* reason;  // what the log says
  // Or this: a killed client's window can be found gone by the frames' own connection before the
  // server drops the window's connection.
  const char* otherReason = nullptr;
};

class ProgramRun : public play_test::PlayFixture {
 protected:
  void SetUp() override {
    NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
    NEED_TOOL(input.Ready(), "the X test extension is not available");
    PlayFixture::SetUp();
    LeaveOutTheSplash();
    std::filesystem::copy_file(QUORIN_PROGRAM, dir.path() + "program/quorin");
  }
  // A program that did not end (the fault these tests look for) is ended here for good.
  void TearDown() override {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  // A player of the settings' and the settings that name it, written as a previous run left them.
  std::string WriteSaves() { return program_saves::WriteSaves(dir); }

  // What the program is started with, in the program's folder.
  std::vector<std::string> Environment() {
    std::filesystem::current_path(dir.path() + "program");
    return {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
            "TESSARY_VIDEO=", "XDG_DATA_HOME=" + dir.path() + "home",
            // What SDL and X's libraries keep for the process (a lost window among it) is not the
            // game's to free.
            "ASAN_OPTIONS=detect_leaks=0"};
  }

  // Starts the program and waits until its window shows its frames; the window's id, 0 when it
  // never did.
  unsigned long Start() {
    pid = testing_support::StartChild(dir.path() + "program/quorin", {"quorin"}, Environment());
    if (pid <= 0) return 0;
    return WaitForTheWindow();
  }

  // The program's window once it shows the loading screen's frames; 0 when it never did.
  unsigned long WaitForTheWindow() {
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < giveUp) {
      if (const unsigned long window = input.TopWindowNamed("Quorin - Velkaris")) {
        // The loading screen's frames are on the window.
        for (const uint32_t pixel : input.Screen(0, 0, 1280, 720))
          if (pixel != 0) return window;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  // When the program wrote the profile back after Before, the time WriteSaves left it; Before when
  // it never did (the test then finds it not saved).
  std::filesystem::file_time_type WaitForTheWriteBack(const std::string& Profile,
                                                      std::filesystem::file_time_type Before) {
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < giveUp) {
      std::error_code error;
      const auto written = std::filesystem::last_write_time(SaveFolder() + Profile, error);
      if (!error && written > Before) return written;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Before;
  }

  // The program's end: its status, -1 when it had not ended within the time given.
  int WaitForTheEnd(std::chrono::seconds Within) {
    const int status = testing_support::EndedStatusWithin(pid, Within);
    if (status >= 0) pid = -1;
    return status;
  }

  // The settings and the profile WriteSaves wrote, saved again by the program's stop: the profile
  // after Since, which is when it was last written before the stop.
  void ExpectEverythingSaved(const std::string& Profile, std::filesystem::file_time_type Since, int Round) {
    const std::string settings = dir.read("home/Orvelle/Quorin - Velkaris/config.dat");
    EXPECT_NE(settings.find("MusicVolume = 33"), std::string::npos) << settings;
    EXPECT_NE(settings.find("FullScreen = "), std::string::npos)
        << "the settings are written again: " << settings;
    EXPECT_GT(std::filesystem::last_write_time(SaveFolder() + Profile), Since)
        << "round " << Round << ": the profile is saved";
    Game_Main::SaveGameFolder = SaveFolder();
    Player::TPlayer saved("");
    ASSERT_TRUE(saved.Load(Profile));
    EXPECT_EQ(saved.GetActiveLevel(), 5);
    std::filesystem::remove(SaveFolder() + Profile);
  }

  testing_support::XvfbServer server{"1280x720x24"};
  testing_support::XTestInput input{server.display()};
  pid_t pid = -1;
};

class ProgramStop : public ProgramRun, public testing::WithParamInterface<EndingCase> {};

TEST_P(ProgramStop, EndsInOrderWithEverythingSaved) {
  const EndingCase& c = GetParam();
  std::unique_ptr<testing_support::WindowManager> manager;
  if (c.ending == Ending::AltF4UnderAWindowManager) {
    manager = std::make_unique<testing_support::WindowManager>(server.display());
    NEED_TOOL(manager->Ready(), "openbox is missing or did not manage the screen (scripts/deps installs it)");
  }
  for (int round = 0; round < c.rounds; ++round) {
    const std::string profile = WriteSaves();
    const unsigned long window = Start();
    ASSERT_NE(window, 0u) << "round " << round << ": the window never showed the game";
    // The profile is written back once the start can run, before the first frame: from here on
    // only the stop writes it.
    const auto profileWritten = std::filesystem::last_write_time(SaveFolder() + profile);
    switch (c.ending) {
      case Ending::AskToClose:
        input.AskToClose(window);
        break;
      case Ending::AltF4UnderAWindowManager:
        input.Focus(window);
        ASSERT_TRUE(input.PressTogether({kAltLeft, kF4}));
        break;
      case Ending::DestroyWindow:
        input.DestroyWindow(window);
        break;
      case Ending::KillClient:
        input.KillClientOf(window);
        break;
      case Ending::SigtermUnfocused:
      case Ending::SigintUnfocused:
      case Ending::SighupUnfocused:
      case Ending::ServerGoneUnfocused:
        // Another program takes the focus: the game pauses itself.
        input.Focus(window);
        input.Focus(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (c.ending == Ending::ServerGoneUnfocused) {
          input.Abandon();
          server.Stop();
        } else {
          kill(pid, c.ending == Ending::SigtermUnfocused  ? SIGTERM
                    : c.ending == Ending::SigintUnfocused ? SIGINT
                                                          : SIGHUP);
        }
        break;
    }
    // Far beyond the moment it takes, which bench figures tell; a program that hangs ends here.
    EXPECT_EQ(WaitForTheEnd(std::chrono::seconds(20)), 0) << "round " << round;
    const std::string log = dir.read("program/log.txt");
    const bool saysWhy =
        log.find(std::string("Stopping: ") + c.reason) != std::string::npos ||
        (c.otherReason && log.find(std::string("Stopping: ") + c.otherReason) != std::string::npos);
    EXPECT_TRUE(saysWhy) << "round " << round << log;
    EXPECT_NE(log.find("] End"), std::string::npos) << "round " << round;
    ExpectEverythingSaved(profile, profileWritten, round);
  }
}

std::string EndingName(const testing::TestParamInfo<EndingCase>& Info) {
  const char* const names[] = {"AskToClose",      "AltF4UnderAWindowManager", "DestroyWindow",
                               "KillClient",      "SigtermUnfocused",         "SigintUnfocused",
                               "SighupUnfocused", "ServerGoneUnfocused"};
  return names[int(Info.param.ending)];
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramStop,
    testing::Values(EndingCase{Ending::AskToClose, 2, "the window was closed"},
                    EndingCase{Ending::AltF4UnderAWindowManager, 1, "the window was closed"},
                    EndingCase{Ending::DestroyWindow, 4, "the window was lost"},
                    EndingCase{Ending::KillClient, 4, "the display was lost", "the window was lost"},
                    EndingCase{Ending::SigtermUnfocused, 1, "SIGTERM received"},
                    EndingCase{Ending::SigintUnfocused, 1, "SIGINT received"},
                    EndingCase{Ending::SighupUnfocused, 1, "SIGHUP received"},
                    EndingCase{Ending::ServerGoneUnfocused, 1, "the display was lost"}),
    EndingName);

// Whether the process has ended (gone, or a zombie nobody has reaped yet); the game started from a
// terminal is the shell's child, not the test's.
bool Ended(pid_t Pid) {
  std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
  std::string number, name, state;
  return !(stat >> number >> name >> state) || state == "Z" || state == "X";
}

// The program started from a terminal as a person starts it (an interactive shell in xterm, under
// a window manager), the terminal's window closed with Alt+F4 once the game shows its frames: the
// terminal sends the game SIGHUP, the shell passes it on, and the terminal's hang-up sends it
// again, all within a millisecond. Every time, the program takes its orderly stop and saves.
TEST_F(ProgramRun, ClosingTheTerminalItWasStartedFromSavesEveryTime) {
  testing_support::WindowManager manager(server.display());
  NEED_TOOL(manager.Ready(), "openbox is missing or did not manage the screen (scripts/deps installs it)");
  NEED_TOOL(access("/usr/bin/xterm", X_OK) == 0, "xterm is not available (scripts/deps installs it)");
  // The shell runs the game in front as a person's command line does; the game says which process
  // it is before it starts (sh hands its process over to it).
  const std::string shellStart =
      dir.write("shell_start", "unset HISTFILE\nsh -c 'echo $$ > ../game.pid; exec ./quorin'\n");
  const char* const title = "Terminal of the game";
  for (int round = 0; round < 3; ++round) {
    const std::string profile = WriteSaves();
    const auto writtenBefore = std::filesystem::last_write_time(SaveFolder() + profile);
    std::filesystem::remove(dir.path() + "game.pid");
    std::vector<std::string> environment = Environment();
    environment.push_back("HOME=" + dir.path() + "home");
    pid = testing_support::StartChild(
        "/usr/bin/xterm", {"xterm", "-T", title, "-e", "bash", "--rcfile", shellStart, "-i"}, environment);
    ASSERT_GT(pid, 0);
    ASSERT_NE(WaitForTheWindow(), 0u) << "round " << round << ": the window never showed the game";
    // The terminal's own pixels are on the screen too: the game has started once it has written
    // its profile back, which it does once it has loaded its screens. A close before that ends
    // a start that has changed nothing, and rightly saves nothing.
    const auto profileWritten = WaitForTheWriteBack(profile, writtenBefore);
    const pid_t game = std::stoi("0" + dir.read("game.pid"));
    ASSERT_GT(game, 0);
    const unsigned long terminal = input.TopWindowNamed(title);
    ASSERT_NE(terminal, 0u);
    input.Focus(terminal);
    ASSERT_TRUE(input.PressTogether({kAltLeft, kF4}));
    EXPECT_GE(WaitForTheEnd(std::chrono::seconds(20)), 0) << "round " << round << ": the terminal closes";
    // Far beyond the moment it takes, which bench figures tell; a program that hangs ends here.
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (!Ended(game) && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!Ended(game)) kill(game, SIGKILL);
    const std::string log = dir.read("program/log.txt");
    EXPECT_NE(log.find("Stopping: SIGHUP received"), std::string::npos) << "round " << round << log;
    EXPECT_EQ(log.rfind("] End\r\n"), log.size() - 7) << "round " << round << ": the log ends with the stop\n"
                                                      << log;
    ExpectEverythingSaved(profile, profileWritten, round);
  }
}

}  // namespace
