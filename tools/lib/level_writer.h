#pragma once
// Level files written from a sketch: rows of characters, one per cell, and the level's settings.
// The board's frame is chosen from the playing area as the game chooses it, and the file goes
// through the game's own level writer.
//
// Legend:  .  hole                 o  cell (a random token at the start)
//          S  spawn cell           e  cell left empty at the start
//          *  one special layer    #  two special layers (both with a random token)
//          B  box   K  bomb box   R  rock   M  metal
//          1-9  a token of that colour ("token1" ...)   c  a caged token   i  an iced token
//          f  a token held by a blue force field   F  by a yellow one (two matches to free it)
//
// The text form read by ParseSketch, one setting a line ("#" starts a comment line):
//   background <name>      time <seconds>      value <n>      tokens <pattern> ...
//   row <cells>            (one line per row, top row first)
#include <cstdint>
#include <string>
#include <vector>

#include "game/LevelFile.h"

namespace tools {

// Where the game puts the board's column 0 and row 0 on the screen when it loads a level, whatever
// the file holds; the file holds the same.
constexpr int32_t kBoardOriginX = 212, kBoardOriginY = 0;

struct LevelSketch {
  std::vector<std::string> rows;
  std::vector<std::string> tokens = {"token1", "token2", "token7", "token8"};
  std::string background;
  int32_t levelTime = 600;
  int32_t totalCaveira = 0;
  int32_t tabSize = 44;
};

// The level record; raises std::invalid_argument for rows of different lengths, no rows, or a
// character outside the legend.
LevelFile::TLevelFile BuildLevel(const LevelSketch& sketch);
// Raises std::invalid_argument naming the line for a setting it does not know.
LevelSketch ParseSketch(const std::string& text);
// The rows of a level record in the legend's characters (the inverse of BuildLevel's cells).
std::vector<std::string> SketchRows(const LevelFile::TLevelFile& level);
// Writes the level file; errors reach the caller.
void WriteLevel(const std::string& fileName, const LevelSketch& sketch);

}  // namespace tools
