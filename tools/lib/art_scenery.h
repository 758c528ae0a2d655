#pragma once
// Painted landscapes for the game's backgrounds: a sky with its light, ranges of mountains that
// fade with distance, forests, water, mist and a castle on its hill. One Scenery describes a
// picture; the same seed always paints the same picture.
#include <cstdint>

#include "tools/lib/art_canvas.h"

namespace art {

struct Scenery {
  uint64_t Seed = 1;
  Rgba SkyTop = Hex(0x1B2250), SkyHorizon = Hex(0xE9A46A);
  Rgba Light = Hex(0xFFE7B0);                            // the sun or moon and its glow
  double LightX = 0.72, LightY = 0.3, LightSize = 0.05;  // in parts of the width and height
  bool Stars = false;
  int MountainRanges = 3;
  Rgba Far = Hex(0x6A5C8A), Near = Hex(0x1C1A33);  // the farthest range's colour and the nearest's
  double Horizon = 0.62;                           // where the ground begins, in parts of the height
  bool Forest = true;
  bool Lake = false;
  bool Castle = false;
  double Mist = 0.4;  // 0 none .. 1 thick
};

// Where a part of the picture lies, in its pixels.
struct SceneryBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Paints the picture; with Castle given and a castle painted, Castle receives where it stands
// (towers, roofs and wall).
Canvas PaintScenery(int Width, int Height, const Scenery& S, SceneryBox* Castle = nullptr);

// Presets in the game's moods.
Scenery DuskValley(uint64_t Seed);
Scenery NightCastle(uint64_t Seed);
Scenery MorningLake(uint64_t Seed);
Scenery EmberPeaks(uint64_t Seed);
Scenery ForestDawn(uint64_t Seed);

}  // namespace art
