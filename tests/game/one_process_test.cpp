// The game and the tools' level writer in one process, either way round: the seeded player that
// checks each written level plays through the game's board, GUI engine and fonts, so neither may
// leave the other anything dangling or made too early.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "tests/game/play_test.h"

namespace {

using namespace game_driver;

class OneProcess : public play_test::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LeaveOutTheSplash();
    options.FrameMilliseconds = 100;
  }
  void WriteOneLevel(const std::string& Folder) {
    game_data::WriteLevels(dir.path() + Folder, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + Folder + "/levels/1.lvl"));
  }
};

// The game's fonts go when it stops; the seeded player's score pop-ups then find none.
TEST_F(OneProcess, LevelsAreWrittenAfterTheGameStopped) {
  ASSERT_TRUE(Driver::Run(options, {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)}));
  WriteOneLevel("after");
}

// Writing a level first leaves the game its window to make: the click on the name box lands on
// it and the typed name makes the player.
TEST_F(OneProcess, TheGameTakesTypedTextAfterLevelsWereWritten) {
  WriteOneLevel("before");
  std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
  play_test::Append(s, Click(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitSeconds(2.0));
  play_test::Append(s, ClickControl("PlayerName"));
  s.push_back(Type("Anna"));
  s.push_back(WaitSeconds(0.2));
  play_test::Append(s, ClickControl("btcpOk"));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([](Driver&) {
    const Player::TPlayer* player = Game_Main::Game->GetPlayer();
    ASSERT_NE(player, nullptr) << "the typed name makes a player";
    EXPECT_EQ(player->GetName(), "Anna");
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

}  // namespace
