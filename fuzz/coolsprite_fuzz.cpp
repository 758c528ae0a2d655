// Polygon sprite text files on any bytes: the file is read (its frames triangulated), posed at a
// few frames and drawn on the software device.
#include "DevuredLib/CoolSprite.h"
#include "DevuredLib/phxEngineLink.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

namespace {

// The module keeps every image a file names on its texture list for later files naming the same
// path (the game's files name a fixed few); the images an input named go with the input.
void ForgetImages() {
  while (CoolSprite::clTTexture* texture = CoolSprite::clTexList) {
    CoolSprite::clTexList = texture->Next;
    phxEngineLink::EngineLink().DeleteTexture(texture->Tex);
    delete texture;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  using namespace CoolSprite;
  clTSprite* root = nullptr;
  if (fuzz_support::Reads(
          [&] { root = clSprite_LoadFromFile(fuzz_support::WriteInput("sprite.txt", Data, Size)); })) {
    for (float frame : {0.0f, 1.0f, 7.5f, 40.0f}) {
      clSprite_Calculate(root, 100, 80, 1.5f, 30, frame, frame > 5);
      clSprite_Draw(root);
    }
    clSprite_Free(root);
  }
  ForgetImages();
  return 0;
}
