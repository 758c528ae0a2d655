// The dormant 2D sprite and particle engines: only their clearing at shutdown runs.
#include <gtest/gtest.h>

#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_particles_2d.h"
#include "engine/zgl_sengine_2d.h"
#include "engine/zgl_startup.h"

namespace {

int freed = 0;
// Counts the calls to OnFree, so the test can tell which sprites ran it.
void CountFree(zgl::zglPSprite2D) { ++freed; }

TEST(ZglEngines2D_Shutdown, ClearingFreesSpritesAndEmittersOfTheDefaultEngines) {
  zgl::zglTStartUpSteps steps;
  // Only the engines2D step is set, which hooks the 2D engines' clearing into the shutdown hooks.
  steps.engines2D = zgl::engines2d_StartUp;
  zgl::zgl_StartUp(steps);
  freed = 0;
  auto* a = new zgl::zglTSprite2D;
  // Only the first sprite has OnFree, so exactly 1 call is expected.
  a->OnFree = CountFree;
  zgl::_sengine.List = {a, new zgl::zglTSprite2D};
  zgl::_sengine.Count = 2;
  zgl::_pengine.List = {new zgl::zglTEmitter2D, new zgl::zglTEmitter2D};
  zgl::_pengine.Count.Emitters = 2;
  zgl::zglTSEngine2D other;
  // Selecting another engine first checks that clearing goes back to the default engine.
  zgl::sengine2d_Set(&other);  // the shutdown chooses the default engine first
  zgl::hooks.spriteEngineClearAll();
  zgl::hooks.particleEngineClearAll();
  EXPECT_EQ(freed, 1);
  EXPECT_TRUE(zgl::_sengine.List.empty());
  EXPECT_EQ(zgl::_sengine.Count, 0);
  EXPECT_TRUE(zgl::_pengine.List.empty());
  EXPECT_EQ(zgl::sengine2d, &zgl::_sengine);
  EXPECT_EQ(zgl::zgl_Get(zgl::MANAGER_EMITTER2D), reinterpret_cast<uintptr_t>(&zgl::_pengine));
  zgl::zglPEmitter2D none = nullptr;
  // Freeing a null emitter must return without effect.
  zgl::emitter2d_Free(none);
  // Starts up again with default steps after the test.
  zgl::zgl_StartUp();
}

}  // namespace
