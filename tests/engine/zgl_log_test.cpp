#include "engine/zgl_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/zgl_timers.h"
#include "engine/zgl_utils.h"
#include "platform/message_box.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/temp_dir.h"

namespace {

using namespace zgl;

// Opens the log in the test's own folder with a clock the test moves by hand.
class ZglLog_Format : public ::testing::Test {
 protected:
  void SetUp() override {
    timer_SetClock([this] { return now; });
    name = dir.file("log.txt");
    logFile = name.data();
  }
  void TearDown() override {
    log_Close();
    timer_SetClock({});
  }
  std::string Contents() const { return dir.read("log.txt"); }

  testing_support::TempDir dir;
  std::string name;
  double now = 5000.4;
};

TEST_F(ZglLog_Format, HeaderBannerAndStampedLines) {
  log_Init();
  now = 5000.4 + 1234;
  log_Add("Hello");
  log_Add("Plain", false);
  now = 5000.0 + 2.5;  // rounds half to even: 5002 - 5000
  log_Add("Even");
  EXPECT_EQ(Contents(),
            "================================\r\n"
            "=== Tessary 0.3.4 (2012.09.23) ===\r\n"
            "================================\r\n"
            "[00000000ms] Begin\r\n"
            "[00001234ms] Hello\r\n"
            "Plain\r\n"
            "[00000002ms] Even\r\n");
}

// The data's names use '\' between folders, the folders they are joined to '/': a line shows one.
TEST_F(ZglLog_Format, FileNamesShowOneSeparator) {
  log_Init();
  log_Add("Sound loaded: \"/home/ada/game/data\\musicsfx\\music/MapMusic.ogg\"", false);
  EXPECT_NE(Contents().find("Sound loaded: \"/home/ada/game/data/musicsfx/music/MapMusic.ogg\"\r\n"),
            std::string::npos)
      << Contents();
}

TEST_F(ZglLog_Format, StampsShowZerosFromOneHundredMillionMsAndWhenNegative) {
  now = 0;
  log_Init();
  struct Case {
    double clock;
    const char* stamp;
  };
  const Case cases[] = {{99999999.0, "[99999999ms] "},
                        {100000000.0, "[00000000ms] "},
                        {250000000.0, "[00000000ms] "},
                        {-3.0, "[00000000ms] "},
                        {7.0, "[00000007ms] "}};
  for (const Case& c : cases) {
    now = c.clock;
    EXPECT_EQ(log_Timing(), c.stamp) << c.clock;
  }
  now = 100000001.0;
  log_Add("still going");
  EXPECT_NE(Contents().find("[00000000ms] still going\r\n"), std::string::npos);
}

TEST_F(ZglLog_Format, OffMeansNothingAndCloseFreesTheName) {
  log_Add("before open");  // logging is off
  log_Init(false);         // the flag word says no
  EXPECT_EQ(zgl::log, FILE_ERROR);
  log_Init();
  EXPECT_NE(zgl::log, FILE_ERROR);
  EXPECT_NE(logFile, name.data());  // the log owns a copy
  EXPECT_EQ(std::string(logFile), name);
  log_Close();
  EXPECT_EQ(zgl::log, FILE_ERROR);
  EXPECT_EQ(logFile, nullptr);
  EXPECT_FALSE(appLog);
  log_Add("after close");
  EXPECT_EQ(Contents().find("before open"), std::string::npos);
  EXPECT_EQ(Contents().find("after close"), std::string::npos);
}

TEST_F(ZglLog_Format, ClosingANeverOpenedLogLeavesTheProgramsName) {
  log_Init(false);
  log_Close();  // must not free the program's own text
  EXPECT_EQ(logFile, name.data());
  EXPECT_EQ(Contents(), "");
}

TEST_F(ZglLog_Format, OpeningAgainAfterAFailedOpenKeepsOneCopy) {
  std::string missing = dir.file("no/such/folder/log.txt");
  logFile = missing.data();
  log_Init();
  char* first = logFile;
  log_Init();  // still closed: tries again with its own copy
  EXPECT_EQ(logFile, first);
  EXPECT_EQ(std::string(logFile), missing);
}

TEST_F(ZglLog_Format, ReopeningEmptiesTheFile) {
  dir.write("log.txt", "old contents\r\n");
  log_Init();
  EXPECT_EQ(Contents().find("old contents"), std::string::npos);
}

TEST_F(ZglLog_Format, UnwritableLogFailsSilently) {
  std::string missing = dir.file("no/such/folder/log.txt");
  logFile = missing.data();
  testing::internal::CaptureStderr();
  log_Init();
  EXPECT_TRUE(appLog);
  EXPECT_EQ(zgl::log, FILE_ERROR);
  log_Add("goes nowhere");
  testing::internal::GetCapturedStderr();
}

// What the process writes to standard error while this lives, taken through a pipe.
class StandardErrorPipe {
 public:
  StandardErrorPipe() {
    std::fflush(stderr);
    if (pipe(fds_) != 0) return;
    saved_ = dup(2);
    dup2(fds_[1], 2);
  }
  ~StandardErrorPipe() { Said(); }
  std::string Said() {
    if (saved_ < 0) return said_;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    close(fds_[1]);
    saved_ = -1;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) said_.append(buffer, size_t(n));
    close(fds_[0]);
    return said_;
  }

 private:
  int fds_[2] = {-1, -1};
  int saved_ = -1;
  std::string said_;
};

// A log that cannot be written (no folder where it is to be, a folder of its name, a disk that
// fills up) is said once on standard error, with the file and the system's reason; nothing else
// would tell the player why there is none. The program goes on without it, and a log opened again
// says it again.
TEST_F(ZglLog_Format, AnUnwritableLogIsSaidOnceOnStandardError) {
  struct Case {
    const char* what;
    const char* file;
    uint64_t diskLeft;  // bytes a file may still take; 0 for no limit
    const char* reason;
  } cases[] = {
      {"no folder", "no/such/folder/log.txt", 0, "No such file or directory"},
      {"a folder of its name", "taken/log.txt", 0, "Is a directory"},
      {"a full disk", "full/log.txt", 10, "File too large"},
  };
  dir.write("taken/log.txt/inside", "");
  dir.write("full/.keep", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = dir.file(c.file);
    std::string said;
    for (int opened = 0; opened < 2; ++opened) {
      logFile = file.data();
      // Through a pipe: a file taking standard error would meet the full disk too.
      StandardErrorPipe pipe;
      {
        std::optional<testing_support::ScopedFileSizeLimit> disk;
        if (c.diskLeft) disk.emplace(c.diskLeft);
        log_Init();
        log_Add("one line");
        log_Add("and another");
      }
      said += pipe.Said();
      log_Close();
    }
    const std::string line = "The log cannot be written: " + file + " (" + c.reason + ")\n";
    EXPECT_EQ(said, line + line);
  }
}

std::string lastBox;
void RecordBox(platform::BoxKind kind, const std::string& title, const std::string& text) {
  lastBox = title + "|" + text + (kind == platform::BoxKind::Error ? "|error" : "|warning");
}

TEST_F(ZglLog_Format, ErrorsAndWarningsGoToTheBoxAndTheLog) {
  log_Init();
  u_Error("no device");  // no hook installed: must not block
  platform::MessageBoxHook previous = platform::SetMessageBoxHook(RecordBox);
  u_Warning("slow card");
  EXPECT_EQ(lastBox, "WARNING!|slow card|warning");
  u_Error("bad");
  EXPECT_EQ(lastBox, "ERROR!|bad|error");
  platform::SetMessageBoxHook(previous);
  std::string text = Contents();
  EXPECT_NE(text.find("[00000000ms] ERROR: no device\r\n"), std::string::npos);
  EXPECT_NE(text.find("[00000000ms] WARNING: slow card\r\n"), std::string::npos);
}

// A box waits for a person, who may not see it (a full-screen window over it) or may never answer
// (the program is ended from outside): the log tells of the error before the box opens.
std::string logWhenTheBoxOpened;
const testing_support::TempDir* boxLogFolder = nullptr;
void ReadTheLogAtTheBox(platform::BoxKind, const std::string&, const std::string&) {
  logWhenTheBoxOpened = boxLogFolder->read("log.txt");
}

TEST_F(ZglLog_Format, TheLogLineIsWrittenBeforeTheBoxOpens) {
  log_Init();
  boxLogFolder = &dir;
  platform::MessageBoxHook previous = platform::SetMessageBoxHook(ReadTheLogAtTheBox);
  for (const auto& [show, line] :
       {std::pair{&u_Error, "ERROR: no menu"}, std::pair{&u_Warning, "WARNING: no menu"}}) {
    show("no menu");
    EXPECT_NE(logWhenTheBoxOpened.find(line), std::string::npos) << logWhenTheBoxOpened;
  }
  platform::SetMessageBoxHook(previous);
}

TEST(ZglLog_Clock, RealClockMovesForwardFromProgramStart) {
  double first = timer_GetTicks();
  EXPECT_GE(first, 0.0);
  double second = timer_GetTicks();
  EXPECT_GE(second, first);
}

}  // namespace
