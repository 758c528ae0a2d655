#include "game/GameStartUp.h"

#include "DevuredLib/phxHelperClasses.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_application.h"
#include "engine/zgl_main.h"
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
  // A start that failed once the engine stood (a data file the game cannot run without) left it
  // standing, its window open, for the error box: the engine's own end takes it down now, the
  // game's objects first, as the main loop's end does. Left to the program's statics, they reached
  // for lists that had ended before them.
  if (zgl::appInitialized) zgl::zgl_Destroy();
  Game_Main::GameObjects().FreeAll();
  phxLibrary::ShutDown();
}

}  // namespace GameStartUp
