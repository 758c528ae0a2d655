#pragma once
// The game-over screen (screen 19), shown when a timed level runs out of time with no life left:
// an illustrated page whose "StartGame" leads back to the main menu.
#include <cstdint>

#include "game/IllustratedScreen.h"

namespace GameOverScreen {

class TScreen_gameover : public IllustratedScreen::TIllustratedScreen {
 public:
  TScreen_gameover(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  // Back to the main menu.
  void StartGame() override;
};

}  // namespace GameOverScreen
