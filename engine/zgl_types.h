#pragma once
// Records shared by the engine's base services and the modules above them.
#include <cstdint>
#include <string>
#include <vector>

namespace zgl {

// A point and a rectangle (X, Y, W, H) of singles: 2D positions, texture coordinates, cut rectangles.
struct zglTPoint2D {
  float X = 0;
  float Y = 0;
};

struct zglTRect {
  float X = 0;
  float Y = 0;
  float W = 0;
  float H = 0;
};

// A memory block read like a file. `Memory` belongs to the block and is released by mem_Free.
struct zglTMemory {
  void* Memory = nullptr;
  uint32_t Size = 0;
  uint32_t Position = 0;
};

// A file handle of the file layer.
using zglTFile = uint32_t;
constexpr zglTFile FILE_ERROR = 0xFFFFFFFF;

// A list of UTF-8 strings; `Items` may be longer than `Count`.
struct zglTStringList {
  int32_t Count = 0;
  std::vector<std::string> Items;
};

}  // namespace zgl
