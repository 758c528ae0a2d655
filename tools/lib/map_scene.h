#pragma once
// The map screen's scene in small: a picture layer over the whole map, the path image "path" whose
// key-frame path holds one key per level (key N - 1 is level N's place on a road winding across
// the map), and the particle layer "levelparticle" that bursts on a level's point. The sample
// is written as a GUI project through the library's own project writer; the tests load it, and
// the map frame program draws it.
#include <string>

#include "DevuredLib/phxTypes.h"
#include "scene/phxHiddenObject_engine.h"

namespace tools {

inline constexpr int kMapLevels = 110;
inline constexpr int kMapWidth = 1024;
inline constexpr int kMapHeight = 768;

// The names of the pictures and the effect the map's controls use.
struct MapSceneArt {
  std::string background = "mapback";  // an image drawn over the whole map
  std::string hud = "hud";             // an image with the patterns "map-point" and "map-head"
  std::string effect = "mapexplode";   // the particle layer's effect
};

// Level Index + 1's place on the map: five rows of 22 points, each row running back the other
// way, rising and falling a little.
phxTypes::TVector2f MapLevelPlace(int Index);

// Makes the map's controls under the engine's root, and the project's size the map's.
void BuildMapScene(phxHiddenObject::TPHXGuiEngineEX& Engine, const MapSceneArt& Art);

// Builds the map's scene in an engine of its own and writes it as the GUI project FileName.
void SaveMapProject(const std::string& FileName, const MapSceneArt& Art);

// As the map screen does when a level's point bursts: the particle layer goes to the point of
// level Level (1-based) less 5 pixels each way, and plays at once. False when the scene lacks the
// path or the layer.
bool BurstAtLevel(phxHiddenObject::TPHXGuiEngineEX& Engine, int Level);

}  // namespace tools
