// The program itself, started as a person starts it, on desktops where it cannot run: an X server
// of 8 bits (a palette), and one of 30 bits that shares no memory with it (no MIT-SHM), where only
// images shared with the server take its frames. It shows why in its error box and, once the box
// is answered, ends with a failure status and the reason in its log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/temp_dir.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"

namespace {

struct StartCase {
  const char* name;
  const char* screen;
  std::vector<std::string> server;  // Xvfb's further arguments
  const char* reason;               // what the box and the log say
};

void PrintTo(const StartCase& Case, std::ostream* Out) { *Out << Case.name; }

class ProgramStart : public testing::TestWithParam<StartCase> {
 protected:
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

}  // namespace
