#pragma once
// The one-time tutorials of level play and their narration: the window that explains a power when
// it unlocks or when its gauge fills, the narration that goes with a tutorial (started at once or
// after a delay), and stopping that narration when the player closes the window. Every window is a
// control of the level screen's GUI project, reached through the engine of the screen shown last.
#include <string>

#include "game/Elements.h"

namespace phxGuiEngine {
class TPHXControl;
}
namespace phxHiddenObject {
class TPHXGuiEngineEX;
}

namespace Tutorials {

// A control of the engine's tree by name; none without an engine or such a control.
phxGuiEngine::TPHXControl* Controle(phxHiddenObject::TPHXGuiEngineEX* AEngine, const std::string& AName);
// Text of a tag of the game's translation table (the tag itself without one).
std::string Traduz(const std::string& ATag);

// Opens a power's tutorial window ("fmUnlockPower") while the player wants hints and has not seen
// that tutorial (its flag is still set) and the window does not hold it already: the window is
// filled, placed and faded in after the tutorial's delay, and its narration starts after the same
// delay. AParaAnterior first stops the stream the scene engine started last. The flag stays set
// until the player has seen the window (ContaTutorialVisto).
void MostraTutorialPoder(Player::TPlayer& AJogador, const Elements::TTutorialPoder& ATutorial,
                         Player::TElemento AElemento, bool AParaAnterior);
// Called on each frame the level plays (no window over the board): once the window has faded in,
// the tutorial it holds is seen and its flag cleared. A window covered until the level ended, or
// taken away with it, leaves its tutorial unseen.
void ContaTutorialVisto(Player::TPlayer& AJogador);
// A power's tutorial the player should have met and has not seen (the power is unlocked, or its
// gauge full, and its flag still set): the first of them opens when the window is free. True when
// one opened.
bool MostraTutorialDePoderDevido(Player::TPlayer& AJogador);

// Starts a narration through the engine (found under the data folder's sound folders by name),
// after ADelay seconds or at once; its stream id goes to QuorinStreamId (0 while it waits, its
// id once it starts).
void TocaNarracao(phxHiddenObject::TPHXGuiEngineEX& AEngine, const std::string& AName, float ADelay);
// Starts a narration file (relative to the data folder) at once through the game's streams.
void TocaNarracaoArquivo(const std::string& AFileName);
// Stops the tutorial narration, whether it still waits for its delay or already plays.
void ParaNarracao();

// The help window's two closing script functions: both stop the narration and close the top
// modal window; "CloseHelp" also takes the player's choice of hints from the check box
// "cbShowHelp".
void CloseHelp(phxHiddenObject::TPHXGuiEngineEX& AEngine);
void CloseModalAndStopStream(phxHiddenObject::TPHXGuiEngineEX& AEngine);

}  // namespace Tutorials
