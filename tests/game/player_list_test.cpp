// The main menu's list of players reads every stored profile, which writes each one back. On a
// disk that refuses those writes, each profile's failure is logged once in a run: the list is read
// again whenever the menu shows it or a player is deleted, and the current player's profile, read
// at start as well, is logged once in all.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "game/Game.h"
#include "game/GameLog.h"
#include "game/GameScreens.h"
#include "game/MainMenu.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/file_size_limit.h"
#include "tests/engine/log_capture.h"
#include "tests/game/screen_fixture.h"

namespace {

using namespace Game_Main;

class PlayerListTest : public game_testing::ScreenFixture {
 protected:
  void SetUp() override {
    SetUpFolders();
    game = std::make_unique<TGame>();
    Game = game.get();
    game->CreateLists();
    game->GetScreenManager()->SetClockReset([] {});
  }
  void TearDown() override {
    GuiEngineEX = nullptr;
    Game = nullptr;
    game.reset();
  }

  std::unique_ptr<TGame> game;
};

TEST_F(PlayerListTest, EachProfileThatCannotBeWrittenBackIsLoggedOnce) {
  std::vector<std::string> files;
  for (const char* name : {"anna", "bob"}) {
    Player::TPlayer profile(name);
    profile.Save();
    files.push_back(profile.GetFileName());
  }
  dir.write("saves/config.dat", "[ Config ]\r\nPlayer = " + files[0] + "\r\n");
  MainMenu::TMainMenu* menu = nullptr;
  {
    testing_support::ScopedFileSizeLimit diskFull(10);
    game->Load();
    menu = game->GetScreenManager()->Add<MainMenu::TMainMenu>(GameScreens::ScreenMainMenu, game.get());
    menu->LoadPlayers();
    menu->LoadPlayers();
  }
  testing_support::LogCapture log;
  GameLog::Flush();

  ASSERT_NE(game->GetPlayer(), nullptr);
  EXPECT_EQ(game->GetPlayer()->GetName(), "anna");
  auto* list =
      dynamic_cast<phxGuiControls::TPHXListBox*>(menu->GetGuiEngine()->ComponentByName("playerList"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItems().Items(), (std::vector<std::string>{"anna", "bob"}))
      << "both are listed all the same";
  const std::vector<std::string> lines = log.Lines();
  for (const std::string& file : files) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& Line) {
                              return Line.find("Profile " + file + " could not be written back: ") !=
                                     std::string::npos;
                            }),
              1)
        << file << "\n"
        << testing::PrintToString(lines);
  }
}

}  // namespace
