// The engine's TGA reader on any bytes.
#include "engine/zgl_textures_tga.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz_support::RunPictureReader(zgl::tga_LoadFromMemory, Data, Size);
  return 0;
}
