// The OGG Vorbis reader on any bytes: a whole sound through the memory callbacks, and a stream
// through the file callbacks (read, looped, seeked, read again, closed). The mutator keeps the
// pages' checksums whole, so that changed bytes reach the Vorbis decoder.
#include <cstdlib>

#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sound_ogg.h"
#include "fuzz/fuzz_support.h"

// libvorbisfile itself leaks on some damaged chained files: when its open gives up part way through
// the headers of the links, what it collected of them is never given back, by ov_clear or anything
// else (a program of libvorbisfile alone leaks the same). Allocations made inside that system
// library are let go; libvorbisfile makes part of them through libvorbis (vorbis_info_init,
// vorbis_synthesis_headerin), and a stack unwound by frame pointers stops in libvorbis, without
// them, before it reaches libvorbisfile, so libvorbis is named too: the engine calls only
// libvorbisfile's entries, never libvorbis's. Any other leak, ours included, still ends the run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbisfile.so.3\nleak:libvorbis.so.0\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::OpenLog();
  if (!zgl::InitVorbis()) std::abort();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* Data, size_t Size, size_t MaxSize, unsigned) {
  return fuzz_support::MutateOggPages(Data, Size, MaxSize);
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
