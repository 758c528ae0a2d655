// The scene's window piece skin presets on any bytes: the preset is read into a fresh skin of a
// 100 x 60 control whose picture holds every piece and written back, then the pieces are looked up
// and the frame is drawn on the software device (the offsets read place and repeat the pieces).
#include <algorithm>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_textures.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"
#include "scene/phxHiddenObject_pieceskins.h"

namespace {

using namespace phxHiddenObject;

struct Window {
  TPHXGuiEngine engine;
  std::unique_ptr<phxImage::TPHXImage> image;
  std::unique_ptr<TPHXControl> control;
  std::unique_ptr<TPHXGuiPicture> picture;
};

// Made once and never ended: ended among the process's statics, its image would clear the
// library's cached pattern look-up after that cache has ended.
Window* window = nullptr;

void MakeWindow() {
  window = new Window;
  window->image =
      std::make_unique<phxImage::TPHXImage>(zgl::tex_CreateZero(64, 64, 0xFFFFFFFFu, zgl::TEX_DEFAULT_2D));
  window->image->UpdateSize();
  // The background piece is the whole picture: a frame takes a quarter of the tiles of a small
  // piece, and an input still reaches whole and cut tiles in both directions.
  const struct {
    const char* name;
    int32_t width, height;
  } pieces[] = {{"left", 5, 20},
                {"right", 5, 20},
                {"up", 30, 5},
                {"down", 30, 5},
                {"corner_up_left", 8, 8},
                {"corner_up_right", 8, 8},
                {"corner_down_left", 8, 8},
                {"corner_down_right", 8, 8},
                {"back", 64, 64},
                {"center_up", 16, 10},
                {"center_bottom", 16, 10}};
  for (const auto& piece : pieces)
    window->image->GetPatterns().Add(std::string("window_") + piece.name, 0, 0, piece.width, piece.height);
  window->control.reset(NewControl<TPHXControl>(&window->engine, nullptr));
  window->control->SetPosition({10, 20});
  window->control->SetSize({100, 60});
  window->picture = std::make_unique<TPHXGuiPicture>(&window->engine);
  window->picture->SetImage(window->image.get());
}

// The frame is drawn with its insets taken within 256 pixels of the control: enough for every run
// to start, repeat and be cut on either side of the control's edges, in at most a few hundred
// pieces, where the widest frame the skin itself allows (its insets' own bound, which the unit
// tests draw) takes some 17,000 and made this the slowest target by far.
void CapFrame(TWindowPegaPedacos& Skin) {
  constexpr int32_t cap = 256;
  for (TPedacoOffSet* insets : {Skin.GetBackgroundOffSet(), Skin.GetBorderOffSet()}) {
    insets->FLeft = std::clamp(insets->FLeft, -cap, cap);
    insets->FTop = std::clamp(insets->FTop, -cap, cap);
    insets->FRight = std::clamp(insets->FRight, -cap, cap);
    insets->FBottom = std::clamp(insets->FBottom, -cap, cap);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  MakeWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  TWindowPegaPedacos skin(window->control.get(), window->picture.get());
  if (!fuzz_support::Reads(
          [&] { skin.LoadPresetFromFile(fuzz_support::WriteInput("window.pieces", Data, Size)); }))
    return 0;
  phxStreams::TMemoryStream again;
  skin.SaveToStream(again);
  skin.VerifyNeedSetPattern();
  CapFrame(skin);
  skin.Render(nullptr);
  return 0;
}
