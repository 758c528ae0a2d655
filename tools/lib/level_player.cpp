/*
 * Plays a level without a window: PlayerLink answers the board's calls to the game with a scripted
 * mouse, a player and an image carrying the board's pattern names, and it plays no sound.
 * BoardSession points the board's globals at this link and GUI for one game and puts them back
 * when it ends. PlayLevel loads the level into a match-3 engine and advances it in fixed steps.
 * Between steps it replays four mouse events per swap, taken from ChooseMove, which ranks moves by
 * goal cells first and then by their lowest row.
 */
#include "tools/lib/level_player.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "game/BoardGame.h"
#include "game/BoardTab.h"
#include "game/Game.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tools/lib/art_board.h"

namespace tools {

using Board::TMovimentoValido;
using namespace phxTypes;

namespace {

// Board time of one step, as the level screen's frames give it at 50 frames a second.
constexpr float kStep = 0.02f;
// Steps the player waits after the board settles before its next click.
constexpr int32_t kThinkSteps = 5;

// The game's side of the board: a player, the mouse this player moves, and a picture with the
// patterns of the game's board picture (nothing is drawn).
class PlayerLink : public Board::TBoardGameLink {
 public:
  PlayerLink() : player("Player") {
    // Each board pattern name gets a 44 x 44 rectangle at the origin, so the board finds every
    // pattern it asks for by name.
    for (const std::string& name : art::BoardPatternNames()) image.GetPatterns().Add(name, 0, 0, 44, 44);
  }
  void PlaySfx(const std::string&, float, float) override {}
  TVector2f MousePos() override { return mouse; }
  bool MouseLeftDown() override { return down; }
  bool MouseLeftClick() override { return click; }
  void SetMouseLeftDown(bool) override {}
  phxImage::TPHXImage* FindImage(const std::string& AName) override {
    // Only "gameobjects" is found; the board gets nullptr for any other image name.
    return AName == "gameobjects" ? &image : nullptr;
  }
  void CarregaImagem(const std::string&, const std::string&) override {}
  phxParticle::TPHXParticleSystem* AdicionaParticulas(const std::string&, float, float, const std::string&,
                                                      phxParticle::TPHXParticleManager*) override {
    return nullptr;
  }
  Player::TPlayer* Jogador() override { return &player; }
  void PlayMusic(const std::string&, bool, bool, float, float) override {}
  void Save() override {}
  void SaiParaTela(uint32_t) override {}
  std::string TranslateTag(const std::string& ATag) override { return ATag; }

  phxImage::TPHXImage image;
  Player::TPlayer player;
  TVector2f mouse{-1, -1};
  bool down = false, click = false;
};

// The level screen's windows that winning and losing open.
void AddLevelWindows(phxHiddenObject::TPHXGuiEngineEX& gui) {
  using namespace phxGuiControls;
  gui.GetProject()->SetWidth(1280);
  gui.GetProject()->SetHeight(720);
  for (const char* name : {"formLevelCompleted", "fmTimeOver"}) {
    auto* window = phxGuiEngine::NewControl<TPHXWindow>(&gui, gui.GetRoot());
    window->SetName(name);
    window->SetWidth(400);
    window->SetHeight(240);
    window->SetVisible(false);
  }
}

// Puts the globals the board reaches back as they were, however play ends.
class BoardSession {
 public:
  BoardSession(PlayerLink& link, phxHiddenObject::TPHXGuiEngineEX& gui) : oldGui(Game_Main::GuiEngineEX) {
    Board::SetBoardLink(&link);
    Game_Main::GuiEngineEX = &gui;
  }
  ~BoardSession() {
    Game_Main::GuiEngineEX = oldGui;
    Board::SetBoardLink(nullptr);
  }
  BoardSession(const BoardSession&) = delete;
  BoardSession& operator=(const BoardSession&) = delete;

 private:
  phxHiddenObject::TPHXGuiEngineEX* oldGui;
};

int32_t GoalCells(const Board::TBoard& board, const TMovimentoValido& move) {
  int32_t goals = 0;
  for (const TVector2i& cell : move.Corrida) {
    const Board::TBoardTab* tab = board.BoardTabInColunaLinha(cell.X, cell.Y);
    // The bool adds 1 for each run cell whose tab holds a special token; a cell without a tab adds
    // nothing.
    goals += tab != nullptr && tab->GetTokenSpecial() > 0;
  }
  return goals;
}

int32_t LowestRow(const TMovimentoValido& move) {
  int32_t lowest = 0;
  // This is the largest Y among the run's cells; an empty run gives 0.
  for (const TVector2i& cell : move.Corrida) lowest = std::max(lowest, cell.Y);
  return lowest;
}

}  // namespace

std::optional<TMovimentoValido> ChooseMove(const Board::TBoard& board) {
  std::optional<TMovimentoValido> best;
  int32_t bestGoals = -1, bestRow = -1;
  for (TMovimentoValido& move : board.MovimentosValidos()) {
    const int32_t goals = GoalCells(board, move), row = LowestRow(move);
    // Both best values start at -1, so the first move is always taken. The "<=" keeps the earlier
    // move on a tie: if the first move gives (2 goals, row 5), a later (2, 5) is skipped and a
    // later (2, 6) replaces it.
    if (goals < bestGoals || (goals == bestGoals && row <= bestRow)) continue;
    bestGoals = goals;
    bestRow = row;
    best = std::move(move);
  }
  return best;
}

PlayResult PlayLevel(const std::string& levelFile, const PlayOptions& options) {
  PlayerLink link;
  link.Randomize(options.seed);
  link.player.SetTipoJogo(options.timed ? Player::tjTimed : Player::tjRelaxed);
  link.player.SetLives(3);
  phxHiddenObject::TPHXGuiEngineEX gui(nullptr, nullptr, false);
  AddLevelWindows(gui);
  // The session is declared after link and gui, so it is destroyed first and the globals never
  // point at destroyed objects.
  BoardSession session(link, gui);
  Match3Engine::TMatch3Engine engine(nullptr, nullptr, false, false);
  engine.SetGuiEngine(&gui);
  engine.LoadLevel(levelFile);
  Board::TBoard& board = *engine.GetBoard();

  PlayResult result;
  // Clicks on the two cells of a move: down on A, up, down on B, up.
  std::vector<TVector2i> clicks;
  size_t nextClick = 0;
  int32_t settledSteps = 0;
  auto step = [&] {
    board.SetLevelStartTickCount(board.GetLevelStartTickCount() + kStep);
    engine.DoMove(kStep);
    if (AsphyreSprite::TSprite* dialog = board.GetLevelCompletedDialog()) dialog->doMove(kStep);
    gui.Update(kStep);
  };
  // This waits for the start phase to end, for at most 2000 steps (40 seconds of board time).
  for (int32_t i = 0; i < 2000 && board.GetLevelStatus() == Board::lsStart; ++i) step();
  while (board.GetLevelStatus() == Board::lsPlaying && !board.GetLevelCompleted() &&
         result.swaps <= options.maxSwaps && result.seconds < options.maxSeconds) {
    // A click lasts for a single step; it is cleared before each new step.
    link.click = false;
    if (nextClick < clicks.size()) {
      const TVector2i cell = clicks[nextClick];
      // Even indices press and odd ones release, so the clicks {A, A, B, B} become down on A, up,
      // down on B, up.
      const bool press = nextClick % 2 == 0;
      // The mouse aims at the cell's centre: the cell's screen corner plus half a tab.
      link.mouse = Vector2f(float(board.BoardXToX(cell.X) + board.Info.TabWidth / 2),
                            float(board.BoardYToY(cell.Y) + board.Info.TabHeight / 2));
      link.down = press;
      link.click = press;
      ++nextClick;
    } else if (board.TaTudoParado() && ++settledSteps > kThinkSteps) {
      settledSteps = 0;
      // When there is no valid move, nothing is queued and play continues until a limit or the
      // board's status ends the loop.
      if (std::optional<TMovimentoValido> move = ChooseMove(board)) {
        clicks = {move->A, move->A, move->B, move->B};
        nextClick = 0;
        ++result.swaps;
      }
    }
    step();
    // The time counts only steps after the start phase, including the steps that replay clicks.
    result.seconds += kStep;
  }
  // A level whose last goal broke is won once the board has come to rest.
  for (int32_t i = 0; i < 2000 && board.GetLevelStatus() == Board::lsCompletedWaitingStopEverything &&
                      !board.GetLevelCompleted();
       ++i)
    step();
  result.won = board.GetLevelCompleted();
  result.goalsLeft = board.GetSpecialTokenAEncontrar();
  return result;
}

}  // namespace tools
