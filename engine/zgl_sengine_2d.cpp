/*
 * Keeps the sprite engine in use, falling back to the module's own. Clearing frees every sprite
 * after calling its OnFree callback.
 */
#include "engine/zgl_sengine_2d.h"

namespace zgl {

zglTSEngine2D _sengine;
zglPSEngine2D sengine2d = &_sengine;

void sengine2d_Set(zglPSEngine2D SEngine) { sengine2d = SEngine ? SEngine : &_sengine; }

void sengine2d_ClearAll() {
  for (zglPSprite2D& sprite : sengine2d->List) {
    if (!sprite) continue;
    if (sprite->OnFree) sprite->OnFree(sprite);
    delete sprite;
    sprite = nullptr;
  }
  sengine2d->List.clear();
  sengine2d->Count = 0;
}

}  // namespace zgl
