#pragma once
// The story (screen 18), told before the first level, and the ending (screen 16), told once the
// last level is won: two illustrated pages.
#include "game/IllustratedScreen.h"

namespace StoryScreens {

class TScreen_history : public IllustratedScreen::TIllustratedScreen {
 public:
  TScreen_history(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  // On to the map.
  void StartGame() override;
};

class TScreen_ending : public IllustratedScreen::TIllustratedScreen {
 public:
  TScreen_ending(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  // On to the credits, which then return to the main menu.
  void StartGame() override;
};

}  // namespace StoryScreens
