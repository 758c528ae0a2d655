// The OGG Vorbis reader on any bytes: a whole sound through the memory callbacks, and a stream
// through the file callbacks (read, looped, seeked, read again, closed).
#include <cstdlib>

#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sound_ogg.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!zgl::InitVorbis()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace zgl;
  const zglTMemory memory = fuzz_support::MemoryOf(Data, Size);
  void* pcm = nullptr;
  uint32_t bytes = 0, format = 0, frequency = 0;
  ogg_LoadFromMemory(memory, pcm, bytes, format, frequency);
  if (pcm) {
    fuzz_support::Touch(pcm, bytes);
    zgl_FreeMem(pcm);
  }

  zglTSoundStream stream;
  if (!ogg_DecoderOpen(stream, fuzz_support::WriteInput("sound.ogg", Data, Size))) return 0;
  bool end = false;
  for (int piece = 0; piece < 4 && !end; ++piece)
    ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end);
  ogg_DecoderLoop(stream);
  ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end);
  ogg_DecoderSeek(stream, stream.Duration / 2);
  ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end);
  ogg_DecoderClose(stream);
  zgl_FreeMem(stream.Buffer);
  zgl_FreeMem(stream._data);
  return 0;
}
