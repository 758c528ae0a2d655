#include "game/GameScreens.h"

#include "engine/zgl_log.h"
#include "game/Game.h"

namespace GameScreens {

// Stand-ins until the scene engine's extended GUI engine and the screens built on
// it are part of the program: each logs once what the game starts without.
namespace {
void Missing(const char* What) { zgl::log_Add(std::string("Game starts without ") + What); }
}  // namespace

void ShowFirstScreen(Game_Main::TGame& Game, uint32_t Ident) { Missing("its first screen"); }
void RegisterMainMenu(Game_Main::TGame& Game) { Missing("the main menu"); }
void RegisterOtherScreens(Game_Main::TGame& Game) { Missing("the game screens"); }

}  // namespace GameScreens
