/*
 * Keeps two pieces of state across calls: TutorialNaJanela, the flag of the tutorial last put in
 * "fmUnlockPower", and NarracaoPendente, a delayed narration not yet started. MostraTutorialPoder
 * fills the window, fades it in and records its flag. ContaTutorialVisto, run each frame, clears
 * the player's flag once the fade is over, and MostraTutorialDePoderDevido opens the first
 * tutorial still owed. TocaNarracao swaps the engine's queued job for a TNarracaoATocar, so that
 * QuorinStreamId receives the real id when the job starts; ParaNarracao removes that job or stops
 * the stream.
 */
#include "game/Tutorials.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "DevuredLib/phxGuiControls.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_translations.h"

namespace Tutorials {

using phxGuiEngine::TPHXControl;
using phxHiddenObject::TPHXGuiEngineEX;

namespace {

// A narration asked for with a delay: the engine queues it as a timed job and answers no id. The
// job is ours until it starts; once it starts, its stream id becomes the tutorial's stream.
class TNarracaoATocar : public phxHiddenObject::TStreamATocar {
 public:
  using TStreamATocar::TStreamATocar;
  ~TNarracaoATocar() override;
  bool Update(float FrameTime) override {
    const bool comecou = TStreamATocar::Update(FrameTime);
    // When the job starts, the scene engine's last stream id is that narration's id.
    if (comecou) Game_Main::QuorinStreamId = phxHiddenObject::StreamId;
    return comecou;
  }
};

// Points into the engine's job list without owning the job; the destructor clears it, so it never
// names a job already destroyed.
TNarracaoATocar* NarracaoPendente = nullptr;

// The flag of the power's tutorial the window was last filled with; none once it was seen.
bool Player::THelpInfo::*TutorialNaJanela = nullptr;

TPHXControl* JanelaDoTutorial() { return Controle(Game_Main::GuiEngineEX, "fmUnlockPower"); }

// Waiting for its delay, fading in, or shown.
bool JanelaOcupada(TPHXControl& AJanela) {
  return AJanela.GetVisible() || AJanela.GetAnimation().GetActive();
}

TNarracaoATocar::~TNarracaoATocar() {
  if (NarracaoPendente == this) NarracaoPendente = nullptr;
}

}  // namespace

TPHXControl* Controle(TPHXGuiEngineEX* AEngine, const std::string& AName) {
  return AEngine != nullptr && AEngine->GetRoot() != nullptr ? AEngine->GetRoot()->ComponentByName(AName)
                                                             : nullptr;
}

std::string Traduz(const std::string& ATag) {
  phxHiddenObject::TPHXGuiTranslations* tabela =
      Game_Main::Game != nullptr ? Game_Main::Game->GetTranslations() : nullptr;
  return tabela != nullptr ? tabela->TranslateTag(ATag) : ATag;
}

void MostraTutorialPoder(Player::TPlayer& AJogador, const Elements::TTutorialPoder& ATutorial,
                         Player::TElemento AElemento, bool AParaAnterior) {
  if (!AJogador.GetMostraHints() || !(AJogador.HelpInfo.*ATutorial.Flag)) return;
  TPHXGuiEngineEX* engine = Game_Main::GuiEngineEX;
  if (engine == nullptr) return;
  TPHXControl* aberta = JanelaDoTutorial();
  // If the same tutorial is already waiting or shown, its fade and narration are not restarted; a
  // different tutorial takes over the window.
  if (aberta != nullptr && TutorialNaJanela == ATutorial.Flag && JanelaOcupada(*aberta)) return;
  TutorialNaJanela = ATutorial.Flag;
  if (auto* texto = dynamic_cast<phxGuiControls::TPHXLabel*>(Controle(engine, "lbUnlockText")))
    texto->SetCaption(phxClasses::Utf8ToUtf16(Traduz(ATutorial.TextTag)));
  if (auto* figura = dynamic_cast<phxGuiControls::TPHXPicture*>(Controle(engine, "manaUnLocked")))
    figura->GetImage().SetPatternName(Elements::Elemento(AElemento).Token);
  if (TPHXControl* janela = Controle(engine, "fmUnlockPower")) {
    janela->SetLeft(float(ATutorial.Left));
    janela->SetTop(float(ATutorial.Top));
    janela->GetAnimation().AnimateAlpha(0, 0.9f, ATutorial.Delay, 0.5f, true);
  }
  if (AParaAnterior && Game_Main::Game != nullptr) Game_Main::Game->StopStream(phxHiddenObject::StreamId);
  TocaNarracao(*engine, ATutorial.Narration, ATutorial.Delay);
}

void ContaTutorialVisto(Player::TPlayer& AJogador) {
  TPHXControl* janela = JanelaDoTutorial();
  if (TutorialNaJanela == nullptr || janela == nullptr) return;
  // A window that is hidden and not animating was closed or taken away.
  if (!JanelaOcupada(*janela)) {
    // Taken away before it was seen: its flag stays set.
    TutorialNaJanela = nullptr;
    return;
  }
  // Still waiting for its delay or fading in: not seen yet.
  if (janela->GetAnimation().GetActive()) return;
  AJogador.HelpInfo.*TutorialNaJanela = false;
  TutorialNaJanela = nullptr;
}

bool MostraTutorialDePoderDevido(Player::TPlayer& AJogador) {
  TPHXControl* janela = JanelaDoTutorial();
  if (!AJogador.GetMostraHints() || janela == nullptr || JanelaOcupada(*janela)) return false;
  // Requires a profile that has a powers record.
  const Player::TPowers& poderes = *AJogador.GetPowers();
  for (Player::TElemento elemento : Elements::Todos) {
    const Elements::TElementoInfo& info = Elements::Elemento(elemento);
    const std::pair<const Elements::TTutorialPoder*, bool> devidos[] = {
        {&info.Desbloqueado, !poderes.GetLocked(elemento)},
        {&info.Cheio, poderes.GetManaNow(elemento) >= info.Custo}};
    for (const auto& [tutorial, devido] : devidos) {
      if (!devido || !(AJogador.HelpInfo.*tutorial->Flag)) continue;
      MostraTutorialPoder(AJogador, *tutorial, elemento, false);
      // At most one tutorial opens per call.
      return true;
    }
  }
  return false;
}

void TocaNarracao(TPHXGuiEngineEX& AEngine, const std::string& AName, float ADelay) {
  auto& jobs = AEngine.GetSonsATocar();
  const size_t antes = jobs.size();
  Game_Main::QuorinStreamId = AEngine.PlayStream(AName, ADelay, 100, false);
  // If the size did not change, the stream started at once and PlayStream's answer is its id; if
  // it grew, the job is delayed and waits in the queue.
  if (jobs.size() == antes) return;
  // The job the engine just queued becomes one that hands its stream id over when it starts.
  std::unique_ptr<phxHiddenObject::TSomATocar>& job = jobs.back();
  auto narracao =
      std::make_unique<TNarracaoATocar>(job->Engine, job->FName, job->FDelay, job->FLooped, job->FVolume);
  // Taken before the move; the object stays where it is, so the pointer remains valid.
  NarracaoPendente = narracao.get();
  job = std::move(narracao);
}

void TocaNarracaoArquivo(const std::string& AFileName) {
  Game_Main::QuorinStreamId = Game_Main::Game != nullptr ? Game_Main::Game->PlayStream(AFileName) : 0;
}

void ParaNarracao() {
  if (NarracaoPendente != nullptr) {
    // Cleared first, so the destructor run by erase does not touch it. Erasing the job before it
    // starts means its stream never plays.
    const phxHiddenObject::TSomATocar* pendente = NarracaoPendente;
    NarracaoPendente = nullptr;
    auto& jobs = pendente->Engine->GetSonsATocar();
    jobs.erase(
        std::remove_if(jobs.begin(), jobs.end(), [&](const auto& job) { return job.get() == pendente; }),
        jobs.end());
  }
  if (Game_Main::Game != nullptr) Game_Main::Game->StopStream(Game_Main::QuorinStreamId);
}

void CloseHelp(TPHXGuiEngineEX& AEngine) {
  ParaNarracao();
  // The player at the board: the game's current one.
  Player::TPlayer* jogador = Board::BoardLink().Jogador();
  if (auto* caixa = dynamic_cast<phxGuiControls::TPHXCheckbox*>(Controle(&AEngine, "cbShowHelp")))
    if (jogador != nullptr) jogador->SetMostraHints(caixa->GetChecked());
  AEngine.CloseModal(nullptr);
}

void CloseModalAndStopStream(TPHXGuiEngineEX& AEngine) {
  ParaNarracao();
  AEngine.CloseModal(nullptr);
}

}  // namespace Tutorials
