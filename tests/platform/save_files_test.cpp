// Whole-file saves (a name of their own for each write, flushed, renamed over the old file) and the
// lock a running program holds on a file.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "tests/common/child_process.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/temp_dir.h"

namespace {

using testing_support::TempDir;

std::vector<std::string> NamesIn(const std::string& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlatformReplaceFile, WritesTheWholeFileAndLeavesNothingBeside) {
  TempDir dir;
  dir.write("saves/config.dat", "old");
  ASSERT_EQ(platform::ReplaceFileWhole(dir.file("saves/config.dat"), "new and longer"), 0);
  EXPECT_EQ(dir.read("saves/config.dat"), "new and longer");
  ASSERT_EQ(platform::ReplaceFileWhole(dir.file("saves/fresh.sav"), ""), 0);
  EXPECT_EQ(NamesIn(dir.file("saves")), (std::vector<std::string>{"config.dat", "fresh.sav"}));
}

// Each way a save can fail gives the system's reason, keeps the old file whole and leaves no
// temporary file behind.
TEST(PlatformReplaceFile, AFailedSaveTellsWhyAndKeepsTheOldFileWhole) {
  struct Case {
    const char* what;
    std::string target;  // under the test's folder "saves/"
    int error;
    bool fileSizeLimit;
  } cases[] = {
      {"the disk fills up while writing", "config.dat", EFBIG, true},
      {"a folder holds the target's name", "config.dat/", EISDIR, false},
      {"a file holds the folder's name", "plain/config.dat", ENOTDIR, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string old = std::string(5000, 'o');
    dir.write("saves/plain", old);
    if (c.target.back() == '/')
      dir.write("saves/" + c.target + "inside", old);
    else
      dir.write("saves/config.dat", old);
    const std::vector<std::string> before = NamesIn(dir.file("saves"));
    std::string target = dir.file("saves/" + c.target);
    if (target.back() == '/') target.pop_back();
    int error = 0;
    {
      std::unique_ptr<testing_support::ScopedFileSizeLimit> limit;
      if (c.fileSizeLimit) limit = std::make_unique<testing_support::ScopedFileSizeLimit>(100);
      error = platform::ReplaceFileWhole(target, std::string(20000, 'n'));
    }
    EXPECT_EQ(error, c.error) << platform::ErrorText(error);
    EXPECT_EQ(dir.read("saves/config.dat").size() + dir.read("saves/config.dat/inside").size(), old.size());
    EXPECT_EQ(dir.read("saves/plain"), old);
    EXPECT_EQ(NamesIn(dir.file("saves")), before) << "no temporary file is left";
  }
  EXPECT_EQ(platform::ErrorText(ENOSPC), "No space left on device");
}

// A disk that is really full (a small file system of the test's own, where the system lets a test
// mount one): the save says so, and the old file stays whole.
TEST(PlatformReplaceFile, AFullDiskIsToldAndKeepsTheOldFile) {
  TempDir dir;
  const std::string point = dir.file("full");
  std::filesystem::create_directories(point);
  constexpr int NoMount = 100;
  const pid_t child = testing_support::StartChildRunning([&point] {
    // The mount lives in a namespace of the child's own and goes with it.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("none", point.c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(NoMount);
    const std::string file = point + "/config.dat";
    if (platform::ReplaceFileWhole(file, "old") != 0) _exit(1);
    if (platform::ReplaceFileWhole(file, std::string(100000, 'n')) != ENOSPC) _exit(2);
    std::string kept(16, '\0');
    FILE* old = std::fopen(file.c_str(), "rb");
    kept.resize(old ? std::fread(kept.data(), 1, kept.size(), old) : 0);
    if (old) std::fclose(old);
    if (kept != "old") _exit(3);
    if (NamesIn(point) != std::vector<std::string>{"config.dat"}) _exit(4);
    _exit(0);
  });
  ASSERT_GT(child, 0);
  const int status = testing_support::WaitForChild(child);
  if (status == NoMount) GTEST_SKIP() << "this system lets no test mount a file system";
  EXPECT_EQ(status, 0) << "1: the first save, 2: not ENOSPC, 3: the old file changed, 4: a file left beside";
}

// Two writers of one file at the same time (two copies of a program, a save and a save of another
// thread) each write through a name of its own: every save goes through whole, none renames the
// other's file away, and the file holds one writer's bytes.
TEST(PlatformReplaceFile, TwoWritersAtOnceBothSucceed) {
  TempDir dir;
  const std::string target = dir.file("config.dat");
  const std::string bytes[2] = {std::string(3000, 'a'), std::string(2000, 'b')};
  int failures[2] = {0, 0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 100; ++i) failures[w] += platform::ReplaceFileWhole(target, bytes[w]) != 0;
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures[0] + failures[1], 0);
  const std::string now = dir.read("config.dat");
  EXPECT_TRUE(now == bytes[0] || now == bytes[1]);
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"config.dat"});
}

using LockOutcome = platform::FileLock::Outcome;

TEST(PlatformFileLock, OneHolderAtATimeAndTheSystemLetsGoOfADeadOne) {
  TempDir dir;
  const std::string file = dir.file("game.lock");
  {
    platform::FileLock first;
    platform::FileLock second;
    EXPECT_EQ(first.Take(file), LockOutcome::Taken);
    EXPECT_EQ(second.Take(file), LockOutcome::HeldElsewhere) << "another holder of this very process too";
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Take(file), LockOutcome::Taken);
  }
  platform::FileLock missing;
  EXPECT_EQ(missing.Take(dir.file("no/such/folder/game.lock")), LockOutcome::Failed);
  EXPECT_EQ(missing.Error(), ENOENT);

  // Another process holds it and is killed: nothing it could do lets go, the system does. (The
  // shell locks its own open file and becomes the sleep, which holds it.)
  const pid_t holder = testing_support::StartChild(
      "/bin/sh", {"sh", "-c", "exec 9>>\"$0\" && flock 9 && exec sleep 600", file});
  ASSERT_GT(holder, 0);
  ASSERT_TRUE(testing_support::WaitUntilLockedElsewhere(file));
  platform::FileLock mine;
  EXPECT_EQ(mine.Take(file), LockOutcome::HeldElsewhere);
  testing_support::KillChild(holder);
  // The shell's flock helper, which took the lock for it, may be a moment behind in ending: the
  // lock goes with the last of them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  LockOutcome outcome = mine.Take(file);
  while (outcome == LockOutcome::HeldElsewhere && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    outcome = mine.Take(file);
  }
  EXPECT_EQ(outcome, LockOutcome::Taken);
}

}  // namespace
