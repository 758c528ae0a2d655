#pragma once
// The PNG writer: frame captures, texture blocks of the library's files, sample data and test
// pictures all encode through it. It writes exactly what it is asked for (bit depth, colour type,
// palette, transparency, the filter of every row, how the image data is split over IDAT chunks),
// so that readers can be tested against every form the format allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Colour types of the PNG header.
enum : uint8_t {
  kPngGray = 0,
  kPngRgb = 2,
  kPngPalette = 3,
  kPngGrayAlpha = 4,
  kPngRgba = 6,
};

// Raw image samples as the PNG stores them: rows top first, each row packed to
// PngRowBytes(width, colourType, bitDepth) bytes, samples below 8 bits most significant first,
// 16-bit samples big-endian. No filter bytes.
struct PngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 8;
  uint8_t colorType = kPngRgba;
  std::vector<uint8_t> rows;
};

struct PngOptions {
  // Filter type of row r is rowFilters[r % size]; empty means filter None for every row. Types
  // above 4 are written as given (the rows are then stored unfiltered).
  std::vector<uint8_t> rowFilters;
  // Largest IDAT chunk; the compressed data is spread over as many chunks as needed. 0: one chunk.
  uint32_t idatSize = 0;
  // zlib's level, 0 (stored) to 9 (smallest); -1 is zlib's default (6). Every level reads back the
  // same; low levels suit pictures written often and read once, such as captured frames.
  int compressionLevel = -1;
  std::vector<uint8_t> palette;       // PLTE chunk (red, green, blue per entry) when not empty
  std::vector<uint8_t> transparency;  // tRNS chunk when not empty
  // Header fields written as given, so that readers can be shown malformed files.
  uint8_t compressionMethod = 0;
  uint8_t filterMethod = 0;
  uint8_t interlaceMethod = 0;
};

// Channels per pixel of a colour type (0 for an unknown type).
int PngChannels(uint8_t colorType);
// Bytes of one packed row.
size_t PngRowBytes(uint32_t width, uint8_t colorType, uint8_t bitDepth);

// The eight signature bytes.
std::string PngSignature();
// One chunk: length, name, data, CRC.
std::string PngChunk(std::string_view name, std::string_view data);
// The IHDR chunk.
std::string PngHeaderChunk(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType,
                           uint8_t compressionMethod = 0, uint8_t filterMethod = 0,
                           uint8_t interlaceMethod = 0);
// The rows with their filter bytes, each filtered as rowFilters says (before compression).
std::string PngFilterRows(const PngImage& image, const std::vector<uint8_t>& rowFilters);
// A zlib stream of the bytes, at a zlib level (-1: zlib's default).
std::string PngCompress(std::string_view raw, int level = -1);

// How the program's own RGBA pictures are written: every row Paeth-filtered (smaller files for the
// smooth pictures it draws), at zlib's default level.
PngOptions RgbaPictureOptions();

// A whole PNG file.
std::string EncodePng(const PngImage& image, const PngOptions& options = {});
// A PNG file of 8-bit RGBA pixels; rows top first, stride bytes apart.
std::string EncodePngRgba(uint32_t width, uint32_t height, const uint8_t* rgba, size_t stride);
// The same file from an 8-bit RGBA image whose rows are already packed.
std::string EncodePngRgba(const PngImage& rgba);
// Writes EncodePngRgba's file; false when the file cannot be written.
bool SavePngRgba(const std::string& fileName, uint32_t width, uint32_t height, const uint8_t* rgba,
                 size_t stride);
bool SavePngRgba(const std::string& fileName, const PngImage& rgba);
// Writes EncodePng's file; false when the file cannot be written.
bool SavePng(const std::string& fileName, const PngImage& image, const PngOptions& options);

}  // namespace platform
