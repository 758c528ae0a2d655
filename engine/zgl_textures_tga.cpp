/*
 * Reads a TGA picture from memory into a new block of RGBA pixels. tga_LoadFromMemory checks the
 * header, reads any colour map and expands run-length data with tga_RLEDecode. It then turns
 * colour-mapped and gray pixels into 24-bit blue, green, red ones with tga_PaletteDecode, converts
 * them to RGBA and mirrors them by the descriptor bits. Both decode steps rewrite the header's
 * type and depth, and each later step tests the header as they left it. A picture whose data end
 * early is still delivered, and the shortfall is reported through tex_ReadOnlyInPart.
 */
#include "engine/zgl_textures_tga.h"

#include <algorithm>
#include <cstring>

#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"

namespace zgl {

namespace {

size_t PixelCount(const zglTTGAHeader& header) {
  return static_cast<size_t>(header.ImgSpec.Width) * header.ImgSpec.Height;
}

bool IsMappedOrGray(uint8_t imageType) { return imageType == 1 || imageType == 3; }

// Every field the decoding steps rely on, checked before anything is allocated or decoded: a
// known image type, a pixel depth that type can hold (the run-length step copies whole pixels of
// Depth / 8 bytes) and a size the device can take.
bool HeaderIsReadable(const zglTTGAHeader& header) {
  // Run-length types are the plain ones plus 8: 9 maps to 1, 10 to 2 and 11 to 3. Type 0, types 4
  // to 8 and types from 12 up are refused.
  const uint8_t plainType = header.ImageType >= 9 ? header.ImageType - 8 : header.ImageType;
  if (plainType < 1 || plainType > 3) return false;
  if (IsMappedOrGray(plainType) ? header.ImgSpec.Depth != 8
                                : header.ImgSpec.Depth != 24 && header.ImgSpec.Depth != 32)
    return false;
  return tex_PictureSizeFits(header.ImgSpec.Width, header.ImgSpec.Height);
}

// Pixels of 3 or 4 bytes (blue, green, red[, alpha]) into a new engine block of RGBA pixels.
void* ToRgba(const zglTTGAHeader& header, const std::vector<uint8_t>& pixels) {
  // Depth is 24 or 32 by now, so each pixel spans 3 or 4 bytes.
  const size_t bytes = header.ImgSpec.Depth / 8;
  const size_t count = PixelCount(header);
  void* block = nullptr;
  zgl_GetMem(block, static_cast<uint32_t>(count * 4));
  if (!block) return nullptr;
  uint8_t* out = static_cast<uint8_t*>(block);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = pixels.data() + i * bytes;
    out[i * 4 + 0] = p[2];
    out[i * 4 + 1] = p[1];
    out[i * 4 + 2] = p[0];
    // 24-bit pixels carry no alpha and come out opaque.
    out[i * 4 + 3] = bytes == 4 ? p[3] : 255;
  }
  return block;
}

}  // namespace

bool tga_RLEDecode(zglTMemory& Memory, zglTTGAHeader& Header, std::vector<uint8_t>& Data) {
  const size_t pixelSize = Header.ImgSpec.Depth / 8;
  const size_t total = pixelSize * PixelCount(Header);
  Data.assign(total, 0);
  size_t filled = 0;
  bool whole = true;
  uint8_t pixel[4] = {};
  while (filled < total && whole) {
    uint8_t packet = 0;
    if (mem_Read(Memory, &packet, 1) == 0) {
      whole = false;  // the data end early: the rest stays zero
      break;
    }
    // The low 7 bits count pixels minus one, and a packet is cut at the picture's end. Example:
    // packet 0x83 at 3 bytes a pixel is a run of 4 pixels, that is 12 bytes of one repeated pixel.
    size_t bytes = std::min(((packet & 0x7Fu) + 1) * pixelSize, total - filled);
    if (packet & 0x80) {
      whole = mem_Read(Memory, pixel, static_cast<uint32_t>(pixelSize)) == pixelSize;
      // total and filled are whole multiples of pixelSize, so bytes is too and every pixel of the
      // run is written.
      for (size_t k = 0; k + pixelSize <= bytes; k += pixelSize)
        std::memcpy(Data.data() + filled + k, pixel, pixelSize);
    } else {
      whole = mem_Read(Memory, Data.data() + filled, static_cast<uint32_t>(bytes)) == bytes;
    }
    filled += bytes;
  }
  // The type is lowered here so that the loader's later tests see the plain type.
  Header.ImageType -= 8;
  return whole;
}

bool tga_PaletteDecode(zglTTGAHeader& Header, std::vector<uint8_t>& Data,
                       const std::vector<uint8_t>& Palette) {
  const bool mapped = Header.CPalType == 1;
  if (mapped && Header.CPalSpec.EntrySize != 24) {
    log_Add("Unsupported color palette type in TGA-file!");
    return false;
  }
  if (Header.ImgSpec.Depth != 8) return false;
  const size_t count = PixelCount(Header);
  // The usable entries are bounded by both the declared length and the bytes actually read.
  const size_t entries = std::min<size_t>(Header.CPalSpec.Length, Palette.size() / 3);
  std::vector<uint8_t> out(count * 3);
  for (size_t i = 0; i < count; ++i) {
    uint8_t value = Data[i];
    if (mapped) {
      size_t entry = static_cast<size_t>(value) - Header.CPalSpec.FirstEntry;
      // An index below FirstEntry, or one past the last usable entry, ends the decode before Data
      // is touched.
      if (value < Header.CPalSpec.FirstEntry || entry >= entries) return false;
      // The entry's three bytes are copied in stored order, and ToRgba later reads them as blue,
      // green, red.
      std::memcpy(out.data() + i * 3, Palette.data() + entry * 3, 3);
    } else {
      out[i * 3] = out[i * 3 + 1] = out[i * 3 + 2] = value;
    }
  }
  Data.swap(out);
  // Rewritten as 24-bit true colour, so the depth check and ToRgba in the loader accept the
  // result.
  Header.ImageType = 2;
  Header.ImgSpec.Depth = 24;
  Header.CPalType = 0;
  Header.CPalSpec = {};
  return true;
}

void tga_FlipHorizontally(uint8_t* Data, uint16_t Width, uint16_t Height) {
  // Each RGBA pixel is handled as one 32-bit word, and each row is reversed in place.
  uint32_t* pixels = reinterpret_cast<uint32_t*>(Data);
  for (size_t r = 0; r < Height; ++r) std::reverse(pixels + r * Width, pixels + (r + 1) * Width);
}

void tga_FlipVertically(uint8_t* Data, uint16_t Width, uint16_t Height) {
  const size_t rowBytes = static_cast<size_t>(Width) * 4;
  std::vector<uint8_t> row(rowBytes);
  // With a Height of 0 or 1, top is not below bottom and nothing is swapped.
  for (size_t top = 0, bottom = Height ? Height - 1u : 0; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), Data + top * rowBytes, rowBytes);
    std::memcpy(Data + top * rowBytes, Data + bottom * rowBytes, rowBytes);
    std::memcpy(Data + bottom * rowBytes, row.data(), rowBytes);
  }
}

void tga_LoadFromMemory(zglTMemory& Memory, void*& Data, uint16_t& Width, uint16_t& Height,
                        uint16_t& Format) {
  zglTMemory memory = Memory;  // the caller's read position stays where it is
  zglTTGAHeader header{};
  if (mem_Read(memory, &header, sizeof(header)) != sizeof(header)) return;
  if (!HeaderIsReadable(header)) return;
  // Skips the image ID field that follows the header.
  mem_Seek(memory, header.IDLength, FSM_CUR);

  bool whole = true;
  std::vector<uint8_t> palette;
  if (header.CPalType == 1) {
    // Length entries of EntrySize bits each. Example: 256 entries of 24 bits take 768 bytes.
    palette.resize(static_cast<size_t>(header.CPalSpec.Length) * header.CPalSpec.EntrySize / 8);
    whole = mem_Read(memory, palette.data(), static_cast<uint32_t>(palette.size())) == palette.size();
  }

  std::vector<uint8_t> pixels;
  if (header.ImageType >= 9) {
    whole = tga_RLEDecode(memory, header, pixels) && whole;
  } else {
    pixels.assign(PixelCount(header) * (header.ImgSpec.Depth / 8), 0);
    whole = mem_Read(memory, pixels.data(), static_cast<uint32_t>(pixels.size())) == pixels.size() && whole;
  }
  // True-colour pictures (type 2) skip the palette step; any other type must convert or the load
  // ends.
  if (header.ImageType != 2 && !tga_PaletteDecode(header, pixels, palette)) return;
  if (header.ImgSpec.Depth != 24 && header.ImgSpec.Depth != 32) return;

  void* rgba = ToRgba(header, pixels);
  if (!rgba) return;
  Width = header.ImgSpec.Width;
  Height = header.ImgSpec.Height;
  Format = TEX_FORMAT_RGBA;
  // Bit 0x10 marks columns stored right to left. Bit 0x20 marks rows stored top first, and
  // flipping those gives the bottom-first order delivered.
  if (header.ImgSpec.Desc & 0x10) tga_FlipHorizontally(static_cast<uint8_t*>(rgba), Width, Height);
  if (header.ImgSpec.Desc & 0x20) tga_FlipVertically(static_cast<uint8_t*>(rgba), Width, Height);
  if (!whole) tex_ReadOnlyInPart("TGA - Data end before the picture");
  // Data is only set here, so every earlier return leaves it and the other out values as they
  // were.
  Data = rgba;
}

void tga_LoadFromFile(const std::string& FileName, void*& Data, uint16_t& Width, uint16_t& Height,
                      uint16_t& Format) {
  zglTMemory memory{};
  mem_LoadFromFile(memory, FileName);
  tga_LoadFromMemory(memory, Data, Width, Height, Format);
  mem_Free(memory);
}

void tga_Register() { tex_RegisterFormat(TGA_EXTENSION, tga_LoadFromFile, tga_LoadFromMemory); }

}  // namespace zgl
