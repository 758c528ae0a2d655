// XML texture atlases on any bytes: the atlas is read into an image's pattern list, then every
// pattern is drawn from the image's picture on the software device.
#include "DevuredLib/phxImage.h"
#include "engine/zgl_textures.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

namespace {

// One image for the process: each input replaces its pattern list (its picture stays). Made once
// and never ended: ended among the process's statics, it would clear the library's cached pattern
// look-up after that cache has ended.
phxImage::TPHXImage* image = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  image = new phxImage::TPHXImage(zgl::tex_CreateZero(64, 32, 0xFF8040FFu, zgl::TEX_DEFAULT_2D));
  image->UpdateSize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  using namespace phxImage;
  TPHXPatternList& patterns = image->GetPatterns();
  if (fuzz_support::Reads([&] { patterns.LoadFromXml(fuzz_support::WriteInput("atlas.xml", Data, Size)); })) {
    for (int32_t i = 0; i < patterns.GetCount() && i < 32; ++i) {
      image->PatternRect(i);
      image->Draw(20, 20, i, 1, 45, 255, 0xFFFFFF, false, dfNormal, 0, 1, 1);
      image->Draw(20, 20, patterns.GetItem(i).Name, 2, 0, 255, 0xFFFFFF, true, dfNormal);
    }
    patterns.PatternAt(10, 10);
  }
  // The library keeps the last pattern found by name (one entry, emptied when its list changes):
  // emptying the list after each input leaves nothing of one input's names for the next.
  patterns.Clear();
  return 0;
}
