// Polygon sprite text files on any bytes: the file is read (its frames triangulated), posed at a
// few frames and drawn on the recording device.
#include "DevuredLib/CoolSprite.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame frame;
  using namespace CoolSprite;
  clTSprite* root = nullptr;
  if (!fuzz_support::Reads(
          [&] { root = clSprite_LoadFromFile(fuzz_support::WriteInput("sprite.txt", Data, Size)); }))
    return 0;
  for (float frame : {0.0f, 1.0f, 7.5f, 40.0f}) {
    clSprite_Calculate(root, 100, 80, 1.5f, 30, frame, frame > 5);
    clSprite_Draw(root);
  }
  clSprite_Free(root);
  return 0;
}
