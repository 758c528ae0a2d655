#pragma once
// JPEG reader through libjpeg-turbo: baseline and progressive files, gray or colour, at their
// native size. Delivers RGBA rows bottom first with alpha 255. CMYK and YCCK files are refused.
#include <cstdint>
#include <string>

#include "engine/zgl_memory.h"

namespace zgl {

inline constexpr const char* JPG_EXTENSION = "JPG";
inline constexpr const char* JPEG_EXTENSION = "JPEG";

// What a decode works on; libjpeg's own state lives inside jpg_FillData.
struct zglTJPGData {
  const uint8_t* Source = nullptr;  // the compressed bytes (not owned)
  uint32_t SourceSize = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint8_t* Pixels = nullptr;  // the RGBA output, from the engine's allocator
  // libjpeg's first warning when the data were damaged or ended early and the picture was filled
  // in where they failed; empty for a picture read whole.
  std::string Damage;
};

void jpg_LoadFromFile(const std::string& FileName, void*& Data, uint16_t& Width, uint16_t& Height,
                      uint16_t& Format);
void jpg_LoadFromMemory(zglTMemory& Memory, void*& Data, uint16_t& Width, uint16_t& Height, uint16_t& Format);
// Decodes JPEG.Source into JPEG.Pixels; false (and no pixels) when the data cannot be decoded.
bool jpg_FillData(zglTJPGData& JPEG);

// Adds the JPEG reader to the texture format list under "JPG" and then "JPEG".
void jpg_Register();

}  // namespace zgl
