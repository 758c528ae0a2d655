#pragma once
// The inflate glue over zlib that the PNG reader decodes its image data with.
#include <cstdint>

#include <zlib.h>

#include "engine/zgl_memory.h"

namespace zgl {

// Clears the stream record and starts inflating; false when zlib refuses.
bool zlib_Init(z_stream& Stream);
void zlib_Free(z_stream& Stream);

// Fills Buffer with Bytes inflated bytes of PNG image data read from Memory, whose position lies in
// the data of the current IDAT chunk ending at IDATEnd; when that chunk is used up it goes on into
// the next chunk, which must be another IDAT. Returns Bytes, or -1 when the data are broken: a zlib
// error, a chunk other than IDAT, a stream asking for a dictionary or ending before Buffer is full,
// or image data running out.
int32_t png_DecodeIDAT(zglTMemory& Memory, z_stream& Stream, uint32_t& IDATEnd, void* Buffer, int32_t Bytes);

}  // namespace zgl
