#pragma once
// Memory blocks read like files: a whole file loaded at once, then read from a position.
#include <cstdint>
#include <string>

#include "engine/zgl_file.h"
#include "engine/zgl_types.h"

namespace zgl {

// Loads the whole file into a new zero-filled block (nullptr for an empty file), position 0.
// False, leaving Memory as it was, when the file does not exist or cannot be opened for reading.
bool mem_LoadFromFile(zglTMemory& Memory, const std::string& FileName);
// FSM_SET, FSM_CUR or FSM_END; another mode leaves the position. Returns the new position.
uint32_t mem_Seek(zglTMemory& Memory, int32_t Offset, int32_t Mode);
// Copies up to Bytes bytes from the position on and advances it; never reads outside the block.
uint32_t mem_Read(zglTMemory& Memory, void* Buffer, uint32_t Bytes);
// As mem_Read, with the bytes landing in reverse order (for big-endian numbers).
uint32_t mem_ReadSwap(zglTMemory& Memory, void* Buffer, uint32_t Bytes);
// Frees the bytes; size and position become 0.
void mem_Free(zglTMemory& Memory);

}  // namespace zgl
