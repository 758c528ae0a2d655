#pragma once
// The 2D camera: an offset, a rotation and a zoom about a centre, applied as a model-view matrix,
// one camera system per kind of target.
#include <array>
#include <cstdint>

#include "engine/zgl_types.h"

namespace zgl {

struct zglTCamera2D {
  float X = 0;
  float Y = 0;
  float Angle = 0;
  zglTPoint2D Zoom{1, 1};
  zglTPoint2D Center{0, 0};
};
using zglPCamera2D = zglTCamera2D*;

struct zglTCameraSystem {
  zglPCamera2D Global = nullptr;
  bool Apply = false;
  bool OnlyXY = true;
  float CX = 0, CY = 0;
  float ZoomX = 1, ZoomY = 1;
};

extern zglTCamera2D constCamera2D;
// Indexed by TARGET_SCREEN and TARGET_TEXTURE (element 0 unused).
extern std::array<zglTCameraSystem, 3> cam2dTarget;
extern zglTCameraSystem* cam2d;

void cam2d_Init(zglTCamera2D& Camera);
void cam2d_Set(zglPCamera2D Camera);

// Selects the camera system of the current target.
void cam2d_Select();
// Takes the camera's matrix off the model-view stack when it is there (a mode change rebuilds the
// matrices and sets the camera again).
void cam2d_PopMatrix();
void cam2d_ResetState();

}  // namespace zgl
