#pragma once
// Colours read from the frames the game presents, in the game's virtual pixels: the mean of a
// small box, its brightness, and the newest frame the run's capture wrote.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/lib/game_driver.h"

namespace game_testing {

struct Rgb {
  int r, g, b;
};

// The mean colour of a 7 x 7 box around a virtual point of a frame.
inline Rgb Mean(const tools::SamplePicture& Frame, int32_t X, int32_t Y) {
  Rgb sum{0, 0, 0};
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const uint32_t p = game_driver::Driver::PixelOf(Frame, X + dx, Y + dy);
      sum.r += (p >> 16) & 0xFF;
      sum.g += (p >> 8) & 0xFF;
      sum.b += p & 0xFF;
    }
  }
  return {sum.r / 49, sum.g / 49, sum.b / 49};
}

inline int Brightness(const Rgb& C) { return (C.r + C.g + C.b) / 3; }

// The frame the game presented last, as the capture wrote it.
inline tools::SamplePicture Captured(game_driver::Driver& D) {
  tools::SamplePicture frame = D.LastCapturedFrame();
  EXPECT_EQ(frame.width, 1280) << "frames are captured at the window's size";
  return frame;
}

}  // namespace game_testing
