#pragma once
// A small adventure in two scenes, written as GUI projects through the library's own project
// writer into a data folder's "levels" folder, with its art painted into "images":
//  - "hall": a night castle behind a scene-exit arrow to the garden (always shown), a wheel (a
//    pivot layer) carrying an arm attached to its pivot, and a striped flag drawn through a mesh
//    grid whose points wander;
//  - "garden": a forest at dawn, a go-to arrow back to the hall and a flat colour panel.
// The art's image also holds the patterns of the custom cursor ("cursor-seta", and "cursor-mao"
// with three numbered frames). The adventure frame program and the tests load it.
#include <string>

#include "scene/phxHiddenObject_engine.h"

namespace tools {

inline constexpr int kAdventureWidth = 640;
inline constexpr int kAdventureHeight = 480;

// Places and sizes the scenes use, for whoever checks what they draw.
struct AdventurePlaces {
  static constexpr float ArrowX = 540, ArrowY = 200;  // the hall's exit arrow, 64 x 64
  static constexpr float WheelX = 120, WheelY = 120;  // the wheel's corner: its bar 160 x 20
  static constexpr float WheelPivotX = 80, WheelPivotY = 10;
  static constexpr float FlagX = 330, FlagY = 260;           // the mesh (drawn 10 pixels lower), 128 x 96
  static constexpr float BackArrowX = 40, BackArrowY = 360;  // the garden's arrow back, 64 x 64
  static constexpr float PanelX = 400, PanelY = 40;          // the garden's colour panel, 160 x 90
};

// The art's image ("adventure.png" with its atlas) and the two backgrounds ("hall.png",
// "garden.png") in DataFolder + "images/". Raises std::runtime_error when one cannot be written.
void WriteAdventureArt(const std::string& DataFolder);

// Builds scene Level ("hall" or "garden") under the engine's root.
void BuildAdventureScene(phxHiddenObject::TPHXGuiEngineEX& Engine, const std::string& Level);

// The art, and both scenes as DataFolder + "levels/<level>.phxgui".
void WriteAdventure(const std::string& DataFolder);

}  // namespace tools
