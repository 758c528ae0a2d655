// Level play on the board: the board's frame with its fixed order of steps, its drawing, the
// level status from start to win or loss, the timers, the clock of timed games, the glow that
// points at the special cells, the win test and what follows a win, and the reshuffle of a still
// board that has no move left.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_log.h"
#include "engine/zgl_render_2d.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/BoardObject.h"
#include "game/BoardSwap.h"
#include "game/BoardTab.h"
#include "game/BoardToken.h"
#include "game/Game.h"
#include "game/LevelCompletedDialog.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"

namespace Board {

namespace {

// Seconds the level screen shows before play starts, and the board must be still before a win.
constexpr float EsperaInicio = 5;
constexpr float EsperaVitoria = 2;
// The special cells glow after this long while at most this many remain.
constexpr float EsperaBrilhoEspecial = 20;
constexpr int32_t MaxEspeciaisParaBrilho = 5;
// A still board without a move is reshuffled after this wait; a level whose board still has no
// move after this many reshuffles in a row is lost.
constexpr float EsperaShuffle = 1;
constexpr int32_t MaxShufflesSemMovimento = 3;
// The key Q lists the board's effect sprites in the log.
constexpr uint8_t TeclaListaSprites = 16;
// The ident of the game-over screen.
constexpr uint32_t TelaGameOver = 19;

// The class name of a sprite, without its namespace.
std::string NomeDaClasse(const AsphyreSprite::TSprite* ASprite) {
  if (ASprite == nullptr) return "nil";
  int status = 0;
  char* nome = abi::__cxa_demangle(typeid(*ASprite).name(), nullptr, nullptr, &status);
  std::string texto = status == 0 && nome != nullptr ? nome : typeid(*ASprite).name();
  std::free(nome);
  const size_t fim = texto.rfind("::");
  return fim == std::string::npos ? texto : texto.substr(fim + 2);
}

phxGuiEngine::TPHXControl* ControleDaTela(const std::string& AName) {
  phxHiddenObject::TPHXGuiEngineEX* engine = Game_Main::GuiEngineEX;
  return engine != nullptr && engine->GetRoot() != nullptr ? engine->GetRoot()->ComponentByName(AName)
                                                           : nullptr;
}

}  // namespace

// ---- the frame --------------------------------------------------------------------------------

void TBoard::doMove(float MoveCount) {
  FSpecialTokenHint -= MoveCount;
  if (FSpecialTokenHint <= 0) {
    FSpecialTokenHint = 30;
    MostraSpecialTokenHint();
  }
  if (ParticulaPoder != nullptr) {
    const TVector2f mouse = BoardLink().MousePos();
    ParticulaPoder->SetPosition(Vector3f(mouse.X, mouse.Y, 0));
  }
  if (FFireAlpha) FFireAlpha->doMove(MoveCount);
  if (FPoderAtivo != tpNone) BoardLink().PlaySfx("sfx_magicdust", 0, 0);
  MouseEmcimaDoQue = nullptr;
  if (FInterface != nullptr) FInterface->DoMove(MoveCount);
  if (!GetLevelEditor() && Game_Main::ParticlesBoard != nullptr) Game_Main::ParticlesBoard->Update(MoveCount);
  ++FTickCountVelocidade;
  FTickCountPlaying = FLevelStatus == lsPlaying ? FTickCountPlaying + MoveCount : 0;

  if (VerificaCompletouLevel()) return;

  if (!GetLevelEditor()) {
    if (FLevelStatus == lsStart) ControlaPrecisaMostrarLevelStart();
    ControlaParticulasHint();
    if (PodeJogarAgora()) {
      const TVector2f mouse = BoardLink().MousePos();
      MouseMoveorClick(moMove, int32_t(mouse.X), int32_t(mouse.Y));
      // The level is the player's from the match that breaks its last goal: the clock stops
      // there, though the board still counts as in play while it settles.
      if (FLevelStatus == lsPlaying && JogoComTempo() && !ObjetivosCumpridos()) ControlaRelogio(MoveCount);
      ControlaTickCountBonusMatch(MoveCount);
      ControlaTickCounts(MoveCount);
      VerificaSeCompletouLevel(MoveCount);
      ControlaBotoesRotacao();
      ControlaHelp();
      ControlaHintSpecialToken(MoveCount);
    }
  }

  if (FBoardSprites != nullptr) {
    FBoardSprites->Move(MoveCount);
    FBoardSprites->Dead();
    if (zgl::key_Press(TeclaListaSprites)) {
      for (int32_t i = 0; i < FBoardSprites->GetCount(); ++i) {
        TSprite* sprite = FBoardSprites->GetItem(i);
        if (dynamic_cast<TBufferSprite*>(sprite) != nullptr) continue;
        char linha[256];
        std::snprintf(linha, sizeof linha, "%d - %s - %s", int(i), NomeDaClasse(sprite).c_str(),
                      NomeDaClasse(sprite->GetParent()).c_str());
        zgl::log_Add(linha);
      }
    }
  }
  FAparecendoPath->doMove(MoveCount);
  FEscalaFoco->doMove(MoveCount);
  FGlowScale->doMove(MoveCount);
  FGlowScaleForceField->doMove(MoveCount);
}

void TBoard::doDraw() {
  if (!FBackgroundName.empty()) {
    if (TPHXImage* fundo = BoardLink().FindImage(FBackgroundName))
      fundo->Draw(0, 0, 0, 1, 0, 255, 0xFFFFFF, true, phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
  }
  if (FBoardSprites == nullptr) return;
  zgl::batch2d_Begin();
  FBoardSprites->DrawCamera();
  // The camera front pass reaches every sprite of the board, visible or not: the holes next to
  // the playing area draw the board's frame in it.
  for (TSprite* sprite : FBoardSprites->DrawOrder()) sprite->doDrawCameraFrente();
  zgl::batch2d_End();
  if (!GetLevelEditor() && Game_Main::ParticlesBoard != nullptr) Game_Main::ParticlesBoard->Render();
  zgl::batch2d_Begin();
  FBoardSprites->Draw();
  FBoardSprites->DrawFrente();
  zgl::batch2d_End();
  if (FInterface != nullptr) FInterface->DoDraw();
  if (Game_Main::Game != nullptr && Game_Main::Game->GetDebug() && FEmFoco != nullptr &&
      Game_Main::Impact20Font != nullptr) {
    char linha[256];
    TBoardObject* objeto = FEmFoco->GetBoardToken();
    const int c = FEmFoco->GetColuna(), r = FEmFoco->GetLinha();
    const double x = FEmFoco->GetX(), y = FEmFoco->GetY();
    const int cx = FEmFoco->GetCenterX(), cy = FEmFoco->GetCenterY();
    if (objeto != nullptr)
      std::snprintf(linha, sizeof linha, "%d - %d %s (x=%f y=%f) (cx=%d cy=%d)", c, r,
                    NomeDaClasse(objeto).c_str(), x, y, cx, cy);
    else
      std::snprintf(linha, sizeof linha, "%d - %d (x=%f y=%f) (cx=%d cy=%d)", c, r, x, y, cx, cy);
    Game_Main::Impact20Font->TextOut(Rectf(0, 0, 1024, 728), phxClasses::Utf8ToUtf16(linha), taBottomLeft,
                                     clrWhite, 1);
  }
}

// ---- appear and vanish ------------------------------------------------------------------------

void TBoard::InicializaAparecendo() {
  FAparecendoPath = std::make_unique<TPathObject>(false, phxPath::ipLinear);
  if (GetLevelEditor()) {
    FAparecendoPath->AddKey(1, Vector3f(0, 0, 1), Vector3f_Zero, clrWhite);
  } else {
    FAparecendoPath->AddKey(1, Vector3f(0, 0, 1), Vector3f_Zero, Color4f(clrWhite, 0));
    FAparecendoPath->AddKey(0, Vector3f(0, 0, 1), Vector3f_Zero, clrWhite);
  }
  FAparecendoPath->Reset();
}

void TBoard::Some(bool ADeUmaVez) {
  FAparecendoPath->Limpa();
  if (ADeUmaVez) {
    FAparecendoPath->AddKey(0, Vector3f(0, 0, 0), Vector3f(0, 0, -360), Color4f(clrWhite, 0));
  } else {
    FAparecendoPath->AddKey(2, Vector3f(0, 0, 1), Vector3f_Zero, clrWhite);
    FAparecendoPath->AddKey(3, Vector3f(0, 0, 0), Vector3f_Zero, Color4f(clrWhite, 0));
  }
  FAparecendoPath->Reset();
}

// ---- status and timers ------------------------------------------------------------------------

void TBoard::AdicionaScore(int32_t AScore) { BoardLink().AdicionaScore(AScore); }

void TBoard::ControlaPrecisaMostrarLevelStart() {
  if (FAparecendoPath->Status().GetDone() && FLevelStatus == lsStart && FLevelStartTickCount > EsperaInicio)
    SetLevelStatus(lsPlaying);
}

void TBoard::ControlaTickCounts(float MoveCount) {
  FCatTime += MoveCount;
  FObstaculoTime += MoveCount;
  FPresenteTime += MoveCount;
  if (FPrecisaShuffle) FShuffleTickCount += MoveCount;
  FBonusMatchTickCount += MoveCount;
  FTickCount += MoveCount;
  FTickCountHelp = FLevelStatus == lsPlaying ? FTickCountHelp + MoveCount : 0;
  if (FBonusMatchTickCount > 1.5f) {
    SetBonusMatch(1);
    FBonusMatchTickCount = 0;
  }
  if (getPodeMover()) {
    FPrecisaHintTime += MoveCount;
    if (FPrecisaHintTime > 10) {
      FPrecisaHintTime = 0;
      MostraHint();
    }
  }
}

void TBoard::ControlaRelogio(float MoveCount) {
  float& tempo = FLevelStatistics->Time;
  const float aviso = float(FLevelTime) - 60;
  if (tempo < aviso && tempo + MoveCount >= aviso) BoardLink().PlaySfx("sfx_timeending", 0, 0);
  tempo += MoveCount;
  if (tempo > float(FLevelTime)) PerdeuLevel(mdTempoAcabou);
}

void TBoard::PerdeuLevel(TMotivoDerrota AMotivo) {
  Player::TPlayer* jogador = BoardLink().Jogador();
  if (jogador != nullptr && jogador->GetLives() <= 0) {
    jogador->ResetPlayer();
    BoardLink().SaiParaTela(TelaGameOver);
    // The level screen still runs the board while it fades out: the game ends once.
    SetLevelStatus(lsCompleted);
    return;
  }
  if (phxHiddenObject::TPHXGuiEngineEX* engine = Game_Main::GuiEngineEX) {
    // One window offers another try after either loss; its words tell which one it was.
    const bool semMovimento = AMotivo == mdSemMovimento;
    const std::pair<const char*, const char*> textos[] = {
        {"lbTimeOverTitle", semMovimento ? "nomoves" : "timeover"},
        {"lbTimeOverText", semMovimento ? "nomovestext" : "timeovertext"}};
    for (const auto& [nome, tag] : textos) {
      if (auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(engine->ComponentByName(nome)))
        label->SetCaption(phxClasses::Utf8ToUtf16(BoardLink().TranslateTag(tag)));
    }
    engine->CenterWindow("fmTimeOver", true, 0.2f, phxHiddenObject::anMove, true);
  }
  BoardLink().PlaySfx("sfx_timeending", 0, 0);
  SetLevelStatus(lsCompleted);
}

void TBoard::ControlaHintSpecialToken(float MoveCount) {
  FTokenSpecialTickCount += MoveCount;
  if (FTokenSpecialTickCount <= EsperaBrilhoEspecial || Rotacionando != rParado ||
      FSpecialTokenAEncontrar > MaxEspeciaisParaBrilho)
    return;
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      TBoardTab* tab = BoardTabInColunaLinha(c, r);
      if (tab == nullptr || tab->GetTokenSpecial() <= 0) continue;
      TVector2f posicao;
      tab->GetPosicaoXY(posicao);
      AdicionaParticulasBoard("specialhint", posicao.X, posicao.Y);
    }
  FTokenSpecialTickCount = 0;
}

void TBoard::MostraSpecialTokenHint() {
  // A check that was never given anything to show: it reads the special cells and changes nothing.
  int32_t especiais = 0;
  for (const auto& coluna : FTabs)
    for (const TBoardTab* tab : coluna) especiais += tab != nullptr && tab->GetTokenSpecial() > 0;
  (void)especiais;
}

void TBoard::AdicionaParticulasBoard(const std::string& AName, float AX, float AY) {
  if (Game_Main::ParticlesBoard == nullptr) return;
  if (TPHXParticleSystem* sistema =
          BoardLink().AdicionaParticulas(AName, AX, AY, "particles", Game_Main::ParticlesBoard))
    FListaParticulasHint.push_back(sistema);
}

void TBoard::SkipLevel() {
  phxHiddenObject::TPHXGuiEngineEX* engine = FParent != nullptr ? FParent->GetGuiEngine() : nullptr;
  if (engine != nullptr && engine->GetRoot() != nullptr)
    if (phxGuiEngine::TPHXControl* botao = engine->GetRoot()->ComponentByName("btSkip"))
      botao->SetEnabled(false);
  if (FSkipWindow != nullptr) FSkipWindow->GetAnimation().AnimateAlpha(1, 0, 0, 2, false);
}

// ---- winning ----------------------------------------------------------------------------------

void TBoard::VerificaSeCompletouLevel(float MoveCount) {
  if (!ObjetivosCumpridos() || FLevelCompleted || !FListaSpritesAnimadosQuePrecisamTerminar.empty()) {
    FLevelCompletedTickCount = 0;
    return;
  }
  if (TaTudoParado())
    FLevelCompletedTickCount += MoveCount;
  else
    SetLevelStatus(lsCompletedWaitingStopEverything);
  if (FLevelCompletedTickCount > EsperaVitoria) CompletouLevel();
}

void TBoard::CompletouLevel() {
  if (FParent != nullptr && FParent->GetLevelEditorTest()) {
    SetLevelStatus(lsCompleted);
    Some(false);
    if (phxGuiEngine::TPHXControl* controle = ControleDaTela("LevelCompleted")) controle->SetVisible(true);
    return;
  }
  if (FHint != nullptr) FHint->Dead();
  SetLevelStatus(lsCompleted);
  if (Player::TPlayer* jogador = BoardLink().Jogador()) jogador->SetPassouLevel(true);
  FTokenSelecionado = nullptr;
  SetTokenEmFoco(nullptr);
  BoardLink().PlayMusic("LevelCompleted", false, false, 1, 1);
  FLevelCompleted = true;
  Some(false);
  Game_Main::CompletouLevelMasFaltaMudarPlayer = true;
  BoardLink().Save();
}

bool TBoard::VerificaCompletouLevel() {
  if (!FLevelCompleted || FJaMostrouLevelCompletedDialog || FLevelCompletedDialog != nullptr) return false;
  MostraLevelCompletedDialog();
  FJaMostrouLevelCompletedDialog = true;
  return true;
}

void TBoard::MostraLevelCompletedDialog() {
  FLevelCompletedDialog = std::make_unique<TLevelCompletedDialog>(
      nullptr, FParent != nullptr ? FParent->GetGuiEngine() : nullptr, this);
}

// ---- no moves left ----------------------------------------------------------------------------

bool TBoard::TemMovimentoValido(TVector2i* ACelulaA, TVector2i* ACelulaB) const {
  // Asked every frame while a still board is in play: the search stops at the first move.
  return ProcuraMovimentos([&](const TMovimentoValido& AMovimento) {
    if (ACelulaA != nullptr) *ACelulaA = AMovimento.A;
    if (ACelulaB != nullptr) *ACelulaB = AMovimento.B;
    return false;
  });
}

std::vector<TMovimentoValido> TBoard::MovimentosValidos() const {
  std::vector<TMovimentoValido> movimentos;
  ProcuraMovimentos([&](const TMovimentoValido& AMovimento) {
    movimentos.push_back(AMovimento);
    return true;
  });
  return movimentos;
}

bool TBoard::ProcuraMovimentos(const std::function<bool(const TMovimentoValido&)>& AAchou) const {
  // The colour a cell would hold with the tokens of A and B exchanged; -1 for a cell whose
  // occupant cannot be part of a run.
  auto corDe = [this](int32_t c, int32_t r) {
    TBoardTab* tab = BoardTabInColunaLinha(c, r);
    if (tab == nullptr || !tab->GetVisible()) return -1;
    auto* token = dynamic_cast<TBoardToken*>(tab->GetBoardToken());
    return token != nullptr && !token->GetMorrendo() ? token->GetTipoToken() : -1;
  };
  auto trocavel = [this](int32_t c, int32_t r) {
    TBoardTab* tab = BoardTabInColunaLinha(c, r);
    TBoardObject* objeto = tab != nullptr && tab->GetVisible() ? tab->GetBoardToken() : nullptr;
    return objeto != nullptr && objeto->IsToken() && !objeto->GetMorrendo() &&
           !objeto->GetEstaPresoCompleto() && objeto->GetPodeFazerShuffle();
  };
  for (int32_t c = 0; c < Info.TotalColunas; ++c)
    for (int32_t r = 0; r < Info.TotalLinhas; ++r) {
      if (!trocavel(c, r)) continue;
      for (const TVector2i& passo : {Vector2i(1, 0), Vector2i(0, 1)}) {
        const int32_t c2 = c + passo.X, r2 = r + passo.Y;
        if (!trocavel(c2, r2) || corDe(c, r) == corDe(c2, r2)) continue;
        auto apos = [&](int32_t x, int32_t y) {
          if (x == c && y == r) return corDe(c2, r2);
          if (x == c2 && y == r2) return corDe(c, r);
          return corDe(x, y);
        };
        // A run of three through either moved cell, along a row or a column.
        TMovimentoValido movimento{Vector2i(c, r), Vector2i(c2, r2), {}};
        for (const TVector2i& celula : {movimento.A, movimento.B}) {
          const int32_t cor = apos(celula.X, celula.Y);
          for (const TVector2i& eixo : {Vector2i(1, 0), Vector2i(0, 1)}) {
            int32_t antes = 0, depois = 0;
            while (apos(celula.X - (antes + 1) * eixo.X, celula.Y - (antes + 1) * eixo.Y) == cor) ++antes;
            while (apos(celula.X + (depois + 1) * eixo.X, celula.Y + (depois + 1) * eixo.Y) == cor) ++depois;
            if (antes + 1 + depois < 3) continue;
            for (int32_t k = -antes; k <= depois; ++k)
              movimento.Corrida.push_back(Vector2i(celula.X + k * eixo.X, celula.Y + k * eixo.Y));
          }
        }
        if (!movimento.Corrida.empty() && !AAchou(movimento)) return true;
      }
    }
  return false;
}

bool TBoard::TemObjetoEmVoo() const {
  for (const auto& coluna : FTabs)
    for (const TBoardTab* tab : coluna) {
      const TBoardObject* objeto = tab != nullptr ? tab->GetBoardToken() : nullptr;
      if (objeto != nullptr && (objeto->GetFazendoShuffle() || objeto->GetMorrendo())) return true;
    }
  return false;
}

void TBoard::ControlaShuffle() {
  if (FLevelStatus != lsPlaying || !FPrecisaShuffle || FShuffleTickCount <= EsperaShuffle) return;
  FShuffleTickCount = 0;
  if (TemMovimentoValido()) {
    FShufflesSemMovimento = 0;
    return;
  }
  if (FShufflesSemMovimento >= MaxShufflesSemMovimento) {
    PerdeuLevel(mdSemMovimento);
    return;
  }
  ++FShufflesSemMovimento;
  FazShuffle(true);
}

}  // namespace Board
