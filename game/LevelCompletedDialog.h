#pragma once
// The level-completed window's driver: a sprite without a parent that opens the GUI window
// "formLevelCompleted" of the level screen's engine after a win and counts the bonus up into the
// player's score: one point per matched group, then, in a timed game, one per second left; the
// button "btContinue" fades in once the count is done. The win has given the player the bonus
// already (the profile is saved with it): the count only brings it into the score on the screen.
// The board that made it owns it.
#include <string>

#include "DevuredLib/AsphyreSprite.h"

namespace phxHiddenObject {
class TPHXGuiEngineEX;
}
namespace phxGuiEngine {
class TPHXControl;
}

namespace Board {

class TBoard;

class TLevelCompletedDialog : public AsphyreSprite::TSprite {
 public:
  TLevelCompletedDialog(AsphyreSprite::TSprite* AParent, phxHiddenObject::TPHXGuiEngineEX* AGuiEngine,
                        TBoard* ABoard);
  ~TLevelCompletedDialog() override;

  void doDraw() override {}
  void doMove(float MoveCount) override;
  void Acelera() {}
  // Hides the window with its move animation.
  void Some();

  float GetMatches() const { return FMatches; }
  float GetTime() const { return FTime; }
  float GetBonus() const { return FBonus; }
  float GetDelay() const { return FDelay; }
  phxGuiEngine::TPHXControl* GetFormLevelCompleted() const { return formLevelCompleted; }

 private:
  phxGuiEngine::TPHXControl* Controle(const std::string& AName) const;
  void PoeTexto(const std::string& AName, const std::string& AText) const;
  // Moves up to MoveCount x the rate from ARestante into the bonus and the score.
  void Conta(float& ARestante, float ATaxa, float MoveCount);

  TBoard* FBoard = nullptr;
  float FAlpha = 0;
  phxHiddenObject::TPHXGuiEngineEX* FGUiEngine = nullptr;
  phxGuiEngine::TPHXControl* formLevelCompleted = nullptr;
  // Left to count; and what there was to count, which a row shows again once counted.
  float FMatches = 0;
  float FTime = 0;
  float FPartidasContadas = 0;
  float FTempoContado = 0;
  float FBonus = 0;
  float FDelay = 0;
};

// Seconds as "hh:nn:ss" (whole seconds, never below zero).
std::string FormataTempo(float ASegundos);

// The bonus a won level pays, as its window counts it: one point per matched group of the board's
// level and, in a timed game, one per whole second left on its clock.
float BonusDePartidas(const TBoard* ABoard);
float BonusDeTempo(const TBoard* ABoard);

}  // namespace Board
