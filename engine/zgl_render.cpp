/*
 * Sets up the OpenGL projection for 2D or 3D drawing and keeps a stack of scissor rectangles. Both
 * mode setters first flush the 2D batch and reset the camera, then rebuild the projection, the
 * modelview and the viewport. SetCurrentMode replays the last mode after the target or size
 * changes. scissor_Begin converts a logical rectangle through the camera and the resolution
 * correction into window pixels. It pushes the previous clip rectangle onto tScissor and makes the
 * new one current; scissor_End pops it back.
 */
#include "engine/zgl_render.h"

#include <cmath>

#include "engine/zgl_application.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_main.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_window.h"
#include "platform/rounding.h"

namespace zgl {

namespace {

// The common start of both modes: flush, take the camera off, select the target's camera.
void BeginModeChange() {
  batch2d_Flush();
  cam2d_PopMatrix();
  cam2d_Select();
}

int32_t Trunc(double value) {
  // NaN and values outside the int32 range give 0 instead of an undefined conversion.
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

void Set2DMode() {
  oglMode = 2;
  BeginModeChange();
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (oglTarget == TARGET_SCREEN) {
    // With resolution correction the borders are taken off: oglWidth 800, scrAddCX 40 and scrResCX
    // 1 give a width of 720.
    if (appFlags & CORRECT_RESOLUTION)
      glOrtho(0, platform::RoundToInt(oglWidth - 2.0 * scrAddCX / scrResCX),
              platform::RoundToInt(oglHeight - 2.0 * scrAddCY / scrResCY), 0, -1, 1);
    else
      glOrtho(0, wndWidth, wndHeight, 0, -1, 1);
  } else {
    // For a texture target, y grows upward, the opposite of the screen projection.
    glOrtho(0, oglWidth, 0, oglHeight, -1, 1);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  scr_SetViewPort();
  // The camera is applied after the identity load, since the load would wipe it.
  if (cam2d->Apply) cam2d_Set(cam2d->Global);
}

void Set3DMode(float FOVY) {
  oglMode = 3;
  oglFOVY = FOVY;
  BeginModeChange();
  // The vertex colour is reset so that 3D drawing is not tinted by the last 2D colour.
  glColor4ub(255, 255, 255, 255);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(oglFOVY, static_cast<double>(oglWidth) / oglHeight, oglzNear, oglzFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  scr_SetViewPort();
}

void SetCurrentMode() {
  // Any mode other than 2 replays 3D with the stored field of view.
  if (oglMode == 2)
    Set2DMode();
  else
    Set3DMode(oglFOVY);
}

void scissor_Begin(int32_t X, int32_t Y, int32_t Width, int32_t Height, bool ConsiderCamera) {
  batch2d_Flush();
  // A negative size is an empty region: it clips everything and is popped by its own end.
  if (Width < 0 || Height < 0) Width = Height = 0;
  if (ConsiderCamera) {
    const zglTCamera2D& cam = *cam2d->Global;
    if (cam2d->OnlyXY) {
      X = Trunc(X - cam.X);
      Y = Trunc(Y - cam.Y);
    } else {
      // Zoom acts around the camera centre: centre 400, camera X 0, zoom 2 and X 300 give 400 +
      // (300-400)*2 = 200.
      X = Trunc(cam.Center.X + (X - cam.Center.X - cam.X) * cam.Zoom.X);
      Y = Trunc(cam.Center.Y + (Y - cam.Center.Y - cam.Y) * cam.Zoom.Y);
      Width = Trunc(Width * cam.Zoom.X);
      Height = Trunc(Height * cam.Zoom.Y);
    }
  }
  if (appFlags & CORRECT_RESOLUTION) {
    X = platform::RoundToInt(X * scrResCX + scrAddCX);
    Y = platform::RoundToInt(Y * scrResCY + scrAddCY);
    Width = platform::RoundToInt(Width * scrResCX);
    Height = platform::RoundToInt(Height * scrResCY);
  }
  glEnable(GL_SCISSOR_TEST);
  // glScissor counts Y from the bottom: wndHeight 600, Y 100 and Height 50 give 450.
  glScissor(X, wndHeight - Y - Height, Width, Height);
  // The stack grows only when nesting goes deeper than before; entries are reused afterwards.
  if (tSCount >= static_cast<int32_t>(tScissor.size())) tScissor.resize(tSCount + 1);
  tScissor[tSCount++] = zglTScissorRect{render2dClipX, render2dClipY, render2dClipW, render2dClipH};
  render2dClipX = X;
  render2dClipY = Y;
  render2dClipW = Width;
  render2dClipH = Height;
  render2dClipXW = X + Width;
  render2dClipYH = Y + Height;
}

void scissor_End() {
  batch2d_Flush();
  if (tSCount == 0) return;
  const zglTScissorRect r = tScissor[--tSCount];
  render2dClipX = r.X;
  render2dClipY = r.Y;
  render2dClipW = r.W;
  render2dClipH = r.H;
  render2dClipXW = r.X + r.W;
  render2dClipYH = r.Y + r.H;
  // Popping the last entry restores the clip from before any scissor and switches the test off.
  if (tSCount == 0) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.X, wndHeight - r.Y - r.H, r.W, r.H);
  }
}

}  // namespace zgl
