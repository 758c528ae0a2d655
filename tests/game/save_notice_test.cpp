// A save that fails while a person plays: the options confirmed over a save folder where nothing
// can be written. The player is told in a line over the menu, with the system's reason, for a few
// seconds and once; the log carries the reason too.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "tests/game/frame_pixels.h"
#include "tests/game/play_test.h"
#include "tools/lib/game_driver.h"

namespace {

using namespace game_driver;
using namespace game_testing;
using play_test::Append;

// Where the line is drawn, away from its words.
constexpr int32_t BandX = 100;
constexpr int32_t BandY = 693;

class SaveNoticePlay : public play_test::PlayFixture {};

TEST_F(SaveNoticePlay, AFailedSaveIsToldOverTheMenuOnceWithItsReason) {
  LeaveOutTheSplash();
  options.FrameMilliseconds = 100;
  const std::string saveFolder = SaveFolder();
  std::vector<Step> s = play_test::ToTheMenuWithAPlayer();
  int before = -1;
  // Folders take the names of the settings file and of Anna's profile: neither can be written.
  s.push_back(Do([&](Driver& D) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    before = Brightness(Mean(D.Picture(), BandX, BandY));
    for (const std::string& name : {std::string("config.dat"), Game_Main::Game->GetPlayer()->GetFileName()}) {
      std::filesystem::remove(saveFolder + name);
      std::filesystem::create_directories(saveFolder + name + "/inside");
    }
  }));
  const auto confirmOptions = [&s] {
    Append(s, Click(640, 402));
    s.push_back(WaitSeconds(0.7));
    Append(s, Click(482, 555));
    s.push_back(WaitSeconds(1.0));
  };
  confirmOptions();
  s.push_back(Do([&](Driver& D) {
    EXPECT_EQ(Game_Main::Game->GetSaveNotice().GetLine(), "The game could not be saved: Is a directory");
    EXPECT_LT(Brightness(Mean(D.Picture(), BandX, BandY)), before / 2 + 2) << "a dark band under the line";
  }));
  s.push_back(WaitSeconds(6.0));
  s.push_back(Do([&](Driver& D) {
    EXPECT_EQ(Game_Main::Game->GetSaveNotice().GetLine(), "") << "it goes after a few seconds";
    EXPECT_NEAR(Brightness(Mean(D.Picture(), BandX, BandY)), before, 3);
  }));
  confirmOptions();
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(Game_Main::Game->GetSaveNotice().GetLine(), "") << "the same failure is told once";
  }));
  EXPECT_TRUE(Driver::Run(options, std::move(s)));
  const std::string log = Log();
  EXPECT_NE(log.find("config.dat (Is a directory)"), std::string::npos) << log;
  EXPECT_NE(log.find(".sav\". Is a directory"), std::string::npos) << log;
}

}  // namespace
