#include "DevuredLib/phxLibrary.h"

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxDevice.h"
#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxGraphics.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxMath.h"

namespace phxLibrary {

void StartUp() {
  // Images, fonts, polygon sprites, particles, skins and the GUI load and draw through the engine
  // from here, whatever was bound before.
  phxEngineLink::BindEngineLink(nullptr);
  phxMath::InitSinCosTable();
  FastGEO::Initialize();
  phxGraphics::StartUp();
  phxDevice::StartUp();
  phxGuiEngine::GuiEngineInitialization();
  phxGuiControls::RegisterGuiControls();
}

void ShutDown() {
  phxGuiEngine::GuiEngineFinalization();
  phxDevice::ShutDown();
  phxGraphics::ShutDown();
  FastGEO::Finalize();
}

}  // namespace phxLibrary
