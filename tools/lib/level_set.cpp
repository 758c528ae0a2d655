#include "tools/lib/level_set.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "game/LevelFile.h"
#include "tools/lib/game_data_gui.h"
#include "tools/lib/level_player.h"

namespace tools {

namespace {

// The player wins a kept level in at most this many swaps.
constexpr int32_t kMaxSwaps = 150;
// The colours in the order levels take them in.
const char* const kTokenOrder[] = {"token1", "token2", "token7", "token8", "token3", "token5"};

class Dice {
 public:
  Dice(int32_t number, uint32_t variant) : engine(uint32_t(number) * 7919u + variant * 104729u + 17u) {}
  // 0 to n - 1.
  int32_t Roll(int32_t n) { return n <= 1 ? 0 : int32_t(engine() % uint32_t(n)); }

 private:
  std::mt19937 engine;
};

// Rows of the playing area (without the ring of holes), every column one unbroken run of cells so
// that what falls reaches every cell.
std::vector<std::string> BoardShape(int32_t number, Dice& dice) {
  const int32_t width = 6 + (number >= 10) + (number >= 35) + (number >= 70);
  const int32_t height = std::max(6, width - dice.Roll(2));
  std::vector<int32_t> top(size_t(width), 0), bottom(size_t(width), height - 1);
  const int32_t shape = number < 8 ? 0 : dice.Roll(5);
  const int32_t last = width - 1;
  switch (shape) {
    case 1:  // the top corners cut
      top[0] = top[size_t(last)] = 1 + (number >= 50);
      break;
    case 2:  // the bottom corners cut
      bottom[0] = bottom[size_t(last)] = height - 2 - (number >= 50);
      break;
    case 3:  // a diamond's shoulders
      for (int32_t c = 0; c < width; ++c) {
        const int32_t edge = std::min(c, last - c);
        top[size_t(c)] = std::max(0, 2 - edge);
        bottom[size_t(c)] = height - 1 - std::max(0, 2 - edge);
      }
      break;
    case 4:  // a notch in the middle of the top
      for (int32_t c = width / 2 - 1; c <= (width - 1) / 2 + 1; ++c) top[size_t(c)] = 2;
      break;
    default:
      break;
  }
  std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
  for (int32_t c = 0; c < width; ++c)
    for (int32_t r = top[size_t(c)]; r <= bottom[size_t(c)]; ++r)
      rows[size_t(r)][size_t(c)] = r == top[size_t(c)] ? 'S' : 'o';
  return rows;
}

struct Cell {
  int32_t c, r;
};

// Puts `count` of `mark` on free plain cells that `allowed` accepts, chosen by the dice.
template <typename Allowed>
void Place(std::vector<std::string>& rows, char mark, int32_t count, Dice& dice, Allowed allowed) {
  std::vector<Cell> free;
  for (int32_t r = 0; r < int32_t(rows.size()); ++r)
    for (int32_t c = 0; c < int32_t(rows[0].size()); ++c)
      if (rows[size_t(r)][size_t(c)] == 'o' && allowed(c, r)) free.push_back({c, r});
  for (int32_t i = 0; i < count && !free.empty(); ++i) {
    const size_t pick = size_t(dice.Roll(int32_t(free.size())));
    rows[size_t(free[pick].r)][size_t(free[pick].c)] = mark;
    free.erase(free.begin() + std::ptrdiff_t(pick));
  }
}

// The lowest cell of the column: nothing below it can be starved of what falls.
bool IsColumnFoot(const std::vector<std::string>& rows, int32_t c, int32_t r) {
  return size_t(r) + 1 == rows.size() || rows[size_t(r) + 1][size_t(c)] == '.';
}

int32_t CountFrom(int32_t number, int32_t firstLevel, int32_t levelsPerMore, int32_t most) {
  if (number < firstLevel) return 0;
  return std::min(most, 1 + (number - firstLevel) / levelsPerMore);
}

void PlaceGoalsAndObstacles(std::vector<std::string>& rows, int32_t number, Dice& dice) {
  const auto anywhere = [](int32_t, int32_t) { return true; };
  const int32_t goals = std::min(2 + number / 8, 15);
  // The frosted golden cells come in on the level whose tutorial explains them, one a board, and
  // from level 12 one more every ten levels.
  const int32_t doubles = std::max(CountFrom(number, 4, 8, 1), CountFrom(number, 12, 10, goals));
  Place(rows, '#', doubles, dice, anywhere);
  Place(rows, '*', goals - doubles, dice, anywhere);
  Place(rows, 'B', CountFrom(number, 6, 15, 6), dice, anywhere);
  Place(rows, 'R', CountFrom(number, 25, 20, 4), dice, anywhere);
  Place(rows, 'c', CountFrom(number, 30, 15, 6), dice, anywhere);
  Place(rows, 'i', CountFrom(number, 40, 15, 5), dice, anywhere);
  // Metal never falls and never breaks, and a spent bomb's cell takes nothing that falls: both
  // stand only at the foot of a column.
  const auto foot = [&rows](int32_t c, int32_t r) { return IsColumnFoot(rows, c, r); };
  Place(rows, 'M', CountFrom(number, 45, 30, 3), dice, foot);
  Place(rows, 'K', CountFrom(number, 60, 25, 3), dice, foot);
  // Both force fields from the level whose tutorials explain them, on the level after it as well
  // (the second tutorial may open there), and on every level after.
  Place(rows, 'f', CountFrom(number, 6, 50, 2), dice, anywhere);
  Place(rows, 'F', CountFrom(number, 6, kLevelCount, 1), dice, anywhere);
}

// The playing area inside a ring of holes, as the board's frame is drawn around it.
std::vector<std::string> WithRing(const std::vector<std::string>& rows) {
  const std::string hole(rows[0].size() + 2, '.');
  std::vector<std::string> ringed = {hole};
  for (const std::string& row : rows) {
    std::string ringedRow(hole.size(), '.');
    ringedRow.replace(1, row.size(), row);
    ringed.push_back(ringedRow);
  }
  ringed.push_back(hole);
  return ringed;
}

// The ringed board with as many holes on each side as stand the board's middle in the middle of
// the level screen's free area: the game fixes the grid's corner at that area's top-left corner.
// The holes go both before and after the board (left and right, above and below) so that the
// grid's middle, from which the cells ripple in, is the board's own.
std::vector<std::string> CentredOnScreen(const std::vector<std::string>& ringed, int32_t cell) {
  const game_data::ScreenArea area = game_data::LevelPlayArea();
  const auto holesBefore = [cell](int32_t origin, int32_t from, int32_t to, size_t cells) {
    const double middle = (from + to) / 2.0 - origin;
    return size_t(std::max(0L, std::lround(middle / cell - double(cells) / 2)));
  };
  const size_t columns = holesBefore(kBoardOriginX, area.Left, area.Right, ringed[0].size());
  const size_t rows = holesBefore(kBoardOriginY, area.Top, area.Bottom, ringed.size());
  const std::string holes(ringed[0].size() + 2 * columns, '.');
  std::vector<std::string> centred(rows, holes);
  for (const std::string& row : ringed)
    centred.push_back(std::string(columns, '.') + row + std::string(columns, '.'));
  centred.insert(centred.end(), rows, holes);
  return centred;
}

std::string BackgroundOf(int32_t number, const std::vector<std::string>& backgrounds) {
  if (backgrounds.empty()) return "";
  return backgrounds[size_t(number - 1) * backgrounds.size() / size_t(kLevelCount)];
}

// The seeded player swaps as soon as the board rests; a person looks for a move for a few
// seconds. The clock gives four seconds a swap the player needed and a minute, in whole tens of
// seconds, from a minute and a half to ten minutes.
int32_t LevelTimeFor(int32_t playerSwaps) {
  const int32_t seconds = (playerSwaps * 4 + 60 + 9) / 10 * 10;
  return std::clamp(seconds, 90, 600);
}

}  // namespace

LevelSketch DesignLevel(int32_t number, uint32_t variant) {
  if (number < 1 || number > kLevelCount)
    throw std::out_of_range("There is no level " + std::to_string(number) + " on the map.");
  Dice dice(number, variant);
  std::vector<std::string> rows = BoardShape(number, dice);
  PlaceGoalsAndObstacles(rows, number, dice);
  LevelSketch sketch;
  sketch.rows = CentredOnScreen(WithRing(rows), sketch.tabSize);
  const int32_t colours = number <= 12 ? 4 : number <= 60 ? 5 : 6;
  sketch.tokens.assign(kTokenOrder, kTokenOrder + colours);
  return sketch;
}

std::vector<LevelOutcome> WriteLevelSet(const std::string& folder, const LevelSetOptions& options) {
  std::vector<LevelOutcome> outcomes;
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int32_t number = options.first; number <= options.last; ++number) {
    const std::string file = base + LevelFile::MapLevelFileName(number);
    bool kept = false;
    for (uint32_t variant = 0; variant < kLevelVariants && !kept; ++variant) {
      LevelSketch sketch = DesignLevel(number, variant);
      sketch.background = BackgroundOf(number, options.backgrounds);
      WriteLevel(file, sketch);
      PlayOptions play;
      play.seed = uint32_t(number) * 31u + variant;
      play.maxSwaps = kMaxSwaps;
      const PlayResult relaxed = PlayLevel(file, play);
      if (!relaxed.won) continue;
      sketch.levelTime = LevelTimeFor(relaxed.swaps);
      WriteLevel(file, sketch);
      play.seed += 1000;  // other tokens fall in, against the clock
      play.timed = true;
      if (!PlayLevel(file, play).won) continue;
      outcomes.push_back({number, variant, relaxed.swaps, relaxed.seconds, sketch.levelTime});
      kept = true;
    }
    if (!kept) throw std::runtime_error("No variant of level " + std::to_string(number) + " was won.");
  }
  return outcomes;
}

}  // namespace tools
