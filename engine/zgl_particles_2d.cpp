/*
 * Holds the default 2D particle engine and a pointer to the engine in use; pengine2d_Set with
 * nullptr falls back to the default. engines2d_StartUp registers hooks that point both 2D engines
 * back at their defaults before clearing them.
 */
#include "engine/zgl_particles_2d.h"

#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sengine_2d.h"

namespace zgl {

zglTPEngine2D _pengine;
zglPPEngine2D pengine2d = &_pengine;

void pengine2d_Set(zglPPEngine2D PEngine) { pengine2d = PEngine ? PEngine : &_pengine; }

void emitter2d_Free(zglPEmitter2D& Emitter) {
  delete Emitter;
  Emitter = nullptr;
}

void pengine2d_ClearAll() {
  for (zglPEmitter2D& emitter : pengine2d->List) emitter2d_Free(emitter);
  pengine2d->List.clear();
  // ListU's entries are dropped here without being freed.
  pengine2d->ListU.clear();
  pengine2d->Count.Emitters = 0;
  pengine2d->Count.Particles = 0;
}

void engines2d_StartUp() {
  hooks.spriteEngineClearAll = [] {
    sengine2d_Set(nullptr);
    sengine2d_ClearAll();
  };
  hooks.particleEngineClearAll = [] {
    pengine2d_Set(nullptr);
    pengine2d_ClearAll();
  };
  hooks.query[MANAGER_EMITTER2D] = [] { return reinterpret_cast<uintptr_t>(&_pengine); };
}

}  // namespace zgl
