#include "game/GameScreens.h"

#include "DevuredLib/phxSkin.h"
#include "engine/zgl_log.h"
#include "game/CreditsScreen.h"
#include "game/Game.h"
#include "game/GameOverScreen.h"
#include "game/LevelScreen.h"
#include "game/LoadingScreen.h"
#include "game/MainMenu.h"
#include "game/SplashScreen.h"

namespace GameScreens {

namespace {
// Stand-ins for what the game does not hold yet: each logs once what the game starts without.
void Missing(const char* What) { zgl::log_Add(std::string("Game starts without ") + What); }
}  // namespace

void ShowFirstScreen(Game_Main::TGame& Game, uint32_t Ident) {
  phxTemplate::TPHXScreenManager* manager = Game.GetScreenManager();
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
  Missing("the map and the story");
  manager->Add<GameOverScreen::TScreen_gameover>(ScreenGameOver, &Game);
  Missing("the ending");
  manager->Add<CreditsScreen::TSCREEN_CREDITS>(ScreenCredits, &Game);
}

bool IsRegistered(Game_Main::TGame& Game, uint32_t Ident) {
  phxTemplate::TPHXGameScreen* screen = nullptr;
  return Game.GetScreenManager() && Game.GetScreenManager()->Find(Ident, screen);
}

}  // namespace GameScreens
