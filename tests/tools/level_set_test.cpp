// The game's level set: designs that rise in difficulty across the map and keep the rules the
// board needs (what falls reaches every cell, metal and bomb boxes only at a column's foot), and
// levels written only when the seeded player wins them, relaxed and against their clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/LevelFile.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/game_data_gui.h"
#include "tools/lib/level_player.h"
#include "tools/lib/level_set.h"

namespace {

using tools::DesignLevel;
using tools::kLevelCount;
using tools::LevelSketch;

int32_t Count(const LevelSketch& sketch, const std::string& marks) {
  int32_t n = 0;
  for (const std::string& row : sketch.rows)
    n += int32_t(
        std::count_if(row.begin(), row.end(), [&](char c) { return marks.find(c) != std::string::npos; }));
  return n;
}

// The columns that hold cells, left to right.
std::vector<size_t> BoardColumns(const LevelSketch& sketch) {
  std::vector<size_t> columns;
  for (size_t c = 0; c < sketch.rows[0].size(); ++c)
    if (std::any_of(sketch.rows.begin(), sketch.rows.end(),
                    [c](const std::string& row) { return row[c] != '.'; }))
      columns.push_back(c);
  return columns;
}

int32_t Width(const LevelSketch& sketch) { return int32_t(BoardColumns(sketch).size()); }

// Where the level's cells stand on the screen, as the game places the grid.
struct ScreenBox {
  double left, top, right, bottom;
  double MiddleX() const { return (left + right) / 2; }
  double MiddleY() const { return (top + bottom) / 2; }
};

ScreenBox CellsOnScreen(const LevelFile::TLevelFile& level) {
  const Board::TBoardInfo& info = level.Info;
  ScreenBox box{1e9, 1e9, -1e9, -1e9};
  for (int32_t c = 0; c < info.TotalColunas; ++c)
    for (int32_t r = 0; r < info.TotalLinhas; ++r) {
      if (!level.Cell(c, r).Visible) continue;
      const double x = info.OffSetX + c * info.TabWidth, y = info.OffSetY + r * info.TabHeight;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + info.TabWidth),
             std::max(box.bottom, y + info.TabHeight)};
    }
  return box;
}

// The board stands in the middle of the level screen's free area, within half a cell, its frame
// (one cell all round) inside that area, and the grid's middle (from which the cells ripple in) is
// the board's own.
void ExpectCentredOnScreen(const LevelFile::TLevelFile& level) {
  const game_data::ScreenArea area = game_data::LevelPlayArea();
  const ScreenBox cells = CellsOnScreen(level);
  const Board::TBoardInfo& info = level.Info;
  EXPECT_EQ(info.OffSetX, 212);
  EXPECT_EQ(info.OffSetY, 0);
  EXPECT_LE(std::abs(cells.MiddleX() - (area.Left + area.Right) / 2.0), info.TabWidth / 2.0);
  EXPECT_LE(std::abs(cells.MiddleY() - (area.Top + area.Bottom) / 2.0), info.TabHeight / 2.0);
  EXPECT_GE(cells.left - info.TabWidth, area.Left);
  EXPECT_LE(cells.right + info.TabWidth, area.Right);
  EXPECT_GE(cells.top - info.TabHeight, area.Top);
  EXPECT_LE(cells.bottom + info.TabHeight, area.Bottom);
  EXPECT_EQ(info.TotalColunas * info.TabWidth / 2 + info.OffSetX, cells.MiddleX());
  EXPECT_EQ(info.TotalLinhas * info.TabHeight / 2 + info.OffSetY, cells.MiddleY());
}

TEST(LevelSet, TheSameNumberAndVariantGiveTheSameBoardAndOtherVariantsAnother) {
  EXPECT_EQ(DesignLevel(37, 0).rows, DesignLevel(37, 0).rows);
  EXPECT_NE(DesignLevel(37, 0).rows, DesignLevel(37, 1).rows);
  for (int32_t outside : {0, kLevelCount + 1, -5}) EXPECT_THROW(DesignLevel(outside, 0), std::out_of_range);
}

TEST(LevelSet, DifficultyRisesAcrossTheMap) {
  // Averages over the variants of ten levels at each end of the map.
  auto average = [](int32_t from, auto measure) {
    double sum = 0;
    for (int32_t n = from; n < from + 10; ++n)
      for (uint32_t v = 0; v < 4; ++v) sum += measure(DesignLevel(n, v));
    return sum / 40;
  };
  const auto goals = [](const LevelSketch& s) { return Count(s, "*#"); };
  const auto obstacles = [](const LevelSketch& s) { return Count(s, "BRMKcifF"); };
  const auto colours = [](const LevelSketch& s) { return int32_t(s.tokens.size()); };
  const auto width = [](const LevelSketch& s) { return Width(s); };
  for (const auto& measure :
       std::vector<std::function<int32_t(const LevelSketch&)>>{goals, obstacles, colours, width})
    EXPECT_LT(average(1, measure), average(kLevelCount - 9, measure));
  // Each obstacle and lock, and the frosted golden cells, join at their own level and not before.
  struct Joins {
    char mark;
    int32_t level;
  };
  for (const Joins& j : {Joins{'#', 4}, Joins{'B', 6}, Joins{'f', 6}, Joins{'F', 6}, Joins{'R', 25},
                         Joins{'c', 30}, Joins{'i', 40}, Joins{'M', 45}, Joins{'K', 60}}) {
    SCOPED_TRACE(std::string(1, j.mark));
    EXPECT_EQ(Count(DesignLevel(j.level - 1, 0), std::string(1, j.mark)), 0);
    EXPECT_GT(Count(DesignLevel(j.level, 0), std::string(1, j.mark)), 0);
  }
  EXPECT_EQ(DesignLevel(1, 0).tokens, (std::vector<std::string>{"token1", "token2", "token7", "token8"}));
}

// Every design of every level: holes all round, the columns of cells side by side, each column
// one run of cells whose top cell spawns, metal and bomb boxes at a column's foot, and a record
// the game's level checks accept.
TEST(LevelSet, EveryDesignKeepsTheRulesTheBoardNeeds) {
  testing_support::TempDir dir;
  for (int32_t n = 1; n <= kLevelCount; ++n)
    for (uint32_t v = 0; v < 3; ++v) {
      SCOPED_TRACE("level " + std::to_string(n) + " variant " + std::to_string(v));
      const LevelSketch sketch = DesignLevel(n, v);
      const std::vector<std::string>& rows = sketch.rows;
      const size_t h = rows.size(), w = rows[0].size();
      ASSERT_EQ(rows.front(), std::string(w, '.'));
      ASSERT_EQ(rows.back(), std::string(w, '.'));
      EXPECT_GE(Count(sketch, "*#"), 2);
      const std::vector<size_t> columns = BoardColumns(sketch);
      ASSERT_GE(columns.size(), 6u);
      ASSERT_GT(columns.front(), 0u);
      ASSERT_LT(columns.back(), w - 1);
      EXPECT_EQ(columns.back() - columns.front() + 1, columns.size())
          << "no column of holes inside the board";
      for (const size_t c : columns) {
        std::string column;
        for (size_t r = 0; r < h; ++r) column += rows[r][c];
        const size_t top = column.find_first_not_of('.'), foot = column.find_last_not_of('.');
        ASSERT_NE(top, std::string::npos);
        EXPECT_EQ(column[top], 'S');
        EXPECT_EQ(column.substr(top, foot - top + 1).find('.'), std::string::npos) << column;
        for (size_t r = top; r < foot; ++r)
          EXPECT_EQ(std::string("MK").find(column[r]), std::string::npos) << column;
      }
      tools::WriteLevel(dir.file("design.lvl"), sketch);
      EXPECT_NO_THROW(LevelFile::LoadLevelFile(dir.file("design.lvl")));
    }
}

TEST(LevelSet, EveryDesignStandsInTheMiddleOfTheLevelScreensFreeArea) {
  const game_data::ScreenArea area = game_data::LevelPlayArea();
  EXPECT_EQ(area.Left, 212);
  EXPECT_EQ(area.Top, 0);
  EXPECT_EQ(area.Right, 1280 - 24 - 240) << "the level's menu panel";
  EXPECT_EQ(area.Bottom, 600) << "the in-level display";
  for (int32_t n = 1; n <= kLevelCount; ++n)
    for (uint32_t v = 0; v < 3; ++v) {
      SCOPED_TRACE("level " + std::to_string(n) + " variant " + std::to_string(v));
      ExpectCentredOnScreen(tools::BuildLevel(DesignLevel(n, v)));
    }
}

TEST(LevelSet, WrittenLevelsAreWonByTheSeededPlayerWithinTheirClock) {
  testing_support::TempDir dir;
  tools::LevelSetOptions options;
  options.first = 1;
  options.last = 2;
  options.backgrounds = {"valley", "castle"};
  const std::vector<tools::LevelOutcome> outcomes = tools::WriteLevelSet(dir.path(), options);
  ASSERT_EQ(outcomes.size(), 2u);
  for (const tools::LevelOutcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.number);
    const LevelFile::TLevelFile level =
        LevelFile::LoadLevelFile(dir.file(LevelFile::MapLevelFileName(outcome.number)));
    EXPECT_EQ(tools::SketchRows(level),
              tools::SketchRows(tools::BuildLevel(DesignLevel(outcome.number, outcome.variant))));
    EXPECT_EQ(level.LevelTime, outcome.levelTime);
    EXPECT_GE(level.LevelTime, 90);
    EXPECT_LE(level.LevelTime, 600);
    EXPECT_EQ(level.Background, "valley");  // the first half of the map's levels, shared out evenly
    EXPECT_GT(outcome.swaps, 0);
    ExpectCentredOnScreen(level);
  }
  EXPECT_EQ(LevelFile::LevelFileName(110), "level110.lvl");
  EXPECT_EQ(LevelFile::MapLevelFileName(110), "110.lvl");
}

// The last level: the widest board with every obstacle, padded with the fewest holes.
TEST(LevelSet, TheLastLevelIsStillWonWithItsBoardCentred) {
  testing_support::TempDir dir;
  tools::LevelSetOptions options;
  options.first = options.last = kLevelCount;
  const std::vector<tools::LevelOutcome> outcomes = tools::WriteLevelSet(dir.path(), options);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_GT(outcomes[0].swaps, 0);
  ExpectCentredOnScreen(LevelFile::LoadLevelFile(dir.file(LevelFile::MapLevelFileName(kLevelCount))));
}

TEST(LevelSet, ThePlayerLosesWhatCannotBeWonAndWhatOutlastsItsClock) {
  testing_support::TempDir dir;
  // Four colours twice each: no arrangement has a move, so the board is reshuffled three times
  // and the level lost with its goal unbroken.
  LevelSketch stuck;
  stuck.rows = {"1278", "7812"};
  LevelFile::TLevelFile level = tools::BuildLevel(stuck);
  level.Cell(0, 0).TokenSpecial = 1;
  LevelFile::SaveLevelFile(dir.file("stuck.lvl"), level);
  tools::PlayOptions options;
  const tools::PlayResult lost = tools::PlayLevel(dir.file("stuck.lvl"), options);
  EXPECT_FALSE(lost.won);
  EXPECT_EQ(lost.goalsLeft, 1);

  // A winnable level against a clock of one second.
  LevelSketch rushed = DesignLevel(20, 0);
  rushed.levelTime = 1;
  tools::WriteLevel(dir.file("rushed.lvl"), rushed);
  options.timed = true;
  const tools::PlayResult late = tools::PlayLevel(dir.file("rushed.lvl"), options);
  EXPECT_FALSE(late.won);
  EXPECT_LT(late.seconds, 3.0f);
  options.timed = false;
  EXPECT_TRUE(tools::PlayLevel(dir.file("rushed.lvl"), options).won);

  EXPECT_THROW(tools::PlayLevel(dir.file("missing.lvl"), options), std::exception);
}

}  // namespace
