#include "platform/frame_capture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/png_writer.h"

namespace platform {

FrameCapture::FrameCapture() {
  const char* folder = std::getenv("TESSARY_CAPTURE");
  if (folder && *folder) folder_ = folder;
}

FrameCapture::FrameCapture(std::string folder) : folder_(std::move(folder)) {}

std::string FrameCapture::FileName(uint32_t n) const {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06u.png", n);
  std::string path = folder_;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

bool FrameCapture::Write(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t pitch) {
  if (!Enabled() || !pixels) return false;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  // The image's samples straight from the frame's pixels.
  PngImage image;
  image.width = width;
  image.height = height;
  image.rows.resize(size_t(width) * height * 4);
  uint8_t* out = image.rows.data();
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x, out += 4) {
      uint32_t p = pixels[size_t(y) * pitch + x];
      out[0] = uint8_t(p >> 16);
      out[1] = uint8_t(p >> 8);
      out[2] = uint8_t(p);
      out[3] = 255;  // the screen shows no alpha
    }
  }
  ++count_;
  // zlib's fastest level: a capture is written for every frame the program shows, while the game
  // runs, and the default level would take a tenth of a second for each 720p frame.
  PngOptions options = RgbaPictureOptions();
  options.compressionLevel = 1;
  return SavePng(FileName(count_), image, options);
}

}  // namespace platform
