#pragma once
// The world map of the levels, painted as an old chart: the sea around a land of meadows and
// fields in the south, a forest in the middle, hills and snowy mountains in the north, a river
// from the mountains to the sea, and the castle at the end of the road. The road winds across the
// land in five sweeps; the map's levels stand on it at even steps.
#include <cstdint>
#include <vector>

#include "tools/lib/art_canvas.h"

namespace art {

// The size of the map: the game's whole virtual screen.
inline constexpr int kWorldMapWidth = 1280, kWorldMapHeight = 720;

struct MapPoint {
  double X = 0, Y = 0;
};

// Count places at even steps along the road, from its start on the southern coast (bottom left)
// to the castle's gate (top right).
std::vector<MapPoint> WorldMapRoad(int Count);
// The castle's place, just beyond the road's end.
MapPoint WorldMapCastle();

Canvas PaintWorldMap(uint64_t Seed);

}  // namespace art
