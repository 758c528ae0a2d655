#pragma once
// The software device's rasterizer. The device resolves its states into a RasterState once per
// draw; the rasterizer then fills triangles, lines and points given in screen space (pixel
// centres on whole numbers). Triangles follow the top-left fill rule, lines leave out their last
// pixel, every write is clipped to RasterState::clip. Vertices must be finite and inside the guard
// band (kGuardBand); the device clips them before they arrive here.
#include <cstdint>

#include "platform/device.h"

namespace platform {

// Largest distance from the origin, in pixels, of a vertex handed to the rasterizer.
inline constexpr float kGuardBand = 32768.0f;

// A vertex in screen space. For perspective draws the attributes are already divided by w and
// invW holds 1 / w; for affine draws invW is 1.
struct RasterVertex {
  float x, y, z;
  float invW;
  float r, g, b, a;  // 0..255
  float u, v;        // texture coordinates (0..1 across the texture)
};

enum class RasterCombine : uint8_t {
  Diffuse,      // no texture: the vertex colour
  Modulate,     // texture x diffuse
  MultiplyAdd,  // diffuse + texture x diffuse (saturating)
  Generic,      // any other stage set-up, evaluated per pixel from the stage states
};

struct RasterStage {
  uint32_t colorOp, colorArg0, colorArg1, colorArg2;
  uint32_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
};

struct RasterState {
  // Target
  uint32_t* color = nullptr;
  uint32_t pitch = 0;  // pixels between rows
  float* depth = nullptr;
  uint32_t depthPitch = 0;
  DevRect clip;  // pixels with clip.left <= x < clip.right, clip.top <= y < clip.bottom
  // Depth
  bool depthTest = false;
  bool depthWrite = false;
  DevCmp depthFunc = DevCmp::LessEqual;
  // Alpha test: alphaPass[a] says whether a pixel of alpha a is kept
  bool alphaPass[256];
  bool alphaTest = false;  // some alpha fails (alphaPass is not all true)
  // Blending; factors are DevBlend values
  bool blend = false;
  uint32_t srcColor = 2, dstColor = 1, srcAlpha = 2, dstAlpha = 1;
  // Texture and sampler
  const DevTexture* texture = nullptr;
  DevFilter magFilter = DevFilter::Point, minFilter = DevFilter::Point, mipFilter = DevFilter::None;
  DevAddress addressU = DevAddress::Wrap, addressV = DevAddress::Wrap;
  RasterCombine combine = RasterCombine::Diffuse;
  RasterStage stage{};
  DevCull cull = DevCull::None;
  bool perspective = false;
};

// Fills the triangle a, b, c.
void RasterTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c);
// Draws the line from a to b without its last pixel.
void RasterLine(const RasterState& state, const RasterVertex& a, const RasterVertex& b);
// Draws the pixel whose centre is nearest to the point.
void RasterPoint(const RasterState& state, const RasterVertex& p);

// Blend arithmetic, exposed for tests: x * y / 255 rounded to nearest, for x, y in 0..255.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  uint32_t m = x * y + 128;
  return (m + (m >> 8)) >> 8;
}

}  // namespace platform
