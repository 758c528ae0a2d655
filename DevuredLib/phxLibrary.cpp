#include "DevuredLib/phxLibrary.h"

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxDevice.h"
#include "DevuredLib/phxGraphics.h"
#include "DevuredLib/phxMath.h"

namespace phxLibrary {

void StartUp() {
  phxMath::InitSinCosTable();
  FastGEO::Initialize();
  phxGraphics::StartUp();
  phxDevice::StartUp();
}

void ShutDown() {
  phxDevice::ShutDown();
  phxGraphics::ShutDown();
  FastGEO::Finalize();
}

}  // namespace phxLibrary
