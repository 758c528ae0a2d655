#pragma once
// A sample frame of the engine's 2D drawing: pictures from each image reader (TGA, PNG, JPEG),
// primitives, a deformed grid and wrapped text. The pictures and the font are written through our
// own writers, then loaded and drawn through the engine. The frame sample program captures it;
// a test draws the same scene and checks its pixels.
#include <cstdint>
#include <string>

#include "engine/zgl_font.h"
#include "engine/zgl_grid_2d.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace tools {

// The scene is laid out for a frame of this size.
constexpr int32_t kSceneWidth = 320;
constexpr int32_t kSceneHeight = 240;
constexpr uint32_t kSceneBackground = 0x203040;  // 0xRRGGBB

// Every picture is kPictureWidth x kPictureHeight in four quadrants: red top left, green top
// right, blue bottom left, yellow bottom right (0xRRGGBB), drawn at its own place at full size.
constexpr int32_t kPictureWidth = 64;
constexpr int32_t kPictureHeight = 48;
constexpr uint32_t kQuadrantColors[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
// Where the top-left corner of each picture lands, in the order TGA, PNG, JPEG.
constexpr zgl::zglTPoint2D kPicturePlaces[3] = {{8, 8}, {80, 8}, {152, 8}};
// The PNG picture has a transparent hole of this radius in its centre.
constexpr int32_t kPngHoleRadius = 8;

// Primitives: a filled rectangle, a filled circle, a filled ellipse, a filled triangle and a
// filled star polygon, each in its own colour, plus outlines and lines around them.
constexpr zgl::zglTRect kFilledRect{8, 72, 40, 30};
constexpr uint32_t kFilledRectColor = 0xFF8000;
constexpr zgl::zglTPoint2D kCircleCentre{80, 88};
constexpr float kCircleRadius = 16;
constexpr uint32_t kCircleColor = 0x00C0FF;
constexpr zgl::zglTPoint2D kEllipseCentre{136, 88};
constexpr float kEllipseRadiusX = 28, kEllipseRadiusY = 12;
constexpr uint32_t kEllipseColor = 0xC040FF;
constexpr zgl::zglTPoint2D kTriangle[3] = {{176, 104}, {196, 72}, {216, 104}};
constexpr uint32_t kTriangleColor = 0x40FF40;
constexpr zgl::zglTPoint2D kStarCentre{256, 88};
constexpr float kStarOuter = 20, kStarInner = 8;
constexpr uint32_t kStarColor = 0xFFFFFF;
// A horizontal line across the primitives' row.
constexpr float kLineY = 116;
constexpr uint32_t kLineColor = 0xFFFF80;

// The deformed grid: the TGA picture stretched over kGridCols x kGridRows points in a wave.
constexpr zgl::zglTPoint2D kGridPlace{8, 128};
constexpr int32_t kGridCols = 7, kGridRows = 5;
constexpr float kGridWidth = 128, kGridHeight = 96;

// The text: a few sentences wrapped inside this rectangle, framed by an outline.
constexpr zgl::zglTRect kTextRect{148, 128, 164, 104};
extern const char* const kSceneText;

// The scene's files in a folder ending in '/': "picture.tga", "picture.png", "picture.jpg" and
// the font "sample.zfi" with its pages. False when a file cannot be written or no TrueType font
// is installed.
bool WriteSceneFiles(const std::string& folder);

struct FrameScene {
  zgl::zglPTexture pictures[3] = {};  // TGA, PNG, JPEG
  zgl::zglPFont font = nullptr;
  zgl::zglTGrid2D grid;
};

// Loads the scene's files through the engine (its image readers must be registered); false when
// a picture fell back to the white texture or the font did not load.
bool LoadScene(const std::string& folder, FrameScene& scene);
// Draws the whole scene over the background.
void DrawScene(const FrameScene& scene);
void FreeScene(FrameScene& scene);

}  // namespace tools
