#pragma once
// The game-over screen (screen 19), shown when a timed level runs out of time with no life left:
// an illustrated page with its music, loaded anew at every showing, whose "StartGame" leads back
// to the main menu. Leaving it marks the player's introduction as seen and saves.
#include <cstdint>
#include <memory>

#include "game/GameScreenEX.h"

namespace phxHiddenObject {
class TPHXHiddenObjectGame;
}

namespace GameOverScreen {

class TScreen_gameover : public GameScreenEX::TPHXGameScreenEX {
 public:
  TScreen_gameover(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~TScreen_gameover() override;

  void Init() override;
  void Shutdown() override;
  void Update(float MoveCount) override;
  void Render() override;
  void Show() override;
  void Hide() override;

  // The script function "StartGame": to the main menu.
  void StartGame();

 private:
  // The scene engine's game root of this screen's engine, which does not own it.
  std::unique_ptr<phxHiddenObject::TPHXHiddenObjectGame> FGameRoot;
};

}  // namespace GameOverScreen
