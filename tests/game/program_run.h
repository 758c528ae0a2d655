#pragma once
// The program itself, started as a person starts it, in a real window on an X server of the
// test's own (1280 x 720), from a program folder holding the data folder the tools write and a
// home folder holding a player Ada's profile and the settings that name her.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "game/Player.h"
#include "tests/common/child_process.h"
#include "tests/common/needed_tool.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"
#include "tests/game/play_test.h"
#include "tests/game/program_saves.h"

namespace play_test {

// X key symbols.
constexpr unsigned long kAltLeft = 0xFFE9;
constexpr unsigned long kF4 = 0xFFC1;
constexpr unsigned long kTab = 0xFF09;

class ProgramRun : public PlayFixture {
 protected:
  using Clock = std::chrono::steady_clock;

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

  // A player of the settings' and the settings that name it, written as a previous run left them
  // (the window's mode not among them: the start's own, full screen, stands).
  std::string WriteSaves() { return program_saves::WriteSaves(dir); }
  std::string Settings() const { return dir.read("home/Orvelle/Quorin - Velkaris/config.dat"); }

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
    const std::string settings = Settings();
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

}  // namespace play_test
