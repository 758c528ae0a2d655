// "PHXANI" on any bytes: the animation is read, then played over an image of four patterns for a
// few frames and drawn on the software device, which reaches each frame's pattern.
#include <memory>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_textures.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

namespace {

std::unique_ptr<phxImage::TPHXImage> sheet;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  sheet =
      std::make_unique<phxImage::TPHXImage>(zgl::tex_CreateZero(32, 32, 0xFFFFFFFFu, zgl::TEX_DEFAULT_2D));
  sheet->UpdateSize();
  for (int i = 0; i < 4; ++i)
    sheet->GetPatterns().Add("frame" + std::to_string(i), (i % 2) * 16, (i / 2) * 16, 16, 16, 8, 8);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  using namespace phxImage;
  TPHXAnimation animation;
  if (!fuzz_support::ReadsStream(Data, Size, [&](phxStreams::TStream& s) { animation.LoadFromStream(s); }))
    return 0;
  animation.GetDuration();
  TPHXAnimationState state;
  animation.Reset(state);
  for (int frame = 0; frame < 6; ++frame) {
    animation.Update(state, 0.05f);
    animation.Draw(state, sheet.get(), 16, 16);
  }
  return 0;
}
