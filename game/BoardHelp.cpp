// The tutorials of the first levels: after more than 3 s of play the first one the player has not
// seen yet opens in the level screen's help window ("formHelp"), with its text, its picture and
// its narration; one per call, and only while the player wants hints. When none is due, a power's
// tutorial the player has not seen opens in its own window.
#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/GameLog.h"
#include "game/Player.h"
#include "game/Tutorials.h"
#include "scene/phxHiddenObject_engine.h"

namespace Board {

namespace {

struct TTutorial {
  bool Player::THelpInfo::*Flag;
  int32_t DepoisDoLevel;  // shown only once the active level is above this
  const char* TextTag;
  const char* Pattern;
  const char* Voice;
};

const TTutorial Tutoriais[] = {
    {&Player::THelpInfo::helpmatch3, 0, "helpmatch3", "help1", "musicsfx\\sfx\\tuto1.ogg"},
    {&Player::THelpInfo::helpwood, 0, "helpwood", "help2", "musicsfx\\sfx\\tuto2.ogg"},
    {&Player::THelpInfo::helpiron, 3, "helpiron", "help3", "musicsfx\\sfx\\tuto3.ogg"},
    {&Player::THelpInfo::helpblueforcefield, 5, "helpblueforcefield", "help4", "musicsfx\\sfx\\tuto4.ogg"},
    {&Player::THelpInfo::helporangeforcefield, 5, "helporangeforcefield", "help5",
     "musicsfx\\sfx\\tuto5.ogg"},
};

constexpr float EsperaAjuda = 3;

}  // namespace

void TBoard::ControlaHelp() {
  Player::TPlayer* jogador = BoardLink().Jogador();
  if (jogador != nullptr) Tutorials::ContaTutorialVisto(*jogador);
  if (FLevelStatus != lsPlaying || jogador == nullptr || !jogador->GetMostraHints() ||
      !(FTickCountHelp > EsperaAjuda))
    return;
  phxHiddenObject::TPHXGuiEngineEX* engine = Game_Main::GuiEngineEX;
  phxGuiEngine::TPHXControl* janela = Tutorials::Controle(engine, "formHelp");
  if (janela == nullptr || janela->GetVisible()) return;
  try {
    for (const TTutorial& tutorial : Tutoriais) {
      if (!(jogador->HelpInfo.*tutorial.Flag) || !(jogador->GetActiveLevel() > tutorial.DepoisDoLevel))
        continue;
      jogador->HelpInfo.*tutorial.Flag = false;
      FTickCountHelp = 0;
      if (auto* texto = dynamic_cast<phxGuiControls::TPHXLabel*>(Tutorials::Controle(engine, "lbHelp")))
        texto->SetCaption(phxClasses::Utf8ToUtf16(BoardLink().TranslateTag(tutorial.TextTag)));
      if (auto* figura = dynamic_cast<phxGuiControls::TPHXPicture*>(Tutorials::Controle(engine, "imgHelp")))
        figura->GetImage().SetPatternName(tutorial.Pattern);
      Tutorials::TocaNarracaoArquivo(tutorial.Voice);
      engine->CenterWindow(janela, true, 0.2f, phxHiddenObject::anMove, true);
      return;
    }
    // No tutorial of the board is due: a power's the player should have met and has not seen
    // (its window was covered by the level-completed window, or went with its level) opens now.
    if (Tutorials::MostraTutorialDePoderDevido(*jogador)) FTickCountHelp = 0;
  } catch (const std::exception& error) {
    // A help window that cannot be filled is skipped; play goes on.
    GameLog::Add(std::string("Board: help window could not be shown: ") + error.what());
  }
}

}  // namespace Board
