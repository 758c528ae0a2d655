// The tools that draw, started as a person starts them on a machine without a display and without
// asking for a headless run: each draws its frames headless all the same, and ends with status 0
// having put them in TESSARY_CAPTURE's folder.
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
};

TEST(DrawingTools, DrawHeadlessWithoutADisplay) {
#ifndef QUORIN_TOOL_PROGRAMS
  GTEST_SKIP() << "this tree builds no tools' programs";
#else
  const ToolCase cases[] = {
      {"level_frames", {}}, {"frame_samples", {"drawing"}}, {"frame_samples", {"particles"}},
      {"map_frame", {}},    {"dialog_frame", {}},           {"adventure_frame", {}},
      {"sprite_frame", {}},
  };
  struct Run {
    testing_support::TempDir dir;
    pid_t pid = -1;
  };
  std::vector<Run> runs(std::size(cases));
  // All at once: each takes a few seconds.
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::string tool = std::string(QUORIN_TOOL_PROGRAMS) + "/" + cases[i].name;
    std::filesystem::create_directories(runs[i].dir.path() + "work");
    std::vector<std::string> arguments = {
        "sh", "-c", "unset DISPLAY WAYLAND_DISPLAY TESSARY_VIDEO SDL_VIDEODRIVER; exec \"$0\" \"$@\"", tool,
        runs[i].dir.path() + "work"};
    arguments.insert(arguments.end(), cases[i].arguments.begin(), cases[i].arguments.end());
    runs[i].pid = testing_support::StartChild(
        "/bin/sh", arguments,
        {"TESSARY_CAPTURE=" + runs[i].dir.path() + "frames", "ASAN_OPTIONS=detect_leaks=0"});
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_GT(runs[i].pid, 0);
    const int status = testing_support::EndedStatusWithin(runs[i].pid, std::chrono::seconds(120));
    if (status < 0) testing_support::KillChild(runs[i].pid);
    EXPECT_EQ(status, 0) << cases[i].name << " (134: an uncaught exception; -1: still running)";
    const std::string frames = runs[i].dir.path() + "frames";
    EXPECT_TRUE(std::filesystem::exists(frames) && !std::filesystem::is_empty(frames))
        << cases[i].name << ": no frame captured";
  }
#endif
}

}  // namespace
