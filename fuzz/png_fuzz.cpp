// The engine's PNG reader on any bytes.
#include "engine/zgl_textures_png.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz_support::RunPictureReader(zgl::png_LoadFromMemory, Data, Size);
  return 0;
}
