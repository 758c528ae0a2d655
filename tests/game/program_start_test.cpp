// The program itself, started as a person starts it, where it cannot run or is stopped before it
// runs. On desktops where it cannot show its frames (an X server of 8 bits, a palette, and one of
// 30 bits that shares no memory with it, where only images shared with the server take its frames)
// it shows why in its error box and, once the box is answered, ends with a failure status and the
// reason in its log. Without a display it says why and what to set, and ends with a failure status
// having written nothing. A second copy's box, nobody answering it, gives way to a stop signal. On a
// desktop whose window manager never maps its window (one still starting, or one that hangs), the
// start gives the window up after its time, or a stop signal ends it at once in order, nothing the
// game keeps written.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_lock.h"
#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/still_window_manager.h"
#include "tests/common/temp_dir.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"
#include "tests/game/program_run.h"
#include "tests/game/program_saves.h"

namespace {

using play_test::ProgramRun;

struct StartCase {
  const char* name;
  const char* screen;
  std::vector<std::string> server;  // Xvfb's further arguments
  const char* reason;               // what the box and the log say
};

void PrintTo(const StartCase& Case, std::ostream* Out) { *Out << Case.name; }

class ProgramStart : public testing::TestWithParam<StartCase> {
 protected:
  // The settings, the profile they name and the save folder's lock, as a previous run left them.
  void WriteSaves() {
    program_saves::WriteSaves(dir);
    dir.write("home/Orvelle/Quorin - Velkaris/game.lock", "");
  }

  void TearDown() override {
    // A program that did not end (the box never answered) is ended here for good.
    if (pid > 0) testing_support::KillChild(pid);
  }

  testing_support::TempDir dir;
  pid_t pid = -1;
};

TEST_P(ProgramStart, ShowsWhyAndEndsWithAFailureStatus) {
  const StartCase& c = GetParam();
  testing_support::XvfbServer server(c.screen, c.server);
  NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
  testing_support::XTestInput person(server.display());
  NEED_TOOL(person.Ready(), "the X test extension is not available");
  // The start fails before any data is read: the program alone in its folder.
  std::filesystem::create_directories(dir.path() + "program");
  std::filesystem::copy_file(QUORIN_PROGRAM, dir.path() + "program/quorin");
  std::filesystem::current_path(dir.path() + "program");
  WriteSaves();
  const std::map<std::string, std::string> saves = testing_support::FilesUnder(dir.path() + "home");
  pid = testing_support::StartChild(dir.path() + "program/quorin", {"quorin"},
                                    {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "TESSARY_VIDEO=",
                                     "XDG_DATA_HOME=" + dir.path() + "home", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(pid, 0);

  int status = -1;
  const bool boxShowed = person.AnswerBoxUntil(
      "ERROR!", [&] { return (status = testing_support::EndedStatus(pid)) >= 0; }, std::chrono::seconds(60));
  if (status >= 0) pid = -1;
  EXPECT_TRUE(boxShowed);
  EXPECT_EQ(status, 1);
  const std::string log = dir.read("program/log.txt");
  EXPECT_NE(log.find(std::string("ERROR: ") + c.reason), std::string::npos) << log;
  EXPECT_EQ(testing_support::FilesUnder(dir.path() + "home"), saves)
      << "the settings and the profile are not written";
}

std::string CaseName(const testing::TestParamInfo<StartCase>& Info) { return Info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Desktops, ProgramStart,
    testing::Values(StartCase{"EightBits", "640x480x8", {}, "Desktop doesn't support 32-bit color mode."},
                    StartCase{"ThirtyBitsWithoutSharedMemory",
                              "640x480x30",
                              {"-extension", "MIT-SHM"},
                              "Desktop's color format needs memory shared with the X server (MIT-SHM), "
                              "which this server does not share."}),
    CaseName);

using Clock = std::chrono::steady_clock;

// The program alone in a folder of the test's own (the starts below end before any data is read),
// started through the shell, which keeps its standard error in "errors.txt".
class ProgramAlone : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() + "program");
    std::filesystem::copy_file(QUORIN_PROGRAM, dir.path() + "program/quorin");
    std::filesystem::current_path(dir.path() + "program");
  }
  void TearDown() override {
    if (pid > 0) testing_support::KillChild(pid);
  }

  // Before: shell commands run first (to change the environment as a person does).
  void Start(const std::string& Before, const std::vector<std::string>& Environment) {
    std::vector<std::string> environment = {"TESSARY_VIDEO=", "XDG_DATA_HOME=" + dir.path() + "home",
                                            "ASAN_OPTIONS=detect_leaks=0"};
    environment.insert(environment.end(), Environment.begin(), Environment.end());
    pid = testing_support::StartChild(
        "/bin/sh", {"sh", "-c", Before + " exec \"$0\" 2>\"$1\"", dir.path() + "program/quorin", Errors()},
        environment);
    ASSERT_GT(pid, 0);
  }
  std::string Errors() const { return dir.path() + "errors.txt"; }

  // The program's exit status once it has ended, -1 when it had not ended within the time given.
  int EndedWithin(std::chrono::milliseconds Within) {
    const int status = testing_support::EndedStatusWithin(pid, Within);
    if (status >= 0) pid = -1;
    return status;
  }

  // Every file under the test's folder but the standard error kept, by name.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
      if (entry.path() != Errors()) files.insert(entry.path().string().substr(dir.path().size()));
    return files;
  }

  testing_support::TempDir dir;
  pid_t pid = -1;
};

struct NoDisplayCase {
  const char* name;
  const char* before;  // how the person's environment lacks the display
  const char* why;
};

void PrintTo(const NoDisplayCase& Case, std::ostream* Out) { *Out << Case.name; }

class ProgramWithoutADisplay : public ProgramAlone, public testing::WithParamInterface<NoDisplayCase> {};

// SDL falls back to a driver without a display: the game played on unseen, writing its saves.
TEST_P(ProgramWithoutADisplay, SaysWhatToSetAndEndsWithAFailureStatusHavingWrittenNothing) {
  const NoDisplayCase& c = GetParam();
  Start(std::string("unset SDL_VIDEODRIVER; ") + c.before, {});
  EXPECT_EQ(EndedWithin(std::chrono::seconds(30)), 1);
  const std::string errors = dir.read("errors.txt");
  EXPECT_NE(errors.find(std::string("ERROR! No display can be reached ") + c.why +
                        ": set DISPLAY to the display to show the game on (\":0\" for the first), or "
                        "TESSARY_VIDEO=headless to run it without a window.\n"),
            std::string::npos)
      << errors;
  // No log, no save folder, no settings, no profile.
  EXPECT_EQ(Files(), (std::set<std::string>{"program", "program/quorin"}));
}

INSTANTIATE_TEST_SUITE_P(Environments, ProgramWithoutADisplay,
                         testing::Values(NoDisplayCase{"DisplayNotSet", "unset DISPLAY;",
                                                       "(DISPLAY is not set)"},
                                         NoDisplayCase{"ColonForgotten", "export DISPLAY=50;",
                                                       "(the display \"50\" cannot be opened)"}),
                         [](const testing::TestParamInfo<NoDisplayCase>& Info) { return Info.param.name; });

class ProgramOnADisplay : public ProgramAlone {
 protected:
  void SetUp() override {
    NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
    NEED_TOOL(person.Ready(), "the X test extension is not available");
    ProgramAlone::SetUp();
  }
  void Start() { ProgramAlone::Start("", {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11"}); }
  // Waits until a window of that name is on the server, shown or not; false when none came.
  bool WaitForWindow(const std::string& Name) {
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (!person.TopWindowNamed(Name) && Clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return person.TopWindowNamed(Name) != 0;
  }
  std::string SaveFolder() const { return program_saves::SaveFolder(dir); }

  testing_support::XvfbServer server{"1280x720x24"};
  testing_support::XTestInput person{server.display()};
};

// While a first copy holds the save folder, the second says so in a box; a stop signal closes the
// box, which nobody answers, and the second copy ends as it does once the box is answered.
TEST_F(ProgramOnADisplay, ASecondCopysBoxGivesWayToAStopSignal) {
  std::filesystem::create_directories(SaveFolder());
  platform::FileLock firstCopy;
  ASSERT_EQ(firstCopy.Take(SaveFolder() + "game.lock"), platform::FileLock::Outcome::Taken);
  Start();
  ASSERT_TRUE(WaitForWindow("Quorin - Velkaris")) << "the box never showed";
  kill(pid, SIGTERM);
  EXPECT_EQ(EndedWithin(std::chrono::seconds(2)), 1) << "-1: the box held the program";
  EXPECT_EQ(dir.read("errors.txt").rfind("Quorin - Velkaris: The game is already running", 0), 0u);
  const auto giveUp = Clock::now() + std::chrono::seconds(2);
  while (person.TopWindowNamed("Quorin - Velkaris") && Clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(person.TopWindowNamed("Quorin - Velkaris"), 0u) << "the box stayed";
}

struct HeldStartCase {
  const char* name;
  bool signalled;  // a stop signal once the window waits to be shown
  int status;
  const char* logged;  // what the log says
};

void PrintTo(const HeldStartCase& Case, std::ostream* Out) { *Out << Case.name; }

class ProgramUnderAStillWindowManager : public ProgramOnADisplay,
                                        public testing::WithParamInterface<HeldStartCase> {};

// The window is made and waits to be shown; SDL waited for it for ever, and the first stop signal
// did nothing. Either way the settings and the profile, read (and the profile written back) before
// the window was made, are not written again, nor is any file half-written left.
TEST_P(ProgramUnderAStillWindowManager, TheStartEndsInOrder) {
  const HeldStartCase& c = GetParam();
  testing_support::StillWindowManager manager(server.display());
  ASSERT_TRUE(manager.Ready());
  const std::string profile = program_saves::WriteSaves(dir);
  Start();
  ASSERT_TRUE(WaitForWindow("Quorin - Velkaris")) << "the window was never made";
  const std::set<std::string> files = Files();
  const std::string settings = dir.read("home/Orvelle/Quorin - Velkaris/config.dat");
  const std::string profileBytes = dir.read("home/Orvelle/Quorin - Velkaris/" + profile);
  if (c.signalled) kill(pid, SIGTERM);
  // A signal ends the start at once; else the window is waited for five seconds.
  EXPECT_EQ(EndedWithin(c.signalled ? std::chrono::seconds(2) : std::chrono::seconds(20)), c.status);
  const std::string log = dir.read("program/log.txt");
  EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  if (!c.signalled) {
    EXPECT_NE(dir.read("errors.txt").find(std::string("ERROR! ") + c.logged), std::string::npos);
  }
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(dir.read("home/Orvelle/Quorin - Velkaris/config.dat"), settings);
  EXPECT_EQ(dir.read("home/Orvelle/Quorin - Velkaris/" + profile), profileBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramUnderAStillWindowManager,
    testing::Values(HeldStartCase{"StopSignal", true, 0, "Stopping: SIGTERM received"},
                    HeldStartCase{"WindowNeverShown", false, 1,
                                  "Cannot create window: the desktop did not show it within 5 seconds (its "
                                  "window manager is still starting, or hangs)."}),
    [](const testing::TestParamInfo<HeldStartCase>& Info) { return Info.param.name; });

// A start ended by a window's file missing, its box answered: the program ends with its failure
// status. What the start had made was left to the program's own statics as it ended: the
// achievement pop-ups' window reached for the list of scripts after that list had ended, and the
// program died of it (status 134 in a window) instead.
TEST_F(ProgramRun, AStartEndedByAMissingWindowFileEndsWithItsFailureStatus) {
  WriteSaves();
  std::filesystem::remove(dir.path() + "program/data/gui/ending.phxgui");
  std::vector<std::string> environment = Environment();
  // A sanitizer's report ends the program with a status of its own.
  std::replace(environment.begin(), environment.end(), std::string("ASAN_OPTIONS=detect_leaks=0"),
               std::string("ASAN_OPTIONS=detect_leaks=0:exitcode=66"));
  pid = testing_support::StartChild(dir.path() + "program/quorin", {"quorin"}, environment);
  ASSERT_GT(pid, 0);
  int status = -1;
  EXPECT_TRUE(input.AnswerBoxUntil(
      "ERROR!", [&] { return (status = testing_support::EndedStatus(pid)) >= 0; }, std::chrono::seconds(60)));
  if (status >= 0) pid = -1;
  EXPECT_EQ(status, 1);
  EXPECT_NE(Log().find("ERROR: Cannot open file"), std::string::npos) << Log();
}

}  // namespace
