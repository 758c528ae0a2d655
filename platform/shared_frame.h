#pragma once
// A frame handed from the drawing device to the window: 0xAARRGGBB pixels, rows top first, width
// apart. The pixels are shared, so that whoever is shown the frame can keep it without a copy;
// the device never writes into pixels it has shared.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct SharedFrame {
  std::shared_ptr<const std::vector<uint32_t>> pixels;
  uint32_t width = 0;
  uint32_t height = 0;

  const uint32_t* Data() const { return pixels ? pixels->data() : nullptr; }
};

}  // namespace platform
