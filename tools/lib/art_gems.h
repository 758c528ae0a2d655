#pragma once
// The board's gems: eight cuts, each in its own colour and outline, so a player tells them apart by
// shape as well as by colour. Tokens 1 (forest), 2 (fire), 7 (ocean) and 8 (sun) are the four
// elements of the game's powers.
#include "tools/lib/art_canvas.h"

namespace art {

enum class GemCut { Emerald, Brilliant, Trillion, Marquise, Hexagon, Cushion, Drop, Heart };

struct GemKind {
  GemCut Cut;
  Rgba Colour;
};

// The gem of token Number (1..8).
GemKind TokenGem(int Number);
// A gem Size pixels square, centred, with facets, a highlight and a dark rim.
Canvas PaintGem(const GemKind& Kind, int Size);
// The gem's outline alone in white, for glows and selection rims.
Canvas GemSilhouette(const GemKind& Kind, int Size);

}  // namespace art
