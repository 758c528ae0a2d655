/*
 * Reads a loaded block of bytes the way a file is read. mem_LoadFromFile fills Memory, Size and
 * Position. mem_Seek then moves Position, and mem_Read or mem_ReadSwap copy from it; each copy is
 * clipped by Readable so that no read passes Size. mem_Free releases the bytes and zeroes both
 * counters.
 */
#include "engine/zgl_memory.h"

#include <cstring>

#include "engine/zgl_main.h"

namespace zgl {

namespace {

// How many bytes a read of Bytes may take from the block's position.
uint32_t Readable(const zglTMemory& memory, uint32_t bytes) {
  // Example: Size 10, Position 8 and Bytes 4 give left 2, so the result is 2. A position at or
  // past Size, which a seek can leave, gives 0.
  if (bytes == 0 || memory.Position >= memory.Size) return 0;
  uint32_t left = memory.Size - memory.Position;
  return bytes < left ? bytes : left;
}

const uint8_t* Cursor(const zglTMemory& memory) {
  return static_cast<const uint8_t*>(memory.Memory) + memory.Position;
}

}  // namespace

bool mem_LoadFromFile(zglTMemory& Memory, const std::string& FileName) {
  if (!file_Exists(FileName)) return false;
  zglTFile file = FILE_ERROR;
  if (!file_Open(file, FileName, FOM_OPENR)) return false;
  Memory.Size = file_GetSize(file);
  Memory.Position = 0;
  zgl_GetMem(Memory.Memory, Memory.Size);
  // Size ends as the count file_Read returned. A failed allocation leaves Size 0, so every later
  // read returns 0, yet the load still reports true.
  if (Memory.Memory)
    Memory.Size = file_Read(file, Memory.Memory, Memory.Size);
  else
    Memory.Size = 0;
  file_Close(file);
  return true;
}

uint32_t mem_Seek(zglTMemory& Memory, int32_t Offset, int32_t Mode) {
  // A negative Offset wraps through the unsigned cast, so FSM_CUR with -4 moves back 4 by modular
  // arithmetic. Nothing limits the result to Size.
  const auto offset = static_cast<uint32_t>(Offset);
  switch (Mode) {
    case FSM_SET:
      Memory.Position = offset;
      break;
    case FSM_CUR:
      Memory.Position += offset;
      break;
    case FSM_END:
      Memory.Position = Memory.Size + offset;
      break;
    default:
      break;
  }
  return Memory.Position;
}

uint32_t mem_Read(zglTMemory& Memory, void* Buffer, uint32_t Bytes) {
  uint32_t count = Readable(Memory, Bytes);
  if (count == 0) return 0;
  std::memcpy(Buffer, Cursor(Memory), count);
  Memory.Position += count;
  return count;
}

uint32_t mem_ReadSwap(zglTMemory& Memory, void* Buffer, uint32_t Bytes) {
  uint32_t count = Readable(Memory, Bytes);
  if (count == 0) return 0;
  const uint8_t* source = Cursor(Memory);
  auto* target = static_cast<uint8_t*>(Buffer);
  // Only the first count bytes of Buffer are written, last source byte first: 01 02 03 04 land as
  // 04 03 02 01.
  for (uint32_t i = 0; i < count; ++i) target[count - 1 - i] = source[i];
  Memory.Position += count;
  return count;
}

void mem_Free(zglTMemory& Memory) {
  zgl_FreeMem(Memory.Memory);
  Memory.Size = 0;
  Memory.Position = 0;
}

}  // namespace zgl
