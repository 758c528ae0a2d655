/*
 * Decodes a PNG held in memory into a newly allocated block of RGBA pixels, stored bottom row
 * first. png_LoadFromMemory works on a copy of the caller's memory and walks the chunks in order.
 * IHDR allocates the output and fixes the layout; PLTE and tRNS fill the shared decoder; the first
 * IDAT chunk is inflated, unfiltered and converted row by row. Any chunk met before a valid header
 * ends the load, and PLTE and tRNS only affect the colours when they come before IDAT. On any
 * failure the pixel block is freed and the out parameters keep their old values.
 */
#include "engine/zgl_textures_png.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/zgl_lib_zip.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"

namespace zgl {

namespace {

using RowConverter = void (*)(const zglTPNGDecoder&, const uint8_t*, uint8_t*, uint32_t);

// Clamps at the end of the data, so a chunk length larger than what remains leaves Position at
// Size rather than past it. The sum is taken in 64 bits so that it cannot wrap.
void SkipBytes(zglTMemory& memory, uint64_t bytes) {
  memory.Position = static_cast<uint32_t>(std::min<uint64_t>(memory.Size, memory.Position + bytes));
}

uint32_t ReadBigEndian32(zglTMemory& memory) {
  uint32_t value = 0;
  mem_ReadSwap(memory, &value, 4);
  return value;
}

// Picks whichever of left (a), up (b) and upper-left (c) is nearest to a + b - c, preferring a,
// then b, on ties. Example: a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so 15 is returned.
uint8_t PaethPredictor(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a);
  int pb = std::abs(p - b);
  int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Sample k of a row packed at BitDepth bits a sample (below 8: most significant first).
uint32_t PackedSample(const uint8_t* source, uint32_t k, uint8_t bitDepth) {
  if (bitDepth == 8) return source[k];
  // Example at 4 bits, k=3: perByte is 2 and shift is 8-4-4*1=0, so the low nibble of source[1] is
  // returned with mask 15. For k=2 the shift is 4, which gives the high nibble.
  uint32_t perByte = 8u / bitDepth;
  uint32_t shift = 8u - bitDepth - bitDepth * (k % perByte);
  return (source[k / perByte] >> shift) & (255u >> (8u - bitDepth));
}

// A 16-bit big-endian value of the transparency table (the colour key of gray and RGB pictures).
uint32_t KeySample(const zglTPNGDecoder& decoder, uint32_t index) {
  // Samples here are at most 8 bits, so a key above 255 never matches and makes nothing
  // transparent.
  return (uint32_t{decoder.Transparency[index * 2]} << 8) | decoder.Transparency[index * 2 + 1];
}

// Only these layouts have a converter: gray and palette at 1, 4 or 8 bits, and RGB, gray with
// alpha and RGBA at 8 bits. Anything else is logged and yields nullptr, which stops the IDAT read.
RowConverter ChooseConverter(const zglTPNGHeader& header) {
  switch (header.ColorType) {
    case PNG_COLOR_GRAYSCALE:
    case PNG_COLOR_PALETTE:
      // Gray and palette share this check; 2- and 16-bit depths break out to the bit-depth message
      // below.
      if (header.BitDepth != 1 && header.BitDepth != 4 && header.BitDepth != 8) break;
      return header.ColorType == PNG_COLOR_PALETTE ? png_CopyNonInterlacedPalette
                                                   : png_CopyNonInterlacedGrayscale;
    case PNG_COLOR_RGB:
      if (header.BitDepth == 8) return png_CopyNonInterlacedRGB;
      break;
    case PNG_COLOR_GRAYSCALEALPHA:
      if (header.BitDepth == 8) return png_CopyNonInterlacedGrayscaleAlpha;
      break;
    case PNG_COLOR_RGBALPHA:
      if (header.BitDepth == 8) return png_CopyNonInterlacedRGBAlpha;
      break;
    default:
      log_Add("PNG - Unsupported ColorType");
      return nullptr;
  }
  log_Add("PNG - Unsupported bit depth");
  return nullptr;
}

}  // namespace

// RowSize excludes the filter byte. BytesPerPixel is the distance to the left neighbour for the
// filters and is at least 1 for packed depths. Example: RGBA at 8 bits and width 10 gives 40 and
// 4; gray at 1 bit and width 10 gives (10+7)/8=2 and 1. The width is widened to 64 bits so the
// products cannot overflow.
void png_GetPixelInfo(const zglTPNGHeader& Header, uint32_t& RowSize, uint32_t& BytesPerPixel) {
  const uint64_t width = Header.Width;
  const uint32_t depth = Header.BitDepth;
  uint64_t row = 0;
  switch (Header.ColorType) {
    case PNG_COLOR_GRAYSCALE:
      row = (width * depth + 7) / 8;
      BytesPerPixel = depth == 16 ? 2 : 1;
      break;
    case PNG_COLOR_RGB:
      row = width * depth * 3 / 8;
      BytesPerPixel = depth * 3 / 8;
      break;
    case PNG_COLOR_PALETTE:
      row = (width * depth + 7) / 8;
      BytesPerPixel = 1;
      break;
    case PNG_COLOR_GRAYSCALEALPHA:
      row = width * depth * 2 / 8;
      BytesPerPixel = depth / 4;
      break;
    case PNG_COLOR_RGBALPHA:
      row = width * depth * 4 / 8;
      BytesPerPixel = depth / 2;
      break;
    default:
      BytesPerPixel = 1;
      break;
  }
  RowSize = static_cast<uint32_t>(row);
}

void png_FilterRow(uint8_t* Row, const uint8_t* PrevRow, uint32_t RowSize, uint32_t BytesPerPixel) {
  // Byte 0 of both rows is the filter byte, so the samples are addressed from one past it.
  uint8_t* row = Row + 1;
  const uint8_t* prior = PrevRow + 1;
  const uint32_t bpp = BytesPerPixel;
  switch (Row[0]) {
    case PNG_FILTER_SUB:
      // The first bpp bytes have no left neighbour and are left as stored.
      for (uint32_t i = bpp; i < RowSize; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      break;
    case PNG_FILTER_UP:
      for (uint32_t i = 0; i < RowSize; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      break;
    case PNG_FILTER_AVERAGE:
      for (uint32_t i = 0; i < RowSize; ++i) {
        int left = i >= bpp ? row[i - bpp] : 0;
        // Integer average of left and up. Example: left 200 and up 101 add (200+101)/2=150.
        row[i] = static_cast<uint8_t>(row[i] + (left + prior[i]) / 2);
      }
      break;
    case PNG_FILTER_PAETH:
      for (uint32_t i = 0; i < RowSize; ++i) {
        int left = i >= bpp ? row[i - bpp] : 0;
        // Within the first pixel, left and upper-left count as 0.
        int upLeft = i >= bpp ? prior[i - bpp] : 0;
        row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(left, prior[i], upLeft));
      }
      break;
    default:  // None, and unknown types, leave the row as it is
      break;
  }
}

void png_CopyNonInterlacedRGB(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                              uint32_t Width) {
  // The colour key needs three 16-bit values (red, green, blue), that is at least 6 bytes of tRNS;
  // only a pixel matching all three gets alpha 0.
  const bool keyed = Decoder.TransparencySize >= 6;
  for (uint32_t x = 0; x < Width; ++x, Source += 3, Dest += 4) {
    Dest[0] = Source[0];
    Dest[1] = Source[1];
    Dest[2] = Source[2];
    bool transparent = keyed && Source[0] == KeySample(Decoder, 0) && Source[1] == KeySample(Decoder, 1) &&
                       Source[2] == KeySample(Decoder, 2);
    Dest[3] = transparent ? 0 : 255;
  }
}

void png_CopyNonInterlacedRGBAlpha(const zglTPNGDecoder&, const uint8_t* Source, uint8_t* Dest,
                                   uint32_t Width) {
  // RGBA samples at 8 bits are already in the output order, so the row is copied as is.
  std::memcpy(Dest, Source, size_t{Width} * 4);
}

void png_CopyNonInterlacedPalette(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                                  uint32_t Width) {
  for (uint32_t x = 0; x < Width; ++x, Dest += 4) {
    // The index is at most 255 at these depths, so it always stays inside the 256 palette entries.
    // Entries no PLTE filled stay zero.
    uint32_t index = PackedSample(Source, x, Decoder.Header.BitDepth);
    std::memcpy(Dest, Decoder.Palette[index], 3);
    // tRNS holds one alpha per palette index; indices past its end are opaque.
    Dest[3] = index < Decoder.TransparencySize ? Decoder.Transparency[index] : 255;
  }
}

void png_CopyNonInterlacedGrayscale(const zglTPNGDecoder& Decoder, const uint8_t* Source, uint8_t* Dest,
                                    uint32_t Width) {
  const uint8_t depth = Decoder.Header.BitDepth;
  // Largest sample at this depth: 1 at 1 bit, 15 at 4 bits, 255 at 8 bits. Example: sample 7 at 4
  // bits becomes 7*255/15=119.
  const uint32_t maxLevel = 255u >> (8u - depth);
  const bool keyed = Decoder.TransparencySize >= 2;
  for (uint32_t x = 0; x < Width; ++x, Dest += 4) {
    uint32_t sample = PackedSample(Source, x, depth);
    uint8_t level = static_cast<uint8_t>(sample * 255u / maxLevel);
    Dest[0] = Dest[1] = Dest[2] = level;
    // The key is compared with the raw sample, before it is scaled.
    Dest[3] = keyed && sample == KeySample(Decoder, 0) ? 0 : 255;
  }
}

void png_CopyNonInterlacedGrayscaleAlpha(const zglTPNGDecoder&, const uint8_t* Source, uint8_t* Dest,
                                         uint32_t Width) {
  for (uint32_t x = 0; x < Width; ++x, Source += 2, Dest += 4) {
    Dest[0] = Dest[1] = Dest[2] = Source[0];
    Dest[3] = Source[1];
  }
}

bool png_ReadIHDR(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size) {
  // A second IHDR, or one too short to hold its 13 bytes, is skipped whole. HeaderRead is set
  // either way.
  if (Decoder.HeaderRead || Size <= 12) {
    if (!Decoder.HeaderRead) log_Add("PNG - Invalid header size");
    Decoder.HeaderRead = true;
    SkipBytes(Memory, Size);
    return false;
  }
  Decoder.HeaderRead = true;
  zglTPNGHeader& header = Decoder.Header;
  header.Width = ReadBigEndian32(Memory);
  header.Height = ReadBigEndian32(Memory);
  mem_Read(Memory, &header.BitDepth, 1);
  mem_Read(Memory, &header.ColorType, 1);
  mem_Read(Memory, &header.CompressionMethod, 1);
  mem_Read(Memory, &header.FilterMethod, 1);
  mem_Read(Memory, &header.InterlaceMethod, 1);
  // Size is above 12 here, so Size - 13 cannot wrap; any bytes beyond the 13 are skipped so Memory
  // ends at the chunk's end.
  SkipBytes(Memory, Size - 13);
  // Each refusal below leaves HeaderValid false, so the load stops at the next chunk with "Header
  // not found".
  if (header.CompressionMethod != 0) {
    log_Add("PNG - Invalid compression method");
    return false;
  }
  if (header.InterlaceMethod != 0) {
    log_Add("PNG - Interlace not supported.");
    return false;
  }
  // Refused before the pixel block is allocated: a header alone must not ask for gigabytes.
  if (!tex_PictureSizeFits(header.Width, header.Height)) {
    log_Add("PNG - Invalid image size");
    return false;
  }
  void* block = nullptr;
  zgl_GetMem(block, header.Width * header.Height * 4);
  Decoder.Data = static_cast<uint8_t*>(block);
  // The header counts as valid only once the output block exists.
  Decoder.HeaderValid = Decoder.Data != nullptr;
  return Decoder.HeaderValid;
}

void png_ReadPLTE(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size) {
  // At most 256 entries of 3 bytes are kept; the rest of a longer chunk is skipped.
  uint32_t kept = std::min<uint32_t>(Size, sizeof(Decoder.Palette));
  mem_Read(Memory, Decoder.Palette, kept);
  SkipBytes(Memory, Size - kept);
}

void png_ReadtRNS(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size) {
  uint32_t kept = std::min<uint32_t>(Size, sizeof(Decoder.Transparency));
  // The size recorded is what was actually read, so a chunk cut short by the end of the data
  // records fewer entries.
  Decoder.TransparencySize = mem_Read(Memory, Decoder.Transparency, kept);
  SkipBytes(Memory, Size - kept);
}

bool png_ReadIDAT(zglTMemory& Memory, zglTPNGDecoder& Decoder, uint32_t Size) {
  const zglTPNGHeader& header = Decoder.Header;
  // The converter is chosen first, so an unsupported layout fails before zlib is set up.
  RowConverter convert = ChooseConverter(header);
  if (!convert) return false;
  uint32_t rowSize = 0, bytesPerPixel = 0;
  png_GetPixelInfo(header, rowSize, bytesPerPixel);

  z_stream stream;
  if (!zlib_Init(stream)) return false;
  // The compressed input handed to png_DecodeIDAT ends at this chunk's end, clamped to the end of
  // the data.
  uint32_t idatEnd = static_cast<uint32_t>(std::min<uint64_t>(Memory.Size, uint64_t{Memory.Position} + Size));
  // previous starts all zero, which is the row above the first row that the filters expect.
  std::vector<uint8_t> current(rowSize + 1, 0), previous(rowSize + 1, 0);
  const size_t outRow = size_t{header.Width} * 4;
  bool ok = true;
  for (uint32_t r = 0; r < header.Height && ok; ++r) {
    int32_t got = png_DecodeIDAT(Memory, stream, idatEnd, current.data(), static_cast<int32_t>(rowSize + 1));
    // Each row is its filter byte plus rowSize bytes; a shorter result ends the decode.
    if (got != static_cast<int32_t>(rowSize + 1)) {
      log_Add("PNG - Failed to decode IDAT chunk");
      ok = false;
      break;
    }
    png_FilterRow(current.data(), previous.data(), rowSize, bytesPerPixel);
    // Row r goes to row Height-1-r, so the file's top row lands last in the block.
    convert(Decoder, current.data() + 1, Decoder.Data + outRow * (header.Height - 1 - r), header.Width);
    // After the swap this row serves as the one above; the old bytes left in current are
    // overwritten by the next decode.
    current.swap(previous);
  }
  zlib_Free(stream);
  // Whatever the last chunk still holds (the stream's checksum) is not needed.
  Memory.Position = std::max(Memory.Position, idatEnd);
  return ok;
}

void png_LoadFromMemory(zglTMemory& Memory, void*& Data, uint16_t& Width, uint16_t& Height,
                        uint16_t& Format) {
  zglTMemory memory = Memory;  // the caller's read position stays where it is
  uint8_t signature[8] = {};
  // The copy's position moves, the caller's does not.
  if (mem_Read(memory, signature, 8) != 8 || std::memcmp(signature, PNG_SIGNATURE, 8) != 0) {
    log_Add("PNG - Invalid header");
    return;
  }
  zglTPNGDecoder decoder;
  bool imageSeen = false;
  bool done = false;
  bool ok = true;
  while (ok && !done) {
    zglTPNGChunk chunk{};
    chunk.Size = ReadBigEndian32(memory);
    if (mem_Read(memory, chunk.Name, 4) != 4) {
      ok = false;  // the data end before IEND
      break;
    }
    auto is = [&chunk](const char* name) { return std::memcmp(chunk.Name, name, 4) == 0; };
    // This also ends the load after an IHDR that was refused, since HeaderValid stays false.
    if (!decoder.HeaderValid && !is("IHDR")) {
      log_Add("PNG - Header not found");
      ok = false;
    } else if (is("IHDR")) {
      bool hadHeader = decoder.HeaderValid;
      png_ReadIHDR(memory, decoder, chunk.Size);
      // A header after a valid one is read past and then ends the load.
      if (hadHeader) ok = false;  // one picture, one header
    } else if (is("IDAT")) {
      // Only the first IDAT chunk is decoded; any further ones are skipped.
      if (imageSeen) {
        SkipBytes(memory, chunk.Size);
      } else {
        imageSeen = true;
        ok = png_ReadIDAT(memory, decoder, chunk.Size);
      }
    } else if (is("PLTE")) {
      png_ReadPLTE(memory, decoder, chunk.Size);
    } else if (is("tRNS")) {
      png_ReadtRNS(memory, decoder, chunk.Size);
    } else if (is("IEND")) {
      if (!imageSeen) {
        log_Add("PNG - Image data not found");
        ok = false;
      }
      done = true;
    } else {
      SkipBytes(memory, chunk.Size);
    }
    SkipBytes(memory, 4);  // CRCs are not checked
  }
  // Without done, the data ended before IEND.
  if (!ok || !done) {
    void* block = decoder.Data;
    zgl_FreeMem(block);
    return;
  }
  // The block now belongs to the caller; Width and Height are cut to 16 bits.
  Data = decoder.Data;
  Width = static_cast<uint16_t>(decoder.Header.Width);
  Height = static_cast<uint16_t>(decoder.Header.Height);
  Format = TEX_FORMAT_RGBA;
}

// The file's bytes are freed after decoding; the pixels live in their own block.
void png_LoadFromFile(const std::string& FileName, void*& Data, uint16_t& Width, uint16_t& Height,
                      uint16_t& Format) {
  zglTMemory memory{};
  mem_LoadFromFile(memory, FileName);
  png_LoadFromMemory(memory, Data, Width, Height, Format);
  mem_Free(memory);
}

void png_Register() { tex_RegisterFormat(PNG_EXTENSION, png_LoadFromFile, png_LoadFromMemory); }

}  // namespace zgl
