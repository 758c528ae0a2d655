#pragma once
// The sprites of the four powers: the mana orb that flies from a resolved match over the screen's
// centre to its gauge and there adds its mana (unlocking the power once enough is stored), and the
// strike that flies from a gauge to a cell when an armed power is released over the board. Arming,
// releasing and the strike area are the board's (BoardPowers.cpp).
#include <cstdint>
#include <memory>

#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "game/BoardTab.h"

namespace Board {

class TSpecialTokenMana : public TBufferSprite {
 public:
  // An orb of type ATipo (1..4) leaving ABoardTab with AQtdeMana mana.
  TSpecialTokenMana(TSprite* AParent, TBoard* ABoard, TBoardTab* ABoardTab, int32_t ATipo, int32_t AQtdeMana);
  ~TSpecialTokenMana() override;

  void doDraw() override {}
  void doMove(float MoveCount) override;

  int32_t GetTipo() const { return FTipo; }
  int32_t GetQtdeMana() const { return FQtdeMana; }
  TPathObject& GetPath() { return *FPath; }

 private:
  // The orb has reached its gauge: its mana goes to the player's power.
  void Chega();

  phxParticle::TPHXParticleSystem* FParticula = nullptr;
  std::unique_ptr<TPathObject> FPath;
  int32_t FTipo;
  int32_t FQtdeMana;
};

class TPoderExplode : public TBufferSprite {
 public:
  // A strike of type ATipo (1..4) from (AX, AY) onto ABoardTab.
  TPoderExplode(TSprite* AParent, int32_t AX, int32_t AY, TBoard* ABoard, TBoardTab* ABoardTab,
                int32_t ATipo);
  ~TPoderExplode() override;

  void doDraw() override {}
  void doMove(float MoveCount) override;

  TBoardTab* GetTab() const { return FTab; }
  int32_t GetTipo() const { return FTipo; }
  TPathObject& GetPath() { return *FPath; }

 private:
  phxParticle::TPHXParticleSystem* FParticula = nullptr;
  std::unique_ptr<TPathObject> FPath;
  TBoardTab* FTab;
  int32_t FTipo;
};

}  // namespace Board
