#pragma once
// JPEG writer for sample and test pictures, through libjpeg-turbo's compressor: baseline or
// progressive, from RGB, gray or CMYK samples, and stored as YCbCr, gray, CMYK or YCCK.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

enum class JpegSamples { kRgb, kGray, kCmyk };

struct JpegImage {
  uint32_t width = 0;
  uint32_t height = 0;
  JpegSamples samples = JpegSamples::kRgb;
  // Top row first: 3 bytes a pixel for RGB, 1 for gray, 4 for CMYK.
  std::vector<uint8_t> pixels;
  int quality = 95;
  bool progressive = false;
  bool storeAsYcck = false;  // CMYK samples only: store as YCCK instead of CMYK
};

// The bytes of a whole JPEG file; empty when the compressor refuses the image.
std::string EncodeJpeg(const JpegImage& image);

}  // namespace tools
