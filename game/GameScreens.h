#pragma once
// The screens of the game by ident, and the steps of start-up that create screens and the
// achievement pop-ups.
#include <cstdint>

namespace Game_Main {
class TGame;
}

namespace GameScreens {

constexpr uint32_t ScreenSplash = 0;
constexpr uint32_t ScreenLoading = 1;
constexpr uint32_t ScreenMainMenu = 2;
constexpr uint32_t ScreenLevel = 3;
constexpr uint32_t ScreenMap = 4;
constexpr uint32_t ScreenCredits = 9;
constexpr uint32_t ScreenEnding = 16;
constexpr uint32_t ScreenHistory = 18;
constexpr uint32_t ScreenGameOver = 19;

// Registers the splash or the loading screen under its ident and shows it.
void ShowFirstScreen(Game_Main::TGame& Game, uint32_t Ident);
void RegisterMainMenu(Game_Main::TGame& Game);
// The level screen, the map, the story, the game over, the ending and the credits, in that order.
void RegisterOtherScreens(Game_Main::TGame& Game);
// Whether a screen of that ident is registered.
bool IsRegistered(Game_Main::TGame& Game, uint32_t Ident);
// Before the orderly stop saves: what the screen shown holds of the player's progress becomes the
// player's (a win made on the level being played).
void KeepProgressAtStop();
// The achievement pop-ups (game/achievements.cpp): made once the game's lists exist, when the data
// folder holds their form, then updated and drawn every frame.
void CreateAchievements(Game_Main::TGame& Game);
void UpdateAchievements(float FrameTime);
void RenderAchievements();

}  // namespace GameScreens
