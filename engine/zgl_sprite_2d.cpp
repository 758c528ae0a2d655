/*
 * Draws one textured quad per call, with texture coordinates from a frame of the texture's frame
 * table or from a pixel rectangle of its picture. Both draws pass four corner coordinates to
 * DrawQuad, which scales about the centre, adds per-corner offsets, culls, rotates and colours. It
 * then sends the vertices through sprite2d_BeginQuads and sprite2d_EndQuads, which keep one
 * GL_QUADS list open while the 2D batch runs.
 */
#include "engine/zgl_sprite_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_math_2d.h"
#include "engine/zgl_render_2d.h"

namespace zgl {

// Row 1 swaps vertices 0 and 1 and vertices 2 and 3, row 2 swaps 0 and 3 and 1 and 2, and row 3
// does both; row 0 keeps the frame's order.
const uint8_t FLIP_TEXCOORD[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};

void sprite2d_BeginQuads(zglPTexture Texture, uint32_t FX) {
  // While batching, a false batch2d_Check keeps the open list and sets no state; otherwise the
  // states are set and a new list begins.
  if (b2dStarted && !batch2d_Check(GL_QUADS, FX, Texture)) return;
  if (FX & FX_BLEND)
    glEnable(GL_BLEND);
  else
    glEnable(GL_ALPHA_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Texture->ID);
  glBegin(GL_QUADS);
}

void sprite2d_EndQuads() {
  // While batching, the list stays open for later draws; otherwise both blending and alpha test
  // are disabled, since Begin enabled one of them.
  if (b2dStarted) return;
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
}

namespace {

void SetColour(uint8_t alpha, uint32_t fx) {
  if (fx & FX_COLOR) {
    *fx2dAlpha = alpha;
    glColor4ubv(fx2dColor.data());
  } else {
    glColor4ub(255, 255, 255, alpha);
  }
}

// Draws the quad with corner texture coordinates tc (top-left, top-right, bottom-right,
// bottom-left) after scaling, culling and rotation.
void DrawQuad(zglPTexture texture, float x, float y, float w, float h, float angle, const zglTPoint2D tc[4],
              uint8_t alpha, uint32_t fx) {
  // Scaling keeps the centre: w = 100 and fx2dSX = 0.5 move x right by 25 and leave w = 50, so the
  // centre stays at x + 50.
  if (fx & FX2D_SCALE) {
    x += (w - w * fx2dSX) / 2;
    y += (h - h * fx2dSY) / 2;
    w *= fx2dSX;
    h *= fx2dSY;
  }
  const bool vchange = (fx & FX2D_VCHANGE) != 0;
  const float dx[4] = {vchange ? fx2dVX1 : 0, vchange ? fx2dVX2 : 0, vchange ? fx2dVX3 : 0,
                       vchange ? fx2dVX4 : 0};
  const float dy[4] = {vchange ? fx2dVY1 : 0, vchange ? fx2dVY2 : 0, vchange ? fx2dVY3 : 0,
                       vchange ? fx2dVY4 : 0};
  if (render2dClip) {
    if (!vchange) {
      if (!sprite2d_InScreen(x, y, w, h, angle)) return;
    } else {
      // With moved corners, culling tests a box around all four displaced corners rather than the
      // plain rectangle.
      float xs[4] = {x + dx[0], x + w + dx[1], x + w + dx[2], x + dx[3]};
      float ys[4] = {y + dy[0], y + dy[1], y + h + dy[2], y + h + dy[3]};
      float mx = *std::min_element(xs, xs + 4), my = *std::min_element(ys, ys + 4);
      float mw = *std::max_element(xs, xs + 4) - mx, mh = *std::max_element(ys, ys + 4) - my;
      if (!sprite2d_InScreen(mx, my, mw + std::fabs(x - mx) + std::fabs(mw - w),
                             mh + std::fabs(y - my) + std::fabs(mh - h), angle))
        return;
    }
  }
  zglTPoint2D corners[4];
  if (angle == 0) {
    corners[0] = {x + dx[0], y + dy[0]};
    corners[1] = {x + w + dx[1], y + dy[1]};
    corners[2] = {x + w + dx[2], y + h + dy[2]};
    corners[3] = {x + dx[3], y + h + dy[3]};
  } else {
    float cx, cy, x1, y1, x2, y2;
    // The rotation centre is fx2dRPX/fx2dRPY from the top-left with FX2D_RPIVOT, else the quad's
    // centre; x1..y2 are the edges relative to that centre.
    if (fx & FX2D_RPIVOT) {
      cx = x + fx2dRPX;
      cy = y + fx2dRPY;
      x1 = -fx2dRPX;
      y1 = -fx2dRPY;
      x2 = w - fx2dRPX;
      y2 = h - fx2dRPY;
    } else {
      cx = x + w / 2;
      cy = y + h / 2;
      x1 = -w / 2;
      y1 = -h / 2;
      x2 = w / 2;
      y2 = h / 2;
    }
    float s, c;
    m_SinCos(angle * 0.017453292f, s, c);
    const float lx[4] = {x1 + dx[0], x2 + dx[1], x2 + dx[2], x1 + dx[3]};
    const float ly[4] = {y1 + dy[0], y1 + dy[1], y2 + dy[2], y2 + dy[3]};
    for (int k = 0; k < 4; ++k) corners[k] = {lx[k] * c - ly[k] * s + cx, lx[k] * s + ly[k] * c + cy};
  }
  sprite2d_BeginQuads(texture, fx);
  const zglTColorBytes* vca[4] = {&fx2dVCA1, &fx2dVCA2, &fx2dVCA3, &fx2dVCA4};
  if (!(fx & FX2D_VCA)) SetColour(alpha, fx);
  for (int k = 0; k < 4; ++k) {
    if (fx & FX2D_VCA) glColor4ubv(vca[k]->data());
    glTexCoord2f(tc[k].X, tc[k].Y);
    glVertex2f(corners[k].X, corners[k].Y);
  }
  sprite2d_EndQuads();
}

}  // namespace

void asprite2d_Draw(zglPTexture Texture, float X, float Y, float W, float H, float Angle, uint16_t Frame,
                    uint8_t Alpha, uint32_t FX) {
  if (!Texture || Texture->FramesCoord.size() < 2) return;
  const uint32_t frames = static_cast<uint32_t>(Texture->FramesCoord.size() - 1);
  uint32_t frame = Frame;
  // Frames wrap into 1..frames: with 4 frames, 9 becomes 9 - (8 / 4) * 4 = 1 and 8 becomes 4; 0
  // maps to the last frame below.
  if (frame > frames) frame -= ((frame - 1) / frames) * frames;
  if (frame == 0) frame = frames;
  const zglTTextureCoord& coords = Texture->FramesCoord[frame];
  const uint8_t* flip = FLIP_TEXCOORD[(FX & 1) + (FX & 2)];
  const zglTPoint2D tc[4] = {coords[flip[0]], coords[flip[1]], coords[flip[2]], coords[flip[3]]};
  DrawQuad(Texture, X, Y, W, H, Angle, tc, Alpha, FX);
}

void csprite2d_Draw(zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                    const zglTRect& CutRect, uint8_t Alpha, uint32_t FX) {
  if (!Texture) return;
  // pu and pv are texture units per pixel, and V runs up from the bottom: with Height 256, V 1 and
  // CutRect.Y 0 the top is 1, and a 64-pixel-high cut ends at 0.75.
  const float pu = Texture->U / Texture->Width;
  const float pv = Texture->V / Texture->Height;
  const float left = pu * CutRect.X;
  const float top = pv * (Texture->Height - CutRect.Y);
  const float right = left + pu * CutRect.W;
  const float bottom = top - pv * CutRect.H;
  // Adding the span on one side and taking it from the other swaps the two edges' coordinates.
  const float fu = (FX & FX2D_FLIPX) ? right - left : 0;
  const float fv = (FX & FX2D_FLIPY) ? bottom - top : 0;
  const zglTPoint2D tc[4] = {
      {left + fu, top + fv}, {right - fu, top + fv}, {right - fu, bottom - fv}, {left + fu, bottom - fv}};
  DrawQuad(Texture, X, Y, W, H, Angle, tc, Alpha, FX);
}

}  // namespace zgl
