#pragma once
// A seeded player that plays a level file through the match-3 engine as the level screen runs it,
// headless and without drawing: it waits for play, swaps the move its rule prefers with mouse
// clicks on the two tokens, and lets the board settle between swaps. The level generator keeps a
// level only when this player wins it; tests and frame programs use its choice of move.
#include <cstdint>
#include <optional>
#include <string>

#include "game/Board.h"

namespace tools {

// The valid swap this player makes: the one whose runs cover the most goal (special) cells, then
// the one lowest on the board (more falls, more chances of cascades), then the first found.
std::optional<Board::TMovimentoValido> ChooseMove(const Board::TBoard& board);

struct PlayOptions {
  uint32_t seed = 1;        // the board's random numbers (tokens that fall in)
  bool timed = false;       // a timed game: the level's clock runs and its end loses the level
  int32_t maxSwaps = 400;   // the player gives up after this many swaps
  float maxSeconds = 3600;  // board time after which the player gives up
};

struct PlayResult {
  bool won = false;
  int32_t swaps = 0;
  float seconds = 0;  // board time from the start of play to the win or the end
  int32_t goalsLeft = 0;
};

// Plays the level file; a file the game refuses raises its error.
PlayResult PlayLevel(const std::string& levelFile, const PlayOptions& options);

}  // namespace tools
