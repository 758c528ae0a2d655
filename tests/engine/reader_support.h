#pragma once
// Shared by the reader and texture tests: running a memory reader over bytes and the pictures the
// fixtures are made of.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_textures.h"
#include "tests/engine/log_capture.h"

namespace reader_support {

struct Decoded {
  bool ok = false;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t format = 0;
  std::vector<uint8_t> rgba;  // as the reader gave it: rows bottom first
};

// Runs the reader on the bytes placed after `offset` bytes of other data, with the block's
// position at the bytes; fails the test when the reader moves the position.
Decoded Decode(zgl::zglTTextureMemLoader loader, const std::string& bytes, uint32_t offset = 7);

// RGBA pixels of a picture given top row first, turned to rows bottom first.
std::vector<uint8_t> BottomFirst(const std::vector<uint8_t>& topFirst, uint32_t width, uint32_t height);

// A small picture with distinct pixels: RGBA, top row first.
std::vector<uint8_t> SamplePicture(uint32_t width, uint32_t height, bool withAlpha);

using testing_support::LogCapture;

}  // namespace reader_support
