/*
 * Exercises the platform layer's basic services by calling each one directly and checking what it
 * returns: the data folder chosen from environment variables, the program's own folder, loading a
 * shared library and looking up its symbols, the line a message box writes to standard error when
 * no hook is set, and the millisecond clock. The environment and the message-box hook are changed
 * only for the length of a case, so later tests see them as before.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/dynlib.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "tests/common/temp_dir.h"

namespace {

// Each case sits in its own block so that its ScopedEnv objects end before the next case sets the
// same variables. XDG_DATA_HOME wins when it has a value. Otherwise HOME plus ".local/share/" is
// used, and the result has exactly one slash at each join, whether or not HOME already ends in
// one: "/home/someone/" and "/home/other" both give a single slash before ".local".
TEST(PlatformFolders, AppDataFollowsXdgElseHome) {
  {
    testing_support::ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
    EXPECT_EQ(platform::AppDataFolder(), "/tmp/xdg-data/");
  }
  {
    testing_support::ScopedEnv xdg("XDG_DATA_HOME", "");
    testing_support::ScopedEnv home("HOME", "/home/someone/");
    EXPECT_EQ(platform::AppDataFolder(), "/home/someone/.local/share/");
  }
  {
    // A null value here and the empty string above must lead to the same HOME fallback.
    testing_support::ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    testing_support::ScopedEnv home("HOME", "/home/other");
    EXPECT_EQ(platform::AppDataFolder(), "/home/other/.local/share/");
  }
}

// Only the form is checked: the folder must be an absolute path ending in a slash, so file names
// can be appended to it directly.
TEST(PlatformFolders, ProgramFolderHoldsTheTestProgram) {
  std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
}

// libm.so.6 is the glibc math library, present on any Linux system that runs this, and cos(0) is
// exactly 1.
TEST(PlatformDynlib, LoadsByNameAndReportsFailures) {
  platform::LibraryHandle math = platform::LibraryLoad("libm.so.6");
  ASSERT_NE(math, nullptr);
  auto cosine = reinterpret_cast<double (*)(double)>(platform::LibrarySymbol(math, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(platform::LibrarySymbol(math, "no_such_symbol_here"), nullptr);
  platform::LibraryFree(math);
  EXPECT_EQ(platform::LibraryLoad("libno-such-library.so.9"), nullptr);
  // After a failed load, the error text must name the library that was asked for.
  EXPECT_NE(platform::LibraryLastError().find("libno-such-library.so.9"), std::string::npos);
  // A lookup on a null handle must return null rather than reach the loader.
  EXPECT_EQ(platform::LibrarySymbol(nullptr, "cos"), nullptr);
}

// A box's line on standard error keeps its title apart from its text: a title that ends in its own
// mark reads as the start of the line, any other is followed by a colon.
TEST(PlatformMessageBox, TheLineOnStandardErrorSetsTheTitleOff) {
  struct Case {
    const char* title;
    const char* text;
    const char* line;
  } cases[] = {
      {"ERROR!", "Desktop doesn't support 32-bit color mode.",
       "ERROR! Desktop doesn't support 32-bit color mode.\n"},
      {"WARNING!", "Low memory", "WARNING! Low memory\n"},
      {"Quorin - Velkaris", "The game is already running: its save folder is in use.",
       "Quorin - Velkaris: The game is already running: its save folder is in use.\n"},
  };
  // The hook is cleared so that ShowMessageBox falls back to standard error. The old hook is kept
  // and put back afterwards; EXPECT_EQ does not leave the loop, so the restore runs even when a
  // case fails.
  const platform::MessageBoxHook previous = platform::SetMessageBoxHook(nullptr);
  for (const Case& c : cases) {
    // Capture starts afresh for each case, so each line is compared on its own.
    testing::internal::CaptureStderr();
    platform::ShowMessageBox(platform::BoxKind::Error, c.title, c.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
  platform::SetMessageBoxHook(previous);
}

// A thousand reads in a row must never decrease. SleepMs(0) is only required to return.
TEST(PlatformClock, NeverGoesBack) {
  double previous = platform::MonotonicMs();
  for (int i = 0; i < 1000; ++i) {
    double now = platform::MonotonicMs();
    ASSERT_GE(now, previous);
    previous = now;
  }
  platform::SleepMs(0);
}

}  // namespace
