#pragma once
// The in-level display at the bottom of the screen: level, lives and score, the four mana gauges
// (locked with their lock flash, filling, full with their glow), the hint window over a locked
// gauge, arming a power by holding the mouse on its full gauge, and in timed play the clock bar.
// The board owns one and advances and draws it every frame; everything it draws comes from the
// image "hud", the tokens and eyes from "gameobjects".
#include <array>
#include <cstdint>
#include <memory>

#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxPath.h"
#include "game/Board.h"
#include "game/GameRoutines.h"
#include "game/Player.h"

namespace Board {

class TBoardInterface;

class TGuiInterface {
 public:
  explicit TGuiInterface(TBoardInterface* AParent);
  virtual ~TGuiInterface() = default;
  TGuiInterface(const TGuiInterface&) = delete;
  TGuiInterface& operator=(const TGuiInterface&) = delete;

  virtual void DoMove(float MoveCount);
  virtual void DoDraw();

  // Restart one gauge's lock flash.
  void GreenLockGlow() { LockGlow(Player::elGreen); }
  void RedLockGlow() { LockGlow(Player::elRed); }
  void YellowLockGlow() { LockGlow(Player::elYellow); }
  void BlueLockGlow() { LockGlow(Player::elBlue); }
  void LockGlow(Player::TElemento AElemento);

  int32_t GetLeft() const { return FLeft; }
  int32_t GetTop() const { return FTop; }
  float GetEye() const { return FEye; }
  // The flash of a gauge's lock (shown while its path runs).
  TPathObject& GetLockGlow(Player::TElemento AElemento) { return *FGlowLock[AElemento]; }
  GameRoutines::TValorSobeDesce& GetGlowValue() { return *FGlowValue; }
  GameRoutines::TValorSobeDesce& GetGlowValueTime() { return *FGlowValueTime; }

 protected:
  TBoardInterface* FParent;
  int32_t FLeft = 396;
  int32_t FTop = 720;
  int32_t FGuiIndex = -1;
  std::array<std::unique_ptr<TPathObject>, 4> FGlowLock;
  std::array<int32_t, 4> FPatternIndex{-1, -1, -1, -1};
  float FEye = 0;
  std::unique_ptr<GameRoutines::TValorSobeDesce> FGlowValue;
  std::unique_ptr<GameRoutines::TValorSobeDesce> FGlowValueTime;

 private:
  // The hint window over a locked gauge.
  void MostraHintPoder(Player::TElemento AElemento, const Player::TPowers& APowers);
  void DesenhaGauge(Player::TElemento AElemento, const Player::TPowers& APowers);
};

// The clock of timed play, left of the gauges.
class TTimeInterface : public TGuiInterface {
 public:
  explicit TTimeInterface(TBoardInterface* AParent);
  void DoDraw() override;

 private:
  int32_t FHudIndex = -1;
  int32_t FBarIndex = -1;
};

class TBoardInterface : public TBoardDisplay {
 public:
  TBoardInterface(TBoard* AParent, phxImage::TPHXImage* AImage);
  ~TBoardInterface() override;

  void DoMove(float MoveCount) override;
  void DoDraw() override;

  TBoard* GetParent() const { return FParent; }
  phxImage::TPHXImage* GetImage() const { return FImage; }
  TGuiInterface* GetGuiInterface() const { return FGuiInterface.get(); }
  void SetGuiInterface(std::unique_ptr<TGuiInterface> Value) { FGuiInterface = std::move(Value); }
  TTimeInterface* GetTimeInterface() const { return FTimeInterface.get(); }
  // Restarts a gauge's lock flash (the clock of timed play draws no gauges).
  void LockGlow(Player::TElemento AElemento) override;

 private:
  TBoard* FParent;
  phxImage::TPHXImage* FImage;
  std::unique_ptr<TGuiInterface> FGuiInterface;
  std::unique_ptr<TTimeInterface> FTimeInterface;
};

}  // namespace Board
