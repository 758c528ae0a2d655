/*
 * Implements the two short-lived board sprites. Each one builds a three-key cubic path, advances
 * that path in doMove together with the base sprite, draws at the path's current position, colour,
 * Z rotation and Z value, and calls Dead once the path reports done. The broken special piece
 * builds its path in the constructor from its cell's position and pays its score when it finishes.
 * The falling copy waits for Cai, which reads the X and Y that were set on it beforehand.
 */
#include "game/BoardEffects.h"

#include "game/BoardGame.h"

namespace Board {

using phxImage::DrawCompleto;

// ---- TSpecialTokenQuebrando -------------------------------------------------------------------

TSpecialTokenQuebrando::TSpecialTokenQuebrando(TSprite* AParent, TBoard* ABoard, TBoardTab* ABoardTab,
                                               const std::string& APatternName)
    : TBufferSprite(AParent, ABoard),
      FBoardTab(ABoardTab),
      FPath(std::make_unique<TPathObject>(false, phxPath::ipCubic)) {
  SetZ(2);
  SetImage(ABoard != nullptr ? ABoard->GetImageInterface() : nullptr);
  SetPatternName(APatternName);
  TBoardGameLink& link = BoardLink();
  // a lies in -200..199, so the piece drifts up to 200 pixels sideways and down per key. r1..r3
  // are 0, 1 or 2 and lengthen each key's first argument by 0, 0.1 or 0.2.
  const float a = float(link.Random(400) - 200);
  const float r1 = float(link.Random(3)), r2 = float(link.Random(3)), r3 = float(link.Random(3));
  TVector2f p{0, 0};
  // Without a cell the path starts at (0, 0) and FCentro keeps its default.
  if (ABoardTab != nullptr) {
    ABoardTab->GetPosicaoXY(p);
    ABoardTab->GetCentro(FCentro);
  }
  // The keys turn the piece 0, then 360, then 720 degrees on Z and fade it to zero alpha. The last
  // key lies 900 below the start plus a, so a start y of 300 with a = 100 ends at y 1300, below
  // the 720-pixel screen.
  FPath->AddKey(1.5f + r1 / 10, Vector3f(p.X, p.Y, 1), Vector3f(0, 0, 1), clrWhite);
  FPath->AddKey(1 + r2 / 10, Vector3f(p.X + a, p.Y + a, 1), Vector3f(0, 0, 360), clrWhite);
  FPath->AddKey(1 + r3 / 10, Vector3f(p.X + 2 * a, p.Y + a + 900, 1), Vector3f(0, 0, 720),
                Color4f(clrWhite, 0));
  FPath->Reset();
}

TSpecialTokenQuebrando::~TSpecialTokenQuebrando() = default;

void TSpecialTokenQuebrando::doMove(float MoveCount) {
  TBufferSprite::doMove(MoveCount);
  FPath->doMove(MoveCount);
  // Nothing else happens until the path is done.
  if (!FPath->Status().GetDone()) return;
  // A piece that outlives its board pays nothing.
  if (FBoard != nullptr) {
    // The +25 shows at the cell centre stored at creation, not where the piece ended.
    BoardLink().TextFadeOut(FBoard, FCentro, "+25", tfoSpecialToken);
    FBoard->AdicionaScore(25);
  }
  Dead();
}

void TSpecialTokenQuebrando::doDrawFrente() {
  if (FImage == nullptr || FPatternIndex < 0) return;
  const phxPath::TPHXPathState& estado = FPath->Status();
  const TVector3f posicao = estado.GetPosition();
  const phxImage::TPHXPattern pattern = GetPattern();
  // The path point is treated as the piece's centre, so half the pattern's width and height are
  // subtracted before drawing.
  DrawCompleto(FImage, FPatternIndex, posicao.X - float(pattern.Width) / 2,
               posicao.Y - float(pattern.Height) / 2, estado.GetColor(), estado.GetRotation().Z, posicao.Z,
               true, phxImage::dfNormal);
}

// ---- TBoardObjectDerrubando -------------------------------------------------------------------

TBoardObjectDerrubando::TBoardObjectDerrubando(TSprite* AParent)
    : TBufferSprite(AParent, nullptr), FPath(std::make_unique<TPathObject>(false, phxPath::ipCubic)) {}

TBoardObjectDerrubando::~TBoardObjectDerrubando() = default;

// X and Y must be set before this call. Limpa drops the keys of an earlier call. For example, a =
// 20, b = 30, d = 10 from (400, 300) gives keys at (520, 290) turned 80 degrees, then (500, 900)
// turned 160 degrees and faded out.
void TBoardObjectDerrubando::Cai() {
  TBoardGameLink& link = BoardLink();
  const float a = float(link.Random(50)), b = float(link.Random(130)), d = float(link.Random(40));
  FPath->Limpa();
  FPath->AddKey(1, Vector3f(FX, FY, 1), Vector3f_Zero, clrWhite);
  FPath->AddKey(1.5f, Vector3f(FX + a + 100, FY - d, 1), Vector3f(0, 0, b + 50), clrWhite);
  FPath->AddKey(1.5f, Vector3f(FX + a + 80, 900, 1), Vector3f(0, 0, 2 * (b + 50)), Color4f(clrWhite, 0));
  FPath->Reset();
}

void TBoardObjectDerrubando::doMove(float MoveCount) {
  TBufferSprite::doMove(MoveCount);
  FPath->doMove(MoveCount);
  if (FPath->Status().GetDone()) Dead();
}

void TBoardObjectDerrubando::doDrawFrente() {
  if (FImage == nullptr || FPatternIndex < 0) return;
  // The copy is not drawn while the board's parent hides tokens, but its path still advances in
  // doMove.
  if (FBoard != nullptr && FBoard->GetParent() != nullptr && FBoard->GetParent()->GetHideToken()) return;
  const phxPath::TPHXPathState& estado = FPath->Status();
  const TVector3f posicao = estado.GetPosition();
  // Unlike the broken piece, the position is drawn without a centring offset.
  DrawCompleto(FImage, FPatternIndex, posicao.X, posicao.Y, estado.GetColor(), estado.GetRotation().Z,
               posicao.Z, true, phxImage::dfNormal);
}

}  // namespace Board
