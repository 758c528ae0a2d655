#pragma once
// The board's picture ("gameobjects"): every pattern the board, its cells, tokens, locks and
// obstacles ask for, painted for cells of one size. The list of names is also what a level is
// played against when the level set is checked, so the obstacles' strengths (a box and a rock take
// two hits, since "stone0" and "token_rock0" exist; metal none) are the ones the game will meet.
#include <string>
#include <vector>

#include "tools/lib/art_atlas.h"

namespace art {

// The names, in the order AddBoardPatterns adds them.
std::vector<std::string> BoardPatternNames();
// Paints every pattern for cells of Cell pixels and adds it to Sheet.
void AddBoardPatterns(Atlas& Sheet, int Cell);
// The one pattern Name painted for cells of Cell pixels, as the sheet holds it (for pictures that
// show pieces of the board); raises std::invalid_argument for a name the board does not have.
Canvas PaintBoardPattern(const std::string& Name, int Cell);

}  // namespace art
