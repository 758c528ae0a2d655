/*
 * The two pages differ only in their GUI file, the flag passed to the base and where StartGame
 * leaves to.
 */
#include "game/StoryScreens.h"

#include "game/Game.h"
#include "game/GameScreens.h"

namespace StoryScreens {

TScreen_history::TScreen_history(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TIllustratedScreen(Manager, Ident, Data, "gui/story.phxgui", false) {}

void TScreen_history::StartGame() { LeaveTo(GameScreens::ScreenMap, false); }

TScreen_ending::TScreen_ending(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TIllustratedScreen(Manager, Ident, Data, "gui/ending.phxgui", true) {}

void TScreen_ending::StartGame() {
  // Set before leaving, so the credits know to return to the main menu.
  Game_Main::TelaVoltaCreditos = GameScreens::ScreenMainMenu;
  LeaveTo(GameScreens::ScreenCredits, false);
}

}  // namespace StoryScreens
