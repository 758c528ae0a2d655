#include "game/GameStartUp.h"

#include "DevuredLib/phxHelperClasses.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_startup.h"
#include "game/Game.h"
#include "game/GameObjects.h"
#include "scene/phxHiddenObject_container.h"

namespace GameStartUp {

void StartUnits() {
  zgl::zgl_StartUp(zgl::zgl_EngineSteps());
  phxLibrary::StartUp();
  phxHiddenObject::RegisterSceneControls();
  phxParticle::TPHXParticleRandom::Initialize();
  phxHelperClasses::InitAPPDataFolder();
  Game_Main::InitGlobals();
}

void StopUnits() {
  Game_Main::GameObjects().FreeAll();
  phxLibrary::ShutDown();
}

}  // namespace GameStartUp
