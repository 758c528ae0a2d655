/*
 * Turns a level sketch (rows of legend characters plus a few settings) into a level record and
 * back again. ParseSketch reads the settings text into a LevelSketch. BuildLevel checks the rows,
 * fills the level's info, takes each cell's frame pieces from Board::CalculaMoldura and stores the
 * cells column by column. SketchRows maps a record's cells back to characters through CharOf, and
 * WriteLevel builds and saves in one call. CellOf and CharOf map the legend in opposite
 * directions, so a change to one needs the matching change to the other.
 */
#include "tools/lib/level_writer.h"

#include <sstream>
#include <stdexcept>

namespace tools {

using LevelFile::TLevelCell;
using LevelFile::TLevelFile;

namespace {

// Both the X and the Y move speed of every built level take this value.
constexpr int32_t LevelSpeed = 450;

// Only '.' is a hole: every other character counts as playing area, both for a cell's visibility
// and for the frame calculation, even one that CellOf then rejects.
bool IsPlayingCell(char c) { return c != '.'; }

// Starts from a default cell and sets at most one attribute per character besides visibility, so
// 'o' and '.' differ only in Visible.
TLevelCell CellOf(char c) {
  TLevelCell cell;
  cell.Visible = IsPlayingCell(c);
  switch (c) {
    case '.':
    case 'o':
      break;
    case 'S':
      cell.Spawn = true;
      break;
    case 'e':
      cell.EmptyAtStart = true;
      break;
    case '*':
      cell.TokenSpecial = 1;
      break;
    case '#':
      cell.TokenSpecial = 2;
      break;
    case 'B':
      cell.ObjectClass = LevelFile::ClassBox;
      break;
    case 'K':
      cell.ObjectClass = LevelFile::ClassBoxBomb;
      break;
    case 'R':
      cell.ObjectClass = LevelFile::ClassRock;
      break;
    case 'M':
      cell.ObjectClass = LevelFile::ClassMetal;
      break;
    case 'c':
      cell.ObjectClass = LevelFile::ClassToken;
      cell.Token.Cage = 1;
      break;
    case 'i':
      cell.ObjectClass = LevelFile::ClassToken;
      cell.Token.Ice = 1;
      break;
    case 'f':
    case 'F':
      cell.ObjectClass = LevelFile::ClassToken;
      // 'F' gives a force field of 2 and 'f' one of 1; CharOf reads them back the same way.
      cell.Token.ForceField = c == 'F' ? 2 : 1;
      break;
    default:
      // Digits '1' to '9' become token patterns, so '7' gives "token7"; '0' and every other
      // character outside the legend throw here.
      if (c < '1' || c > '9') throw std::invalid_argument(std::string("Unknown level cell '") + c + "'.");
      cell.ObjectClass = LevelFile::ClassToken;
      cell.Token.PatternName = std::string("token") + c;
      break;
  }
  return cell;
}

// Attributes are tested in a fixed priority, so a cell carrying several comes back as the first
// match. A visible cell with nothing recognised comes back as 'o'.
char CharOf(const TLevelCell& cell) {
  if (!cell.Visible) return '.';
  if (cell.TokenSpecial == 1) return '*';
  if (cell.TokenSpecial == 2) return '#';
  if (cell.Spawn) return 'S';
  if (cell.EmptyAtStart) return 'e';
  const std::string& classe = cell.ObjectClass;
  if (classe == LevelFile::ClassBox) return 'B';
  if (classe == LevelFile::ClassBoxBomb) return 'K';
  if (classe == LevelFile::ClassRock) return 'R';
  if (classe == LevelFile::ClassMetal) return 'M';
  if (classe == LevelFile::ClassToken) {
    const std::string& name = cell.Token.PatternName;
    // A pattern such as "token7" is six characters long, so name[5] is its colour digit '7'.
    if (name.size() == 6 && LevelFile::EhCorDeToken(name)) return name[5];
    if (cell.Token.Cage > 0) return 'c';
    if (cell.Token.Ice > 0) return 'i';
    if (cell.Token.ForceField > 0) return cell.Token.ForceField == 2 ? 'F' : 'f';
  }
  return 'o';
}

}  // namespace

TLevelFile BuildLevel(const LevelSketch& sketch) {
  if (sketch.rows.empty() || sketch.rows[0].empty())
    throw std::invalid_argument("A level needs rows of cells.");
  // The column count comes from the first row, and the loop below holds every other row to it.
  const int32_t linhas = int32_t(sketch.rows.size()), colunas = int32_t(sketch.rows[0].size());
  for (const std::string& row : sketch.rows)
    if (int32_t(row.size()) != colunas)
      throw std::invalid_argument("Every row of a level needs the same length.");
  TLevelFile level;
  level.TipoLevel = Board::tlSwap;
  level.Background = sketch.background;
  level.Info.MoveXSpeed = LevelSpeed;
  level.Info.MoveYSpeed = LevelSpeed;
  level.Info.OffSetX = kBoardOriginX;
  level.Info.OffSetY = kBoardOriginY;
  level.Info.TotalColunas = colunas;
  level.Info.TotalLinhas = linhas;
  level.Info.TabWidth = sketch.tabSize;
  level.Info.TabHeight = sketch.tabSize;
  level.Info.TipoLevel = Board::tlSwap;
  // The frame depends only on which cells are holes; the callback is given (column, row) and reads
  // rows[row][column].
  const std::vector<Board::TMolduraCelula> moldura = Board::CalculaMoldura(
      colunas, linhas,
      [&](int32_t c, int32_t r) { return IsPlayingCell(sketch.rows[size_t(r)][size_t(c)]); });
  // Cells are stored column-major, with the column in the outer loop, matching the moldura index c
  // * linhas + r. With 3 rows, cell (2, 1) is entry 2 * 3 + 1 = 7.
  for (int32_t c = 0; c < colunas; ++c)
    for (int32_t r = 0; r < linhas; ++r) {
      TLevelCell cell = CellOf(sketch.rows[size_t(r)][size_t(c)]);
      const Board::TMolduraCelula& m = moldura[size_t(c) * size_t(linhas) + size_t(r)];
      cell.Borda1 = m.Borda1;
      cell.Borda2 = m.Borda2;
      cell.Quina1 = m.Quina1;
      cell.Quina2 = m.Quina2;
      cell.Quina3 = m.Quina3;
      cell.Quina4 = m.Quina4;
      level.Cells.push_back(cell);
    }
  // These settings are copied as they stand, with no checks.
  level.TokenNames = sketch.tokens;
  level.LevelTime = sketch.levelTime;
  level.TotalCaveira = sketch.totalCaveira;
  return level;
}

LevelSketch ParseSketch(const std::string& text) {
  LevelSketch sketch;
  sketch.rows.clear();
  std::istringstream lines(text);
  std::string line;
  // The line number counts blank and comment lines too, so an error names the line in the text as
  // written.
  for (int32_t number = 1; std::getline(lines, line); ++number) {
    // Drops the carriage return of CRLF text, which would otherwise stay on the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    // Skips lines with no words and lines whose first word begins with '#'; key is non-empty once
    // extraction succeeds.
    if (!(words >> key) || key[0] == '#') continue;
    std::string value;
    if (key == "background") {
      // Only the first word after the key is read; any later words on the line are ignored, as for
      // time, value and row.
      words >> sketch.background;
    } else if (key == "time") {
      words >> sketch.levelTime;
    } else if (key == "value") {
      words >> sketch.totalCaveira;
    } else if (key == "tokens") {
      // A tokens line replaces the default list, and a later tokens line replaces an earlier one.
      sketch.tokens.clear();
      while (words >> value) sketch.tokens.push_back(value);
    } else if (key == "row") {
      // A row line with no cells adds an empty row, which BuildLevel then rejects as a length
      // mismatch or as an empty first row.
      words >> value;
      sketch.rows.push_back(value);
    } else {
      throw std::invalid_argument("Line " + std::to_string(number) + ": unknown setting \"" + key + "\".");
    }
  }
  return sketch;
}

// Sizes come from the record's info; each cell is read through level.Cell(column, row) and written
// into a grid first filled with '.'.
std::vector<std::string> SketchRows(const TLevelFile& level) {
  std::vector<std::string> rows(size_t(level.Info.TotalLinhas),
                                std::string(size_t(level.Info.TotalColunas), '.'));
  for (int32_t c = 0; c < level.Info.TotalColunas; ++c)
    for (int32_t r = 0; r < level.Info.TotalLinhas; ++r)
      rows[size_t(r)][size_t(c)] = CharOf(level.Cell(c, r));
  return rows;
}

// Any std::invalid_argument from BuildLevel is thrown before anything is saved.
void WriteLevel(const std::string& fileName, const LevelSketch& sketch) {
  LevelFile::SaveLevelFile(fileName, BuildLevel(sketch));
}

}  // namespace tools
