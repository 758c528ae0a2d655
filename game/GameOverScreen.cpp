/*
 * Game-over page built on the illustrated base from gui/gameover.phxgui.
 */
#include "game/GameOverScreen.h"

#include "game/GameScreens.h"

namespace GameOverScreen {

TScreen_gameover::TScreen_gameover(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TIllustratedScreen(Manager, Ident, Data, "gui/gameover.phxgui", true) {}

// With false, the GUI engine keeps getting frames while the screen fades out.
void TScreen_gameover::StartGame() { LeaveTo(GameScreens::ScreenMainMenu, false); }

}  // namespace GameOverScreen
