#pragma once
// Devices and scenes for holding the software device's drawing paths to each other: the general
// per-pixel path, the fast spans with SSE2, with AVX2, with AVX-512 and portable, one thread and many. A
// scene is a seeded draw list of textured and plain quads and triangles over a busy background.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/software_device.h"

namespace raster_testing {

// How a device draws.
struct Paths {
  const char* name;
  uint32_t threads;
  bool fastSpans;
  bool avx2;
  bool avx512;    // with avx2
  bool portable;  // the portable spans in place of the processor's own
};

// The paths every comparison takes: the general path on one thread is the reference.
const std::vector<Paths>& AllPaths();

// A device of width x height drawing with the paths, its projection mapping vertex x, y straight
// onto pixel centres, no culling, the depth test off (a depth buffer when asked); the rest of its
// configuration (a presenter, memory lent for its frames) as given.
std::unique_ptr<platform::Device> MakeDevice(uint32_t width, uint32_t height, const Paths& paths,
                                             bool depth = false, platform::SoftwareDeviceConfig config = {});
// The device's own choice of threads and spans.
inline constexpr Paths kDefaultPaths{"default", 0, true, true, true, false};

// Pixels of a texture: alpha in bands of whole transparency, whole opacity and anything between
// (so that blocks of each kind occur), colours at random.
std::vector<uint32_t> BusyTexels(uint32_t width, uint32_t height, uint32_t seed);

platform::DevTexturePtr MakeTexture(platform::Device& device, uint32_t width, uint32_t height,
                                    const std::vector<uint32_t>& texels, uint32_t levels = 1);

// Fills the current render target with BusyTexels.
void PaintBackground(platform::Device& device, uint32_t seed);

enum class Shape : uint8_t {
  Aligned,   // axis-aligned quads at whole or half-pixel positions, one texel per pixel
  Offset,    // axis-aligned quads at any position, one texel per pixel
  Scaled,    // axis-aligned quads of any size
  Rotated,   // quads turned by any angle and scaled
  Triangles  // single triangles of any shape
};

enum class Tint : uint8_t { White, Flat, Gouraud };

// The states and geometry of one scene.
struct Look {
  std::string name;
  Shape shape = Shape::Aligned;
  Tint tint = Tint::White;
  bool textured = true;
  platform::DevFilter filter = platform::DevFilter::Point;
  platform::DevAddress address = platform::DevAddress::Clamp;
  uint32_t textureWidth = 32, textureHeight = 32, textureLevels = 1;
  platform::DevFilter mipFilter = platform::DevFilter::None;
  float repeat = 1;  // texture coordinates run 0..repeat across a quad
  bool blend = false;
  platform::DevBlend src = platform::DevBlend::SrcAlpha, dst = platform::DevBlend::InvSrcAlpha;
  bool separateAlpha = true;
  platform::DevBlend srcAlpha = platform::DevBlend::One, dstAlpha = platform::DevBlend::InvSrcAlpha;
  bool alphaTest = false;
  platform::DevCmp alphaFunc = platform::DevCmp::Greater;
  uint32_t alphaRef = 0;
  platform::DevTexOp colorOp =
      platform::DevTexOp::Modulate;  // MultiplyAdd takes the diffuse colour as argument 0
  bool textureOnly = false;          // colour and alpha select the texture
};

// Sets the look's states and draws its seeded primitives (count of them) inside the box.
void DrawLook(platform::Device& device, const Look& look, uint32_t seed, int count, float left, float top,
              float right, float bottom);

// The pixels of a surface.
std::vector<uint32_t> PixelsOf(const platform::DevSurfacePtr& surface);

// Where two pictures first differ, as text; empty when they are equal.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t width);

}  // namespace raster_testing
