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
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/window_manager.h"
#include "tests/game/program_run.h"

namespace {

using play_test::kAltLeft;
using play_test::kF4;
using play_test::ProgramRun;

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
