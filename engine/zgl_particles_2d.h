#pragma once
// The engine's own 2D particle engine. Nothing in the program creates emitters; only the clearing
// at shutdown runs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_textures.h"

namespace zgl {

// One parameter curve of an emitter (times and values).
struct zglTEmitterCurve {
  std::vector<float> Times;
  std::vector<float> Values;
};

struct zglTEmitter2D;
using zglPEmitter2D = zglTEmitter2D*;

struct zglTEmitter2D {
  uint32_t Type = 0;
  std::string TextureFile;  // the texture's file name
  zglPTexture Texture = nullptr;
  zglTEmitterCurve Curves[7];  // life, colour, alpha, size, angle, velocity, spin
};

struct zglTPEngine2D {
  struct {
    uint32_t Emitters = 0;
    uint32_t Particles = 0;
  } Count;
  std::vector<zglPEmitter2D> List;
  std::vector<zglPEmitter2D> ListU;  // emitters in update order
};
using zglPPEngine2D = zglTPEngine2D*;

extern zglTPEngine2D _pengine;
extern zglPPEngine2D pengine2d;

void pengine2d_Set(zglPPEngine2D PEngine);
// Frees every emitter of the engine in use and empties its lists.
void pengine2d_ClearAll();
// Releases the emitter's file name and curves, frees it and clears the pointer; nil: nothing.
void emitter2d_Free(zglPEmitter2D& Emitter);

// Fills the application core's hooks for both dormant 2D engines.
void engines2d_StartUp();

}  // namespace zgl
