/*
 * Drives the window shown when a level is won. The constructor takes the bonus from the board's
 * statistics, centres the window, fills its labels and hides "btContinue". Each doMove first waits
 * out FDelay, then uses Conta to count the matches and then the time left into FBonus and the
 * player's shown score, and finally fades the button in. Some hides the window.
 */
#include "game/LevelCompletedDialog.h"

#include <cmath>
#include <cstdio>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/Player.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"

namespace Board {

namespace {

// While the left button is held the count runs at this rate: in practice at once.
constexpr float TaxaApressada = 50000;

std::string Inteiro(float AValor) { return std::to_string(platform::RoundToInt(AValor)); }

bool JogoComTempo(const TBoard* ABoard) {
  Player::TPlayer* jogador = BoardLink().Jogador();
  return ABoard != nullptr && jogador != nullptr && jogador->GetTipoJogo() == Player::tjTimed;
}

}  // namespace

float BonusDePartidas(const TBoard* ABoard) {
  return ABoard != nullptr && ABoard->GetLevelStatistics() ? float(ABoard->GetLevelStatistics()->Matches) : 0;
}

float BonusDeTempo(const TBoard* ABoard) {
  // Level time minus the time used, rounded. For example, a 300 s level won at 212.4 s gives 87.6,
  // which rounds to 88. The result is 0 in relaxed play or without statistics.
  return JogoComTempo(ABoard) && ABoard->GetLevelStatistics()
             ? float(platform::RoundToInt(float(ABoard->GetLevelTime()) - ABoard->GetLevelStatistics()->Time))
             : 0;
}

std::string FormataTempo(float ASegundos) {
  // Negative values count as 0. For example, 3725.9 is cut to 3725 and shown as "01:02:05".
  const int32_t total = ASegundos > 0 ? int32_t(ASegundos) : 0;
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
  return texto;
}

TLevelCompletedDialog::TLevelCompletedDialog(AsphyreSprite::TSprite* AParent,
                                             phxHiddenObject::TPHXGuiEngineEX* AGuiEngine, TBoard* ABoard)
    : TSprite(AParent), FBoard(ABoard), FGUiEngine(AGuiEngine) {
  FAlpha = 0;
  // The counter and the value a finished row shows again both start from the same bonus.
  FMatches = FPartidasContadas = BonusDePartidas(ABoard);
  FTime = FTempoContado = BonusDeTempo(ABoard);
  FDelay = 1.5f;
  FBonus = 0;
  formLevelCompleted = Controle("formLevelCompleted");
  if (FGUiEngine != nullptr && formLevelCompleted != nullptr)
    FGUiEngine->CenterWindow(formLevelCompleted, true, 0.2f, phxHiddenObject::anMove, true);
  if (FBoard != nullptr) FBoard->SetPoderAtivo(tpNone);
  BoardLink().PlaySfx("sfx_levelcompleted", 0, 0);
  PoeTexto("lbMatches", Inteiro(FMatches));
  PoeTexto("lbTimeLeft", JogoComTempo(FBoard) ? FormataTempo(FTime) : BoardLink().TranslateTag("relaxed"));
  PoeTexto("lbBonus", "0");
  if (phxGuiEngine::TPHXControl* continua = Controle("btContinue")) continua->SetVisible(false);
  // A global flag records that the level's completion has run.
  Game_Main::AcabouCompletarLevel = true;
}

TLevelCompletedDialog::~TLevelCompletedDialog() = default;

phxGuiEngine::TPHXControl* TLevelCompletedDialog::Controle(const std::string& AName) const {
  return FGUiEngine != nullptr && FGUiEngine->GetRoot() != nullptr
             ? FGUiEngine->GetRoot()->ComponentByName(AName)
             : nullptr;
}

void TLevelCompletedDialog::PoeTexto(const std::string& AName, const std::string& AText) const {
  phxGuiEngine::TPHXControl* controle = Controle(AName);
  // Only labels and buttons take a caption; any other control, or a name that is not found, is
  // left unchanged.
  if (auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(controle))
    label->SetCaption(phxClasses::Utf8ToUtf16(AText));
  else if (auto* botao = dynamic_cast<phxGuiControls::TPHXButton*>(controle))
    botao->SetCaption(phxClasses::Utf8ToUtf16(AText));
}

void TLevelCompletedDialog::Conta(float& ARestante, float ATaxa, float MoveCount) {
  // While the left button is held, the rate becomes 50000 per unit of MoveCount, so the count ends
  // almost at once.
  const float taxa = BoardLink().MouseLeftDown() ? TaxaApressada : ATaxa;
  // The step is capped at what remains, so ARestante stops at exactly 0 and the bonus never
  // overshoots. For example, with 10 left, a rate of 35 and MoveCount 0.5, the step is 10.
  const float passo = std::min(MoveCount * taxa, ARestante);
  ARestante -= passo;
  FBonus += passo;
  // The win gave the player these points already (to count, saved with the score): the count
  // moves them into the score the display shows.
  if (Player::TPlayer* jogador = BoardLink().Jogador()) jogador->ContaPontos(passo);
  BoardLink().PlaySfx("sfx_points", 0, 0);
}

void TLevelCompletedDialog::doMove(float MoveCount) {
  TSprite::doMove(MoveCount);
  if (FDelay > 0) {
    FDelay -= MoveCount;
  } else if (FMatches > 0) {
    // A row counts down into the bonus; counted whole, it shows again what the player did.
    Conta(FMatches, FMatches / 4 + 25, MoveCount);
    PoeTexto("lbMatches", Inteiro(FMatches > 0 ? FMatches : FPartidasContadas));
  } else if (FTime > 0 && JogoComTempo(FBoard)) {
    // With 200 seconds left the rate is 60 per unit, and it never drops below 40.
    Conta(FTime, FTime / 10 + 40, MoveCount);
    PoeTexto("lbTimeLeft", FormataTempo(FTime > 0 ? FTime : FTempoContado));
  } else if (phxGuiEngine::TPHXControl* continua = Controle("btContinue")) {
    // The fade starts only while the button is hidden and not already animating, so it is not
    // restarted on every frame.
    const bool animando = continua->HasAnimation() && continua->GetAnimation().GetActive();
    if (!continua->GetVisible() && !animando) continua->GetAnimation().AnimateAlpha(0, 1, 0.5f, 0.5f, false);
  }
  // Written on every frame, including during the delay, when it still shows 0.
  PoeTexto("lbBonus", Inteiro(FBonus));
}

void TLevelCompletedDialog::Some() {
  if (FGUiEngine != nullptr && formLevelCompleted != nullptr)
    FGUiEngine->HideWindow(formLevelCompleted, 0.2f, phxHiddenObject::anMove);
}

}  // namespace Board
