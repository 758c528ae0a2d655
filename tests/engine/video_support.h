#pragma once
// Theora clips made with the real encoder for the video tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace video_testing {

struct Clip {
  int frameWidth = 112, frameHeight = 64;  // coded size, multiples of 16
  int picX = 4, picY = 6, picWidth = 100, picHeight = 50;
  int fps = 25;
  int pixelFormat = 0;  // TH_PF_420
  // One Y'CbCr colour per frame for the picture; the padding around it is white.
  std::vector<std::array<uint8_t, 3>> colours;
};

std::string EncodeTheora(const Clip& C);

}  // namespace video_testing
