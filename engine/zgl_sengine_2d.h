#pragma once
// The engine's own 2D sprite engine. Nothing in the program creates engine sprites; only the
// clearing at shutdown runs.
#include <cstdint>
#include <vector>

#include "engine/zgl_textures.h"

namespace zgl {

struct zglTSprite2D;
using zglPSprite2D = zglTSprite2D*;
struct zglTSEngine2D;
using zglPSEngine2D = zglTSEngine2D*;

struct zglTSprite2D {
  int32_t ID = 0;
  zglPSEngine2D Manager = nullptr;
  zglPTexture Texture = nullptr;
  bool Destroy = false;
  uint32_t Layer = 0;
  float X = 0, Y = 0, W = 0, H = 0, Angle = 0, Frame = 0;
  int32_t Alpha = 255;
  uint32_t FxFlags = 0;
  void (*OnInit)(zglPSprite2D Sprite) = nullptr;
  void (*OnDraw)(zglPSprite2D Sprite) = nullptr;
  void (*OnProc)(zglPSprite2D Sprite) = nullptr;
  void (*OnFree)(zglPSprite2D Sprite) = nullptr;
};

struct zglTSEngine2D {
  int32_t Count = 0;
  std::vector<zglPSprite2D> List;
};

extern zglTSEngine2D _sengine;
extern zglPSEngine2D sengine2d;

// Chooses the engine in use (nil: the module's own).
void sengine2d_Set(zglPSEngine2D SEngine);
// Calls each sprite's OnFree when set, frees the sprites and empties the list.
void sengine2d_ClearAll();

}  // namespace zgl
