#pragma once
// The texture manager: every texture of the engine. Turns RGBA pixel data into device textures,
// loads pictures through the readers registered by file extension, prepares pixels before the
// upload (colour key, edge bleeding, grayscale, inversion, power-of-two enlargement), keeps the
// frame grid sprites draw from, sets filters and wrap modes, and uploads or reads back pixels.
// A texture that cannot be made is replaced by one shared 4 x 4 white texture: loads never give
// nil, and what they give may always be drawn and deleted.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_formats.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_types.h"

namespace zgl {

// Formats.
inline constexpr uint16_t TEX_FORMAT_RGBA = 1;
inline constexpr uint16_t TEX_FORMAT_RGBA_4444 = 2;
inline constexpr uint16_t TEX_FORMAT_RGBA_PVR2 = 16;
inline constexpr uint16_t TEX_FORMAT_RGBA_PVR4 = 17;
inline constexpr uint16_t TEX_FORMAT_RGBA_DXT1 = 32;
inline constexpr uint16_t TEX_FORMAT_RGBA_DXT3 = 33;
inline constexpr uint16_t TEX_FORMAT_RGBA_DXT5 = 34;

// Flags.
inline constexpr uint32_t TEX_MIPMAP = 0x1;
inline constexpr uint32_t TEX_CLAMP = 0x2;
inline constexpr uint32_t TEX_REPEAT = 0x4;
inline constexpr uint32_t TEX_COMPRESS = 0x8;
inline constexpr uint32_t TEX_CONVERT_TO_POT = 0x10;
inline constexpr uint32_t TEX_CALCULATE_ALPHA = 0x20;
inline constexpr uint32_t TEX_GRAYSCALE = 0x40;
inline constexpr uint32_t TEX_INVERT = 0x80;
inline constexpr uint32_t TEX_CUSTOM_EFFECT = 0x100;
inline constexpr uint32_t TEX_FILTER_NEAREST = 0x200;
inline constexpr uint32_t TEX_FILTER_LINEAR = 0x400;
inline constexpr uint32_t TEX_FILTER_BILINEAR = 0x800;
inline constexpr uint32_t TEX_FILTER_TRILINEAR = 0x1000;
inline constexpr uint32_t TEX_FILTER_ANISOTROPY = 0x2000;
inline constexpr uint32_t TEX_DEFAULT_2D =
    TEX_CLAMP | TEX_CONVERT_TO_POT | TEX_CALCULATE_ALPHA | TEX_FILTER_LINEAR;

inline constexpr uint32_t TEX_NO_COLORKEY = 0xFF000000u;

// The largest side a reader accepts: the device's largest texture. The readers check it before
// they allocate anything, so width x height x 4 stays far inside 32 bits and a file that is only a
// header cannot ask for gigabytes. The fuzz build sets a smaller one (QUORIN_FUZZ_PICTURE_SIDE),
// as picture libraries' own fuzzers set their user limits: the check is the same at any side, and
// decoding and reading a picture of the full side took seconds of every such input there.
#ifdef QUORIN_FUZZ_PICTURE_SIDE
inline constexpr uint32_t TEX_MAX_PICTURE_SIDE = QUORIN_FUZZ_PICTURE_SIDE;
#else
inline constexpr uint32_t TEX_MAX_PICTURE_SIDE = 8192;
#endif
inline bool tex_PictureSizeFits(uint64_t Width, uint64_t Height) {
  return Width >= 1 && Height >= 1 && Width <= TEX_MAX_PICTURE_SIDE && Height <= TEX_MAX_PICTURE_SIDE;
}

// Corners top-left, top-right, bottom-right, bottom-left; t grows towards the top of the picture.
using zglTTextureCoord = std::array<zglTPoint2D, 4>;

struct zglTTexture;
using zglPTexture = zglTTexture*;

struct zglTTexture {
  uint32_t ID = 0;
  uint16_t Width = 0;  // the picture's size, not the enlarged one
  uint16_t Height = 0;
  uint16_t Format = 0;
  float U = 1;  // fraction of the device texture the picture covers
  float V = 1;
  // Element 0 covers the whole picture; 1..N are the frames of the grid.
  std::vector<zglTTextureCoord> FramesCoord;
  uint32_t Flags = 0;
  zglPTexture prev = nullptr;
  zglPTexture next = nullptr;
  // The device texture was made and its bytes counted: deleting gives them back. A record whose
  // upload was refused never touches the count or another texture's device slot.
  bool Uploaded = false;
};

// The manager. The readers (with their count) live in the application core's format list
// (texFormats), which zgl_Reg fills.
struct zglTTextureManager {
  struct {
    int32_t Items = 0;
  } Count;
  zglTTexture First;  // sentinel: First.next is the first texture
};

extern zglTTextureManager managerTexture;
extern zglPTexture managerZeroTexture;

// Registers a reader under an extension through zgl_Reg: the extension, the file reader, then
// the memory reader, which completes the entry.
void tex_RegisterFormat(const char* Extension, zglTTextureFileLoader FileLoader,
                        zglTTextureMemLoader MemLoader);

// Called by a reader that delivers a picture whose data end early or are damaged, the part it could
// not read filled in: the load running the reader logs "Texture read only in part: " with the file
// name in double quotes (or "From Memory") and Why, ahead of its own line. A reader's signature
// has no room for it, so it is kept for the thread that loads.
void tex_ReadOnlyInPart(const std::string& Why);

zglPTexture tex_Add();
// Deletes the texture and clears the pointer; nil or the shared zero texture: only the pointer.
void tex_Del(zglPTexture& Texture);
// A texture from pixel data (Data may be replaced by an enlarged copy; the caller frees Data
// afterwards); the zero texture when the device refuses it.
zglPTexture tex_Create(void*& Data, uint16_t Width, uint16_t Height, uint16_t Format, uint32_t Flags);
// Every pixel the 32-bit Color stored little-endian (low byte red, high byte alpha).
zglPTexture tex_CreateZero(uint16_t Width, uint16_t Height, uint32_t Color, uint32_t Flags);
zglPTexture tex_LoadFromFile(const std::string& FileName, uint32_t TransparentColor = TEX_NO_COLORKEY,
                             uint32_t Flags = TEX_DEFAULT_2D);
zglPTexture tex_LoadFromMemory(zglTMemory& Memory, const std::string& Extension,
                               uint32_t TransparentColor = TEX_NO_COLORKEY, uint32_t Flags = TEX_DEFAULT_2D);
void tex_SetFrameSize(zglPTexture& Texture, uint16_t FrameWidth, uint16_t FrameHeight);
void tex_Filter(zglPTexture Texture, uint32_t Flags);
// Replaces a rectangle (Y from the top of the picture) by RGBA pixels Stride pixels apart.
void tex_SetData(zglPTexture Texture, const void* Data, uint16_t X, uint16_t Y, uint16_t Width,
                 uint16_t Height, int32_t Stride);
// A new block (zgl_FreeMem) with the whole device texture as RGBA; nil for a nil texture.
void tex_GetData(zglPTexture Texture, void*& Data);
uint32_t tex_GetVRAM(zglPTexture Texture);

// Internal steps.
bool tex_CreateGL(zglTTexture& Texture, void* Data);
void tex_CalcFlags(zglTTexture& Texture, void*& Data);

// Fills the application core's texture hooks: the zero texture before the load callback, the
// shutdown count and freeing, and the MANAGER_TEXTURE query.
void tex_StartUp();

// Pixel preparation; each works in place on RGBA data (tex_CalcPOT may replace the block).
void tex_CalcPOT(zglPTexture Texture, void*& Data, uint16_t Width, uint16_t Height, uint32_t BytesPerPixel);
void tex_CalcGrayScale(void* Data, uint16_t Width, uint16_t Height);
void tex_CalcInvert(void* Data, uint16_t Width, uint16_t Height);
void tex_CalcTransparent(void* Data, uint32_t TransparentColor, uint16_t Width, uint16_t Height);
void tex_CalcAlpha(void* Data, uint16_t Width, uint16_t Height);
void tex_CalcTexCoords(zglPTexture Texture, int32_t FramesX, int32_t FramesY);

}  // namespace zgl
