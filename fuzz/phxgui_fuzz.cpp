// "PHXGUI" on any bytes: the project is read into a fresh engine with every standard control class
// registered, then read again as a project merged into the one loaded (whose every name and
// control it meets a second time), its tree told it is loaded, updated once and rendered once on
// the software device. The project's script never runs: nothing runs it before Init, which is not
// called.
#include <memory>
#include <string>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_textures.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

namespace {

// A skin with every element of every standard control, each a small piece of one texture.
std::unique_ptr<phxSkin::TPHXSkin> skin;

void MakeSkin() {
  skin = std::make_unique<phxSkin::TPHXSkin>(zgl::tex_CreateZero(64, 64, 0xFFC0C0C0u, zgl::TEX_DEFAULT_2D));
  std::vector<std::string> controls;
  phxSkin::TPHXSkinFactory::DefaultControls(controls);
  int32_t at = 0;
  for (const std::string& control : controls) {
    std::vector<std::string> elements;
    phxSkin::TPHXSkinFactory::DefaultElements(elements, control);
    for (const std::string& element : elements) {
      skin->GetElements().Add(element, (at % 8) * 8, (at / 8 % 8) * 8, 8, 8)->SetFixedMargins({2, 2, 2, 2});
      ++at;
    }
  }
  skin->Initialize();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  phxLibrary::StartUp();
  MakeSkin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  using namespace phxGuiEngine;
  TPHXGuiEngine engine;
  engine.SetSkin(skin.get());
  if (!fuzz_support::ReadsStream(
          Data, Size, [&](phxStreams::TStream& s) { engine.GetProject()->LoadFromStream(s, true, false); }))
    return 0;
  // A merge that fails part way keeps what it read before the fault; that tree is drawn too.
  fuzz_support::ReadsStream(
      Data, Size, [&](phxStreams::TStream& s) { engine.GetProject()->LoadFromStream(s, false, false); });
  if (TPHXContainer* root = engine.GetRoot()) root->Loaded();
  engine.Update(0.02f);
  engine.Render();
  engine.RenderFront();
  return 0;
}
