// The game played headless from its start to a won level and to a game over, as a person plays
// it, over a data folder written by the tools with the map's first levels: the menu, a new player,
// the story and the map (the button held to start; while the game holds neither, the level is
// started from the menu), level 1 played by swaps until it is won, the level-completed window's
// count, and its button back to the map with level 2 open; started again, the game takes the
// player up at level 2. A timed level lost on its clock ends, once no life is left, on the
// game-over page and back at the menu. The frames of the level and of the game-over page are
// checked by pixels.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "DevuredLib/phxGuiControls.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/LevelScreen.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tests/game/frame_pixels.h"
#include "tests/game/level_steps.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/level_player.h"
#include "tools/lib/level_writer.h"

namespace {

using namespace game_driver;
using namespace game_testing;
using testing_support::TempDir;

void Append(std::vector<Step>& Steps, std::vector<Step> More) {
  for (Step& step : More) Steps.push_back(std::move(step));
}

// The map's first levels, written in this process before the game starts: the seeded player that
// checks them leaves the game nothing of its own.
void WriteLevelsApart(const std::string& Folder, int32_t Count) { game_data::WriteLevels(Folder, Count); }

class GamePlay : public testing::Test {
 protected:
  void SetUp() override {
    game_data::DataParts parts;
    parts.Sounds = false;
    game_data::WriteDataFolderAlone(dir.path() + "program/data", parts);
    WriteLevelsApart(dir.path() + "program/data", 2);
    std::filesystem::remove_all(dir.path() + "program/data/logos");
    options.ProgramFolder = dir.path() + "program";
    options.HomeFolder = dir.path() + "home";
    options.FrameMilliseconds = 100;
  }
  std::string SaveFolder() const { return options.HomeFolder + "/Orvelle/Quorin - Velkaris/"; }
  std::string Settings() const { return dir.read("home/Orvelle/Quorin - Velkaris/config.dat"); }

  // From the loading screen to the story with a new player of that game type.
  std::vector<Step> NewPlayer(const std::string& Name, bool Timed) {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    s.push_back(WaitSeconds(2.0));
    Append(s, ClickControl("PlayerName"));
    s.push_back(Type(Name));
    s.push_back(WaitSeconds(0.2));
    Append(s, ClickControl("btcpOk"));
    s.push_back(WaitSeconds(1.0));
    Append(s, ClickControl("btPlay"));
    s.push_back(WaitSeconds(0.5));
    if (Timed) Append(s, ClickControl("cbTimed"));
    Append(s, ClickControl("btGameModeStart"));
    return s;
  }
  // The story's page, then the map, where holding the button starts the level. While the game
  // holds no story and no map, the menu stays where it would leave and the level is started from
  // it, with a stand-in for the map to come back to.
  std::vector<Step> StoryAndMap() {
    if (!DataHolds("gui/map.phxgui")) {
      return {WaitSeconds(0.5), StartLevelFromHere(), WaitForScreen(GameScreens::ScreenLevel)};
    }
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenHistory), WaitSeconds(0.5)};
    Append(s, ClickControl("btStoryContinue"));
    s.push_back(WaitForScreen(GameScreens::ScreenMap));
    s.push_back(WaitSeconds(2.2));
    s.push_back(MoveTo(1000, 400));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
    s.push_back(WaitUntil([](Driver& D) { return D.TopScreen() == int32_t(GameScreens::ScreenLevel); }));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
    s.push_back(WaitForScreen(GameScreens::ScreenLevel));
    return s;
  }

  TempDir dir;
  RunOptions options;
};

TEST_F(GamePlay, LevelOneWonThenTheMapOpensLevelTwoAndTheProgressOutlivesARestart) {
  std::vector<Step> s = NewPlayer("Anna", false);
  Append(s, StoryAndMap());
  s.push_back(WaitSeconds(1.0));
  // The level as a person sees it: the landscape of its region around the board, the cells of the
  // board, the display along the bottom and the level's menu beside.
  s.push_back(Do([](Driver& D) {
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 1);
    Board::TBoard* board = LevelBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetBackgroundName(), game_data::LevelBackgrounds()[0]);
    const tools::SamplePicture F = D.Picture();
    EXPECT_GT(Brightness(Mean(F, 90, 250)), 25) << "the landscape left of the board";
    const Rgb cell = Mean(F, board->BoardXToX(1) + 4, board->BoardYToY(1) + 4);
    EXPECT_GT(cell.b, cell.r) << "a board cell's blue";
    EXPECT_GT(Brightness(Mean(F, 640, 700)), 30) << "the display";
    const Rgb menu = Mean(F, 1280 - 24 - 120, 24 + 105);
    EXPECT_GT(menu.b, menu.r + 40) << "the blue Menu button";
  }));
  s.push_back(PlayUntilWon());
  // The level-completed window hides its button, counts the matches into the score, then offers
  // to go on (the button stands visible in the project until the window takes it).
  s.push_back(WaitUntil([](Driver&) { return !Visible("btContinue"); }));
  s.push_back(WaitUntil([](Driver&) { return Visible("btContinue"); }));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = D.Picture();
    EXPECT_GT(Brightness(Mean(F, 640, 258)), 150) << "the parchment of the level-completed window";
    EXPECT_GT(ThePlayer().GetScore(), 0);
    EXPECT_TRUE(ThePlayer().GetPassouLevel()) << "the win is recorded";
  }));
  // Going on leads back to the map with the next level open.
  Append(s, ClickControl("btContinue"));
  s.push_back(WaitForScreen(GameScreens::ScreenMap));
  auto profile = std::make_shared<std::string>();
  s.push_back(Do([profile](Driver&) {
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 2);
    *profile = ThePlayer().GetFileName();
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));

  // Started again, the game takes up the last player where the map left them.
  ASSERT_FALSE(profile->empty());
  EXPECT_NE(Settings().find("Player = " + *profile), std::string::npos) << "config.dat names the last player";
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + *profile)) << "the profile is saved";
  std::vector<Step> again = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
  Append(again, Click(640, 600));
  again.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  again.push_back(Do([](Driver&) {
    EXPECT_EQ(ThePlayer().GetName(), "Anna");
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 2) << "the profile holds the won level";
  }));
  ASSERT_TRUE(Driver::Run(options, std::move(again)));
}

// A timed level whose clock runs out: the time-over window offers another try for a life; with
// none left, the game is over and its page leads back to the menu.
TEST_F(GamePlay, ALevelLostOnTimeEndsTheGameWhenNoLifeIsLeft) {
  // Level 1 against a clock of two seconds.
  tools::LevelSketch rushed;
  rushed.rows = {"........", ".SSSSSS.", ".o*oooo.", ".oooooo.",
                 ".ooo*oo.", ".oooooo.", ".oooooo.", "........"};
  rushed.levelTime = 2;
  rushed.background = game_data::LevelBackgrounds()[0];
  tools::WriteLevel(dir.path() + "program/data/levels/1.lvl", rushed);
  options.FrameMilliseconds = 100;

  std::vector<Step> s = NewPlayer("Bo", true);
  Append(s, StoryAndMap());
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(ThePlayer().GetTipoJogo(), Player::tjTimed);
    ThePlayer().SetLives(1);
  }));
  s.push_back(WaitUntil([](Driver&) { return Visible("fmTimeOver"); }));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver& D) {
    const tools::SamplePicture F = D.Picture();
    EXPECT_GT(Brightness(Mean(F, 640, 300)), 150) << "the parchment of the time-over window";
    const Rgb again = Mean(F, 640 - 240 + 135, 360 - 135 + 217);
    EXPECT_GT(again.b, again.r + 40) << "the blue Try again button";
  }));
  Append(s, ClickControl("btTryAgain"));
  s.push_back(Do([](Driver&) { EXPECT_EQ(ThePlayer().GetLives(), 0) << "another try costs a life"; }));
  s.push_back(WaitForScreen(GameScreens::ScreenGameOver));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([](Driver& D) {
    EXPECT_EQ(ThePlayer().GetActiveLevel(), 1) << "the player starts anew";
    EXPECT_EQ(ThePlayer().GetLives(), 5);
    const tools::SamplePicture F = D.Picture();
    const Rgb title = Mean(F, 640, 195);
    EXPECT_GT(title.r, title.b + 40) << "the gold title";
    const Rgb button = Mean(F, 640, 550);
    EXPECT_GT(button.b, button.r + 40) << "the blue button back to the menu";
  }));
  Append(s, ClickControl("btGameOverMenu"));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  ASSERT_TRUE(Driver::Run(options, std::move(s)));
}

}  // namespace
