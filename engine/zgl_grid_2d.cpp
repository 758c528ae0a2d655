/*
 * Draws a texture stretched over a point grid, one quad per cell, through the sprite quad batch.
 * Both entry points work out the texture step per cell and an origin, then hand over to DrawGrid:
 * the whole texture spans U by V, while a cut rectangle spans its own pixels converted to texture
 * units.
 */
#include "engine/zgl_grid_2d.h"

#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_sprite_2d.h"

namespace zgl {

namespace {

// Texture steps per cell (u, v) and the offsets of the mapped area.
void DrawGrid(zglPTexture texture, float x, float y, const zglTGrid2D& grid, float u, float v, float ox,
              float oy, uint8_t alpha, uint32_t fx) {
  // A grid below 2 by 2 has no cell, and one with fewer or shorter columns than Cols and Rows
  // claim is not drawn rather than read out of range.
  if (grid.Cols < 2 || grid.Rows < 2 || static_cast<int32_t>(grid.Grid.size()) < grid.Cols) return;
  for (const auto& column : grid.Grid)
    if (static_cast<int32_t>(column.size()) < grid.Rows) return;
  // Flipping walks texture columns or rows from the far end while the grid points stay in order,
  // mirroring the picture over the same mesh.
  const int32_t da = (fx & FX2D_FLIPX) ? -1 : 1;
  const int32_t db = (fx & FX2D_FLIPY) ? -1 : 1;
  const int32_t aStart = da > 0 ? 0 : grid.Cols - 1;
  const int32_t bStart = db > 0 ? 0 : grid.Rows - 1;
  // Texture v counts down from V, so grid row 0 maps to v = V.
  const float V = texture->V;
  sprite2d_BeginQuads(texture, fx);
  if (fx & FX_COLOR) {
    *fx2dAlpha = alpha;
    glColor4ubv(fx2dColor.data());
  } else {
    glColor4ub(255, 255, 255, alpha);
  }
  int32_t a = aStart;
  for (int32_t i = 0; i < grid.Cols - 1; ++i, a += da) {
    int32_t b = bStart;
    for (int32_t j = 0; j < grid.Rows - 1; ++j, b += db) {
      const zglTPoint2D& p1 = grid.Grid[i][j];
      const zglTPoint2D& p2 = grid.Grid[i + 1][j];
      const zglTPoint2D& p3 = grid.Grid[i + 1][j + 1];
      const zglTPoint2D& p4 = grid.Grid[i][j + 1];
      // Corners go (i,j), (i+1,j), (i+1,j+1), (i,j+1); with Cols 3 and U 1, u is 0.5 and cell 0
      // spans 0 to 0.5, or 1.0 to 0.5 when flipped (a starts at 2, da -1).
      glTexCoord2f(a * u + ox, V - b * v - oy);
      glVertex2f(x + p1.X, y + p1.Y);
      glTexCoord2f((a + da) * u + ox, V - b * v - oy);
      glVertex2f(x + p2.X, y + p2.Y);
      glTexCoord2f((a + da) * u + ox, V - (b + db) * v - oy);
      glVertex2f(x + p3.X, y + p3.Y);
      glTexCoord2f(a * u + ox, V - (b + db) * v - oy);
      glVertex2f(x + p4.X, y + p4.Y);
    }
  }
  sprite2d_EndQuads();
}

}  // namespace

void sgrid2d_Draw(zglPTexture Texture, float X, float Y, const zglTGrid2D* Grid, uint8_t Alpha, uint32_t FX) {
  if (!Texture || !Grid || Grid->Cols < 2 || Grid->Rows < 2) return;
  DrawGrid(Texture, X, Y, *Grid, Texture->U / (Grid->Cols - 1), Texture->V / (Grid->Rows - 1), 0, 0, Alpha,
           FX);
}

void cgrid2d_Draw(zglPTexture Texture, float X, float Y, const zglTGrid2D* Grid, const zglTRect& CutRect,
                  uint8_t Alpha, uint32_t FX) {
  if (!Texture || !Grid || Grid->Cols < 2 || Grid->Rows < 2) return;
  // Width 256 with U 1 gives pu 1/256, so CutRect X 64, W 128 on 3 columns starts at u 0.25 with
  // steps of 0.25; CutRect.Y counts down from V.
  const float pu = Texture->U / Texture->Width;
  const float pv = Texture->V / Texture->Height;
  DrawGrid(Texture, X, Y, *Grid, pu * CutRect.W / (Grid->Cols - 1), pv * CutRect.H / (Grid->Rows - 1),
           pu * CutRect.X, pv * CutRect.Y, Alpha, FX);
}

}  // namespace zgl
