#include "engine/zgl_lib_zip.h"

#include <algorithm>
#include <cstring>

namespace zgl {

namespace {

// Moves the read position on by Bytes, stopping at the end of the block.
void SkipBytes(zglTMemory& memory, uint64_t bytes) {
  memory.Position = static_cast<uint32_t>(std::min<uint64_t>(memory.Size, memory.Position + bytes));
}

// Steps over the finished chunk's CRC and enters the next chunk; false unless it is an IDAT.
bool EnterNextIDAT(zglTMemory& memory, uint32_t& idatEnd) {
  SkipBytes(memory, 4);
  uint32_t length = 0;
  char name[4] = {};
  if (mem_ReadSwap(memory, &length, 4) != 4 || mem_Read(memory, name, 4) != 4) return false;
  if (std::memcmp(name, "IDAT", 4) != 0) return false;
  idatEnd = static_cast<uint32_t>(std::min<uint64_t>(memory.Size, uint64_t{memory.Position} + length));
  return true;
}

}  // namespace

bool zlib_Init(z_stream& Stream) {
  std::memset(&Stream, 0, sizeof(Stream));
  return inflateInit_(&Stream, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) == Z_OK;
}

void zlib_Free(z_stream& Stream) { inflateEnd(&Stream); }

int32_t png_DecodeIDAT(zglTMemory& Memory, z_stream& Stream, uint32_t& IDATEnd, void* Buffer, int32_t Bytes) {
  Stream.next_out = static_cast<Bytef*>(Buffer);
  Stream.avail_out = static_cast<uInt>(Bytes);
  while (Stream.avail_out > 0) {
    if (Memory.Position >= IDATEnd && Stream.avail_in == 0 && !EnterNextIDAT(Memory, IDATEnd)) return -1;
    if (Stream.avail_in == 0) {
      uint32_t end = std::min(IDATEnd, Memory.Size);
      uint32_t stretch = Memory.Position < end ? std::min<uint32_t>(65535, end - Memory.Position) : 0;
      if (stretch == 0) return -1;  // the image data end before the picture is complete
      Stream.next_in = static_cast<Bytef*>(Memory.Memory) + Memory.Position;
      Stream.avail_in = stretch;
      Memory.Position += stretch;
    }
    int result = inflate(&Stream, Z_NO_FLUSH);
    if (result < 0 || result == Z_NEED_DICT) return -1;
    if (result == Z_STREAM_END && Stream.avail_out > 0) return -1;
  }
  return Bytes;
}

}  // namespace zgl
