#pragma once
// A test that plays the game headless: a program folder holding the data folder the tools write
// (without its sounds, which take long to make) and a home folder for the settings and profiles;
// scenarios are built from lists of steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxTemplate.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/art_worldmap.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"

namespace play_test {

inline void Append(std::vector<game_driver::Step>& Steps, std::vector<game_driver::Step> More) {
  for (game_driver::Step& step : More) Steps.push_back(std::move(step));
}

// The windows (the GUI root's controls) of the main menu that are visible now, by name in
// alphabetical order.
inline std::vector<std::string> MenuWindowsShown() {
  phxTemplate::TPHXGameScreen* screen = nullptr;
  Game_Main::Game->GetScreenManager()->Find(GameScreens::ScreenMainMenu, screen);
  auto* menu = dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(screen);
  std::vector<std::string> shown;
  if (menu == nullptr) return shown;
  for (phxGuiEngine::TPHXControl* window : menu->GetGuiEngine()->GetRoot()->GetControls()->GetList())
    if (window->GetVisible()) shown.push_back(window->GetName());
  std::sort(shown.begin(), shown.end());
  return shown;
}

// What a returning player meets on the menu: its buttons, the achievements' shelf and their own
// corner, with no window over them.
inline void ExpectTheMenuAsAReturningPlayerMeetsIt() {
  EXPECT_EQ(MenuWindowsShown(),
            (std::vector<std::string>{"formAchievements", "formMenu_Down", "formPlayer"}));
}

// On the menu a first player meets: Anna typed into the new-player window and created.
inline std::vector<game_driver::Step> CreateAnna() {
  using namespace game_driver;
  std::vector<Step> s = {WaitSeconds(1.0)};
  Append(s, Click(640, 361));
  s.push_back(Type("Anna"));
  s.push_back(WaitSeconds(0.2));
  Append(s, Click(540, 440));
  s.push_back(WaitSeconds(1.0));
  return s;
}

// From the start, without the splash, to the main menu with a new player, Anna.
inline std::vector<game_driver::Step> ToTheMenuWithAPlayer() {
  using namespace game_driver;
  std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
  Append(s, Click(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  Append(s, CreateAnna());
  return s;
}

// Level N's place on the map's road, as the data writes it.
inline art::MapPoint MapPlace(int Level) {
  return art::WorldMapRoad(game_data::MapLevels)[size_t(Level - 1)];
}

class PlayFixture : public testing::Test {
 protected:
  void SetUp() override {
    game_data::WriteDataFolderAlone(dir.path() + "program/data", Parts());
    options.ProgramFolder = dir.path() + "program";
    options.HomeFolder = dir.path() + "home";
  }
  // What the data folder holds: everything but the sounds, and no levels.
  virtual game_data::DataParts Parts() const {
    game_data::DataParts parts;
    parts.Sounds = false;
    return parts;
  }
  // Without the splash pictures the game starts on the loading screen.
  void LeaveOutTheSplash() { std::filesystem::remove_all(dir.path() + "program/data/logos"); }
  std::string SaveFolder() const { return options.HomeFolder + "/Orvelle/Quorin - Velkaris/"; }
  std::string Log() const { return dir.read("program/log.txt"); }

  testing_support::TempDir dir;
  game_driver::RunOptions options;
};

}  // namespace play_test
