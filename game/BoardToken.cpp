/*
 * Implements the matchable token's colour roll, per-frame timers, lock breaking, match kill and
 * drawing. Each frame, doMove advances the blast and eye timers and the path, and kills the token
 * once it has been away from a cell for a short while. A match enters through MataCombinadosCom,
 * which opens a new break round on the board, launches mana and kills the whole group. Mata lets a
 * token with a lock lose one lock stage instead of dying, and QuebraAlgumaCoisa allows that at
 * most once per break round. While a fake shuffle runs, the token is drawn in the camera-front
 * pass instead of the normal one.
 */
#include "game/BoardToken.h"

#include <algorithm>

#include "game/BoardGame.h"
#include "game/BoardSwap.h"
#include "game/GameRoutines.h"
#include "platform/rounding.h"

namespace Board {

using phxImage::DrawCompleto;

namespace {

// A colour roll that keeps meeting its neighbours' colour is accepted after this many tries.
constexpr int32_t MaxSorteios = 100;

// Orb type of an element colour; 0 for plain colours.
int32_t TipoDaMana(int32_t ACor) {
  // Maps the four element colours 1, 2, 7 and 8 to orb types 1 to 4 in that order. For example,
  // colour 7 gives orb type 3.
  switch (ACor) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 7:
      return 3;
    case 8:
      return 4;
    default:
      return 0;
  }
}

// Appends only when the object is absent, using a linear search, so the kill list never holds a
// token twice.
void Acrescenta(std::vector<TBoardObject*>& List, TBoardObject* Object) {
  if (std::find(List.begin(), List.end(), Object) == List.end()) List.push_back(Object);
}

}  // namespace

TBoardToken::TBoardToken(TBoard* ABoard, TSprite* AParent, int32_t AColuna, int32_t ALinha,
                         int32_t ATokenIndex)
    : TBoardObject(ABoard, AParent, AColuna, ALinha) {
  // A given index skips the roll entirely, so a preset colour may line up with its neighbours.
  if (ATokenIndex == -1)
    SorteiaCor(AColuna, ALinha);
  else
    SetTipoToken(ATokenIndex);
  // The single key at position Z = 1 is the scale that DrawToken reads, so the token draws at full
  // size with no rotation until another path replaces it.
  FPath->AddKey(0, Vector3f(0, 0, 1), Vector3f_Zero, clrWhite);
  FPath->Reset();
  FArrumaRotacao = true;
  // The first eye change comes after 2 units of MoveCount.
  FMudaOlhoTickCount = 2;
  FEye = 0;
}

void TBoardToken::SorteiaCor(int32_t AColuna, int32_t ALinha) {
  TPHXPatternList& usable = FBoard->GetUsableTokens();
  // An empty usable list is refilled from the board's available tokens. If both are empty, the
  // token keeps the colour it already has.
  if (usable.GetCount() == 0) usable.Assign(FBoard->GetAvailableTokens());
  if (usable.GetCount() == 0) return;
  auto corEm = [this](int32_t c, int32_t r) {
    TBoardObject* object = FBoard->BoardTokenInColunaLinha(c, r);
    return object != nullptr ? object->GetTipoToken() : -1;
  };
  int32_t cor = 0;
  for (int32_t tentativa = 0; tentativa < MaxSorteios; ++tentativa) {
    // The colour is the number inside the pattern name, so "token7" gives 7.
    cor = GameRoutines::OnlyNumbers(usable.GetItem(BoardLink().Random(usable.GetCount())).Name);
    // The roll is rejected when both side cells share the colour, or when the cell at ALinha + 1
    // does. Empty cells give -1 and never match. For example, with 7 on the left only, a roll of 7
    // is kept. After MaxSorteios failed rolls, the last roll is kept anyway.
    const bool lados = corEm(AColuna - 1, ALinha) == cor && corEm(AColuna + 1, ALinha) == cor;
    if (!lados && corEm(AColuna, ALinha + 1) != cor) break;
  }
  SetTipoToken(cor);
}

// ---- frame ------------------------------------------------------------------------------------

void TBoardToken::doMove(float MoveCount) {
  TBoardObject::doMove(MoveCount);

  // The blast frame rises by 5 per unit and wraps from past 20 back to 2. DrawToken draws only
  // rounded frames 2 to 9, so each cycle ends with a blank stretch.
  FBlastIndex += 5 * MoveCount;
  if (FBlastIndex > 20) FBlastIndex = 2;
  FVerificaQuebraTickCount += MoveCount;
  FMudaOlhoTickCount -= MoveCount;
  if (FMudaOlhoTickCount < 0) {
    FMudaOlhoTickCount = float(BoardLink().Random(3));
    FEye = 1 + BoardLink().Random(2);
  }
  // The tag and the "broke something" flag last only one frame, so Mata's decision to spare the
  // token holds only within that frame.
  SetTag(0);
  FQuebrouAlgoAgora = false;
  // The operation lock is released as soon as the token stops moving.
  if (!FEmMovimento) FTravadoFazendoOperacao = false;
  if (!FPath->Status().GetDone()) FPath->doMove(MoveCount);
  // The particles follow the token's position, and the token drops its reference once they are no
  // longer alive.
  if (Particulas != nullptr) {
    if (Particulas->GetAlive())
      Particulas->SetPosition(Vector3f(FX, FY, 1));
    else
      Particulas = nullptr;
  }
  // Time away from a cell builds up, and any attachment sets it back to zero. More than 0.1 units
  // detached kills the token.
  if (FAnexadoEm != nullptr) {
    FAnexadoEmTickCount = 0;
  } else {
    FAnexadoEmTickCount += MoveCount;
    if (FAnexadoEmTickCount > 0.1f) Dead();
  }
}

// ---- kills ------------------------------------------------------------------------------------

void TBoardToken::Explode() {
  // Ignored while dying, so a token never explodes twice.
  if (!FMorrendo) TBoardObject::Explode();
}

void TBoardToken::Mata(int32_t ATipoExplosao, bool ACriaMana, bool AQuebraCoisasPerto, bool AQuebraCoisa) {
  if (FMorrendo) {
    FCombinandoComColuna.clear();
    FCombinandoComLinha.clear();
    return;
  }
  SetEmFoco(false);
  if (FAnexadoEm != nullptr) FAnexadoEm->SetEstaFocadoEspecial(false);
  // QuebraAlgumaCoisa runs first for its side effects. If a lock stage broke and none broke
  // earlier this frame, the token survives and only forgets its partners.
  if (AQuebraCoisasPerto && QuebraAlgumaCoisa() && !FQuebrouAlgoAgora) {
    FQuebrouAlgoAgora = true;
    FCombinandoComColuna.clear();
    FCombinandoComLinha.clear();
    return;
  }
  FQuebrouAlgoAgora = false;
  // The last argument is always passed as true, whatever the caller gave.
  TBoardObject::Mata(ATipoExplosao, ACriaMana, AQuebraCoisasPerto, true);
  FCombinandoComColuna.clear();
  FCombinandoComLinha.clear();
  BoardLink().ContaTokenDestruido(FPatternName);
}

void TBoardToken::MataCombinadosCom() {
  if (FFazendoShuffle) return;
  // Starting a new break round lets every token in this match break one lock stage.
  FBoard->SetQuebraIndex(FBoard->GetQuebraIndex() + 1);
  std::vector<TBoardObject*> lista = GetTodosCombinados();
  // Mana is launched before the lock check below, so it goes out even when the group is not
  // killed. Its amount is the group size plus this token; two partners give 3.
  if (const int32_t tipo = TipoDaMana(FTipoToken))
    BoardLink().CriaMana(FBoard, FAnexadoEm, tipo, int32_t(lista.size()) + 1);
  if (FTravadoFazendoOperacao || FQuebrouAlgoAgora) return;

  // Only the partners found at first are expanded, and only one level deep. Members appended
  // inside the loop are never expanded themselves.
  const size_t presentes = lista.size();
  for (size_t i = 0; i < presentes; ++i)
    for (TBoardObject* member : lista[i]->GetTodosCombinados()) Acrescenta(lista, member);
  Acrescenta(lista, this);

  std::vector<TBoardObject*> parceiros = FCombinandoComColuna;
  parceiros.insert(parceiros.end(), FCombinandoComLinha.begin(), FCombinandoComLinha.end());
  parceiros.push_back(this);
  for (TBoardObject* member : parceiros) member->SetFazendoSwapCom(nullptr);

  if (FBoard->GetHint() != nullptr) FBoard->GetHint()->Dead();
  // Kills run in reverse order. Because this token was appended last, it dies first.
  for (size_t i = lista.size(); i-- > 0;) lista[i]->Mata(0, true, true, true);
  // The hint is killed before the group dies and then marked to die, in case a new one appeared
  // during the kills.
  if (FBoard->GetHint() != nullptr) FBoard->GetHint()->SetVaiMorrer(true);
}

// ---- locks ------------------------------------------------------------------------------------

bool TBoardToken::QuebraAlgumaCoisa() {
  // Allows at most one break attempt per break round.
  if (FBoard->GetQuebraIndex() == FUtimoQuebraIndex) return false;
  bool quebrou = false;
  // Breaking needs more than 1 unit since the last attempt. The counter resets even when nothing
  // breaks.
  if (FVerificaQuebraTickCount > 1) {
    // The || stops at the first lock that breaks, so one call breaks at most one stage, checked in
    // the order cage, force field, ice, root.
    quebrou = QuebraCage() || QuebraForceField() || QuebraIce() || QuebraRoot();
    if (quebrou) FFazendoMatch = false;
  }
  FVerificaQuebraTickCount = 0;
  FUtimoQuebraIndex = FBoard->GetQuebraIndex();
  if (FAnexadoEm != nullptr) FAnexadoEm->SetQuebrouAlgoAgora(quebrou);
  return quebrou;
}

bool TBoardToken::PodeQuebrarTrava(int32_t AStage) {
  // Stage 0 means that lock is absent. Recording the round here stops a second lock from also
  // breaking in the same round.
  if (AStage == 0 || FBoard->GetQuebraIndex() == FUtimoQuebraIndex) return false;
  FUtimoQuebraIndex = FBoard->GetQuebraIndex();
  if (FAnexadoEm != nullptr) {
    TVector2f centro;
    FAnexadoEm->GetCentro(centro);
    BoardLink().TextFadeOut(FBoard, centro, "+1", tfoPowerToken);
  }
  FBoard->AdicionaScore(1);
  return true;
}

void TBoardToken::LancaParticulas(const std::string& AName, const std::string& ATexture) {
  const float x = float(platform::RoundToInt(FX + GetWidth() / 2.0f));
  const float y = float(platform::RoundToInt(FY + GetHeight() / 2.0f));
  BoardLink().AdicionaParticulas(AName, x, y, ATexture, nullptr);
}

bool TBoardToken::TemPadrao(const std::string& AName) const {
  return FImage != nullptr && FImage->GetPatterns().IndexOf(AName) >= 0;
}

bool TBoardToken::QuebraCage() {
  if (!PodeQuebrarTrava(FCage)) return false;
  // The particles and sound read FCage after SetCage, so they depend on the stage that results.
  SetCage(FCage + 1);
  LancaParticulas(FCage == 2 ? "cage_quebrando_1" : "cage_quebrando_2", "particulasquebrando");
  BoardLink().PlaySfx(FCage == 0 ? "sfx_cage_break" : "sfx_chain_breaking", float(GetCenterX()),
                      float(GetCenterY()));
  return true;
}

bool TBoardToken::QuebraForceField() {
  const int32_t antes = FForceField;
  if (!PodeQuebrarTrava(antes)) return false;
  // The field drops one stage only when the image has the "chain" pattern for that lower stage,
  // and otherwise clears to 0. For example, stage 2 with "chain1" present becomes 1; without it,
  // the field becomes 0.
  FForceField = TemPadrao("chain" + std::to_string(antes - 1)) ? antes - 1 : 0;
  // The particles follow the stage the field had before the hit.
  LancaParticulas(antes == 2 ? "orangeforce" : "blueforce", "particles");
  BoardLink().PlaySfx("sfx_forcefield", float(GetCenterX()), float(GetCenterY()));
  return true;
}

bool TBoardToken::QuebraIce() {
  if (!PodeQuebrarTrava(FIce)) return false;
  SetIce(FIce + 1);
  LancaParticulas("ice_quebrando", "particulasquebrando");
  return true;
}

bool TBoardToken::QuebraRoot() {
  if (!PodeQuebrarTrava(FRoot)) return false;
  SetRoot(FRoot + 1);
  LancaParticulas("root_quebrando_1", "particulasquebrando");
  // A second particle burst fires unless the new root stage is 2.
  if (FRoot != 2) LancaParticulas("root_quebrando_2", "particulasquebrando");
  BoardLink().PlaySfx("sfx_root_break", float(GetCenterX()), float(GetCenterY()));
  return true;
}

// ---- shuffle ----------------------------------------------------------------------------------

void TBoardToken::ShuffleFalso() {
  // The flag moves drawing to doDrawCameraFrente until it is cleared.
  FFazendoShuffle = true;
  FPath->Limpa();
  const float x = FAnexadoEm != nullptr ? FAnexadoEm->GetX() : FX;
  const float y = FAnexadoEm != nullptr ? FAnexadoEm->GetY() : FY;
  FPath->AddKey(1, Vector3f(x, y, 1), Vector3f_Zero, clrWhite);
  const float rx = float(BoardLink().Random(1280)), ry = float(BoardLink().Random(720));
  // Each key takes 1 unit. The path goes from the cell's position to a random point in 1280×720
  // with a random spin, and then back to the cell.
  FPath->AddKey(1, Vector3f(rx, ry, 1), Vector3f(0, 0, float(BoardLink().Random(720) - 360)), clrWhite);
  FPath->AddKey(1, Vector3f(x, y, 1), Vector3f_Zero, clrWhite);
  FPath->Reset();
}

// ---- drawing ----------------------------------------------------------------------------------

void TBoardToken::doDraw() {
  TBoardObject::doDraw();
  if (!FFazendoShuffle) DrawToken();
}

void TBoardToken::doDrawCameraFrente() {
  if (FFazendoShuffle) DrawToken();
}

void TBoardToken::DrawToken() {
  if (!GetVisible()) return;
  // A token left without a board kills itself instead of drawing.
  if (FBoard == nullptr) {
    Dead();
    return;
  }
  // Draws back from the buffered corner by the token's own size, so a large token overhangs up and
  // to the left.
  const float px = FBufferX - float(GetWidth());
  const float py = FBufferY - float(GetHeight());
  const float angulo = FPath->Status().GetRotation().Z - FArrumaRotacaoAngulo;
  const float escala = FPath->Status().GetPosition().Z;
  const float master = GetAlphaMaster();
  const TColor4f corDoPath = Color4f(FPath->Status().GetColor(), master / 255);
  auto desenha = [&](int32_t index, const TColor4f& cor, phxImage::TDrawEffect efeito) {
    if (index >= 0) DrawCompleto(FImage, index, px, py, cor, angulo, escala, true, efeito);
  };
  // Lock overlays are hidden while the token dies.
  if (!FMorrendo) {
    if (FCage > 0) desenha(FTokenCageIndex, corDoPath, phxImage::dfNormal);
    if (FRoot > 0) desenha(FTokenRootIndex, corDoPath, phxImage::dfNormal);
    if (FIce > 0) desenha(FTokenIceIndex, corDoPath, phxImage::dfNormal);
  }
  DrawCompleto(FImage, "eye" + std::to_string(FEye), px + 15, py + 15, corDoPath, angulo, escala, true,
               phxImage::dfNormal);
  if (FForceField <= 0 || FMorrendo) return;
  // The glow pass pulses with the board's shared force-field scale, reduced by 0.3.
  const float brilho = FBoard->GetGlowScaleForceField().GetValor() - 0.3f;
  // Stage 2 draws in olive with three additive passes. Other stages draw one blue pass and one
  // sky-blue glow pass.
  if (FForceField == 2) {
    desenha(FTokenChainIndex, Color4f(clrOlive, master / 255), phxImage::dfADD);
    desenha(FTokenChainIndex, Color4f(clrOlive, (master - 50) / 255), phxImage::dfADD);
    desenha(FTokenChainIndex, Color4f(clrOlive, brilho * master / 255), phxImage::dfADD);
  } else {
    desenha(FTokenChainIndex, Color4f(clrBlue, master / 255), phxImage::dfADD);
    desenha(FTokenChainIndex, Color4f(clrSkyBlue, brilho * master / 255), phxImage::dfADD);
  }
  const int32_t blast = platform::RoundToInt(FBlastIndex);
  if (blast >= 2 && blast <= 9)
    DrawCompleto(FImage, "blast0" + std::to_string(blast), px, py,
                 Color4f(FForceField == 2 ? clrOlive : clrBlue, master / 255), angulo, escala, true,
                 phxImage::dfADD);
}

}  // namespace Board
