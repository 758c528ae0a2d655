// The main menu's players over the screens' GUI projects as the tools write them: the list of
// stored profiles, which reads every one (and writes each back: on a disk that refuses those
// writes, each profile's failure is logged once in a run), the list's buttons after deletes, and
// the badge shelf of the current player.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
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

  // Profiles saved before the game starts, the first the current player; each holds the
  // achievements given with it.
  std::vector<std::string> MakeProfiles(
      const std::vector<std::pair<std::string, std::vector<int>>>& Players) {
    std::vector<std::string> files;
    for (const auto& [name, held] : Players) {
      Player::TPlayer profile(name);
      for (int kind : held) profile.GetAchievementsSave()->Flags[kind] = true;
      profile.Save();
      files.push_back(profile.GetFileName());
    }
    dir.write("saves/config.dat", "[ Config ]\r\nPlayer = " + files[0] + "\r\n");
    return files;
  }
  // The menu as it first shows, over the current player of the settings.
  MainMenu::TMainMenu& ShowTheMenu() {
    game->Load();
    auto* menu = game->GetScreenManager()->Add<MainMenu::TMainMenu>(GameScreens::ScreenMainMenu, game.get());
    game->GetScreenManager()->ShowScreen(GameScreens::ScreenMainMenu);
    return *menu;
  }
  template <class T = phxGuiEngine::TPHXControl>
  T& Control(MainMenu::TMainMenu& Menu, const char* Name) {
    auto* control = dynamic_cast<T*>(Menu.GetGuiEngine()->ComponentByName(Name));
    EXPECT_NE(control, nullptr) << Name;
    return *control;
  }
  // The list's row of that name chosen, as a click on it does.
  void Choose(MainMenu::TMainMenu& Menu, const std::string& Name) {
    auto& list = Control<phxGuiControls::TPHXListBox>(Menu, "playerList");
    const std::vector<std::string>& names = list.GetItems().Items();
    const auto row = std::find(names.begin(), names.end(), Name);
    ASSERT_NE(row, names.end()) << Name;
    list.SetItemIndex(int32_t(row - names.begin()));
  }
  // "Change player": the list read again and shown.
  void ChangePlayer(MainMenu::TMainMenu& Menu) {
    ASSERT_TRUE(Menu.GetGuiEngine()->GetScript()->RunString("ChangePlayer()"));
  }

  std::unique_ptr<TGame> game;
};

// The shelf shows the current player's badges, lit, and the others as the menu's project has
// them, from the menu's showing and after every change of player: one chosen from the list, one
// deleted (no one's badges), one made anew.
TEST_F(PlayerListTest, TheBadgeShelfShowsTheCurrentPlayersBadges) {
  MakeProfiles({{"anna", {0, 3}}, {"bob", {1}}});
  MainMenu::TMainMenu& menu = ShowTheMenu();
  const float notHeld = Control(menu, "ac3").GetAlpha();
  ASSERT_LT(notHeld, 1.0f) << "the project's look of a badge not held";
  auto lit = [&] {
    std::vector<int> badges;
    for (int i = 0; i < MainMenu::BadgeCount; ++i) {
      const float alpha = Control(menu, ("ac" + std::to_string(i + 1)).c_str()).GetAlpha();
      EXPECT_TRUE(alpha == 1.0f || alpha == notHeld) << i << ": " << alpha;
      if (alpha == 1.0f) badges.push_back(i);
    }
    return badges;
  };
  EXPECT_EQ(lit(), (std::vector<int>{0, 3})) << "anna's";
  ChangePlayer(menu);
  Choose(menu, "bob");
  menu.SelectPlayer();
  EXPECT_EQ(lit(), (std::vector<int>{1})) << "bob's";
  ChangePlayer(menu);
  Choose(menu, "anna");
  menu.SelectPlayer();
  EXPECT_EQ(lit(), (std::vector<int>{0, 3})) << "anna's again";
  ChangePlayer(menu);
  Choose(menu, "anna");
  menu.DeletePlayer();
  EXPECT_EQ(lit(), (std::vector<int>{})) << "no current player";
  menu.SelectPlayer();  // bob, the first left
  EXPECT_EQ(lit(), (std::vector<int>{1}));
  menu.SetTickCountCreatePlayer(1);
  menu.CreateNewPlayer("cleo");
  ASSERT_EQ(game->GetPlayer()->GetName(), "cleo");
  EXPECT_EQ(lit(), (std::vector<int>{})) << "a new player holds none";
}

// A delete greys the list's Cancel (no current player to go back to) and, with one player left,
// its Delete. Each comes back once its reason is gone, the next time the list opens: Cancel once a
// player is chosen with OK, Delete once a second player is made.
enum class AfterTheDelete { AnotherChosen, ASecondMade };
struct ButtonCase {
  const char* what;
  std::vector<std::string> players;
  AfterTheDelete then;
  const char* button;
};

void PrintTo(const ButtonCase& Case, std::ostream* Out) { *Out << Case.what; }

class TheListsButtons : public PlayerListTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(TheListsButtons, ComeBackOnceADeletesReasonIsGone) {
  std::vector<std::pair<std::string, std::vector<int>>> players;
  for (const std::string& name : GetParam().players) players.push_back({name, {}});
  MakeProfiles(players);
  MainMenu::TMainMenu& menu = ShowTheMenu();
  ChangePlayer(menu);
  Choose(menu, "anna");
  menu.DeletePlayer();
  ASSERT_FALSE(Control(menu, GetParam().button).GetEnabled()) << "greyed by the delete";
  switch (GetParam().then) {
    case AfterTheDelete::AnotherChosen:
      menu.SelectPlayer();  // the first left, selected by the delete
      break;
    case AfterTheDelete::ASecondMade:
      menu.SetTickCountCreatePlayer(1);
      menu.CreateNewPlayer("cleo");
      break;
  }
  ASSERT_NE(game->GetPlayer(), nullptr);
  ChangePlayer(menu);
  EXPECT_TRUE(Control(menu, GetParam().button).GetEnabled());
}

INSTANTIATE_TEST_SUITE_P(PlayerListTest, TheListsButtons,
                         testing::Values(ButtonCase{"CancelAfterAnotherIsChosen",
                                                    {"anna", "bob", "cleo"},
                                                    AfterTheDelete::AnotherChosen,
                                                    "btspCancel"},
                                         ButtonCase{"DeleteAfterASecondIsMade",
                                                    {"anna", "bob"},
                                                    AfterTheDelete::ASecondMade,
                                                    "btspDelete"}),
                         [](const testing::TestParamInfo<ButtonCase>& Info) { return Info.param.what; });

}  // namespace
