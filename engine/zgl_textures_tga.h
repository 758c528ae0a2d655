#pragma once
// TGA reader: true-colour, colour-mapped and gray pictures, plain or run-length encoded, stored in
// either row order and either column order. Delivers RGBA rows bottom first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_memory.h"

namespace zgl {

inline constexpr const char* TGA_EXTENSION = "TGA";

#pragma pack(push, 1)
struct zglTTGAHeader {
  uint8_t IDLength;
  uint8_t CPalType;
  uint8_t ImageType;
  struct {
    uint16_t FirstEntry;
    uint16_t Length;
    uint8_t EntrySize;
  } CPalSpec;
  struct {
    uint16_t X;
    uint16_t Y;
    uint16_t Width;
    uint16_t Height;
    uint8_t Depth;
    uint8_t Desc;
  } ImgSpec;
};
#pragma pack(pop)
static_assert(sizeof(zglTTGAHeader) == 18, "the TGA header is 18 bytes");

void tga_LoadFromFile(const std::string& FileName, void*& Data, uint16_t& Width, uint16_t& Height,
                      uint16_t& Format);
void tga_LoadFromMemory(zglTMemory& Memory, void*& Data, uint16_t& Width, uint16_t& Height, uint16_t& Format);

// Expands run-length encoded pixels into Data (Width x Height pixels of Depth / 8 bytes; a packet
// running past the end is cut there) and lowers ImageType by 8. False when the data end before
// the picture does; its rest is then left zero.
bool tga_RLEDecode(zglTMemory& Memory, zglTTGAHeader& Header, std::vector<uint8_t>& Data);
// Turns colour-mapped or gray 8-bit pixels into 24-bit ones and rewrites the header as 24-bit
// true colour; false (Data unchanged) when the picture cannot be turned: colour-map entries that
// are not 24-bit, a pixel depth other than 8, or an index outside the colour map.
bool tga_PaletteDecode(zglTTGAHeader& Header, std::vector<uint8_t>& Data,
                       const std::vector<uint8_t>& Palette);
// Mirror 4-byte pixel data in place.
void tga_FlipHorizontally(uint8_t* Data, uint16_t Width, uint16_t Height);
void tga_FlipVertically(uint8_t* Data, uint16_t Width, uint16_t Height);

// Adds the TGA reader to the texture format list.
void tga_Register();

}  // namespace zgl
