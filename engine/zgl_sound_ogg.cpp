#include "engine/zgl_sound_ogg.h"

#include <cstdio>
#include <cstring>

#include "engine/zgl_file.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"

namespace zgl {

zglTSoundDecoder oggDecoder{"OGG",           ogg_DecoderOpen, ogg_DecoderOpenMem, ogg_DecoderRead,
                            ogg_DecoderSeek, ogg_DecoderLoop, ogg_DecoderClose};

namespace {

constexpr uint32_t OGG_BUFFER_SIZE = 65536;

int32_t SeekMode(int Whence) {
  switch (Whence) {
    case SEEK_SET:
      return FSM_SET;
    case SEEK_CUR:
      return FSM_CUR;
    case SEEK_END:
      return FSM_END;
    default:
      return 0;
  }
}

const ov_callbacks fileCallbacks{ogg_Read, ogg_Seek, ogg_Close, ogg_GetPos};
const ov_callbacks memoryCallbacks{ogg_ReadMem, ogg_SeekMem, ogg_CloseMem, ogg_GetPosMem};

// Reads 16-bit signed little-endian PCM until the buffer is full or the decoder has no more; a
// negative answer (a damaged or missing part) counts as the end. End tells that the end was met.
uint32_t DecoderRead(OggVorbis_File& File, void* Buffer, uint32_t Bytes, bool& End) {
  auto* out = static_cast<char*>(Buffer);
  uint32_t total = 0;
  End = false;
  while (total < Bytes) {
    const long read =
        vorbisApi.ov_read(&File, out + total, static_cast<int>(Bytes - total), 0, 2, 1, nullptr);
    if (read <= 0) {
      End = true;
      break;
    }
    total += static_cast<uint32_t>(read);
  }
  return total;
}

// A memory block's bytes from its position to its end, handed to the decoder as initial data.
const char* RemainingBytes(const zglTMemory& Memory) {
  return static_cast<const char*>(Memory.Memory) + Memory.Position;
}
long RemainingCount(const zglTMemory& Memory) {
  return Memory.Size > Memory.Position ? static_cast<long>(Memory.Size - Memory.Position) : 0;
}

uint32_t FormatFor(int Channels) {
  return Channels == 1 ? 2u /* SND_FORMAT_MONO16 */ : Channels == 2 ? 4u /* SND_FORMAT_STEREO16 */ : 0u;
}

// Opens the stream's Vorbis file over an already prepared data source and fills the stream's
// description. On failure everything taken here is given back (ov_clear closes the source).
bool OpenStream(zglTSoundStream& Stream, void* Source, const ov_callbacks& Callbacks, const char* Initial,
                long InitialBytes, bool& SourceClosed) {
  SourceClosed = false;
  zgl_GetMem(Stream._data, sizeof(zglTOggStream));
  auto* ogg = static_cast<zglTOggStream*>(Stream._data);
  ogg->vc = Callbacks;
  if (vorbisApi.ov_open_callbacks(Source, &ogg->vf, Initial, InitialBytes, ogg->vc) < 0) {
    zgl_FreeMem(Stream._data);
    return false;
  }
  ogg->vi = vorbisApi.ov_info(&ogg->vf, -1);
  const ogg_int64_t samples = vorbisApi.ov_pcm_total(&ogg->vf, -1);
  if (!ogg->vi || samples < 0 || FormatFor(ogg->vi->channels) == 0 || ogg->vi->rate <= 0) {
    ogg->vi = nullptr;
    vorbisApi.ov_clear(&ogg->vf);
    SourceClosed = true;
    zgl_FreeMem(Stream._data);
    return false;
  }
  Stream.Bits = 16;
  Stream.Frequency = static_cast<uint32_t>(ogg->vi->rate);
  Stream.Channels = static_cast<uint32_t>(ogg->vi->channels);
  Stream.Duration = static_cast<double>(samples) / ogg->vi->rate * 1000;
  Stream.BufferSize = OGG_BUFFER_SIZE;
  zgl_GetMem(Stream.Buffer, Stream.BufferSize);
  vorbisApi.ov_pcm_seek(&ogg->vf, 0);
  return true;
}

zglTOggStream* OggOf(zglTSoundStream& Stream) { return static_cast<zglTOggStream*>(Stream._data); }

}  // namespace

size_t ogg_Read(void* Ptr, size_t Size, size_t Count, void* Source) {
  return file_Read(*static_cast<zglTFile*>(Source), Ptr, static_cast<uint32_t>(Size * Count));
}

int ogg_Seek(void* Source, ogg_int64_t Offset, int Whence) {
  const int32_t mode = SeekMode(Whence);
  if (mode != 0) file_Seek(*static_cast<zglTFile*>(Source), static_cast<int32_t>(Offset), mode);
  return 0;
}

int ogg_Close(void* Source) {
  file_Close(*static_cast<zglTFile*>(Source));
  return 0;
}

long ogg_GetPos(void* Source) { return static_cast<long>(file_GetPos(*static_cast<zglTFile*>(Source))); }

size_t ogg_ReadMem(void* Ptr, size_t Size, size_t Count, void* Source) {
  return mem_Read(*static_cast<zglTMemory*>(Source), Ptr, static_cast<uint32_t>(Size * Count));
}

int ogg_SeekMem(void* Source, ogg_int64_t Offset, int Whence) {
  const int32_t mode = SeekMode(Whence);
  if (mode != 0) mem_Seek(*static_cast<zglTMemory*>(Source), static_cast<int32_t>(Offset), mode);
  return 0;
}

int ogg_CloseMem(void*) { return 0; }

long ogg_GetPosMem(void* Source) { return static_cast<long>(static_cast<zglTMemory*>(Source)->Position); }

void ogg_LoadFromMemory(const zglTMemory& Memory, void*& Data, uint32_t& Size, uint32_t& Format,
                        uint32_t& Frequency) {
  Data = nullptr;
  if (!vorbisInit) return;
  zglTMemory source = Memory;
  OggVorbis_File file;
  if (vorbisApi.ov_open_callbacks(&source, &file, RemainingBytes(source), RemainingCount(source),
                                  memoryCallbacks) < 0)
    return;
  const vorbis_info* info = vorbisApi.ov_info(&file, -1);
  const ogg_int64_t samples = vorbisApi.ov_pcm_total(&file, -1);
  if (info && samples >= 0 && FormatFor(info->channels) != 0) {
    Frequency = static_cast<uint32_t>(info->rate);
    Format = FormatFor(info->channels);
    Size = static_cast<uint32_t>(info->channels * samples * 2);
    zgl_GetMem(Data, Size);
    bool end = false;
    Size = DecoderRead(file, Data, Size, end);
    if (Size == 0) zgl_FreeMem(Data);
  }
  vorbisApi.ov_clear(&file);
}

void ogg_LoadFromFile(const std::string& FileName, void*& Data, uint32_t& Size, uint32_t& Format,
                      uint32_t& Frequency) {
  Data = nullptr;
  zglTMemory memory;
  if (!mem_LoadFromFile(memory, FileName)) return;
  ogg_LoadFromMemory(memory, Data, Size, Format, Frequency);
  mem_Free(memory);
}

bool ogg_DecoderOpen(zglTSoundStream& Stream, const std::string& FileName) {
  if (!vorbisInit) return false;
  if (!file_Open(Stream._file, FileName, FOM_OPENR)) return false;
  bool closed = false;
  if (OpenStream(Stream, &Stream._file, fileCallbacks, nullptr, 0, closed)) return true;
  if (!closed) file_Close(Stream._file);
  return false;
}

bool ogg_DecoderOpenMem(zglTSoundStream& Stream, const zglTMemory& Memory) {
  if (!vorbisInit) return false;
  Stream._memory = Memory;
  bool closed = false;
  return OpenStream(Stream, &Stream._memory, memoryCallbacks, RemainingBytes(Memory), RemainingCount(Memory),
                    closed);
}

uint32_t ogg_DecoderRead(zglTSoundStream& Stream, void* Buffer, uint32_t Bytes, bool& End) {
  zglTOggStream* ogg = OggOf(Stream);
  if (!ogg || !ogg->vi) {
    End = true;
    return 0;
  }
  return DecoderRead(ogg->vf, Buffer, Bytes, End);
}

void ogg_DecoderSeek(zglTSoundStream& Stream, double Milliseconds) {
  if (zglTOggStream* ogg = OggOf(Stream); ogg && ogg->vi)
    vorbisApi.ov_time_seek(&ogg->vf, Milliseconds / 1000);
}

void ogg_DecoderLoop(zglTSoundStream& Stream) {
  if (zglTOggStream* ogg = OggOf(Stream); ogg && ogg->vi) vorbisApi.ov_pcm_seek(&ogg->vf, 0);
}

void ogg_DecoderClose(zglTSoundStream& Stream) {
  zglTOggStream* ogg = OggOf(Stream);
  if (!ogg || !ogg->vi) return;
  ogg->vi = nullptr;
  vorbisApi.ov_clear(&ogg->vf);
}

void ogg_Register() {
  zgl_Reg(SND_FORMAT_EXTENSION, "OGG");
  zgl_Reg(SND_FORMAT_FILE_LOADER, ogg_LoadFromFile);
  zgl_Reg(SND_FORMAT_MEM_LOADER, ogg_LoadFromMemory);
  zgl_Reg(SND_FORMAT_DECODER, &oggDecoder);
}

}  // namespace zgl
