#pragma once
// Steps of the game driver for play on the board: the level screen's board and windows, the
// seeded player's swaps clicked on the board, and a stand-in for a screen the game does not hold
// yet.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/Board.h"
#include "game/BoardTab.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/LevelScreen.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/level_player.h"

namespace game_testing {

using game_driver::Driver;
using game_driver::Step;

// A screen the game does not hold yet, standing in where the level leaves to it.
class StandIn : public phxTemplate::TPHXGameScreen {
 public:
  using TPHXGameScreen::TPHXGameScreen;
  void Render() override {}
};

inline bool DataHolds(const std::string& Project) {
  for (const game_data::GuiProjectNames& names : game_data::GuiProjects())
    if (names.File == Project) return true;
  return false;
}

inline Player::TPlayer& ThePlayer() { return *Game_Main::Game->GetPlayer(); }

inline Board::TBoard* LevelBoard() {
  LevelScreen::TGameScreen_Level* level = LevelScreen::FLevel;
  return level && level->GetLevelCarregado() ? level->GetMatch3Engine()->GetBoard() : nullptr;
}

inline phxHiddenObject::TPHXGuiEngineEX* LevelGui() {
  return LevelScreen::FLevel ? LevelScreen::FLevel->GetGuiEngine() : nullptr;
}

inline bool Visible(const char* Name) {
  phxGuiEngine::TPHXControl* control = LevelGui() ? LevelGui()->ComponentByName(Name) : nullptr;
  return control && control->GetVisible() && control->GetAlpha() > 0.99f;
}

// The board's first cell of the playing area, top row first and then from the left: the grid
// begins with holes, which stand the board in the middle of the screen.
inline phxTypes::TVector2i FirstBoardCell(const Board::TBoard& ABoard) {
  for (int32_t r = 0; r < ABoard.Info.TotalLinhas; ++r)
    for (int32_t c = 0; c < ABoard.Info.TotalColunas; ++c) {
      const Board::TBoardTab* tab = ABoard.BoardTabInColunaLinha(c, r);
      if (tab != nullptr && tab->GetVisible()) return {c, r};
    }
  return {-1, -1};
}

// How a player picks the next swap on a resting board; none when they see no move.
using MoveChoice = std::function<std::optional<Board::TMovimentoValido>(const Board::TBoard&)>;

// The player at the board: when the board rests, the move Choose picks (by default the one the
// seeded player prefers), a click on each of its two cells; a tutorial that opens over the board
// is closed with its own button. Done once the level is won, or once Enough answers true.
inline Step PlayUntilWon(
    std::function<bool()> Enough = [] { return false; }, MoveChoice Choose = tools::ChooseMove) {
  auto actions = std::make_shared<std::deque<std::function<void(Driver&)>>>();
  auto resting = std::make_shared<int>(0);
  return [actions, resting, Enough, Choose](Driver& D) {
    Board::TBoard* board = LevelBoard();
    if (!board || D.TopScreen() != int32_t(GameScreens::ScreenLevel)) return false;
    if (board->GetLevelCompleted() || (actions->empty() && Enough())) return true;
    if (!actions->empty()) {
      actions->front()(D);
      actions->pop_front();
      return false;
    }
    auto clickAt = [actions](int32_t X, int32_t Y) {
      actions->push_back([X, Y](Driver& D) { D.MoveTo(X, Y); });
      actions->push_back([](Driver& D) { D.SetLeftButton(true); });
      actions->push_back([](Driver&) {});
      actions->push_back([](Driver& D) { D.SetLeftButton(false); });
      actions->push_back([](Driver&) {});
    };
    phxGuiEngine::TPHXControl* modal = LevelGui()->GetModal();
    if (modal && modal->GetName() == "formHelp" && modal->GetAlpha() > 0.99f) {
      const phxTypes::TRectf r = LevelGui()->ComponentByName("btCloseHelp")->GetClientRect();
      clickAt(int32_t((r.Left + r.Right) / 2), int32_t((r.Top + r.Bottom) / 2));
      return false;
    }
    if (board->GetLevelStatus() != Board::lsPlaying || !board->TaTudoParado() || LevelGui()->GetModal()) {
      *resting = 0;
      return false;
    }
    if (++*resting < 3) return false;
    *resting = 0;
    if (std::optional<Board::TMovimentoValido> move = Choose(*board)) {
      for (const phxTypes::TVector2i& cell : {move->A, move->B})
        clickAt(board->BoardXToX(cell.X) + board->Info.TabWidth / 2,
                board->BoardYToY(cell.Y) + board->Info.TabHeight / 2);
    }
    return false;
  };
}

// Leaves the top screen for the level, with a stand-in for the map to come back to while the game
// holds none.
inline Step StartLevelFromHere() {
  return game_driver::Do([](Driver&) {
    phxTemplate::TPHXScreenManager& manager = *Game_Main::Game->GetScreenManager();
    if (!GameScreens::IsRegistered(*Game_Main::Game, GameScreens::ScreenMap))
      manager.Add<StandIn>(GameScreens::ScreenMap);
    manager.GetActive()->ExitScreen(GameScreens::ScreenLevel);
  });
}

}  // namespace game_testing
