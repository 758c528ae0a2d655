#pragma once
// PNG reader: gray (1, 4, 8 bits), palette (1, 4, 8 bits), RGB, gray with alpha and RGBA (8 bits),
// not interlaced, with tRNS transparency. Delivers RGBA rows bottom first.
#include <cstdint>
#include <string>

#include <zlib.h>

#include "engine/zgl_memory.h"

namespace zgl {

inline constexpr const char* PNG_EXTENSION = "PNG";

inline constexpr uint8_t PNG_COLOR_GRAYSCALE = 0;
inline constexpr uint8_t PNG_COLOR_RGB = 2;
inline constexpr uint8_t PNG_COLOR_PALETTE = 3;
inline constexpr uint8_t PNG_COLOR_GRAYSCALEALPHA = 4;
inline constexpr uint8_t PNG_COLOR_RGBALPHA = 6;

inline constexpr uint8_t PNG_FILTER_NONE = 0;
inline constexpr uint8_t PNG_FILTER_SUB = 1;
inline constexpr uint8_t PNG_FILTER_UP = 2;
inline constexpr uint8_t PNG_FILTER_AVERAGE = 3;
inline constexpr uint8_t PNG_FILTER_PAETH = 4;

inline constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct zglTPNGHeader {
  uint32_t Width;
  uint32_t Height;
  uint8_t BitDepth;
  uint8_t ColorType;
  uint8_t CompressionMethod;
  uint8_t FilterMethod;
  uint8_t InterlaceMethod;
};

using zglTPNGChunkName = char[4];

struct zglTPNGChunk {
  uint32_t Size;
  zglTPNGChunkName Name;
};

// What one PNG load has read so far. Every load starts with a fresh one, so nothing of an earlier
// picture (palette, transparency) leaks into the next, and loads on several threads do not meet.
struct zglTPNGDecoder {
  zglTPNGHeader Header{};
  bool HeaderRead = false;  // an IHDR was met (valid or not)
  bool HeaderValid = false;
  uint8_t Palette[256][3] = {};
  uint8_t Transparency[256] = {};
  uint32_t TransparencySize = 0;  // bytes of the tRNS chunk kept (0: no tRNS)
  uint8_t* Data = nullptr;        // the RGBA output, from the engine's allocator
};

void png_LoadFromFile(const std::string& FileName, void*& Data, uint16_t& Width, uint16_t& Height,
                      uint16_t& Format);
void png_LoadFromMemory(zglTMemory& Memory, void*& Data, uint16_t& Width, uint16_t& Height, uint16_t& Format);

// Chunk handlers; Size is the chunk's data length and Memory stands at its data.
bool png_ReadIHDR(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size);
void png_ReadPLTE(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size);
void png_ReadtRNS(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size);
bool png_ReadIDAT(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size);

// Bytes of one row and bytes a pixel spans for the row filters.
void png_GetPixelInfo(const zglTPNGHeader& Header, uint32_t& RowSize, uint32_t& BytesPerPixel);
// Undoes the filter of one row; Row[0] holds the filter type, the samples follow. PrevRow is the
// row above in the same form (all zero above the first row).
void png_FilterRow(uint8_t* Row, const uint8_t* PrevRow, uint32_t RowSize, uint32_t BytesPerPixel);

// Row converters into RGBA: Source is a row's samples (without the filter byte).
void png_CopyNonInterlacedRGB(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                              uint32_t Width);
void png_CopyNonInterlacedRGBAlpha(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                                   uint32_t Width);
void png_CopyNonInterlacedPalette(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                                  uint32_t Width);
void png_CopyNonInterlacedGrayscale(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                                    uint32_t Width);
void png_CopyNonInterlacedGrayscaleAlpha(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                                         uint32_t Width);

// Adds the PNG reader to the texture format list.
void png_Register();

}  // namespace zgl
