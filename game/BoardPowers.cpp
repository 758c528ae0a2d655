/*
 * Drives the power sprites, which fly along three-key cubic paths with particles in tow and act on
 * arrival. A mana orb goes from a cell over the screen centre to its gauge, where Chega adds mana
 * to the player's power and may unlock it. The board arms a power with a particle at the pointer.
 * On release over a cell it disarms, empties that power's current mana and launches strikes in the
 * power's shape. Each strike flies from the gauge to its cell and kills the token there.
 * GetEstaNoFocoDoPoder reports which cells the armed power's area covers around the focused token.
 */
#include "game/BoardPowers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardToken.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/Tutorials.h"

namespace Board {

using Elements::Elemento;
using Elements::ElementoDoPoder;
using Elements::TElementoInfo;
using Player::TElemento;

namespace {

// The particle effects are textured with this image of the game's list.
constexpr const char* Particulas = "particles";
// Every flight's middle key lies near the screen's centre.
constexpr float CentroX = 640, CentroY = 360;

// A flight's cubic path: from its start over its middle to its end, one second between keys.
std::unique_ptr<TPathObject> CaminhoDeVoo(const TVector2f& AInicio, const TVector2f& AMeio,
                                          const TVector2f& AFim) {
  auto caminho = std::make_unique<TPathObject>(false, phxPath::ipCubic);
  for (const TVector2f& ponto : {AInicio, AMeio, AFim})
    caminho->AddKey(1, Vector3f(ponto.X, ponto.Y, 1), Vector3f_Zero, clrWhite);
  caminho->Reset();
  return caminho;
}

// Advances a flight along its path with its particles in tow; true once it has arrived, when the
// particles stop emitting and are let go.
bool Voa(TPathObject& APath, phxParticle::TPHXParticleSystem*& AParticula, float MoveCount) {
  // The particles follow the path's current position every frame until it is done.
  APath.doMove(MoveCount);
  const TVector3f posicao = APath.Status().GetPosition();
  if (AParticula != nullptr) AParticula->SetPosition(Vector3f(posicao.X, posicao.Y, 0));
  if (!APath.Status().GetDone()) return false;
  if (AParticula != nullptr) AParticula->setActive(false);
  // Clearing the caller's pointer means later calls neither move nor deactivate particles already
  // let go.
  AParticula = nullptr;
  return true;
}

TVector2f PosicaoDaCelula(const TBoardTab* ATab) {
  TVector2f posicao{0, 0};
  // A missing cell gives the origin (0, 0) as the position.
  if (ATab != nullptr) ATab->GetPosicaoXY(posicao);
  return posicao;
}

}  // namespace

// ---- the mana orb -----------------------------------------------------------------------------

TSpecialTokenMana::TSpecialTokenMana(TSprite* AParent, TBoard* ABoard, TBoardTab* ABoardTab, int32_t ATipo,
                                     int32_t AQtdeMana)
    : TBufferSprite(AParent, ABoard), FTipo(ATipo), FQtdeMana(AQtdeMana) {
  const TElementoInfo& info = Elemento(Elements::ElementoDoTipo(ATipo));
  const TVector2f inicio = PosicaoDaCelula(ABoardTab);
  // Keys: the cell the orb leaves, the screen centre, then the gauge of the orb's element.
  FPath = CaminhoDeVoo(inicio, Vector2f(CentroX, CentroY), Vector2f(float(info.GaugeX), float(info.GaugeY)));
  FParticula = BoardLink().AdicionaParticulas(info.Particula, inicio.X, inicio.Y, Particulas, nullptr);
}

TSpecialTokenMana::~TSpecialTokenMana() = default;

void TSpecialTokenMana::doMove(float MoveCount) {
  TBufferSprite::doMove(MoveCount);
  // Until arrival the orb only flies; on arrival it plays its sound where it landed, credits the
  // mana and dies.
  if (!Voa(*FPath, FParticula, MoveCount)) return;
  const TVector3f posicao = FPath->Status().GetPosition();
  BoardLink().PlaySfx("sfx_manafill", posicao.X, posicao.Y);
  Chega();
  Dead();
}

namespace {

// Mana read from a profile can be any number: an orb's mana added to the largest one stays there.
int32_t SomaLimitada(int32_t Mana, int32_t Orbe) {
  // Summing in 64 bits cannot overflow: 2147483647 + 5 gives 2147483652, which the clamp brings
  // back to 2147483647; a negative orb stops at the int32 minimum the same way.
  const int64_t soma = int64_t{Mana} + Orbe;
  return int32_t(
      std::clamp<int64_t>(soma, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TSpecialTokenMana::Chega() {
  TBoardGameLink& link = BoardLink();
  Player::TPlayer* jogador = link.Jogador();
  if (jogador == nullptr) return;
  Player::TPowers& poderes = *jogador->GetPowers();
  const TElemento elemento = Elements::ElementoDoTipo(FTipo);
  const TElementoInfo& info = Elemento(elemento);
  // Stored mana always grows; an unlocked power also fills its current mana and is done.
  poderes.SetMana(elemento, SomaLimitada(poderes.GetMana(elemento), FQtdeMana));
  if (!poderes.GetLocked(elemento)) {
    poderes.SetManaNow(elemento, SomaLimitada(poderes.GetManaNow(elemento), FQtdeMana));
    return;
  }
  // A locked power glows on each orb, and unlocks only once stored mana reaches its threshold:
  // with a threshold of 100, stored 95 plus an orb of 10 gives 105 and unlocks.
  if (FBoard != nullptr && FBoard->GetInterface() != nullptr) FBoard->GetInterface()->LockGlow(elemento);
  if (poderes.GetMana(elemento) < info.Desbloqueio) return;
  poderes.SetLocked(elemento, false);
  link.PlaySfx("sfx_powerfull", 0, 0);
  link.AdicionaParticulas(info.ParticulaDesbloqueio, float(info.GaugeX), float(info.GaugeY), Particulas,
                          nullptr);
  Tutorials::MostraTutorialPoder(*jogador, info.Desbloqueado, elemento, false);
  // Current mana restarts at zero when the power unlocks.
  poderes.SetManaNow(elemento, 0);
}

// ---- the strike -------------------------------------------------------------------------------

TPoderExplode::TPoderExplode(TSprite* AParent, int32_t AX, int32_t AY, TBoard* ABoard, TBoardTab* ABoardTab,
                             int32_t ATipo)
    : TBufferSprite(AParent, ABoard), FTab(ABoardTab), FTipo(ATipo) {
  TBoardGameLink& link = BoardLink();
  // The middle key is (740, 460) minus the two random draws; draws of 100 and 100 put it at the
  // screen centre (640, 360).
  const float u = float(link.Random(200));
  const float v = float(link.Random(200));
  FPath =
      CaminhoDeVoo(Vector2f(float(AX), float(AY)), Vector2f(740 - u, 460 - v), PosicaoDaCelula(ABoardTab));
  const TElementoInfo& info = Elemento(Elements::ElementoDoTipo(ATipo));
  FParticula = link.AdicionaParticulas(info.Particula, float(AX), float(AY), Particulas, nullptr);
}

TPoderExplode::~TPoderExplode() = default;

void TPoderExplode::doMove(float MoveCount) {
  TBufferSprite::doMove(MoveCount);
  // Nothing happens until arrival; then whatever token the cell holds is killed, and only types 3
  // and 4 play a sound.
  if (!Voa(*FPath, FParticula, MoveCount)) return;
  // A strike that outlives its board hits nothing.
  if (FBoard != nullptr && FTab != nullptr)
    if (TBoardObject* objeto = FTab->GetBoardToken()) objeto->Mata(0, false, true, true);
  if (FTipo == 3) BoardLink().PlaySfx("sfx_water", 0, 0);
  if (FTipo == 4) BoardLink().PlaySfx("sfx_fire", 0, 0);
  Dead();
}

// ---- the board's powers -----------------------------------------------------------------------

void TBoard::SetPoderAtivo(TTipoPoder Value) {
  FPoderAtivo = Value;
  // Arming again, or disarming with tpNone, stops and lets go of the previous pointer particles
  // first.
  if (ParticulaPoder != nullptr) ParticulaPoder->setActive(false);
  ParticulaPoder = nullptr;
  if (Value == tpNone) return;
  const TVector2f mouse = BoardLink().MousePos();
  ParticulaPoder = BoardLink().AdicionaParticulas(Elemento(ElementoDoPoder(Value)).ParticulaUso, mouse.X,
                                                  mouse.Y, Particulas, nullptr);
}

bool TBoard::PoderExplodir(int32_t AX, int32_t AY) const {
  // Takes a column and row; a cell off the board or hidden takes no strike.
  const TBoardTab* tab = BoardTabInColunaLinha(AX, AY);
  return tab != nullptr && tab->GetVisible();
}

bool TBoard::VerificaClicouPoderes() {
  TBoardGameLink& link = BoardLink();
  // Fires only on a release over a token while a power is armed.
  if (FTokenMouseEmCima == nullptr || FPoderAtivo == tpNone || !link.BoardLeftUp()) return false;
  TBoardTab* alvo = FTokenMouseEmCima->GetAnexadoEm();
  if (alvo == nullptr) return false;
  const TTipoPoder poder = FPoderAtivo;
  const TElemento elemento = ElementoDoPoder(poder);
  const TElementoInfo& info = Elemento(elemento);
  // Disarmed first: one release fires at most one power.
  SetPoderAtivo(tpNone);
  // Firing empties that power's current mana.
  if (Player::TPlayer* jogador = link.Jogador()) jogador->GetPowers()->SetManaNow(elemento, 0);
  const int32_t c = alvo->GetColuna(), r = alvo->GetLinha();
  // golpe strikes without checking; it is used only for the released-on target, which is known to
  // lie in a cell.
  auto golpe = [&](int32_t coluna, int32_t linha) {
    new TPoderExplode(FBoardSprites, info.GaugeX, info.GaugeY, this, BoardTabInColunaLinha(coluna, linha),
                      info.Tipo);
  };
  auto golpeSePuder = [&](int32_t coluna, int32_t linha) {
    if (PoderExplodir(coluna, linha)) golpe(coluna, linha);
  };
  switch (poder) {
    case tpGreen:
      golpe(c, r);
      link.PlaySfx("sfx_use_magic", 0, 0);
      break;
    case tpRed: {
      golpe(c, r);
      // Red strikes the target plus each of its eight neighbours that PoderExplodir accepts, at
      // most nine strikes.
      const int32_t vizinhos[][2] = {{0, -1}, {0, 1}, {-1, 0}, {-1, 1}, {-1, -1}, {1, 0}, {1, 1}, {1, -1}};
      for (const auto& v : vizinhos) golpeSePuder(c + v[0], r + v[1]);
      link.PlaySfx("sfx_use_magic", 0, 0);
      break;
    }
    case tpYellow:
      // Yellow strikes each visible cell of the target's column, the target included.
      for (int32_t linha = 0; linha < Info.TotalLinhas; ++linha) golpeSePuder(c, linha);
      link.PlaySfx("sfx_fire", 0, 0);
      break;
    case tpBlue:
      // Blue walks both the row and the column, so the target cell takes two strikes; on an 8 by 8
      // board with every cell visible that is 16 strikes.
      for (int32_t coluna = 0; coluna < Info.TotalColunas; ++coluna) golpeSePuder(coluna, r);
      for (int32_t linha = 0; linha < Info.TotalLinhas; ++linha) golpeSePuder(c, linha);
      link.PlaySfx("sfx_water", 0, 0);
      break;
    case tpNone:
      break;
  }
  Game_Main::UsouElemental = true;
  return true;
}

bool TBoard::GetEstaNoFocoDoPoder(const TBoardTab* ATab) const {
  if (ATab == nullptr || FTokenEmFoco == nullptr || FTokenEmFoco->GetAnexadoEm() == nullptr) return false;
  const TBoardTab* foco = FTokenEmFoco->GetAnexadoEm();
  const int32_t dc = ATab->GetColuna() - foco->GetColuna(), dr = ATab->GetLinha() - foco->GetLinha();
  switch (FPoderAtivo) {
    case tpRed:
      // The red area is the eight neighbours without the focused cell; green, like tpNone, covers
      // no cell.
      return std::abs(dc) <= 1 && std::abs(dr) <= 1 && (dc != 0 || dr != 0);
    case tpBlue:
      return dc == 0 || dr == 0;
    case tpYellow:
      return dc == 0;
    default:
      return false;
  }
}

}  // namespace Board
