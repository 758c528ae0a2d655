// The engine's JPG reader on any bytes.
#include "engine/zgl_textures_jpg.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz_support::RunPictureReader(zgl::jpg_LoadFromMemory, Data, Size);
  return 0;
}
