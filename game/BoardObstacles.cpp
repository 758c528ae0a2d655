/*
 * Implements the board's obstacles, whose pattern name is a base name followed by their strength.
 * doMove keeps that pattern in step with the strength each frame. A hit (Quebra) lowers the
 * strength and renames the pattern, and the obstacle dies once its image has no pattern by that
 * name. Rock, box and bomb box add scoring, sound or particles before the shared hit. The bomb box
 * then gives its cell to a new TBomb, whose fuse counts down in doMove until it explodes.
 * CriaObstaculo builds one of four kinds in a cell with a given strength.
 */
#include "game/BoardObstacles.h"

#include "game/BoardGame.h"
#include "game/Game.h"

namespace Board {

namespace {

// The fuse burns this long before the bomb goes off.
constexpr float PavioSegundos = 2;

}  // namespace

// ---- TBoardAbstractObstaculo ------------------------------------------------------------------

TBoardAbstractObstaculo::TBoardAbstractObstaculo(TBoard* ABoard, TSprite* AParent, int32_t AColuna,
                                                 int32_t ALinha)
    : TBoardObject(ABoard, AParent, AColuna, ALinha) {
  // Strength starts at 1 and the base name empty; with an empty base, doMove and Quebra never
  // touch the pattern, which is how the bomb keeps its fixed "Bomb" pattern.
  FForca = 1;
  PatternNameBase.clear();
}

void TBoardAbstractObstaculo::doMove(float MoveCount) {
  TBoardObject::doMove(MoveCount);
  // Nothing to rebuild for a negative strength or a missing base; otherwise, for example, a box
  // ("stone") at strength 2 is shown as "stone2".
  if (FForca < 0 || PatternNameBase.empty()) return;
  const std::string padrao = PatternNameBase + std::to_string(FForca);
  // Renaming only on a change keeps SetPatternName out of every frame.
  if (FPatternName != padrao) SetPatternName(padrao);
}

bool TBoardAbstractObstaculo::QuebraObstaculo() {
  // Goes through the virtual Quebra so each kind's own effects apply, and always reports the hit
  // as taken.
  Quebra();
  return true;
}

void TBoardAbstractObstaculo::Quebra() {
  // An obstacle without a base name ignores hits entirely, strength included.
  if (PatternNameBase.empty()) return;
  --FForca;
  SetPatternName(PatternNameBase + std::to_string(FForca));
  // A negative index after the rename means the image lacks that name: a box at strength 1 becomes
  // "stone0", and if no such pattern exists it dies.
  if (FPatternIndex < 0) Dead();
}

void TBoardAbstractObstaculo::Pontua(int32_t APontos) {
  if (FBoard == nullptr) return;
  // A dying obstacle may already have left its cell, so the cell remembered before dying is used;
  // with neither cell the text is skipped but the score is still added.
  if (TBoardTab* tab = FAnexadoEm != nullptr ? FAnexadoEm : FAnexadoEmAntesMorrer) {
    TVector2f centro;
    tab->GetCentro(centro);
    BoardLink().TextFadeOut(FBoard, centro, '+' + std::to_string(APontos), tfoPowerToken);
  }
  FBoard->AdicionaScore(APontos);
}

// ---- metal, rock, box -------------------------------------------------------------------------

TBoardTokenMetal::TBoardTokenMetal(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha)
    : TBoardTokenObstaculosQueQuebram(ABoard, AParent, AColuna, ALinha) {
  PatternNameBase = "token_metal";
  SetPatternName("token_metal_1");
}

TBoardTokenRock::TBoardTokenRock(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha)
    : TBoardTokenObstaculosQueQuebram(ABoard, AParent, AColuna, ALinha) {
  PatternNameBase = "token_rock";
  SetPatternName("token_rock_1");
}

void TBoardTokenRock::Quebra() {
  // Without a board nothing happens; a second call while the board's break counter is unchanged is
  // ignored, so one match costs a rock one level.
  if (FBoard == nullptr || FBoard->GetQuebraIndex() == FUtimoQuebraIndex) return;
  // In the level editor the hit still lowers the strength, just without particles, sound or
  // points.
  if (!FBoard->GetLevelEditor()) {
    BoardLink().AdicionaParticulas("rock_quebrando", float(GetCenterX()), float(GetCenterY()),
                                   "particulasquebrando", nullptr);
    BoardLink().PlaySfx("sfx_rock_breaking", 0, 0);
    Pontua(2);
  }
  // The counter is recorded before the shared hit, so further calls for the same match return at
  // the top.
  FUtimoQuebraIndex = FBoard->GetQuebraIndex();
  TBoardAbstractObstaculo::Quebra();
}

TBoardTokenBox::TBoardTokenBox(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha)
    : TBoardAbstractObstaculo(ABoard, AParent, AColuna, ALinha) {
  PatternNameBase = "stone";
  SetPatternName("stone1");
}

void TBoardTokenBox::Quebra() {
  // Unlike the rock, a box scores 2 on every call, even several within one match.
  if (FBoard != nullptr && !FBoard->GetLevelEditor()) {
    Pontua(2);
    BoardLink().PlaySfx("sfx_box_breaking", 0, 0);
  }
  TBoardAbstractObstaculo::Quebra();
}

TBoardTokenBoxBomb::TBoardTokenBoxBomb(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha)
    : TBoardTokenBox(ABoard, AParent, AColuna, ALinha) {
  PatternNameBase = "token_box_bomb";
  SetPatternName("token_box_bomb_1");
  FArrumaRotacao = true;
}

void TBoardTokenBoxBomb::Quebra() {
  // The box hit (points, sound, strength) happens first; only a bomb box still attached to a cell
  // in play then leaves it.
  TBoardTokenBox::Quebra();
  if (FBoard == nullptr || FBoard->GetLevelEditor() || FAnexadoEm == nullptr) return;
  // The cell is read before Desanexa, so its column and row are still known when the bomb is
  // placed in the board's sprite layer.
  TBoardTab* celula = FAnexadoEm;
  Desanexa();
  new TBomb(FBoard, FBoard->GetBoardSprites(), celula->GetColuna(), celula->GetLinha());
}

// ---- the bomb ---------------------------------------------------------------------------------

TBomb::TBomb(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha)
    : TBoardAbstractObstaculo(ABoard, AParent, AColuna, ALinha) {
  SetPatternName("Bomb");
  FTickCount = 0;
  // The fuse particles sit at the bomb's position offset by (42, 4), the same offset doMove keeps
  // them at as the bomb moves.
  FParticle = BoardLink().AdicionaParticulas("bombparticle", FX + 42, FY + 4, "particles",
                                             Game_Main::FrontLayerParticles);
  BoardLink().PlaySfx("sfx_pavio", 0, 0);
}

void TBomb::doMove(float MoveCount) {
  TBoardAbstractObstaculo::doMove(MoveCount);
  FTickCount += MoveCount;
  // The fuse must exceed PavioSegundos strictly; after that every frame calls ExplodeBomba, which
  // returns at once for a bomb already dying.
  if (FTickCount > PavioSegundos) ExplodeBomba();
  if (FParticle != nullptr) FParticle->SetPosition(Vector3f(FX + 42, FY + 4, 1));
}

void TBomb::ExplodeBomba() {
  if (FMorrendo) return;
  // The cell is kept for Pontua after dying, and it is locked against falling objects before the
  // points are shown.
  FAnexadoEmAntesMorrer = FAnexadoEm;
  if (FAnexadoEm != nullptr) FAnexadoEm->SetTravadoCairCoisas(true);
  Pontua(3);
  SetMorrendo(true);
  BoardLink().PlaySfx("sfx_bomb_explode", 0, 0);
  // The fuse particles stop emitting; FParticle still points at them, so doMove keeps setting
  // their position.
  if (FParticle != nullptr) FParticle->setActive(false);
}

// ---- the path obstacle ------------------------------------------------------------------------

TBoardTokenPathObstaculo::TBoardTokenPathObstaculo(TBoard* ABoard, TSprite* AParent, int32_t AColuna,
                                                   int32_t ALinha)
    : TBoardAbstractObstaculo(ABoard, AParent, AColuna, ALinha),
      FSHine(std::make_unique<GameRoutines::TValorSobeDesce>(0.2f, 0.5f, 1.0f)) {}

TBoardTokenPathObstaculo::~TBoardTokenPathObstaculo() = default;

void TBoardTokenPathObstaculo::doMove(float MoveCount) {
  TBoardAbstractObstaculo::doMove(MoveCount);
  FSHine->doMove(MoveCount);
}

// ---- placements -------------------------------------------------------------------------------

TBoardObject* CriaObstaculo(TTipoObstaculo ATipo, TBoardTab* ATab, int32_t AForca) {
  // ATab must be non-null and on a board. The strength is set after construction, overriding the
  // 1; the next doMove renames the pattern, e.g. toRock with AForca 3 shows "token_rock3".
  TBoard* board = ATab->GetBoard();
  TSprite* sprites = board->GetBoardSprites();
  const int32_t c = ATab->GetColuna(), r = ATab->GetLinha();
  TBoardAbstractObstaculo* obstaculo = nullptr;
  switch (ATipo) {
    case toBox:
      obstaculo = new TBoardTokenBox(board, sprites, c, r);
      break;
    case toBoxBomb:
      obstaculo = new TBoardTokenBoxBomb(board, sprites, c, r);
      break;
    case toRock:
      obstaculo = new TBoardTokenRock(board, sprites, c, r);
      break;
    case toMetal:
      obstaculo = new TBoardTokenMetal(board, sprites, c, r);
      break;
  }
  obstaculo->SetForca(AForca);
  return obstaculo;
}

}  // namespace Board
