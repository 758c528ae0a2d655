#pragma once
// The board's occupants that never pair: metal (unbreakable), rock, box, the bomb box that leaves
// a bomb with a two-second fuse, the bomb itself and the path obstacle. An obstacle shows the
// pattern of its base name followed by its strength; a hit lowers the strength, and an obstacle
// whose image has no pattern for the new strength leaves the board. Hits come from dying
// neighbours (through the cell's QuebraOuExploderSePrecisar) and from the level editor.
#include <cstdint>
#include <memory>
#include <string>

#include "game/BoardObject.h"

namespace Board {

class TBoardAbstractObstaculo : public TBoardObject {
 public:
  TBoardAbstractObstaculo(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);

  void doMove(float MoveCount) override;
  bool GetPodeFormarPares() const override { return false; }
  bool GetPodeSelecionar() const override { return false; }
  void Explode() override { Quebra(); }
  TBoardObjectKind GetKind() const override { return bokObstaculo; }
  bool QuebraObstaculo() override;

  // One hit: the strength drops and the pattern follows; without that pattern the obstacle goes.
  virtual void Quebra();

  int32_t GetForca() const { return FForca; }
  void SetForca(int32_t Value) { FForca = Value; }
  const std::string& GetPatternNameBase() const { return PatternNameBase; }

 protected:
  // "+N" at the centre of the obstacle's cell and N points.
  void Pontua(int32_t APontos);

  int32_t FForca = 1;
  std::string PatternNameBase;
};

// Obstacles that hold their place whatever happens.
class TBoardTokenObstaculosQueQuebram : public TBoardAbstractObstaculo {
 public:
  using TBoardAbstractObstaculo::TBoardAbstractObstaculo;
  bool GetEstaPreso() const override { return true; }
  bool GetEstaPresoCompleto() const override { return true; }
};

class TBoardTokenMetal : public TBoardTokenObstaculosQueQuebram {
 public:
  TBoardTokenMetal(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);
  bool GetPodeCair() const override { return false; }
  void Quebra() override {}
  void RotacionaDireita() override { FAngle += 90; }
  void RotacionaEsquerda() override { FAngle -= 90; }
  TBoardObjectKind GetKind() const override { return bokMetal; }
};

// A rock takes at most one hit per value of the board's break counter, so one match breaks one
// level of it however many of its neighbours die.
class TBoardTokenRock : public TBoardTokenObstaculosQueQuebram {
 public:
  TBoardTokenRock(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);
  void doDrawFrente() override {}
  bool GetPodeCair() const override { return false; }
  bool GetPodeFormarPares() const override { return false; }
  void Quebra() override;
  void RotacionaDireita() override { FAngle += 90; }
  void RotacionaEsquerda() override { FAngle -= 90; }
  TBoardObjectKind GetKind() const override { return bokRock; }
};

// A box takes one hit per call: two dying neighbours of one match take two levels.
class TBoardTokenBox : public TBoardAbstractObstaculo {
 public:
  TBoardTokenBox(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);
  bool GetPodeCair() const override { return false; }
  bool GetPodeFormarPares() const override { return false; }
  void Quebra() override;
  void RotacionaDireita() override { FAngle += 90; }
  void RotacionaEsquerda() override { FAngle -= 90; }
  TBoardObjectKind GetKind() const override { return bokBox; }
};

// A box that, once hit in play, leaves its cell to a bomb.
class TBoardTokenBoxBomb : public TBoardTokenBox {
 public:
  TBoardTokenBoxBomb(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);
  void Explode() override { Quebra(); }
  void Quebra() override;
  // The box's turn is undone: a bomb box keeps its angle.
  void RotacionaDireita() override {
    TBoardTokenBox::RotacionaDireita();
    FAngle -= 90;
  }
  void RotacionaEsquerda() override {
    TBoardTokenBox::RotacionaEsquerda();
    FAngle += 90;
  }
  TBoardObjectKind GetKind() const override { return bokBoxBomb; }
};

// Explodes two seconds after it is made: three points, and its cell takes nothing that falls for
// the rest of the level.
class TBomb : public TBoardAbstractObstaculo {
 public:
  TBomb(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);
  void doMove(float MoveCount) override;
  bool GetPodeCair() const override { return false; }
  bool GetPodeSelecionar() const override { return false; }
  TBoardObjectKind GetKind() const override { return bokBomb; }
  void ExplodeBomba();

  float GetTickCount() const { return FTickCount; }
  TPHXParticleSystem* GetParticle() const { return FParticle; }

 private:
  float FTickCount = 0;
  TPHXParticleSystem* FParticle = nullptr;
};

// An obstacle of the path levels; nothing in the game makes one. Its swing runs but is not drawn.
class TBoardTokenPathObstaculo : public TBoardAbstractObstaculo {
 public:
  TBoardTokenPathObstaculo(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha);
  ~TBoardTokenPathObstaculo() override;
  void doDrawFrente() override {}
  void doMove(float MoveCount) override;
  TBoardObjectKind GetKind() const override { return bokPathObstaculo; }
  GameRoutines::TValorSobeDesce& GetShine() { return *FSHine; }

 private:
  std::unique_ptr<GameRoutines::TValorSobeDesce> FSHine;
};

// The obstacle an editor placement or a level file names, made in ATab with strength AForca.
TBoardObject* CriaObstaculo(TTipoObstaculo ATipo, TBoardTab* ATab, int32_t AForca);

}  // namespace Board
