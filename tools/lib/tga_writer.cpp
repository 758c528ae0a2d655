/*
 * Turns a TgaImage into the bytes of a TGA file. EncodeTga writes the 18-byte header, the ID field
 * and the colour map. It then has StoredPixels put the pixels into file order and byte form, and
 * for types 9 and above passes them through RunLengthEncode. Each pixel travels as its own short
 * string, so runs are found by comparing whole pixels of any depth.
 */
#include "tools/lib/tga_writer.h"

#include <algorithm>
#include <stdexcept>

namespace tools {

namespace {

// TGA header fields are little-endian, so the low byte goes first.
void AppendLittleEndian16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Both 2 and 10 have 2 in their low three bits, so the test covers plain and run-length true
// colour.
bool IsTrueColour(uint8_t imageType) { return (imageType & 7) == 2; }

// Each pixel in the file's byte form, in storage order.
std::vector<std::string> StoredPixels(const TgaImage& image) {
  // Input pixels are 4 bytes (RGBA) for true colour and 1 otherwise. Output size follows depth and
  // is at least one byte: depth 24 gives 3.
  size_t inSize = IsTrueColour(image.imageType) ? 4 : 1;
  size_t outSize = std::max(1, image.depth / 8);
  if (image.pixels.size() < inSize * image.width * image.height)
    throw std::invalid_argument("TGA writer: fewer pixels than the image needs");
  std::vector<std::string> stored;
  stored.reserve(static_cast<size_t>(image.width) * image.height);
  for (int r = 0; r < image.height; ++r) {
    // When topToBottom is clear, the rows are stored bottom first, so the picture's last row comes
    // out first.
    int row = image.topToBottom ? r : image.height - 1 - r;
    for (int c = 0; c < image.width; ++c) {
      int col = image.rightToLeft ? image.width - 1 - c : c;
      const uint8_t* p = image.pixels.data() + (static_cast<size_t>(row) * image.width + col) * inSize;
      std::string bytes;
      if (inSize == 4) {
        // RGBA is reordered to the file's BGRA. The resize below cuts alpha for 24-bit files or
        // pads wider depths with zero bytes.
        bytes = {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0]),
                 static_cast<char>(p[3])};
      } else {
        bytes = std::string(1, static_cast<char>(p[0]));
      }
      bytes.resize(outSize, '\0');
      stored.push_back(bytes);
    }
  }
  return stored;
}

// Run packets for repeated pixels, raw packets for the rest, at most 128 pixels each.
std::string RunLengthEncode(const std::vector<std::string>& pixels, uint8_t overrun) {
  std::string out;
  size_t lastHeader = 0;
  bool lastIsRun = false;
  size_t i = 0;
  while (i < pixels.size()) {
    size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    lastHeader = out.size();
    if (run >= 2) {
      out.push_back(static_cast<char>(0x80 | (run - 1)));
      out += pixels[i];
      lastIsRun = true;
      i += run;
      continue;
    }
    size_t raw = 1;
    while (i + raw < pixels.size() && raw < 128 &&
           !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1]))
      ++raw;
    out.push_back(static_cast<char>(raw - 1));
    for (size_t k = 0; k < raw; ++k) out += pixels[i + k];
    lastIsRun = false;
    i += raw;
  }
  // The final packet's count grows by overrun, capped at 128. A run packet needs no more bytes,
  // but a raw packet gets copies of the last pixel: a raw 3 with overrun 2 becomes raw 5.
  if (overrun > 0 && !pixels.empty()) {
    int count = (static_cast<uint8_t>(out[lastHeader]) & 0x7F) + 1;
    int grown = std::min(128, count + overrun);
    out[lastHeader] = static_cast<char>((lastIsRun ? 0x80 : 0) | (grown - 1));
    if (!lastIsRun)
      for (int k = count; k < grown; ++k) out += pixels.back();
  }
  return out;
}

}  // namespace

std::string EncodeTga(const TgaImage& image) {
  bool hasMap = !image.colorMap.empty();
  uint16_t entries = 0;
  // Entry count is the map's bytes over the bytes per entry: 768 bytes at 24 bits gives 256.
  if (hasMap) entries = static_cast<uint16_t>(image.colorMap.size() / std::max(1, image.entrySize / 8));
  std::string out;
  out.push_back(static_cast<char>(image.imageId.size()));
  out.push_back(static_cast<char>(hasMap ? 1 : 0));
  out.push_back(static_cast<char>(image.imageType));
  AppendLittleEndian16(out, hasMap ? image.firstEntry : 0);
  AppendLittleEndian16(out, entries);
  out.push_back(static_cast<char>(hasMap ? image.entrySize : 0));
  // These two zeros are the image's x and y origin.
  AppendLittleEndian16(out, 0);
  AppendLittleEndian16(out, 0);
  AppendLittleEndian16(out, image.width);
  AppendLittleEndian16(out, image.height);
  out.push_back(static_cast<char>(image.depth));
  // The descriptor's low four bits count attribute bits: 8 for 32-bit alpha.
  uint8_t desc =
      (image.depth == 32 ? 8 : 0) | (image.rightToLeft ? 0x10 : 0) | (image.topToBottom ? 0x20 : 0);
  out.push_back(static_cast<char>(desc));
  out += image.imageId;
  out.append(image.colorMap.begin(), image.colorMap.end());
  std::vector<std::string> pixels = StoredPixels(image);
  // Types 9, 10 and 11 are the run-length forms; lower types store the pixels plainly.
  if (image.imageType >= 9) {
    out += RunLengthEncode(pixels, image.overrunPixels);
  } else {
    for (const std::string& p : pixels) out += p;
  }
  return out;
}

}  // namespace tools
