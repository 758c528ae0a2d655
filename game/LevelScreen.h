#pragma once
// The level screen (screen 3): it loads the player's active level into the match-3 engine each
// time it is shown, greets the level with its banners and delayed sounds, starts the level music
// after a while, runs the board while no window of its GUI is open, and answers the scripts of its
// windows: quitting to the menu, restarting the level for a life (a level already won is not
// restarted: its win leads on), the help window's closing, and the level-completed window's
// continue, which leads on to the map (or, after the last level, to the ending). The win itself is
// the player's the moment the board declares it: the next level opens, what the win earned is
// awarded, its bonus is the player's and the game is saved, so that nothing that stops the game
// afterwards takes it back.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/BoardPress.h"
#include "game/GameScreenEX.h"

namespace FontEffects {
class TMensagemAnimada;
}
namespace phxGuiEngine {
class TPHXControl;
}
namespace Match3Engine {
class TMatch3Engine;
}

namespace LevelScreen {

// Seconds after the screen is shown until the level music starts.
constexpr float MusicDelay = 8.0f;

// Loads the pictures of the level's windows ("gui") and of the board ("gameobjects") from the data
// folder's "images", where the tools write them; the map and the level screen both ask for them.
void CarregaImagensDoTabuleiro();

class TGameScreen_Level : public GameScreenEX::TPHXGameScreenEX {
 public:
  TGameScreen_Level(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data = nullptr);
  ~TGameScreen_Level() override;

  void Init() override;
  void Shutdown() override;
  // The engine runs twice a frame while the screen is not leaving (once through the base, once
  // here), so the GUI's tweens and the engine's delayed sounds run at twice the pace.
  void Update(float MoveCount) override;
  void Render() override;
  void Show() override;
  void Hide() override;

  // The next of the level tracks.
  void TocaMusica();

  // The script functions (each returns no values to the script).
  // Back to the main menu; a level won already, or only waiting for the board to settle, is kept.
  void QuitSave();
  // Leads on from the won level, once per level shown: the level-completed window may call it
  // again while it fades out. A win not yet kept (the window's script run before the board
  // declared it) is kept first.
  void LevelCompleted();
  // Another try at the level shown, for a life; a level already won leads on instead, for nothing.
  void RestartLevel();

  // The orderly stop, before it saves: a win made on the level being shown is kept, also one the
  // board has not declared yet because it is still settling after the match that broke the last
  // goal (nothing can take that win away any more).
  void GuardaVitoriaAoParar();

  float GetMusicTickCount() const { return MusicTickCount; }
  FontEffects::TMensagemAnimada* GetLevelMessage() const { return FLevelMessage; }
  FontEffects::TMensagemAnimada* GetLevelMessageStart() const { return FLevelMessageStart; }
  Match3Engine::TMatch3Engine* GetMatch3Engine() const { return FMatch3Engine.get(); }
  // Whether the level of the last showing was loaded (a level that could not be read leaves to
  // the map instead, a game whose last level is won to the ending).
  bool GetLevelCarregado() const { return FLevelCarregado; }

 private:
  // The player has won the map's last level: no level is left to play.
  bool JogoTerminado() const;
  // Loads the active level's file into the match-3 engine; a level the map does not hold, a file
  // that is missing or that the reader refuses is written to the log and answers false.
  bool CarregaLevel();
  // The banners and the delayed sounds that open a level.
  void ApresentaLevel(int32_t AActiveLevel);
  // Takes away what the level shown before left behind, whoever played it: its windows (open,
  // fading or still waiting to fade in), their narration, the sounds and script events still
  // waiting, and the board's effects. Its banners and texts go with its board.
  void EsqueceLevelAnterior();
  // Whether the board plays this frame: while the screen is on (not while it leaves, when a
  // tutorial it opened would be spent on a level no longer seen) and no window holds it.
  bool BoardJoga() const;
  // Whether the screen stands among the screens shown, under another one or not, without the
  // player having left it.
  bool AindaComOJogador() const;
  // Whether the level shown is won: its win kept, declared by the board, or waiting only for the
  // board to settle after the match that broke its last goal (nothing can take it away then).
  bool VitoriaFeita() const;
  // Decides whether the left button's press is the board's before the board reads it this frame.
  void ControlaPressaoDoTabuleiro(float MoveCount);
  // Makes the win of the level shown the player's, once per level shown: the next level open,
  // the level's awards, its bonus (still to be counted on the screen, but saved with the score
  // already), the progress recorded and the game saved.
  void GuardaVitoria();

  // The windows of the level's GUI that are hidden when it is loaded: each level starts with
  // them hidden again.
  std::vector<phxGuiEngine::TPHXControl*> FJanelasFechadas;
  Board::TPressaoDoTabuleiro FPressao;

  float MusicTickCount = 0;
  // Board sprites: the board's sprite engine frees them once their animation is over.
  FontEffects::TMensagemAnimada* FLevelMessage = nullptr;
  FontEffects::TMensagemAnimada* FLevelMessageStart = nullptr;
  std::unique_ptr<Match3Engine::TMatch3Engine> FMatch3Engine;
  bool FLevelCarregado = false;
  // For the level of this showing: its win is the player's; the player went on from it.
  bool FVitoriaGuardada = false;
  bool FSeguiuAdiante = false;
};

// The level screen once it has been initialised.
extern TGameScreen_Level* FLevel;

}  // namespace LevelScreen
