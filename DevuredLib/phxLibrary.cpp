#include "DevuredLib/phxLibrary.h"

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxDevice.h"
#include "DevuredLib/phxGraphics.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxSkin.h"

namespace phxLibrary {

void StartUp() {
  phxMath::InitSinCosTable();
  FastGEO::Initialize();
  phxGraphics::StartUp();
  phxDevice::StartUp();
  phxGuiEngine::GuiEngineInitialization();
  phxGuiControls::RegisterGuiControls();
  // Skins load their textures and draw through the engine, and so do the GUI's outlines,
  // overlays and pictures.
  phxSkin::UseEngineSkinBackend();
  phxGuiEngine::UseEnginePrimitives();
}

void ShutDown() {
  phxGuiEngine::GuiEngineFinalization();
  phxDevice::ShutDown();
  phxGraphics::ShutDown();
  FastGEO::Finalize();
}

}  // namespace phxLibrary
