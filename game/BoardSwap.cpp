/*
 * Handles the swap board's input and exchanges, and the hint arrows. Each frame, the board's mouse
 * pass finds the hovered token and offers the click to armed powers and special tokens. Only then
 * does the swap logic get the pointer, to focus, select and exchange neighbours. SwapObjetos
 * attaches two objects to each other's cells and links them as partners. Once both stop,
 * VerificaObjetosPrecisamVoltar sends back a pair that formed no match. FazShuffle pairs the
 * movable objects at random, and the hint search looks for one exchange that makes three in a row
 * and places a TBoardTokenHint there.
 */
#include "game/BoardSwap.h"

#include <algorithm>
#include <exception>

#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardTab.h"
#include "game/BoardToken.h"
#include "game/GameLog.h"
#include "platform/rounding.h"

namespace Board {

using phxImage::DrawCompleto;

namespace {

bool Vizinhas(const TBoardTab* A, const TBoardTab* B) {
  // Only orthogonal neighbours count; diagonal cells are not neighbours.
  const int32_t dc = std::abs(A->GetColuna() - B->GetColuna()), dl = std::abs(A->GetLinha() - B->GetLinha());
  return (dc == 1 && dl == 0) || (dc == 0 && dl == 1);
}

bool NoRetangulo(const TRectf& R, double X, double Y) {
  // Half-open bounds, so a point on an edge shared by two cells belongs to just one of them.
  return R.Left <= X && X < R.Right && R.Top <= Y && Y < R.Bottom;
}

}  // namespace

// ---- TBoardTokenHint --------------------------------------------------------------------------

TBoardTokenHint::TBoardTokenHint(TSprite* AParent, TBoard* ABoard, int32_t AX, int32_t AY,
                                 TBoardTokenHintPosition Position)
    : TSprite(AParent), FBoard(ABoard) {
  Alpha = 1;
  FAlphaFade = 0;
  FVaiMorrer = false;
  FPath = std::make_unique<TPathObject>(false, phxPath::ipLinear);
  FPath2 = std::make_unique<TPathObject>(false, phxPath::ipLinear);
  SetImage(ABoard != nullptr ? ABoard->GetImageInterface() : nullptr);
  SetPatternName("arrow");
  SetZ(9999999);

  // Seven keys half a second apart, alternating between two points; transparent at both ends.
  auto vaiEVolta = [](TPathObject& APath, const TVector2f& A, const TVector2f& B, float AAngle) {
    for (int32_t i = 0; i < 7; ++i) {
      const TVector2f& p = i % 2 == 0 ? A : B;
      const TColor4f cor = i == 0 || i == 6 ? Color4f(clrWhite, 0) : clrWhite;
      APath.AddKey(0.5f, Vector3f(p.X, p.Y, 1), Vector3f(0, 0, AAngle), cor);
    }
    APath.Reset();
  };
  const float x = float(AX), y = float(AY);
  // Two arrows per hint bounce 20 pixels in opposite phase: for AX 100 and AY 50, one runs between
  // x 120 and 100 at y 50 and the other between 100 and 120 at y 70.
  if (Position == bthLeft || Position == bthRight) {
    vaiEVolta(*FPath, Vector2f(x + 20, y), Vector2f(x, y), 0);
    vaiEVolta(*FPath2, Vector2f(x, y + 20), Vector2f(x + 20, y + 20), 180);
    TokenPosition = Vector2f(x + 10, y + 15);
  } else {
    vaiEVolta(*FPath, Vector2f(x - 5, y + 20), Vector2f(x - 5, y), 90);
    vaiEVolta(*FPath2, Vector2f(x + 15, y), Vector2f(x + 15, y + 20), 270);
    TokenPosition = Vector2f(x + 15, y + 10);
  }
}

TBoardTokenHint::~TBoardTokenHint() {
  // Only unhooks itself, so a newer hint the board already holds is kept.
  if (FBoard != nullptr && FBoard->GetHint() == this) FBoard->SetHint(nullptr);
}

void TBoardTokenHint::doMove(float MoveCount) {
  TSprite::doMove(MoveCount);
  FPath->doMove(MoveCount);
  FPath2->doMove(MoveCount);
  if (FVaiMorrer) {
    // Fading out takes up to one second from full alpha, and the hint dies once the fade falls
    // below zero; while alive the fade climbs to at most 1.
    FAlphaFade -= MoveCount;
    if (FAlphaFade < 0) Dead();
  } else {
    FAlphaFade = std::min(1.0f, FAlphaFade + MoveCount);
  }
  // After one run through the path the arrows restart and the hint begins to fade, so it shows one
  // full cycle.
  if (FPath->Status().GetDone()) {
    FPath->Reset();
    FPath2->Reset();
    FVaiMorrer = true;
  }
}

void TBoardTokenHint::DesenhaSeta(TPathObject& APath) {
  const phxPath::TPHXPathState& estado = APath.Status();
  // Opacity is the path key's alpha times the sprite's Alpha times the fade.
  const TColor4f cor = Color4f(estado.GetColor(), estado.GetColor().Alpha * Alpha * FAlphaFade);
  DrawCompleto(FImage, FPatternIndex, estado.GetPosition().X, estado.GetPosition().Y, cor,
               estado.GetRotation().Z, estado.GetPosition().Z, true, phxImage::dfNormal);
}

void TBoardTokenHint::doDraw() {
  TSprite::doDraw();
  // Without a pattern there is nothing to draw.
  if (FPatternIndex < 0) return;
  DesenhaSeta(*FPath);
  DesenhaSeta(*FPath2);
}

// ---- the board's mouse, selection and exchange ------------------------------------------------

void TBoard::MouseMoveorClick(TBoardMouseOperation AOperation, int32_t x, int32_t y) {
  if (!getPodeMover()) return;
  try {
    // Dying objects stop being focused or selected before the pass.
    if (FTokenEmFoco != nullptr && FTokenEmFoco->GetMorrendo()) SetTokenEmFoco(nullptr);
    if (FTokenSelecionado != nullptr && FTokenSelecionado->GetMorrendo()) FTokenSelecionado = nullptr;
    FTokenMouseEmCima = nullptr;
    if (FBoardSprites != nullptr) {
      // The hovered token ends up as the last sprite whose cell reports the pointer.
      // VerificaClicouPoderes does not look at the sprite, but firing disarms the power, so it
      // fires at most once. The first handled click clears the button and ends the pass.
      for (int32_t i = 0; i < FBoardSprites->GetCount(); ++i) {
        TSprite* sprite = FBoardSprites->GetItem(i);
        auto* token = dynamic_cast<TBoardToken*>(sprite);
        if (token != nullptr && token->GetAnexadoEm() != nullptr && token->GetAnexadoEm()->GetMouseEmCima())
          FTokenMouseEmCima = token;
        auto* object = dynamic_cast<TBoardObject*>(sprite);
        if (object != nullptr && (VerificaClicouPoderes() || VerificaCliqueTokenEspeciais(object))) {
          BoardLink().SetMouseLeftDown(false);
          return;
        }
      }
    }
    const TVector2f mouse = BoardLink().MousePos();
    // If the swap logic takes the pointer the focus stays; otherwise any focus is cleared.
    if (PodeJogarAgora() && FPodeUsarOMouse && ControlaLogica(mouse.X, mouse.Y)) return;
    if (FTokenEmFoco != nullptr) {
      FTokenEmFoco->SetEmFoco(false);
      DesmarcaTudoEmFoco();
    }
    FTokenEmFoco = nullptr;
  } catch (const std::exception& error) {
    // A failing mouse pass is dropped; the next frame handles the mouse again.
    GameLog::Add(std::string("Board: mouse pass failed: ") + error.what());
  }
}

void TBoard::DesmarcaTudoEmFoco() {
  // Clears the special focus mark and the token's focus on every occupied cell.
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr || !tab->GetTemBoardToken()) continue;
      tab->SetEstaFocadoEspecial(false);
      tab->GetBoardToken()->LimpaFoco();
    }
  FTokenEmFoco = nullptr;
}

bool TBoard::SwapObjetos(TBoardObject* AObject1, TBoardObject* AObject2, bool AVoltando,
                         bool ABortaSeNaoTiverSpecialToken) {
  // Every attempt, even one refused, restarts the wait for a hint.
  FPrecisaHintTime = 0;
  if (AObject1 == nullptr || AObject2 == nullptr || AObject1->GetEmMovimento() || AObject2->GetEmMovimento())
    return false;
  TBoardTab* tab1 = AObject1->GetAnexadoEm();
  TBoardTab* tab2 = AObject2->GetAnexadoEm();
  // In this mode at least one of the two cells must hold a special token.
  if (ABortaSeNaoTiverSpecialToken) {
    const int32_t special1 = tab1 != nullptr ? tab1->GetTokenSpecial() : 0;
    const int32_t special2 = tab2 != nullptr ? tab2->GetTokenSpecial() : 0;
    if (special1 == 0 && special2 == 0) return false;
  }
  // A swap back, outside a shuffle, unlinks the pair so it cannot bounce again and plays its
  // sound; any other swap links each to the other for the later check.
  if (AVoltando && !AObject1->GetFazendoShuffle() && !AObject2->GetFazendoShuffle()) {
    AObject1->SetFazendoSwapCom(nullptr);
    AObject2->SetFazendoSwapCom(nullptr);
    BoardLink().PlaySfx("sfx_swap_back", float(AObject1->GetCenterX()), float(AObject1->GetCenterY()));
  } else {
    AObject1->SetFazendoSwapCom(AObject2);
    AObject2->SetFazendoSwapCom(AObject1);
  }
  AObject1->SetEmMovimento(true);
  AObject2->SetEmMovimento(true);
  // Both objects are detached before either is attached to the other's cell.
  AObject1->Desanexa();
  AObject2->Desanexa();
  AObject1->SetAnexadoEm(tab2);
  AObject2->SetAnexadoEm(tab1);
  AObject1->SetEmFoco(false);
  AObject2->SetEmFoco(false);
  // An exchange ends any selection and focus.
  FTokenSelecionado = nullptr;
  FTokenEmFoco = nullptr;
  return true;
}

void TBoard::SwapObjetosShuffle(TBoardObject* AObject1, TBoardObject* AObject2) {
  TBoardTab* tab1 = AObject1->GetAnexadoEm();
  TBoardTab* tab2 = AObject2->GetAnexadoEm();
  if (tab1 == nullptr || tab2 == nullptr) return;
  const TVector2f p1 = Vector2f(tab1->GetX(), tab1->GetY()), p2 = Vector2f(tab2->GetX(), tab2->GetY());
  // Each object flies from its cell over the midpoint, raised to depth 1.2 with a random spin, to
  // the other cell. Both paths are filled before SwapObjetos and restarted after it.
  const TVector2f meio = Vector2f((p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2);
  auto voo = [&](TBoardObject* AObject, const TVector2f& De, const TVector2f& Para) {
    AObject->SetFazendoShuffle(true);
    TPathObject& path = AObject->GetPath();
    path.Limpa();
    path.setLooped(false);
    path.AddKey(1, Vector3f(De.X, De.Y, 1), Vector3f_Zero, clrWhite);
    path.AddKey(1, Vector3f(meio.X, meio.Y, 1.2f), Vector3f(0, 0, float(BoardLink().Random(360))), clrWhite);
    path.AddKey(1, Vector3f(Para.X, Para.Y, 1), Vector3f_Zero, clrWhite);
  };
  voo(AObject1, p1, p2);
  voo(AObject2, p2, p1);
  SwapObjetos(AObject1, AObject2, false, false);
  AObject1->GetPath().Reset();
  AObject2->GetPath().Reset();
}

void TBoard::FazShuffle(bool AShuffleMessage) {
  // Only objects standing still that may shuffle, in cells without a fixed obstacle, take part.
  if (FHint != nullptr) FHint->Dead();
  std::vector<TBoardObject*> objetos;
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr || tab->GetBoardToken() == nullptr || tab->getTemTokenNaoPodeCair()) continue;
      TBoardObject* object = tab->GetBoardToken();
      if (!object->GetEmMovimento() && object->GetPodeFazerShuffle()) objetos.push_back(object);
    }
  // Each round pairs the first object with a random later one and removes both; with five objects
  // two pairs swap and the fifth stays.
  while (!objetos.empty()) {
    if (objetos.size() == 1) {
      objetos.clear();
      break;
    }
    // The draw is offset by one, so the first object is never paired with itself.
    const size_t outro = size_t(BoardLink().Random(int32_t(objetos.size()) - 1)) + 1;
    SwapObjetosShuffle(objetos[0], objetos[outro]);
    objetos.erase(objetos.begin() + std::ptrdiff_t(outro));
    objetos.erase(objetos.begin());
  }
}

void TBoard::MostraHint() {
  if (FHint != nullptr) FHint->Dead();
}

void TBoard::ControlaParticulasHint() {
  // Backwards, so erasing an entry does not skip the next.
  for (size_t i = FListaParticulasHint.size(); i-- > 0;)
    if (FListaParticulasHint[i] == nullptr || !FListaParticulasHint[i]->GetAlive())
      FListaParticulasHint.erase(FListaParticulasHint.begin() + std::ptrdiff_t(i));
}

void TBoard::VerificaNoMoreMovesLeft() {
  // While anything moves, the reshuffle wait is reset.
  if (!TaTudoParado()) {
    FPrecisaShuffle = false;
    FShuffleTickCount = 0;
    return;
  }
  // The first still frame only raises FPrecisaShuffle, with the timer reset. From the next frame
  // on, a playing board that still has an exchange resets the timer and the count; with none and
  // nothing in flight, the timer keeps running.
  if (FTemAlgumMovimentoValido || !FPrecisaShuffle) {
    // While a still board in play has no exchange left, its wait for a reshuffle keeps running.
    const bool emJogo = FLevelStatus == lsPlaying && FPrecisaShuffle;
    const bool semJogada = emJogo && !TemObjetoEmVoo() && !TemMovimentoValido();
    if (!semJogada) FShuffleTickCount = 0;
    if (emJogo && !semJogada) FShufflesSemMovimento = 0;
    FPrecisaShuffle = true;
  } else {
    // With no valid move known and the wait already raised, a free spawn is checked and a move is
    // assumed again.
    TemSpawnLivre();
    FTemAlgumMovimentoValido = true;
  }
  ControlaShuffle();
}

// ---- TBoardSwap -------------------------------------------------------------------------------

void TBoardSwap::doMove(float MoveCount) {
  // The counter advances even while the board may not move. Then come falls, spawns, match links,
  // match resolution, swap-backs and finally the no-moves check.
  TBoard::doMove(MoveCount);
  AutoMoveTickCount += MoveCount;
  if (!getPodeMover()) return;
  VerificaQuedas();
  VerificaSpawn();
  VerificaCombinandoCom();
  VerificaCombinacoes(true);
  VerificaObjetosPrecisamVoltar();
  VerificaNoMoreMovesLeft();
}

void TBoardSwap::MouseMoveorClick(TBoardMouseOperation AOperation, int32_t x, int32_t y) {
  TBoard::MouseMoveorClick(AOperation, x, y);
}

bool TBoardSwap::ControlaLogica(double X, double Y) {
  TBoardGameLink& link = BoardLink();
  // Releasing the button ends the wait for release, so one press makes at most one selection.
  if (!link.BoardLeftDown()) PrecisaSoltarDedo = false;
  if (FLevelStatus != lsPlaying) return false;

  TBoardObject* object = nullptr;
  if (FBoardSprites != nullptr) {
    // Takes the first object in a cell whose bounds hold the pointer, skipping ones that move, die
    // or have no cell.
    for (int32_t i = 0; i < FBoardSprites->GetCount() && object == nullptr; ++i) {
      auto* candidate = dynamic_cast<TBoardObject*>(FBoardSprites->GetItem(i));
      if (candidate == nullptr || candidate->GetEmMovimento() || candidate->GetMorrendo() ||
          candidate->GetAnexadoEm() == nullptr)
        continue;
      TRectf bounds;
      candidate->GetAnexadoEm()->GetTabBounds(bounds);
      if (NoRetangulo(bounds, X, Y)) object = candidate;
    }
  }
  if (object == nullptr) return false;

  // An object that cannot be focused answers a fresh click with the wrong sound and leaves the
  // pointer unhandled.
  if (!object->PodeFocar()) {
    if (link.BoardLeftClick() && !PrecisaSoltarDedo)
      link.PlaySfx("sfx_wrong", object->GetX(), object->GetY());
    return false;
  }

  auto focar = [this](TBoardObject* AObject) {
    if (FTokenEmFoco != AObject) SetTokenEmFoco(AObject);
    AObject->SetEmFoco(true);
  };
  // With nothing selected the hovered object gets focus, and a press selects it.
  if (FTokenSelecionado == nullptr) {
    focar(object);
    if (link.BoardLeftDown() && !PrecisaSoltarDedo) {
      if (link.BoardLeftClick()) link.PlaySfx("sfx_click", object->GetX(), object->GetY());
      FTokenSelecionado = FTokenEmFoco;
      PrecisaSoltarDedo = true;
    }
    return true;
  }

  focar(object);
  // With a selection, a press on another object swaps the two if both are tokens in neighbouring
  // cells, not fully stuck and allowed to shuffle.
  if (object != FTokenSelecionado && link.BoardLeftDown()) {
    PrecisaSoltarDedo = true;
    TBoardObject* focado = FTokenEmFoco;
    TBoardObject* selecionado = FTokenSelecionado;
    const bool trocam = focado != nullptr && focado->IsToken() && selecionado->IsToken() &&
                        focado->GetAnexadoEm() != nullptr && selecionado->GetAnexadoEm() != nullptr &&
                        Vizinhas(focado->GetAnexadoEm(), selecionado->GetAnexadoEm()) &&
                        !focado->GetEstaPresoCompleto() && !selecionado->GetEstaPresoCompleto() &&
                        focado->GetPodeFazerShuffle() && selecionado->GetPodeFazerShuffle();
    if (trocam) {
      link.PlaySfx("sfx_token_move", focado->GetX(), focado->GetY());
      SwapObjetos(focado, selecionado, false, false);
      SetTokenEmFoco(nullptr);
      FTokenSelecionado = nullptr;
      return true;
    }
    if (link.BoardLeftClick()) link.PlaySfx("sfx_click", object->GetX(), object->GetY());
    // Otherwise the pressed object, just focused by focar, becomes the new selection.
    FTokenSelecionado = FTokenEmFoco;
    SetTokenEmFoco(nullptr);
  }
  return true;
}

void TBoardSwap::VerificaObjetosPrecisamVoltar() {
  if (FBoardSprites == nullptr) return;
  TSprite* examinando = nullptr;
  try {
    // Walks the sprites from the end. A linked pair is judged only when both have stopped and
    // neither is locked in an operation.
    for (int32_t i = FBoardSprites->GetCount() - 1; i >= 0; --i) {
      examinando = FBoardSprites->GetItem(i);
      auto* o = dynamic_cast<TBoardObject*>(examinando);
      if (o == nullptr || o->GetFazendoSwapCom() == nullptr) continue;
      TBoardObject* p = o->GetFazendoSwapCom();
      if (o->GetEmMovimento() || p->GetEmMovimento() || o->GetTravadoFazendoOperacao() ||
          p->GetTravadoFazendoOperacao())
        continue;
      // A pair where neither formed a match is swapped back, at most one pair per frame; a pair
      // with a match only unlinks the object being looked at.
      if (!FazendoCombinacao(o) && !FazendoCombinacao(p)) {
        SwapObjetos(o, p, true, false);
        return;
      }
      o->SetFazendoSwapCom(nullptr);
    }
  } catch (const std::exception& error) {
    GameLog::Add(std::string("Board: swap check failed: ") + error.what());
    // After a failure the sprite being examined is killed and the dead are freed.
    if (examinando != nullptr) examinando->Dead();
    LiberaMortos();
  }
}

bool TBoardSwap::Combina(TBoardObject* A, TBoardObject* B, TBoardObject* C) const {
  if (A == nullptr || B == nullptr || C == nullptr) return false;
  if (!A->IsToken() || !B->IsToken() || !C->IsToken()) return false;
  if (A->GetEstaPresoCompleto() || B->GetEstaPresoCompleto() || C->GetEstaPresoCompleto()) return false;
  // Three non-null tokens of one type, none fully stuck.
  return A->GetTipoToken() == B->GetTipoToken() && B->GetTipoToken() == C->GetTipoToken();
}

bool TBoardSwap::PodeCriarHintAqui(TBoardObject* T) const {
  return T != nullptr && T->IsToken() && T->GetPodeFormarParesENaoEstaPreso();
}

bool TBoardSwap::FazendoCombinacao(TBoardObject* ABoardToken) const {
  return ABoardToken != nullptr &&
         (!ABoardToken->CombinandoComColuna().empty() || !ABoardToken->CombinandoComLinha().empty());
}

void TBoardSwap::MostraHint() {
  TBoard::MostraHint();
  FTemAlgumMovimentoValido = false;
  // Scans the board from either corner at random, so the hint does not always favour one side; a
  // valid move is claimed only if a hint is placed.
  if (BoardLink().Random(100) >= 50) {
    for (int32_t c = Info.TotalColunas - 1; c >= 0; --c)
      for (int32_t r = Info.TotalLinhas - 1; r >= 0; --r)
        if (VerificaHintSwap(c, r)) return;
  } else {
    for (int32_t c = 0; c < Info.TotalColunas; ++c)
      for (int32_t r = 0; r < Info.TotalLinhas; ++r)
        if (VerificaHintSwap(c, r)) return;
  }
}

bool TBoardSwap::VerificaHintSwap(int32_t Coluna, int32_t Linha) {
  const int32_t c = Coluna, r = Linha;
  // Arrow offsets are half a cell: with a TabWidth of 60, W is 30.
  const int32_t W = Info.TabWidth / 2, H = Info.TabHeight / 2;
  auto T = [this](int32_t col, int32_t row) { return BoardTokenInColunaLinha(col, row); };
  struct TPadrao {
    TVector2i run[3];
    bool extra;
    TVector2i aceita;
    TVector2i seta;  // the object whose position the arrow point is taken from
    int32_t dx, dy;
    TBoardTokenHintPosition kind;
  };
  // Each pattern lists three cells that match once one exchange is made, a condition on the
  // board's edge, the cell that must accept the arrow, the object whose position the arrow is
  // drawn from, the offset from that object, and the arrow's side.
  const TPadrao padroes[] = {
      {{{c, r}, {c - 2, r}, {c - 3, r}}, c > 0, {c - 1, r}, {c - 1, r}, W, 0, bthLeft},
      {{{c, r}, {c + 2, r}, {c + 3, r}}, c < Info.TotalColunas - 1, {c + 1, r}, {c + 1, r}, -W, 0, bthRight},
      {{{c, r}, {c, r - 2}, {c, r - 3}}, r > 0, {c, r - 1}, {c, r - 1}, 0, H, bthTop},
      {{{c, r}, {c, r + 1}, {c - 1, r + 2}},
       r < Info.TotalLinhas - 2,
       {c, r + 2},
       {c - 1, r + 2},
       W,
       0,
       bthRight},
      {{{c + 1, r}, {c, r + 1}, {c, r + 2}}, true, {c, r}, {c + 1, r}, -W, 0, bthLeft},
      {{{c, r}, {c, r + 2}, {c, r + 3}}, r < Info.TotalLinhas - 1, {c, r + 1}, {c, r + 1}, 0, -H, bthBottom},
      {{{c, r}, {c - 1, r - 1}, {c - 1, r + 1}}, c > 0, {c - 1, r}, {c - 1, r}, W, 0, bthLeft},
      {{{c, r}, {c + 1, r - 1}, {c + 1, r + 1}},
       c < Info.TotalColunas - 1,
       {c + 1, r},
       {c + 1, r},
       -W,
       0,
       bthRight},
      {{{c, r}, {c - 1, r - 1}, {c + 1, r - 1}}, r > 0, {c, r - 1}, {c, r}, 0, -H, bthTop},
      {{{c, r}, {c - 1, r + 1}, {c + 1, r + 1}},
       r < Info.TotalLinhas - 1,
       {c, r + 1},
       {c, r + 1},
       0,
       -H,
       bthBottom},
  };
  for (const TPadrao& p : padroes) {
    // The first pattern that holds wins; a null cell fails Combina.
    if (!Combina(T(p.run[0].X, p.run[0].Y), T(p.run[1].X, p.run[1].Y), T(p.run[2].X, p.run[2].Y))) continue;
    if (!p.extra || !PodeCriarHintAqui(T(p.aceita.X, p.aceita.Y))) continue;
    TBoardObject* ponto = T(p.seta.X, p.seta.Y);
    if (ponto == nullptr) continue;
    // The arrow goes at the object's rounded position plus the pattern's offset.
    const int32_t ax = platform::RoundToInt(ponto->GetX()) + p.dx;
    const int32_t ay = platform::RoundToInt(ponto->GetY()) + p.dy;
    SetHint(new TBoardTokenHint(FBoardSprites, this, ax, ay, p.kind));
    FTemAlgumMovimentoValido = true;
    return true;
  }
  return false;
}

}  // namespace Board
