#pragma once
// The swap rule set, the one the game plays: the player selects a token and exchanges it with a
// neighbour, by two clicks or by dragging; an exchange that makes no run of three goes back. Also
// the hint arrows that show a valid move after ten idle seconds.
#include <cstdint>
#include <memory>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxPath.h"
#include "game/Board.h"

namespace Board {

enum TBoardTokenHintPosition { bthLeft = 0, bthRight = 1, bthTop = 2, bthBottom = 3 };

// Two arrows that move back and forth over the edge between the two cells of a valid move,
// once, and again while they fade out.
class TBoardTokenHint : public TSprite {
 public:
  TBoardTokenHint(TSprite* AParent, TBoard* ABoard, int32_t AX, int32_t AY, TBoardTokenHintPosition Position);
  ~TBoardTokenHint() override;

  void doDraw() override;
  void doMove(float MoveCount) override;

  void SetVaiMorrer(bool Value) { FVaiMorrer = Value; }
  TBoard* GetBoard() const { return FBoard; }
  void SetBoard(TBoard* Value) { FBoard = Value; }
  bool GetVaiMorrer() const { return FVaiMorrer; }
  float GetAlphaFade() const { return FAlphaFade; }
  TPathObject& GetPath() { return *FPath; }
  TPathObject& GetPath2() { return *FPath2; }

  float Alpha = 1;
  TVector2f TokenPosition{0, 0};

 private:
  void DesenhaSeta(TPathObject& APath);

  std::unique_ptr<TPathObject> FPath;
  std::unique_ptr<TPathObject> FPath2;
  TBoard* FBoard = nullptr;
  float FAlphaFade = 0;
  bool FVaiMorrer = false;
};

class TBoardSwap : public TBoard {
 public:
  using TBoard::TBoard;

  bool ControlaLogica(double X, double Y) override;
  void doMove(float MoveCount) override;
  void MostraHint() override;
  void MouseMoveorClick(TBoardMouseOperation AOperation, int32_t x, int32_t y) override;

  bool VerificaHintSwap(int32_t Coluna, int32_t Linha);
  bool Combina(TBoardObject* A, TBoardObject* B, TBoardObject* C) const;
  bool PodeCriarHintAqui(TBoardObject* T) const;
  bool FazendoCombinacao(TBoardObject* ABoardToken) const;
  void VerificaObjetosPrecisamVoltar();

  bool PrecisaSoltarDedo = false;
  float AutoMoveTickCount = 0;
  float FTickCount = 0;
};

}  // namespace Board
