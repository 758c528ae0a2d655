/*
 * Keeps one 2D camera state per render target and applies a camera as a model-view matrix.
 * cam2d_Select points cam2d at the screen or texture slot, and cam2d_Set then flushes the 2D
 * batch, pops any earlier camera matrix and either falls back to constCamera2D with the simple
 * screen test or pushes the camera's matrix and switches sprites to the camera test. cameraPushed
 * lets each push be undone at most once.
 */
#include "engine/zgl_camera_2d.h"

#include <cmath>

#include "engine/zgl_direct3d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_screen.h"
#include "platform/rounding.h"

namespace zgl {

zglTCamera2D constCamera2D;
std::array<zglTCameraSystem, 3> cam2dTarget;
zglTCameraSystem* cam2d = &cam2dTarget[TARGET_SCREEN];

namespace {

// Whether a camera matrix sits on the model-view stack now. Kept apart from Apply (a camera is
// set) so the matrix is never popped twice when a mode change re-applies the camera.
bool cameraPushed = false;

// Runs f with d3dMatrixMode set to 0, then restores the previous mode, whatever it was.
template <typename F>
void OnModelView(F&& f) {
  int32_t mode = d3dMatrixMode;
  d3dMatrixMode = 0;
  f();
  d3dMatrixMode = mode;
}

}  // namespace

void cam2d_PopMatrix() {
  if (!cameraPushed) return;
  cameraPushed = false;
  OnModelView([] { glPopMatrix(); });
}

void cam2d_Select() { cam2d = &cam2dTarget[oglTarget == TARGET_TEXTURE ? TARGET_TEXTURE : TARGET_SCREEN]; }

void cam2d_Init(zglTCamera2D& Camera) {
  Camera.X = 0;
  Camera.Y = 0;
  Camera.Angle = 0;
  Camera.Zoom = zglTPoint2D{1, 1};
  Camera.Center = zglTPoint2D{(oglWidth - scrSubCX) / 2.0f, (oglHeight - scrSubCY) / 2.0f};
}

void cam2d_Set(zglPCamera2D Camera) {
  // Flushing first draws the batched sprites under the old camera.
  batch2d_Flush();
  cam2d_PopMatrix();
  if (!Camera) {
    cam2d->Global = &constCamera2D;
    cam2d->Apply = false;
    sprite2d_InScreen = sprite2d_InScreenSimple;
    return;
  }
  cam2d->Global = Camera;
  cam2d->Apply = true;
  // No rotation and unit zoom: only the X/Y translation is pushed.
  cam2d->OnlyXY = Camera->Angle == 0 && Camera->Zoom.X == 1 && Camera->Zoom.Y == 1;
  if (Camera->Zoom.X != cam2d->ZoomX || Camera->Zoom.Y != cam2d->ZoomY) {
    double w = (oglWidth - scrSubCX) / static_cast<double>(Camera->Zoom.X);
    double h = (oglHeight - scrSubCY) / static_cast<double>(Camera->Zoom.Y);
    // Clip radius is the zoomed view's diagonal over 1.5, recomputed only when the zoom changes;
    // an 800x600 view at zoom 1 gives 1000 / 1.5, rounded to 667.
    render2dClipR = platform::RoundToInt(std::sqrt(w * w + h * h) / 1.5);
  }
  cam2d->CX = Camera->X + Camera->Center.X;
  cam2d->CY = Camera->Y + Camera->Center.Y;
  cam2d->ZoomX = Camera->Zoom.X;
  cam2d->ZoomY = Camera->Zoom.Y;
  OnModelView([&] {
    glPushMatrix();
    cameraPushed = true;
    // Zoom and rotation act about Center: move it to the origin, scale, rotate, move back.
    if (!cam2d->OnlyXY) {
      glTranslatef(Camera->Center.X, Camera->Center.Y, 0);
      if (Camera->Zoom.X != 1 || Camera->Zoom.Y != 1) glScalef(Camera->Zoom.X, Camera->Zoom.Y, 1);
      if (Camera->Angle != 0) glRotatef(Camera->Angle, 0, 0, 1);
      glTranslatef(-Camera->Center.X, -Camera->Center.Y, 0);
    }
    if (Camera->X != 0 || Camera->Y != 0) glTranslatef(-Camera->X, -Camera->Y, 0);
  });
  sprite2d_InScreen = sprite2d_InScreenCamera;
}

void cam2d_ResetState() {
  constCamera2D = zglTCamera2D{};
  // Every slot starts pointing at constCamera2D.
  for (zglTCameraSystem& system : cam2dTarget) system = zglTCameraSystem{&constCamera2D};
  cam2d = &cam2dTarget[TARGET_SCREEN];
  cameraPushed = false;
}

}  // namespace zgl
