/*
 * Runs a texture memory reader over bytes set behind filler, checks that it leaves the block's
 * position and pointer alone, and copies out the RGBA it decoded before freeing it. It also turns
 * top-first pictures to bottom-first rows and builds sample pictures to compare against.
 */
#include "tests/engine/reader_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "tests/common/temp_dir.h"

namespace reader_support {

Decoded Decode(zgl::zglTTextureMemLoader loader, const std::string& bytes, uint32_t offset) {
  // The offset bytes of 0xEE come first, so the picture is found only by a reader that starts at
  // Position.
  std::vector<uint8_t> block(offset, 0xEE);
  block.insert(block.end(), bytes.begin(), bytes.end());
  zgl::zglTMemory memory{};
  memory.Memory = block.data();
  memory.Size = static_cast<uint32_t>(block.size());
  memory.Position = offset;
  void* data = nullptr;
  Decoded result;
  loader(memory, data, result.width, result.height, result.format);
  EXPECT_EQ(memory.Position, offset) << "a memory reader leaves the block's position alone";
  EXPECT_EQ(memory.Memory, block.data());
  if (data) {
    result.ok = true;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Four bytes a pixel; the size is counted in size_t because a 65535 by 65535 picture would
    // overflow int.
    result.rgba.assign(p, p + size_t{result.width} * result.height * 4);
    zgl::zgl_FreeMem(data);
  }
  return result;
}

std::vector<uint8_t> BottomFirst(const std::vector<uint8_t>& topFirst, uint32_t width, uint32_t height) {
  std::vector<uint8_t> out(topFirst.size());
  const size_t row = size_t{width} * 4;
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(out.data() + (height - 1 - y) * row, topFirst.data() + y * row, row);
  return out;
}

std::vector<uint8_t> SamplePicture(uint32_t width, uint32_t height, bool withAlpha) {
  std::vector<uint8_t> rgba;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // For x 1, y 2 with alpha the pixel is 50, 160, 161, 105; larger pictures wrap each channel
      // modulo 256.
      rgba.push_back(static_cast<uint8_t>(10 + 40 * x));
      rgba.push_back(static_cast<uint8_t>(20 + 70 * y));
      rgba.push_back(static_cast<uint8_t>(200 - 13 * (x + y)));
      rgba.push_back(withAlpha ? static_cast<uint8_t>(255 - 30 * (x + 2 * y)) : 255);
    }
  return rgba;
}

}  // namespace reader_support
