/*
 * Merges consecutive 2D draws into one glBegin/glEnd run and keeps the clip rectangle that the
 * off-screen tests use. Between batch2d_Begin and batch2d_End, each draw calls batch2d_Check. That
 * call closes the open primitive when mode, texture, blend bit or smooth bit differ, and reports
 * whether the caller must enable its states and open a new one. batch2d_Flush closes the open
 * primitive and disables the states; b2dNew is true whenever no primitive is open.
 */
#include "engine/zgl_render_2d.h"

#include <cmath>

#include "engine/zgl_camera_2d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_fx.h"

namespace zgl {

bool render2dClip = false;
int32_t render2dClipX = 0, render2dClipY = 0, render2dClipW = 0, render2dClipH = 0;
int32_t render2dClipXW = 0, render2dClipYH = 0;
int32_t render2dClipR = 0;
zglTInScreen sprite2d_InScreen = sprite2d_InScreenSimple;
std::vector<zglTScissorRect> tScissor;
int32_t tSCount = 0;

bool b2dStarted = false;
bool b2dNew = true;
uint32_t b2dBatches = 0;
uint32_t b2dCurMode = 0;
uint32_t b2dCurFX = 0;
uint32_t b2dCurBlend = 0;
uint32_t b2dCurSmooth = 0;
zglPTexture b2dCurTex = nullptr;
uint32_t b2dCurBlendMode = 0;
uint32_t b2dCurColorMode = 0;

void batch2d_Begin() {
  b2dNew = true;
  b2dStarted = true;
  b2dBatches = 0;
}

void batch2d_End() {
  batch2d_Flush();
  b2dStarted = false;
}

void batch2d_Flush() {
  // There is nothing to close before Begin or when no primitive is open; each real close counts
  // one batch.
  if (!b2dStarted || b2dNew) return;
  ++b2dBatches;
  b2dNew = true;
  glEnd();
  glDisable(GL_TEXTURE_2D);
  // The blend bit tells whether the draw had enabled blending or alpha testing.
  if (b2dCurBlend)
    glDisable(GL_BLEND);
  else
    glDisable(GL_ALPHA_TEST);
  if (b2dCurSmooth) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
  }
}

bool batch2d_Check(uint32_t Mode, uint32_t FX, zglPTexture Texture) {
  uint32_t blend = FX & FX_BLEND, smooth = FX & PR2D_SMOOTH;
  // Other FX bits do not split a batch; they are only recorded in b2dCurFX.
  if (Mode != b2dCurMode || Texture != b2dCurTex || blend != b2dCurBlend || smooth != b2dCurSmooth) {
    if (!b2dNew) batch2d_Flush();
    b2dNew = true;
  }
  b2dCurMode = Mode;
  b2dCurTex = Texture;
  b2dCurFX = FX;
  b2dCurBlend = blend;
  b2dCurSmooth = smooth;
  // Returns true once per new primitive: the first draw after a flush opens it, and later matching
  // draws only add vertices.
  bool result = b2dNew;
  b2dNew = false;
  return result;
}

namespace {

// The box test against the clip rectangle moved by (dx, dy); a rotated box is widened.
bool InClipRect(float X, float Y, float W, float H, float Angle, float dx, float dy) {
  float left = render2dClipX + dx, right = render2dClipXW + dx;
  float top = render2dClipY + dy, bottom = render2dClipYH + dy;
  if (Angle == 0) return left < X + W && X < right && top < Y + H && Y < bottom;
  // A rotated box is tested against a box widened by parts of both sides, not against its true
  // corners.
  return left < X + W + H / 2 && right > X - W - H / 2 && top < Y + H + W / 2 && bottom > Y - W - H / 2;
}

}  // namespace

bool sprite2d_InScreenSimple(float X, float Y, float W, float H, float Angle) {
  return InClipRect(X, Y, W, H, Angle, 0, 0);
}

bool sprite2d_InScreenCamera(float X, float Y, float W, float H, float Angle) {
  if (cam2d->OnlyXY) return InClipRect(X, Y, W, H, Angle, cam2d->Global->X, cam2d->Global->Y);
  // Under a rotating or zooming camera the test becomes a circle: the distance from the sprite
  // centre to the camera centre is compared with render2dClipR plus half of W+H.
  float dx = X + W / 2 - cam2d->CX, dy = Y + H / 2 - cam2d->CY;
  return std::sqrt(dx * dx + dy * dy) < render2dClipR + (W + H) / 2;
}

void render2d_SetClipSize(int32_t Width, int32_t Height) {
  render2dClipW = Width;
  render2dClipH = Height;
  // Only the size changes; the right and bottom edges are recomputed from the kept origin.
  render2dClipXW = render2dClipX + Width;
  render2dClipYH = render2dClipY + Height;
}

void render2d_ResetState() {
  render2dClip = false;
  render2dClipX = render2dClipY = render2dClipW = render2dClipH = 0;
  render2dClipXW = render2dClipYH = render2dClipR = 0;
  sprite2d_InScreen = sprite2d_InScreenSimple;
  tScissor.clear();
  tSCount = 0;
  b2dStarted = false;
  b2dNew = true;
  b2dBatches = 0;
  b2dCurMode = b2dCurFX = b2dCurBlend = b2dCurSmooth = 0;
  b2dCurTex = nullptr;
  b2dCurBlendMode = b2dCurColorMode = 0;
}

}  // namespace zgl
