#include "game/Tutorials.h"

#include <algorithm>

#include "DevuredLib/phxGuiControls.h"
#include "game/Game.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_translations.h"

namespace Tutorials {

using phxGuiEngine::TPHXControl;
using phxHiddenObject::TPHXGuiEngineEX;

namespace {

// A narration asked for with a delay: its stream id is known only once it starts, and then only
// as the scene engine's last stream.
bool NarracaoAtrasada = false;

// Hides the top modal window, else the open game dialog.
void FechaModal(TPHXGuiEngineEX& AEngine) {
  TPHXControl* janela = AEngine.GetModal();
  if (janela == nullptr) janela = AEngine.GetGameDialog();
  if (janela != nullptr) janela->SetVisible(false);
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
  AJogador.HelpInfo.*ATutorial.Flag = false;
  TPHXGuiEngineEX* engine = Game_Main::GuiEngineEX;
  if (engine == nullptr) return;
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

void TocaNarracao(TPHXGuiEngineEX& AEngine, const std::string& AName, float ADelay) {
  Game_Main::QuorinStreamId = AEngine.PlayStream(AName, ADelay, 100, false);
  NarracaoAtrasada = ADelay > 0;
}

void TocaNarracaoArquivo(const std::string& AFileName) {
  Game_Main::QuorinStreamId = Game_Main::Game != nullptr ? Game_Main::Game->PlayStream(AFileName) : 0;
  NarracaoAtrasada = false;
}

void ParaNarracao() {
  if (TPHXGuiEngineEX* engine = Game_Main::GuiEngineEX) {
    auto& jobs = engine->GetSonsATocar();
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                              [](const auto& job) {
                                return dynamic_cast<phxHiddenObject::TStreamATocar*>(job.get()) != nullptr;
                              }),
               jobs.end());
  }
  if (Game_Main::Game != nullptr) {
    Game_Main::Game->StopStream(Game_Main::QuorinStreamId);
    // A narration that waited has started as the scene engine's last stream.
    if (NarracaoAtrasada) Game_Main::Game->StopStream(phxHiddenObject::StreamId);
  }
  NarracaoAtrasada = false;
}

void CloseHelp(TPHXGuiEngineEX& AEngine) {
  ParaNarracao();
  Player::TPlayer* jogador = Game_Main::Game != nullptr ? Game_Main::Game->GetPlayer() : nullptr;
  if (auto* caixa = dynamic_cast<phxGuiControls::TPHXCheckbox*>(Controle(&AEngine, "cbShowHelp")))
    if (jogador != nullptr) jogador->SetMostraHints(caixa->GetChecked());
  FechaModal(AEngine);
}

void CloseModalAndStopStream(TPHXGuiEngineEX& AEngine) {
  ParaNarracao();
  FechaModal(AEngine);
}

}  // namespace Tutorials
