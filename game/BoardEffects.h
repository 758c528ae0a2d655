#pragma once
// Short-lived sprites of the board: the piece of a broken special layer that spins off the board
// and pays 25 points when it lands out of sight, and the copy of a knocked-down object that falls
// off the board. Each follows its own path and removes itself when the path ends.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxPath.h"
#include "game/BoardTab.h"

namespace Board {

class TSpecialTokenQuebrando : public TBufferSprite {
 public:
  TSpecialTokenQuebrando(TSprite* AParent, TBoard* ABoard, TBoardTab* ABoardTab,
                         const std::string& APatternName);
  ~TSpecialTokenQuebrando() override;

  void doDraw() override {}
  void doDrawFrente() override;
  void doMove(float MoveCount) override;

  TBoardTab* GetBoardTab() const { return FBoardTab; }
  TPathObject& GetPath() { return *FPath; }

 private:
  TBoardTab* FBoardTab = nullptr;
  // The centre of the cell the piece came from, where its points show; kept at creation since
  // the cell may be rebuilt while the piece flies.
  TVector2f FCentro{0, 0};
  std::unique_ptr<TPathObject> FPath;
};

class TBoardObjectDerrubando : public TBufferSprite {
 public:
  explicit TBoardObjectDerrubando(TSprite* AParent);
  ~TBoardObjectDerrubando() override;

  void doDrawFrente() override;
  void doMove(float MoveCount) override;
  // Starts the fall from the sprite's position.
  void Cai();

  TPathObject& GetPath() { return *FPath; }

 private:
  std::unique_ptr<TPathObject> FPath;
};

}  // namespace Board
