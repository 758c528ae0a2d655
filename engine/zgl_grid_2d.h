#pragma once
// A texture deformed over a grid of points: the whole picture or a cut rectangle of it.
#include <cstdint>
#include <vector>

#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace zgl {

// Cols x Rows points (offsets in pixels from the drawing position), indexed [column][row]; the
// owner fills Grid itself.
struct zglTGrid2D {
  int32_t Cols = 0;
  int32_t Rows = 0;
  std::vector<std::vector<zglTPoint2D>> Grid;
};
using zglPGrid2D = zglTGrid2D*;

void sgrid2d_Draw(zglPTexture Texture, float X, float Y, const zglTGrid2D* Grid, uint8_t Alpha = 255,
                  uint32_t FX = 0x100000);
void cgrid2d_Draw(zglPTexture Texture, float X, float Y, const zglTGrid2D* Grid, const zglTRect& CutRect,
                  uint8_t Alpha = 255, uint32_t FX = 0x100000);

}  // namespace zgl
