#include "game/LevelScreen.h"

#include <algorithm>

#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/FontEffects.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreens.h"
#include "game/GameText.h"
#include "game/LevelCompletedDialog.h"
#include "game/LevelFile.h"
#include "game/LuaEvents.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "game/Tutorials.h"
#include "game/achievements.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_translations.h"

namespace LevelScreen {

using namespace Game_Main;

TGameScreen_Level* FLevel = nullptr;

void CarregaImagensDoTabuleiro() {
  GameRoutines::CarregaImagem("images/gui.png", "gui");
  GameRoutines::CarregaImagem("images/gameobjects.png", "gameobjects");
}

namespace {

template <void (TGameScreen_Level::*Member)()>
phxScripting::TPHXScriptMethod Method(TGameScreen_Level* Object) {
  return {[](void* Self, lua_State*) -> int {
            (static_cast<TGameScreen_Level*>(Self)->*Member)();
            return 0;
          },
          Object};
}

// The help window's closings act on the engine of the screen that registered them.
template <void (*Function)(phxHiddenObject::TPHXGuiEngineEX&)>
phxScripting::TPHXScriptMethod EngineFunction(phxHiddenObject::TPHXGuiEngineEX* Engine) {
  return {[](void* Self, lua_State*) -> int {
            Function(*static_cast<phxHiddenObject::TPHXGuiEngineEX*>(Self));
            return 0;
          },
          Engine};
}

Player::TPlayer* Jogador() { return Game != nullptr ? Game->GetPlayer() : nullptr; }

}  // namespace

TGameScreen_Level::TGameScreen_Level(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreenEX(Manager, Ident, Data) {}

TGameScreen_Level::~TGameScreen_Level() {
  if (FLevel == this) FLevel = nullptr;
}

void TGameScreen_Level::Init() {
  TPHXGameScreenEX::Init();
  FLevel = this;
  GameRoutines::CarregaGUI(*FGuiEngine, DataFolder + "gui/level.phxgui", true);
  GameRoutines::CarregaGUI(*FGuiEngine, DataFolder + "gui/formOptions.phxgui", false);
  FGuiEngine->Init(true);
  if (Game != nullptr && Game->GetTranslations() != nullptr)
    Game->GetTranslations()->TranslateEngine(FGuiEngine->GetRoot());
  FJanelasFechadas.clear();
  if (FGuiEngine->GetRoot() != nullptr) {
    for (phxGuiEngine::TPHXControl* janela : FGuiEngine->GetRoot()->GetControls()->GetList())
      if (!janela->GetVisible()) FJanelasFechadas.push_back(janela);
  }

  RegisterFunction("QuitSave", Method<&TGameScreen_Level::QuitSave>(this));
  RegisterFunction("LevelCompleted", Method<&TGameScreen_Level::LevelCompleted>(this));
  RegisterFunction("RestartLevel", Method<&TGameScreen_Level::RestartLevel>(this));
  RegisterFunction("CloseHelp", EngineFunction<&Tutorials::CloseHelp>(FGuiEngine.get()));
  RegisterFunction("CloseModalAndStopStream",
                   EngineFunction<&Tutorials::CloseModalAndStopStream>(FGuiEngine.get()));
  LuaEvents::TLuaEvents::Instance()->RegisterDefaultEvents();

  FMatch3Engine = std::make_unique<Match3Engine::TMatch3Engine>(Game != nullptr ? Game->GetFonts() : nullptr,
                                                                Game != nullptr ? Game->GetImages() : nullptr,
                                                                false, false);
}

void TGameScreen_Level::Shutdown() {
  FMatch3Engine.reset();
  TPHXGameScreenEX::Shutdown();
}

void TGameScreen_Level::Show() {
  TPHXGameScreenEX::Show();
  FGuiEngine->SetDataFolder(DataFolder);
  FVitoriaGuardada = FSeguiuAdiante = false;
  if (Game != nullptr && Game->GetMusicSfxEngine() != nullptr)
    Game->GetMusicSfxEngine()->FadeOutMusicas(1.0f);
  FGuiEngine->SetSFXVolume(Game != nullptr ? Game->GameSave.SfxVolume / 100.0f : 0);
  MusicTickCount = 0;
  GameScreenEX::SaveGame();
  if (Game != nullptr) CarregaImagensDoTabuleiro();
  FLevelMessage = FLevelMessageStart = nullptr;
  EsqueceLevelAnterior();
  // The press that started the level (the map's is held until the level comes) is not a move.
  FPressao = {};
  FPressao.ComecaSegurado();
  Board::BoardLink().SetPressaoAlheia(FPressao.GetAlheia());
  if (JogoTerminado()) {
    // The last level is won (its win is kept before its Continue): there is no level left to show,
    // and the game goes on to its ending, as the won level's Continue does.
    FLevelCarregado = false;
    ExitScreen(GameScreens::ScreenEnding);
    return;
  }
  FLevelCarregado = CarregaLevel();
  if (!FLevelCarregado) {
    // Nothing to play: back to the map, where the player may try again.
    ExitScreen(GameScreens::ScreenMap);
    return;
  }
  FMatch3Engine->SetGuiEngine(FGuiEngine.get());
  Board::TBoard& board = *FMatch3Engine->GetBoard();
  if (Game != nullptr && !board.GetBackgroundName().empty())
    GameRoutines::CarregaImagem("images/" + board.GetBackgroundName() + ".jpg", board.GetBackgroundName());
  NeedResetTimer = true;
  Player::TPlayer* jogador = Jogador();
  const int32_t level = jogador != nullptr ? jogador->GetActiveLevel() : 1;
  board.SetNumeroDoLevel(level);
  ApresentaLevel(level);
  board.SetLevelStartTickCount(0);
  GuiEngineEX = FGuiEngine.get();
  UsouElemental = false;
}

void TGameScreen_Level::EsqueceLevelAnterior() {
  for (phxGuiEngine::TPHXControl* janela : FJanelasFechadas) {
    janela->GetAnimation().Stop();
    janela->SetVisible(false);
  }
  Tutorials::ParaNarracao();
  FGuiEngine->GetSonsATocar().clear();
  FGuiEngine->GetDelayedEvents().clear();
  if (ParticlesBoard != nullptr) ParticlesBoard->KillAlive();
}

bool TGameScreen_Level::BoardJoga() const {
  const phxTemplate::TPHXScreenState estado = GetState();
  return (estado == phxTemplate::scTransitionOn || estado == phxTemplate::scActive) &&
         FGuiEngine->GetGameDialog() == nullptr && FGuiEngine->GetModal() == nullptr;
}

void TGameScreen_Level::ControlaPressaoDoTabuleiro(float MoveCount) {
  // A window that holds the board (a modal one or a game dialog) takes the press; the windows
  // that stay open beside or over the board while it plays (the tutorial of a power, its display's
  // hints) leave it to the board.
  FPressao.Atualiza(MoveCount, zgl::mouse_Down(0), FGuiEngine->GetMousePos(), BoardJoga());
  Board::BoardLink().SetPressaoAlheia(FPressao.GetAlheia());
}

bool TGameScreen_Level::JogoTerminado() const {
  const Player::TPlayer* jogador = Jogador();
  return jogador != nullptr && jogador->GetActiveLevel() > LevelFile::MapLevelCount;
}

bool TGameScreen_Level::CarregaLevel() {
  Player::TPlayer* jogador = Jogador();
  const int32_t level = jogador != nullptr ? jogador->GetActiveLevel() : 0;
  try {
    FMatch3Engine->LoadLevel(DataFolder + "levels/" + LevelFile::MapLevelFileName(level));
    return FMatch3Engine->GetBoard() != nullptr;
  } catch (const std::exception& error) {
    zgl::log_Add(std::string("The level cannot be played: ") + error.what());
    if (Game != nullptr)
      Game->TellPlayer("Level " + std::to_string(level) +
                       " could not be read: its file is missing or damaged.");
    return false;
  }
}

void TGameScreen_Level::ApresentaLevel(int32_t AActiveLevel) {
  AsphyreSprite::TSpriteEngine* sprites = FMatch3Engine->GetBoard()->GetBoardSprites();
  FLevelMessage = new FontEffects::TMensagemAnimada(
      sprites, Foo72Font, GameText::TranslateFormat("levelstart", std::to_string(AActiveLevel)),
      FontEffects::fan1, 1.0f, clrWhite, clrWhite);
  FLevelMessageStart = new FontEffects::TMensagemAnimada(sprites, Foo72Font, GameText::Translate("start"),
                                                         FontEffects::fan2, 3.0f, clrWhite, clrWhite);
  FGuiEngine->PlaySfx("sfx_levelstart", false, 6.5f, 1.0f);
  FGuiEngine->PlaySfx("sfx_roll", false, 2.0f, 1.0f);
  FGuiEngine->PlaySfx("sfx_roll", false, 6.0f, 1.0f);
}

void TGameScreen_Level::Update(float MoveCount) {
  TPHXGameScreenEX::Update(MoveCount);
  Board::TBoard* board = FLevelCarregado ? FMatch3Engine->GetBoard() : nullptr;
  if (board != nullptr) board->SetLevelStartTickCount(board->GetLevelStartTickCount() + MoveCount);
  if (MusicTickCount != -1) {
    MusicTickCount += MoveCount;
    if (MusicTickCount > MusicDelay) {
      TocaMusica();
      MusicTickCount = -1;
    }
  }
  if (GameMouse != nullptr) FGuiEngine->SetMousePos(GameMouse->GetMousePos());
  FGuiEngine->Update(MoveCount);
  if (board == nullptr) return;
  ControlaPressaoDoTabuleiro(MoveCount);
  if (BoardJoga()) FMatch3Engine->DoMove(MoveCount);
  // The board may have been replaced by its own frame: look it up again.
  board = FMatch3Engine->GetBoard();
  // Kept in the frame the board declares it, before its window counts a point.
  if (board != nullptr && board->GetLevelCompleted()) GuardaVitoria();
  if (board != nullptr && board->GetLevelCompletedDialog() != nullptr)
    board->GetLevelCompletedDialog()->doMove(MoveCount);
  Player::TPlayer* jogador = Jogador();
  if (jogador != nullptr && jogador->GetTipoJogo() == Player::tjRelaxed) jogador->SetLives(99);
}

void TGameScreen_Level::TocaMusica() {
  if (Game == nullptr) return;
  Game->ChangeMusicaTocando();
  Game->PlayMusic("levelmusic" + std::to_string(Game->GameSave.MusicaTocando), true, false, 3.0f, 1.0f);
}

void TGameScreen_Level::Render() {
  if (FLevelCarregado) {
    FMatch3Engine->DoDraw();
    FMatch3Engine->DoDrawFrente();
  }
  FGuiEngine->Render();
  zgl::cam2d_Set(&Camera);
  DrawTransition();
}

void TGameScreen_Level::Hide() {
  Board::BoardLink().SetPressaoAlheia(false);
  // What the level-completed window had still to count goes into the score, now that no window
  // counts it.
  Player::TPlayer* jogador = Jogador();
  if (jogador != nullptr && jogador->GetPontosAContar() > 0)
    jogador->ContaPontos(jogador->GetPontosAContar());
  GameScreenEX::SaveGame();
}

void TGameScreen_Level::GuardaVitoria() {
  Player::TPlayer* jogador = Jogador();
  if (FVitoriaGuardada || jogador == nullptr) return;
  FVitoriaGuardada = true;
  jogador->SetActiveLevel(jogador->GetActiveLevel() + 1);
  achievements::PremiaLevelCompletado(*jogador, UsouElemental);
  const Board::TBoard* board = FLevelCarregado ? FMatch3Engine->GetBoard() : nullptr;
  jogador->SetPontosAContar(Board::BonusDePartidas(board) + Board::BonusDeTempo(board));
  // Neither the stop nor the next load has anything left to do for it.
  jogador->VitoriaRegistrada();
  GameScreenEX::SaveGame();
}

bool TGameScreen_Level::AindaComOJogador() const {
  const std::vector<phxTemplate::TPHXGameScreen*>& telas = GetManager()->Stack();
  const phxTemplate::TPHXScreenState estado = GetState();
  return std::find(telas.begin(), telas.end(), this) != telas.end() &&
         (estado == phxTemplate::scTransitionOn || estado == phxTemplate::scActive);
}

bool TGameScreen_Level::VitoriaFeita() const {
  if (FVitoriaGuardada) return true;
  const Board::TBoard* board = FLevelCarregado ? FMatch3Engine->GetBoard() : nullptr;
  return board != nullptr && (board->GetLevelCompleted() || board->ObjetivosCumpridos());
}

void TGameScreen_Level::GuardaVitoriaAoParar() {
  // Not a level the player left before the stop (leaving for the menu keeps a won one itself); one under
  // another screen (the credits opened from its options) is still the player's.
  if (FLevelCarregado && AindaComOJogador() && VitoriaFeita()) GuardaVitoria();
}

// ---- script functions ---------------------------------------------------------------------------

void TGameScreen_Level::QuitSave() {
  // A level whose last goal is broken is the player's, however the player leaves it.
  if (VitoriaFeita()) GuardaVitoria();
  FGuiEngine->CloseModal(nullptr);
  ExitScreen(GameScreens::ScreenMainMenu);
}

void TGameScreen_Level::LevelCompleted() {
  Player::TPlayer* jogador = Jogador();
  if (FSeguiuAdiante || jogador == nullptr) return;
  GuardaVitoria();
  FSeguiuAdiante = true;
  FGuiEngine->CloseModal(nullptr);
  ExitScreen(JogoTerminado() ? GameScreens::ScreenEnding : GameScreens::ScreenMap);
}

void TGameScreen_Level::RestartLevel() {
  if (GuiEngineEX != nullptr) GuiEngineEX->CloseModal(nullptr);
  // A won level is not played again (its menu opened as the win came, say): the next level is the
  // player's already. With the menu closed the win leads on as always, "Level completed!" counting
  // its bonus before its Continue, and no life is spent.
  if (VitoriaFeita()) return;
  Player::TPlayer* jogador = Jogador();
  // Another try costs a life; with none left the game is over, as when the clock beats a player
  // who has no life left.
  if (jogador != nullptr && jogador->GetLives() <= 0) {
    jogador->ResetPlayer();
    ExitScreen(GameScreens::ScreenGameOver);
    return;
  }
  if (jogador != nullptr) jogador->SetLives(jogador->GetLives() - 1);
  ExitScreen(GameScreens::ScreenLevel);
}

}  // namespace LevelScreen
