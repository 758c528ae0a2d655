#include "engine/zgl_sound_ogg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/zgl_file.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_vorbis_headers.h"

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

// The sound in a memory block: its bytes from the block's position to its end, as a block of its
// own that starts at the sound. The decoder reads it through the memory callbacks alone and is
// handed no initial data, so it sees every byte once, and the offsets it seeks to count from the
// sound's first byte.
zglTMemory SoundSource(const zglTMemory& Memory) {
  zglTMemory source;
  if (Memory.Memory && Memory.Position < Memory.Size) {
    source.Memory = static_cast<uint8_t*>(Memory.Memory) + Memory.Position;
    source.Size = Memory.Size - Memory.Position;
  }
  return source;
}

// The Vorbis headers of a memory block's sound, looked at before libvorbis decodes them.
bool HeadersDecodable(zglTMemory Source) {
  return vorbis_HeadersDecodable(
      [&Source](void* Buffer, uint32_t Bytes) { return mem_Read(Source, Buffer, Bytes); });
}

// The same for an open file, which is read from its start and left there.
bool HeadersDecodable(zglTFile& File) {
  const bool decodable = vorbis_HeadersDecodable(
      [&File](void* Buffer, uint32_t Bytes) { return file_Read(File, Buffer, Bytes); });
  file_Seek(File, 0, FSM_SET);
  return decodable;
}

uint32_t FormatFor(int Channels) {
  return Channels == 1 ? 2u /* SND_FORMAT_MONO16 */ : Channels == 2 ? 4u /* SND_FORMAT_STEREO16 */ : 0u;
}

// A stream the engine can play: a known sample count, one or two channels and a rate.
bool Playable(const vorbis_info* Info, ogg_int64_t Samples) {
  return Info && Samples >= 0 && FormatFor(Info->channels) != 0 && Info->rate > 0;
}

// Decodes a whole sound into a new engine block (Size its bytes). The sample count comes from the
// last page's granule position and is only a claim: a count whose bytes do not fit the sound's
// 32-bit size is refused, and the samples are read in pieces into a growing buffer that never
// passes the claim, so a damaged last page cannot ask for gigabytes up front.
void* DecodeWhole(OggVorbis_File& File, uint32_t Channels, ogg_int64_t Samples, uint32_t& Size) {
  Size = 0;
  const uint64_t claimed = uint64_t{Channels} * static_cast<uint64_t>(Samples) * 2;
  if (claimed > UINT32_MAX) return nullptr;
  std::vector<char> pcm;
  bool end = false;
  while (!end && pcm.size() < claimed) {
    const size_t filled = pcm.size();
    pcm.resize(filled + std::min<uint64_t>(OGG_BUFFER_SIZE, claimed - filled));
    pcm.resize(filled +
               DecoderRead(File, pcm.data() + filled, static_cast<uint32_t>(pcm.size() - filled), end));
  }
  if (pcm.empty()) return nullptr;
  void* data = nullptr;
  zgl_GetMem(data, static_cast<uint32_t>(pcm.size()));
  if (!data) return nullptr;
  std::memcpy(data, pcm.data(), pcm.size());
  Size = static_cast<uint32_t>(pcm.size());
  return data;
}

// Opens the stream's Vorbis file over an already prepared data source and fills the stream's
// description. On failure everything taken here is given back (ov_clear closes the source).
bool OpenStream(zglTSoundStream& Stream, void* Source, const ov_callbacks& Callbacks, bool& SourceClosed) {
  SourceClosed = false;
  zgl_GetMem(Stream._data, sizeof(zglTOggStream));
  auto* ogg = static_cast<zglTOggStream*>(Stream._data);
  ogg->vc = Callbacks;
  if (vorbisApi.ov_open_callbacks(Source, &ogg->vf, nullptr, 0, ogg->vc) < 0) {
    zgl_FreeMem(Stream._data);
    return false;
  }
  ogg->vi = vorbisApi.ov_info(&ogg->vf, -1);
  const ogg_int64_t samples = vorbisApi.ov_pcm_total(&ogg->vf, -1);
  if (!Playable(ogg->vi, samples)) {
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
  zglTMemory source = SoundSource(Memory);
  if (!HeadersDecodable(source)) return;
  OggVorbis_File file;
  if (vorbisApi.ov_open_callbacks(&source, &file, nullptr, 0, memoryCallbacks) < 0) return;
  const vorbis_info* info = vorbisApi.ov_info(&file, -1);
  const ogg_int64_t samples = vorbisApi.ov_pcm_total(&file, -1);
  if (Playable(info, samples)) {
    Data = DecodeWhole(file, static_cast<uint32_t>(info->channels), samples, Size);
    if (Data) {
      Frequency = static_cast<uint32_t>(info->rate);
      Format = FormatFor(info->channels);
    }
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
  if (!HeadersDecodable(Stream._file)) {
    file_Close(Stream._file);
    return false;
  }
  bool closed = false;
  if (OpenStream(Stream, &Stream._file, fileCallbacks, closed)) return true;
  if (!closed) file_Close(Stream._file);
  return false;
}

bool ogg_DecoderOpenMem(zglTSoundStream& Stream, const zglTMemory& Memory) {
  if (!vorbisInit) return false;
  Stream._memory = SoundSource(Memory);
  if (!HeadersDecodable(Stream._memory)) return false;
  bool closed = false;
  return OpenStream(Stream, &Stream._memory, memoryCallbacks, closed);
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
