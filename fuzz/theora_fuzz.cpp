// The Theora reader on any bytes: the header loop and the frame-count scan of an open, then frames
// decoded and converted to RGBA as the video player advances, loops back to the start and seeks.
// The mutator keeps the pages' checksums whole, so that changed bytes reach the Theora decoder.
#include <cstdlib>

#include "engine/zgl_lib_theora.h"
#include "engine/zgl_main.h"
#include "engine/zgl_video_theora.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!zgl::InitTheora()) std::abort();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* Data, size_t Size, size_t MaxSize, unsigned) {
  return fuzz_support::MutateOggPages(Data, Size, MaxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace zgl;
  zglTVideoStream stream;
  if (!theora_DecoderOpenMem(stream, fuzz_support::MemoryOf(Data, Size))) return 0;
  // What the player does with an open stream: a frame block of the picture's size, then updates.
  zgl_GetMem(stream.Data, uint32_t{stream.Info.Width} * stream.Info.Height * 4);
  for (int step = 0; step < 4; ++step) {
    stream.Time += 40;
    theora_DecoderUpdate(stream, 40, stream.Data);
  }
  // A looping video passing its end starts over from the first frame.
  theora_DecoderLoop(stream);
  stream.Time = 0;
  stream.Frame = -1;
  theora_DecoderUpdate(stream, 40, stream.Data);
  theora_DecoderSeek(stream, stream.Info.Duration / 2);
  stream.Time += 40;
  theora_DecoderUpdate(stream, 40, stream.Data);
  theora_DecoderClose(stream);
  zgl_FreeMem(stream.Data);
  return 0;
}
