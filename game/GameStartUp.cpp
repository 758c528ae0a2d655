#include "game/GameStartUp.h"

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxDevice.h"
#include "DevuredLib/phxGraphics.h"
#include "DevuredLib/phxHelperClasses.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_main.h"
#include "game/Game.h"

namespace GameStartUp {

void StartUnits() {
  zgl::zgl_StartUp(zgl::zgl_EngineSteps());
  phxMath::InitSinCosTable();
  FastGEO::Initialize();
  phxGraphics::InitializePixelMap();
  phxDevice::TPHXProviderFactory::Initialize();
  phxParticle::TPHXParticleRandom::Initialize();
  phxHelperClasses::InitAPPDataFolder();
  Game_Main::InitGlobals();
}

}  // namespace GameStartUp
