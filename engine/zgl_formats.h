#pragma once
// The format registries that zgl_Reg fills: image readers for the texture manager, sound readers
// with their stream decoders for the sound module, and video decoders. Entries are keyed by an
// upper-case extension without the dot and are searched from the last registered back to the
// first, so a later reader of an extension wins over an earlier one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_types.h"

namespace zgl {

struct zglTSoundStream;
struct zglTVideoStream;

// Image readers: Data is a block from zgl_GetMem (RGBA, rows bottom-up) or nil on failure.
using zglTTextureFileLoader = void (*)(const std::string& FileName, void*& Data, uint16_t& Width,
                                       uint16_t& Height, uint16_t& Format);
using zglTTextureMemLoader = void (*)(zglTMemory& Memory, void*& Data, uint16_t& Width, uint16_t& Height,
                                      uint16_t& Format);
// A custom pixel effect over RGBA data.
using zglTTextureEffect = void (*)(void* Data, uint16_t Width, uint16_t Height);

struct zglTTextureFormat {
  std::string Extension;
  zglTTextureFileLoader FileLoader = nullptr;
  zglTTextureMemLoader MemLoader = nullptr;
};

// Sound readers: Data is a block from zgl_GetMem holding 16-bit PCM, or nil on failure.
using zglTSoundFileLoader = void (*)(const std::string& FileName, void*& Data, uint32_t& Size,
                                     uint32_t& Format, uint32_t& Frequency);
using zglTSoundMemLoader = void (*)(const zglTMemory& Memory, void*& Data, uint32_t& Size, uint32_t& Format,
                                    uint32_t& Frequency);

// The table a sound stream decodes through.
struct zglTSoundDecoder {
  std::string Ext;
  bool (*Open)(zglTSoundStream& Stream, const std::string& FileName) = nullptr;
  bool (*OpenMem)(zglTSoundStream& Stream, const zglTMemory& Memory) = nullptr;
  uint32_t (*Read)(zglTSoundStream& Stream, void* Buffer, uint32_t Bytes, bool& End) = nullptr;
  void (*Seek)(zglTSoundStream& Stream, double Milliseconds) = nullptr;
  void (*Loop)(zglTSoundStream& Stream) = nullptr;
  void (*Close)(zglTSoundStream& Stream) = nullptr;
};

struct zglTSoundFormat {
  std::string Extension;
  zglTSoundDecoder* Decoder = nullptr;
  zglTSoundFileLoader FileLoader = nullptr;
  zglTSoundMemLoader MemLoader = nullptr;
};

// The table a video stream decodes through.
struct zglTVideoDecoder {
  std::string Extension;
  bool (*Open)(zglTVideoStream& Stream, const std::string& FileName) = nullptr;
  bool (*OpenMem)(zglTVideoStream& Stream, const zglTMemory& Memory) = nullptr;
  void (*Update)(zglTVideoStream& Stream, double Milliseconds, void*& Data) = nullptr;
  void (*Seek)(zglTVideoStream& Stream, double Milliseconds) = nullptr;
  void (*Loop)(zglTVideoStream& Stream) = nullptr;
  void (*Close)(zglTVideoStream& Stream) = nullptr;
};

// A list whose entries count only once complete: the extension step opens (or reopens) the
// pending entry at index Count, the memory-loader step completes it.
template <class TFormat>
struct zglTFormatList {
  int32_t Count = 0;
  std::vector<TFormat> Formats;  // may hold one pending entry past Count

  // The pending entry, created when missing, with a fresh extension.
  TFormat& Begin(const std::string& UpperExtension) {
    Formats.resize(static_cast<size_t>(Count) + 1);
    Formats[Count] = TFormat{};
    Formats[Count].Extension = UpperExtension;
    return Formats[Count];
  }
  // The pending entry, or nil when no extension step opened one.
  TFormat* Pending() { return Formats.size() > static_cast<size_t>(Count) ? &Formats[Count] : nullptr; }
  void Complete() {
    if (Pending()) ++Count;
  }
  // The last complete entry with this extension (already upper case), or nil.
  const TFormat* Find(const std::string& UpperExtension) const {
    for (int32_t i = Count - 1; i >= 0; --i)
      if (Formats[i].Extension == UpperExtension) return &Formats[i];
    return nullptr;
  }
  void Clear() {
    Count = 0;
    Formats.clear();
  }
};

// Texture readers (keys TEX_FORMAT_EXTENSION, _FILE_LOADER, _MEM_LOADER) and the custom effect
// (TEX_CURRENT_EFFECT, nil unless registered).
extern zglTFormatList<zglTTextureFormat> texFormats;
extern zglTTextureEffect tex_CalcCustomEffect;
// Sound readers (keys SND_FORMAT_EXTENSION, _FILE_LOADER, _MEM_LOADER, _DECODER).
extern zglTFormatList<zglTSoundFormat> sndFormats;
// Video decoders in registration order (key VIDEO_FORMAT_DECODER).
extern std::vector<zglTVideoDecoder*> videoDecoders;

// Lookups by extension (any case, without the dot), from the last entry back; nil when none.
const zglTTextureFormat* tex_FindFormat(const std::string& Extension);
const zglTSoundFormat* snd_FindFormat(const std::string& Extension);
zglTVideoDecoder* video_FindDecoder(const std::string& Extension);

}  // namespace zgl
