#pragma once
// TGA writer for sample and test pictures: true colour (24 or 32 bits), colour-mapped and gray
// images, plain or run-length encoded, stored in either row order and either column order, with an
// image ID field of any length.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct TgaImage {
  uint16_t width = 0;
  uint16_t height = 0;
  // 1 colour-mapped, 2 true colour, 3 gray; 9, 10, 11 the same run-length encoded.
  uint8_t imageType = 2;
  // Bits per stored pixel: 24 or 32 for true colour, 8 for mapped and gray (other values are
  // written as given).
  uint8_t depth = 32;
  // Pixels in picture order, top row first, each row left to right. True colour: red, green, blue,
  // alpha (4 bytes even for 24-bit files; alpha is dropped then). Mapped and gray: one byte each.
  std::vector<uint8_t> pixels;
  bool topToBottom = false;  // descriptor bit 5: rows stored top first
  bool rightToLeft = false;  // descriptor bit 4: pixels of a row stored right to left
  std::string imageId;       // the image ID field after the header
  // Colour map, bytes as stored in the file (blue, green, red for 24-bit entries).
  std::vector<uint8_t> colorMap;
  uint16_t firstEntry = 0;
  uint8_t entrySize = 24;  // bits per colour-map entry
  // Run-length files only: the last packet claims this many pixels more than the image holds.
  uint8_t overrunPixels = 0;
};

// The bytes of a whole TGA file.
std::string EncodeTga(const TgaImage& image);

}  // namespace tools
