/*
 * Builds PNG files in memory and can write them to disk. EncodePng emits the signature, an IHDR
 * from the image and options, and optional PLTE and tRNS chunks. It then filters the rows with
 * PngFilterRows, compresses them into one zlib stream with PngCompress, splits that stream over
 * IDAT chunks and ends with IEND. Every chunk goes through PngChunk, which frames it with a
 * big-endian length and a CRC over name plus data. The RGBA helpers fix the options to
 * RgbaPictureOptions, and the Save functions only add writing the finished bytes to a file.
 */
#include "platform/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace platform {

namespace {

// Most significant byte first, as PNG stores every 32-bit field: 0x01020304 becomes bytes 01 02 03
// 04.
void AppendBigEndian32(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

// Picks whichever of left (a), up (b) and upper-left (c) lies nearest a + b - c, with ties going
// to a, then b. For a=10, b=20, c=15, p is 15 and c wins at distance 0.
uint8_t PaethPredictor(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a);
  int pb = std::abs(p - b);
  int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Filters one row: row and prior are the raw bytes of this row and the one above (zeros for the
// first row); bpp the bytes a pixel spans (at least 1).
void FilterRow(uint8_t type, const uint8_t* row, const uint8_t* prior, size_t size, size_t bpp,
               std::string& out) {
  // The type byte leads the row even for types above 4, which the default case writes with no
  // prediction.
  out.push_back(static_cast<char>(type));
  for (size_t i = 0; i < size; ++i) {
    // Bytes before the first whole pixel have no left neighbour and use 0, as does their
    // upper-left.
    int left = i >= bpp ? row[i - bpp] : 0;
    int up = prior[i];
    int upLeft = i >= bpp ? prior[i - bpp] : 0;
    int predicted = 0;
    switch (type) {
      case 1:
        predicted = left;
        break;
      case 2:
        predicted = up;
        break;
      case 3:
        // Average filter: the sum is at most 510, and integer halving rounds it down.
        predicted = (left + up) / 2;
        break;
      case 4:
        predicted = PaethPredictor(left, up, upLeft);
        break;
      default:
        predicted = 0;
        break;
    }
    // The difference wraps modulo 256, so 3 minus a predicted 250 stores 9.
    out.push_back(static_cast<char>(static_cast<uint8_t>(row[i] - predicted)));
  }
}

}  // namespace

int PngChannels(uint8_t colorType) {
  switch (colorType) {
    case kPngGray:
      return 1;
    case kPngRgb:
      return 3;
    case kPngPalette:
      return 1;
    case kPngGrayAlpha:
      return 2;
    case kPngRgba:
      return 4;
    default:
      return 0;
  }
}

size_t PngRowBytes(uint32_t width, uint8_t colorType, uint8_t bitDepth) {
  // Bits are rounded up to whole bytes. Width 3 at 1-bit gray gives (3 + 7) / 8 = 1 byte, and
  // width 2 of 16-bit RGB is 96 bits, 12 bytes. An unknown colour type gives 0 bytes.
  return (static_cast<size_t>(width) * PngChannels(colorType) * bitDepth + 7) / 8;
}

std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

std::string PngChunk(std::string_view name, std::string_view data) {
  std::string out;
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  // Only the first four characters of the name are kept, and the CRC covers name and data but not
  // the length.
  std::string body(name.substr(0, 4));
  body.append(data);
  out += body;
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  AppendBigEndian32(out, static_cast<uint32_t>(crc));
  return out;
}

std::string PngHeaderChunk(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType,
                           uint8_t compressionMethod, uint8_t filterMethod, uint8_t interlaceMethod) {
  std::string data;
  AppendBigEndian32(data, width);
  AppendBigEndian32(data, height);
  data.push_back(static_cast<char>(bitDepth));
  data.push_back(static_cast<char>(colorType));
  data.push_back(static_cast<char>(compressionMethod));
  data.push_back(static_cast<char>(filterMethod));
  data.push_back(static_cast<char>(interlaceMethod));
  return PngChunk("IHDR", data);
}

std::string PngFilterRows(const PngImage& image, const std::vector<uint8_t>& rowFilters) {
  size_t rowBytes = PngRowBytes(image.width, image.colorType, image.bitDepth);
  // Bytes beyond height rows are ignored, while too few bytes throw before any row is read.
  if (image.rows.size() < rowBytes * image.height)
    throw std::invalid_argument("PNG writer: fewer samples than the image needs");
  // Bytes per whole pixel, at least 1, so sub-byte depths compare each byte with the byte before
  // it; 8-bit RGBA gives 4.
  size_t bpp = std::max<size_t>(1, static_cast<size_t>(PngChannels(image.colorType)) * image.bitDepth / 8);
  std::vector<uint8_t> zeros(rowBytes, 0);
  std::string out;
  out.reserve((rowBytes + 1) * image.height);
  for (uint32_t r = 0; r < image.height; ++r) {
    // Filters cycle over the rows: {1, 2} gives Sub on even rows and Up on odd ones.
    uint8_t type = rowFilters.empty() ? 0 : rowFilters[r % rowFilters.size()];
    const uint8_t* row = image.rows.data() + rowBytes * r;
    // Prediction uses the unfiltered row above, read straight from the image, with the zero row
    // standing in above row 0.
    const uint8_t* prior = r == 0 ? zeros.data() : row - rowBytes;
    FilterRow(type, row, prior, rowBytes, bpp, out);
  }
  return out;
}

std::string PngCompress(std::string_view raw, int level) {
  // compressBound is the largest size compress2 can produce, so the buffer never runs short, and
  // it is cut to the real size afterwards. A level outside zlib's range makes compress2 fail and
  // this function throw.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), level) != Z_OK)
    throw std::runtime_error("PNG writer: compression failed");
  out.resize(size);
  return out;
}

PngOptions RgbaPictureOptions() {
  PngOptions options;
  options.rowFilters = {4};
  return options;
}

std::string EncodePng(const PngImage& image, const PngOptions& options) {
  std::string out = PngSignature();
  out += PngHeaderChunk(image.width, image.height, image.bitDepth, image.colorType, options.compressionMethod,
                        options.filterMethod, options.interlaceMethod);
  if (!options.palette.empty())
    out += PngChunk("PLTE", std::string_view(reinterpret_cast<const char*>(options.palette.data()),
                                             options.palette.size()));
  if (!options.transparency.empty())
    out += PngChunk("tRNS", std::string_view(reinterpret_cast<const char*>(options.transparency.data()),
                                             options.transparency.size()));
  std::string compressed = PngCompress(PngFilterRows(image, options.rowFilters), options.compressionLevel);
  // With idatSize 1000 and 2500 compressed bytes, the chunks hold 1000, 1000 and 500 bytes.
  size_t step = options.idatSize == 0 ? compressed.size() : options.idatSize;
  size_t pos = 0;
  // The do-while means even empty compressed data yields one IDAT chunk.
  do {
    size_t n = std::min(step, compressed.size() - pos);
    out += PngChunk("IDAT", std::string_view(compressed).substr(pos, n));
    pos += n;
  } while (pos < compressed.size());
  out += PngChunk("IEND", "");
  return out;
}

std::string EncodePngRgba(uint32_t width, uint32_t height, const uint8_t* rgba, size_t stride) {
  PngImage image;
  image.width = width;
  image.height = height;
  // Only width * 4 bytes of each source row are copied, so any padding up to stride is dropped.
  // The PngImage keeps its default 8-bit RGBA header fields.
  size_t rowBytes = static_cast<size_t>(width) * 4;
  image.rows.resize(rowBytes * height);
  for (uint32_t y = 0; y < height; ++y)
    std::copy_n(rgba + stride * y, rowBytes, image.rows.data() + rowBytes * y);
  return EncodePngRgba(image);
}

std::string EncodePngRgba(const PngImage& rgba) { return EncodePng(rgba, RgbaPictureOptions()); }

namespace {

bool SaveBytes(const std::string& fileName, const std::string& bytes) {
  // Any existing file is truncated. A failed open leaves the stream failed, so the result is false
  // without a separate check.
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

bool SavePngRgba(const std::string& fileName, uint32_t width, uint32_t height, const uint8_t* rgba,
                 size_t stride) {
  return SaveBytes(fileName, EncodePngRgba(width, height, rgba, stride));
}

bool SavePngRgba(const std::string& fileName, const PngImage& rgba) {
  return SavePng(fileName, rgba, RgbaPictureOptions());
}

bool SavePng(const std::string& fileName, const PngImage& image, const PngOptions& options) {
  return SaveBytes(fileName, EncodePng(image, options));
}

}  // namespace platform
