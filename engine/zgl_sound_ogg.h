#pragma once
// OGG Vorbis: whole sounds decoded at load time, and the stream decoder that decodes piece by
// piece for the stream slots. Both read through the file layer or a memory block.
#include <cstdint>
#include <string>

#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_sound.h"

namespace zgl {

// The private data of an OGG stream.
struct zglTOggStream {
  vorbis_info* vi;
  OggVorbis_File vf;
  ov_callbacks vc;
};

extern zglTSoundDecoder oggDecoder;

// Data source callbacks over the file layer (the data source is the address of a file handle).
size_t ogg_Read(void* Ptr, size_t Size, size_t Count, void* Source);
int ogg_Seek(void* Source, ogg_int64_t Offset, int Whence);
int ogg_Close(void* Source);
long ogg_GetPos(void* Source);
// The same over a memory block (the data source is the address of a zglTMemory).
size_t ogg_ReadMem(void* Ptr, size_t Size, size_t Count, void* Source);
int ogg_SeekMem(void* Source, ogg_int64_t Offset, int Whence);
int ogg_CloseMem(void* Source);
long ogg_GetPosMem(void* Source);

// Whole sounds: 16-bit PCM at the file's rate, mono or stereo; Data nil on failure.
void ogg_LoadFromFile(const std::string& FileName, void*& Data, uint32_t& Size, uint32_t& Format,
                      uint32_t& Frequency);
void ogg_LoadFromMemory(const zglTMemory& Memory, void*& Data, uint32_t& Size, uint32_t& Format,
                        uint32_t& Frequency);

// The stream decoder. Close may be called again on a closed stream: it then does nothing.
bool ogg_DecoderOpen(zglTSoundStream& Stream, const std::string& FileName);
bool ogg_DecoderOpenMem(zglTSoundStream& Stream, const zglTMemory& Memory);
uint32_t ogg_DecoderRead(zglTSoundStream& Stream, void* Buffer, uint32_t Bytes, bool& End);
void ogg_DecoderSeek(zglTSoundStream& Stream, double Milliseconds);
void ogg_DecoderLoop(zglTSoundStream& Stream);
void ogg_DecoderClose(zglTSoundStream& Stream);

// Registers the "OGG" reader (zgl_Reg keys 272, 273, 274) and then its stream decoder (275).
void ogg_Register();

}  // namespace zgl
