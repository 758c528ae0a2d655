// The tutorial windows of the first levels: they come with the level screen's help form and the
// in-level display, which show them; until then a board shows no tutorial.
#include "game/Board.h"

namespace Board {

void TBoard::ControlaHelp() {}

}  // namespace Board
