// A scene save on any bytes: a GUI project holding scene controls, read as the scene engine reads
// a saved scene (every standard and scene control class registered), its tree told it is loaded,
// updated once and rendered once on the software device. Scripts never run.
#include <memory>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxLibrary.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  phxLibrary::StartUp();
  phxHiddenObject::RegisterSceneControls();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  phxHiddenObject::TPHXGuiEngineEX engine(nullptr, nullptr, false);
  if (!fuzz_support::ReadsStream(
          Data, Size, [&](phxStreams::TStream& s) { engine.GetProject()->LoadFromStream(s, true, false); }))
    return 0;
  if (phxGuiEngine::TPHXContainer* root = engine.GetRoot()) root->Loaded();
  engine.Update(0.02f);
  engine.Render();
  return 0;
}
