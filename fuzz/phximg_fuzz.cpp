// "PHXIMG" with its "PHXTEX" block on any bytes: the image is read, then every pattern (by index
// and by name) is measured and drawn on the software device, and looked up by place.
#include "DevuredLib/phxImage.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  using namespace phxImage;
  TPHXImage image;
  if (!fuzz_support::ReadsStream(Data, Size,
                                 [&](phxStreams::TStream& s) { image.LoadImage("fuzz.phximg", s); }))
    return 0;
  const TPHXPatternList& patterns = image.GetPatterns();
  for (int32_t i = 0; i < patterns.GetCount() && i < 32; ++i) {
    const TPHXPattern pattern = patterns.GetItem(i);
    image.PatternRect(i);
    image.GetPatterns().GetBoundingBox(i);
    image.Draw(40, 30, i, 1.5f, 20, 255, 0xFFFFFF, true, dfNormal, 0, 1, 1);
    image.Draw(40, 30, pattern.Name, 1, 0, 128, 0xFFFFFF, false, dfADD);
    image.StrechDraw({0, 64, 0, 48}, {1, 1, 1, 1}, true, i, 10, false);
    image.DrawArea(5, 5, {0, 16, 0, 16}, i, 0xFFFFFF, 255);
  }
  image.GetPatterns().PatternAt(3, 3);
  image.ImageRect();
  return 0;
}
