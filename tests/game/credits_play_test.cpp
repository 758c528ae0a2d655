// The credits opened from the options window over a paused level, played headless as a person
// plays them: the way back leads to the level as it was left, not to a level started afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/game/level_steps.h"
#include "tests/game/play_test.h"

namespace {

using namespace game_driver;
using game_testing::LevelBoard;
using game_testing::LevelGui;
using game_testing::Visible;
using play_test::Append;

// A returning player in relaxed play on level 1, without the tutorials.
class CreditsPlay : public play_test::PlayFixture {
 protected:
  game_data::DataParts Parts() const override {
    game_data::DataParts parts = PlayFixture::Parts();
    parts.Levels = 1;
    return parts;
  }
  void SetUp() override {
    PlayFixture::SetUp();
    LeaveOutTheSplash();
    options.FrameMilliseconds = 50;
    std::filesystem::create_directories(SaveFolder());
    Game_Main::SaveGameFolder = SaveFolder();
    Player::TPlayer player("Ada");
    player.SetTipoJogo(Player::tjRelaxed);
    player.SetActiveLevel(1);
    player.SetMostraHints(false);
    player.Save();
    dir.write("home/Orvelle/Quorin - Velkaris/config.dat",
              "[ Config ]\r\nFullScreen = FALSE\r\nPlayer = " + player.GetFileName() + "\r\n");
  }
  // From the loading screen through the menu into level 1, until its play starts.
  static std::vector<Step> ToThePlayingLevel() {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    s.push_back(WaitSeconds(0.5));
    s.push_back(game_testing::StartLevelFromHere());
    s.push_back(WaitUntil([](Driver&) {
      Board::TBoard* board = LevelBoard();
      return board && board->GetLevelStatus() == Board::lsPlaying;
    }));
    return s;
  }
};

// The level's Menu, its Options, the options' Credits, and a press that leaves the credits: the
// level comes back as it stood, its board where it was and paused under the level's menu and the
// options window, and the options' Cancel goes back to the level's menu, its Resume to the board.
// The credits used to return to a level shown anew: the board started again, past the menu.
TEST_F(CreditsPlay, CreditsFromTheLevelsOptionsReturnToThePausedLevel) {
  const Board::TBoard* board = nullptr;
  float playedBefore = 0;
  std::vector<Step> s = ToThePlayingLevel();
  Append(s, ClickControl("btLevelMenu"));
  s.push_back(WaitUntil([](Driver&) { return Visible("formLevelMenu"); }));
  Append(s, ClickControl("btLevelOptions"));
  s.push_back(WaitUntil([](Driver&) { return Visible("formOptions"); }));
  s.push_back(Do([&](Driver&) {
    board = LevelBoard();
    playedBefore = board->GetLevelStartTickCount();
  }));
  Append(s, ClickControl("btOptionsCredits"));
  s.push_back(WaitForScreen(GameScreens::ScreenCredits));
  s.push_back(WaitSeconds(0.5));
  Append(s, Click(640, 360));
  s.push_back(WaitForScreen(GameScreens::ScreenLevel));
  s.push_back(Do([&](Driver&) {
    ASSERT_EQ(LevelBoard(), board) << "the same board";
    EXPECT_GE(LevelBoard()->GetLevelStartTickCount(), playedBefore)
        << "the level's time goes on from where it was";
    EXPECT_EQ(LevelBoard()->GetLevelStatus(), Board::lsPlaying);
    EXPECT_TRUE(Visible("formLevelMenu"));
    EXPECT_TRUE(Visible("formOptions"));
    EXPECT_EQ(Game_Main::GuiEngineEX, LevelGui()) << "the options' functions act on the level's windows";
    EXPECT_NE(LevelGui()->GetHover(), LevelGui()->ComponentByName("btOptionsCredits"))
        << "the pointer moved on";
  }));
  Append(s, ClickControl("btOptionsCancel"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver&) {
    EXPECT_FALSE(LevelGui()->ComponentByName("formOptions")->GetVisible());
    EXPECT_EQ(LevelGui()->GetModal(), LevelGui()->ComponentByName("formLevelMenu")) << "the level's menu";
  }));
  Append(s, ClickControl("btLevelResume"));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([&](Driver&) {
    EXPECT_EQ(LevelGui()->GetModal(), nullptr);
    EXPECT_GT(LevelBoard()->GetLevelStartTickCount(), playedBefore) << "the board plays on";
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

}  // namespace
