#include "engine/zgl_sound_ogg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/zgl_file.h"
#include "engine/zgl_log.h"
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

void LogDecoderError(const std::string& What, long Error) {
  log_Add("Ogg: " + What + " (error " + std::to_string(Error) + ")");
}

// Reads 16-bit signed little-endian PCM until the buffer is full or the decoder has no more; a
// negative answer (a damaged or missing part, a link the decoder cannot set up) counts as the end
// and is left in Error (0 when none came). End tells that the end was met.
uint32_t DecoderRead(OggVorbis_File& File, void* Buffer, uint32_t Bytes, bool& End, long& Error) {
  auto* out = static_cast<char*>(Buffer);
  uint32_t total = 0;
  End = false;
  Error = 0;
  while (total < Bytes) {
    const long read =
        vorbisApi.ov_read(&File, out + total, static_cast<int>(Bytes - total), 0, 2, 1, nullptr);
    if (read <= 0) {
      End = true;
      if (read < 0) Error = read;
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

bool LoggedHeadersDecodable(const VorbisHeaderSource& Source) {
  if (vorbis_HeadersDecodable(Source)) return true;
  log_Add("Ogg: a codebook of the Vorbis stream cannot be decoded");
  return false;
}

// The Vorbis headers of a memory block's sound, looked at before libvorbis decodes them.
bool HeadersDecodable(zglTMemory Source) {
  return LoggedHeadersDecodable(
      [&Source](void* Buffer, uint32_t Bytes) { return mem_Read(Source, Buffer, Bytes); });
}

// The same for an open file, which is read from its start and left there.
bool HeadersDecodable(zglTFile& File) {
  const bool decodable = LoggedHeadersDecodable(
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

// Every link of a chained file has the first link's channels and rate: the engine labels a whole
// sound, and every buffer of a stream, with one format. Only a seekable file has a known sample
// count, and on one ov_info answers nil past the last link.
bool LinksAgree(OggVorbis_File& File, const vorbis_info& First) {
  for (int link = 1; const vorbis_info* info = vorbisApi.ov_info(&File, link); ++link) {
    if (info->channels != First.channels || info->rate != First.rate) {
      log_Add("Ogg: the links of a chained file differ in channels or rate");
      return false;
    }
  }
  return true;
}

// Makes an open file ready to decode from its first sample: its format (the first link's, shared
// by every link) and its sample count; nil when it cannot be played. The seek also sets the decoder
// up: a failure there must not be left for a read, for libvorbisfile then sets itself up again with
// what the failed set-up left behind. Failures with the library's answer are logged.
vorbis_info* ReadyToDecode(OggVorbis_File& File, ogg_int64_t& Samples) {
  vorbis_info* info = vorbisApi.ov_info(&File, 0);
  Samples = vorbisApi.ov_pcm_total(&File, -1);
  if (!Playable(info, Samples) || !LinksAgree(File, *info)) return nullptr;
  if (const int error = vorbisApi.ov_pcm_seek(&File, 0); error != 0) {
    LogDecoderError("cannot set up the decoder", error);
    return nullptr;
  }
  return info;
}

// Opens libvorbisfile over a prepared data source; a failure is logged.
bool OpenVorbis(void* Source, OggVorbis_File& File, const ov_callbacks& Callbacks) {
  if (const int error = vorbisApi.ov_open_callbacks(Source, &File, nullptr, 0, Callbacks); error < 0) {
    LogDecoderError("cannot open the Vorbis stream", error);
    return false;
  }
  return true;
}

// Decodes a whole sound into a new engine block (Size its bytes). The sample count comes from the
// last page's granule position and is only a claim: a count whose bytes do not fit the sound's
// 32-bit size is refused, and the samples are read in pieces into a growing buffer that never
// passes the claim, so a damaged last page cannot ask for gigabytes up front. A sound that gives
// fewer samples than it claims keeps what it gave, and the shortfall is logged.
void* DecodeWhole(OggVorbis_File& File, uint32_t Channels, ogg_int64_t Samples, uint32_t& Size) {
  Size = 0;
  const uint64_t claimed = uint64_t{Channels} * static_cast<uint64_t>(Samples) * 2;
  if (claimed > UINT32_MAX) return nullptr;
  std::vector<char> pcm;
  bool end = false;
  long error = 0;
  while (!end && pcm.size() < claimed) {
    const size_t filled = pcm.size();
    pcm.resize(filled + std::min<uint64_t>(OGG_BUFFER_SIZE, claimed - filled));
    pcm.resize(filled + DecoderRead(File, pcm.data() + filled, static_cast<uint32_t>(pcm.size() - filled),
                                    end, error));
  }
  if (error != 0) LogDecoderError("cannot decode the sound", error);
  if (pcm.size() < claimed)
    log_Add("Ogg: decoded " + std::to_string(pcm.size() / (2 * Channels)) + " of " + std::to_string(Samples) +
            " samples");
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
  if (!OpenVorbis(Source, ogg->vf, ogg->vc)) {
    zgl_FreeMem(Stream._data);
    return false;
  }
  ogg_int64_t samples = 0;
  ogg->vi = ReadyToDecode(ogg->vf, samples);
  if (!ogg->vi) {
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
  return true;
}

zglTOggStream* OggOf(zglTSoundStream& Stream) { return static_cast<zglTOggStream*>(Stream._data); }

// The stream's decoder while it still decodes; nil once closed.
zglTOggStream* Decoding(zglTSoundStream& Stream) {
  zglTOggStream* ogg = OggOf(Stream);
  return ogg && ogg->vi ? ogg : nullptr;
}

void CloseDecoder(zglTOggStream& Ogg) {
  Ogg.vi = nullptr;
  vorbisApi.ov_clear(&Ogg.vf);
}

// What the decoder refuses while a stream plays ends that stream: its decoder is closed at once
// (the stream then reads as ended), for libvorbisfile, called again, would set itself up again
// over what its failure left and may divide by zero.
void EndOnFailure(zglTOggStream& Ogg, const std::string& What, long Error) {
  if (Error == 0) return;
  LogDecoderError(What, Error);
  CloseDecoder(Ogg);
}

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
  if (!OpenVorbis(&source, file, memoryCallbacks)) return;
  ogg_int64_t samples = 0;
  if (const vorbis_info* info = ReadyToDecode(file, samples)) {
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
  zglTOggStream* ogg = Decoding(Stream);
  if (!ogg) {
    End = true;
    return 0;
  }
  long error = 0;
  const uint32_t read = DecoderRead(ogg->vf, Buffer, Bytes, End, error);
  EndOnFailure(*ogg, "cannot decode the stream, it ends", error);
  return read;
}

void ogg_DecoderSeek(zglTSoundStream& Stream, double Milliseconds) {
  if (zglTOggStream* ogg = Decoding(Stream))
    EndOnFailure(*ogg, "cannot seek the stream, it ends",
                 vorbisApi.ov_time_seek(&ogg->vf, Milliseconds / 1000));
}

void ogg_DecoderLoop(zglTSoundStream& Stream) {
  if (zglTOggStream* ogg = Decoding(Stream))
    EndOnFailure(*ogg, "cannot start the stream over, it ends", vorbisApi.ov_pcm_seek(&ogg->vf, 0));
}

void ogg_DecoderClose(zglTSoundStream& Stream) {
  if (zglTOggStream* ogg = Decoding(Stream)) CloseDecoder(*ogg);
}

void ogg_Register() {
  zgl_Reg(SND_FORMAT_EXTENSION, "OGG");
  zgl_Reg(SND_FORMAT_FILE_LOADER, ogg_LoadFromFile);
  zgl_Reg(SND_FORMAT_MEM_LOADER, ogg_LoadFromMemory);
  zgl_Reg(SND_FORMAT_DECODER, &oggDecoder);
}

}  // namespace zgl
