#pragma once
// The game's 110 levels, designed from their number and kept only when a seeded player wins them.
// Difficulty rises across the map: the board grows and loses its corners, more colours come in,
// there are more goal cells and more of them take two hits, and obstacles and locks join in turn
// (boxes and force fields, then rocks, cages, ice, metal and bomb boxes). What a board tutorial
// explains is on the levels where a new player meets that tutorial: golden cells from level 1,
// frosted ones from level 4, both force fields from level 6. A design that the player cannot win
// is replaced by another variant of the same level. Every board stands in the middle of the level
// screen's free area, padded with holes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/level_writer.h"

namespace tools {

constexpr int32_t kLevelCount = 110;
// The designs of a level tried in turn (variants 0 to kLevelVariants - 1): the first that the
// player wins is written.
constexpr uint32_t kLevelVariants = 12;

// The board of level `number` (1 to kLevelCount) in its variant; the same pair always gives the
// same board. Raises std::out_of_range for a number outside the map.
LevelSketch DesignLevel(int32_t number, uint32_t variant);

struct LevelOutcome {
  int32_t number = 0;
  uint32_t variant = 0;
  int32_t swaps = 0;      // the player's swaps to win, relaxed
  float seconds = 0;      // its board time, relaxed
  int32_t levelTime = 0;  // the clock of a timed game
};

struct LevelSetOptions {
  int32_t first = 1, last = kLevelCount;
  // The backgrounds of the map's regions, in map order: the levels are shared out among them
  // evenly. None leaves the levels without a background.
  std::vector<std::string> backgrounds;
};

// Writes the levels into `folder` (which must exist) under the names the level screen reads, each
// the first variant that the player wins
// both relaxed and timed (the time then set from the relaxed win). Raises std::runtime_error when
// no variant of a level is won, and what writing a file raises.
std::vector<LevelOutcome> WriteLevelSet(const std::string& folder, const LevelSetOptions& options);

}  // namespace tools
