/*
 * Registers the game's screens with the game's screen manager, each under its ident, with the game
 * passed as the screen's data. Start-up first calls ShowFirstScreen to add and show the splash or
 * the loading screen, then registers the main menu and the remaining screens.
 */
#include "game/GameScreens.h"

#include "DevuredLib/phxSkin.h"
#include "game/CreditsScreen.h"
#include "game/Game.h"
#include "game/GameOverScreen.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen.h"
#include "game/MainMenu.h"
#include "game/MapScreen.h"
#include "game/SplashScreen.h"
#include "game/StoryScreens.h"

namespace GameScreens {

void ShowFirstScreen(Game_Main::TGame& Game, uint32_t Ident) {
  phxTemplate::TPHXScreenManager* manager = Game.GetScreenManager();
  // Any ident other than ScreenSplash registers the loading screen, and always under
  // ScreenLoading.
  if (Ident == ScreenSplash) {
    manager->Add<SplashScreen::TScreen_Splash>(ScreenSplash, &Game);
  } else {
    manager->Add<LoadingScreen::TScreen_Loading>(ScreenLoading, &Game);
  }
  manager->ShowScreen(Ident);
}

void RegisterMainMenu(Game_Main::TGame& Game) {
  Game.GetScreenManager()->Add<MainMenu::TMainMenu>(ScreenMainMenu, &Game);
}

void RegisterOtherScreens(Game_Main::TGame& Game) {
  phxTemplate::TPHXScreenManager* manager = Game.GetScreenManager();
  manager->Add<LevelScreen::TGameScreen_Level>(ScreenLevel, &Game);
  manager->Add<MapScreen::Tgamescreen_map>(ScreenMap, &Game);
  manager->Add<StoryScreens::TScreen_history>(ScreenHistory, &Game);
  manager->Add<GameOverScreen::TScreen_gameover>(ScreenGameOver, &Game);
  manager->Add<StoryScreens::TScreen_ending>(ScreenEnding, &Game);
  manager->Add<CreditsScreen::TSCREEN_CREDITS>(ScreenCredits, &Game);
}

bool IsRegistered(Game_Main::TGame& Game, uint32_t Ident) {
  phxTemplate::TPHXGameScreen* screen = nullptr;
  // The manager is checked before Find is called, so with no manager the answer is false. The
  // screen Find returns through its out-parameter is discarded.
  return Game.GetScreenManager() && Game.GetScreenManager()->Find(Ident, screen);
}

void KeepProgressAtStop() {
  // Only a level that exists can hold a win to keep; with none there is nothing to do.
  if (LevelScreen::FLevel != nullptr) LevelScreen::FLevel->GuardaVitoriaAoParar();
}

}  // namespace GameScreens
