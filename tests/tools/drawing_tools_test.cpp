// The tools that draw, started as a person starts them on a machine without a display and without
// asking for a headless run: each draws its frames headless all the same, and ends with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/temp_dir.h"

namespace {

struct ToolCase {
  const char* name;
  std::vector<std::string> arguments;  // after the work folder
  const char* said;                    // what it says on standard output once it has drawn
};

TEST(DrawingTools, DrawHeadlessWithoutADisplay) {
#ifndef QUORIN_TOOL_PROGRAMS
  GTEST_SKIP() << "this tree builds no tools' programs";
#else
  // The quick ones: every drawing tool starts its drawing the same way.
  const ToolCase cases[] = {
      {"level_frames", {}, "260 frames drawn\n"},
      {"frame_samples", {"drawing"}, "2 frames drawn\n"},
      {"frame_samples", {"particles"}, "60 frames drawn\n"},
      {"sprite_frame", {}, "scene drawn\n"},
  };
  std::vector<testing_support::TempDir> dirs(std::size(cases));
  std::vector<pid_t> runs;
  // All at once: each takes a second or two.
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::filesystem::create_directories(dirs[i].path() + "work");
    std::vector<std::string> arguments = {
        "sh", "-c",
        "unset DISPLAY WAYLAND_DISPLAY TESSARY_VIDEO SDL_VIDEODRIVER; exec \"$0\" \"$@\" >\"$OUT\"",
        std::string(QUORIN_TOOL_PROGRAMS) + "/" + cases[i].name, dirs[i].path() + "work"};
    arguments.insert(arguments.end(), cases[i].arguments.begin(), cases[i].arguments.end());
    runs.push_back(testing_support::StartChild(
        "/bin/sh", arguments, {"OUT=" + dirs[i].path() + "said.txt", "ASAN_OPTIONS=detect_leaks=0"}));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_GT(runs[i], 0);
    const int status = testing_support::EndedStatusWithin(runs[i], std::chrono::seconds(60));
    if (status < 0) testing_support::KillChild(runs[i]);
    EXPECT_EQ(status, 0) << cases[i].name << " (134: an uncaught exception; -1: still running)";
    EXPECT_EQ(dirs[i].read("said.txt"), cases[i].said) << cases[i].name;
  }
#endif
}

}  // namespace
