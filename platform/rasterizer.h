#pragma once
// The software device's rasterizer. The device resolves its states into a RasterState once per
// draw; the rasterizer then fills triangles, lines and points given in screen space (pixel
// centres on whole numbers). Triangles follow the top-left fill rule, lines leave out their last
// pixel, every write is clipped to RasterState::clip. Vertices must be finite and inside the guard
// band (kGuardBand); the device clips them before they arrive here.
//
// Everything is drawn a range of rows at a time: a triangle is prepared once, then each band of
// rows draws its own part, so that bands can be drawn by different threads. A pixel's value never
// depends on how the rows were split.
#include <climits>
#include <cstdint>

#include "platform/device.h"
#include "platform/raster_spans.h"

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
  // The fast spans to draw with; nullptr draws every pixel through the general span.
  const SpanKernels* spans = nullptr;
};

// The blend a state asks for.
BlendKind ResolveBlend(const RasterState& state);

// An attribute as a plane in fixed point (kSpanBits fractional bits): its value at the pixel
// centre (x, y) is base + dx (x - x0) + dy (y - y0), exact in integers.
struct FixedPlane {
  int64_t base = 0, dx = 0, dy = 0;
};

// A triangle made ready to be drawn by rows; or two such triangles of one draw that share an
// edge, lie in one plane (the same fixed-point planes) and make a convex quadrilateral, joined.
// A joined pair draws exactly the pixels, and values, of its two triangles, in one span a row.
struct PreparedPolygon {
  const RasterState* state = nullptr;
  // Snapped corners (1/256 pixel), clockwise on screen.
  int corners = 0;
  int64_t x[4], y[4];
  // The corners of the left and the right side, from a topmost corner to a bottommost one.
  uint8_t left[4], right[4];
  int leftCount = 0, rightCount = 0;
  int32_t yFirst = 0, yEnd = 0;  // rows yFirst..yEnd - 1 (inside the clip)
  // Affine single-level triangles are shaded from fixed-point planes by spans; the rest
  // (perspective, depth test, blended mipmap levels, attributes too large for the planes) pixel by
  // pixel in floating point, from the vertices.
  bool fixedPoint = false;
  // Fixed point: texel u, v of the level and r, g, b, a, about the pixel centre (x0, y0).
  int64_t x0 = 0, y0 = 0;
  FixedPlane u, v, color[4];
  SpanShader shader;
  SpanFn span = nullptr;
  // An upright rectangle of one flat colour, drawn by rows: every row has the columns
  // uprightLeft..uprightRight - 1 (before clipping).
  bool upright = false;
  int64_t uprightLeft = 0, uprightRight = 0;
  RowsFn rows = nullptr;
  SpansFn batch = nullptr;  // the spans of the other fast polygons, several rows at a time
  // Floating point: the triangle's corners as given.
  RasterVertex vertex[3];
};

// Columns a draw is kept to, besides the clip: left <= x < right. A pixel's value never depends on
// them either: a queue draws a band's columns apart when it leaves others as they are.
struct RasterColumns {
  int32_t left = INT32_MIN, right = INT32_MAX;
};

// Prepares the triangle a, b, c; false when it covers no pixel (culled, degenerate, outside the
// clip or the guard band).
bool PrepareTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b,
                     const RasterVertex& c, PreparedPolygon& polygon);
// Joins the prepared triangle next to the prepared triangle polygon when the two can be drawn as
// one quadrilateral; false leaves both as they were.
bool JoinTriangles(PreparedPolygon& polygon, const PreparedPolygon& next);
// Draws the polygon's pixels in rows rowBegin..rowEnd - 1 (and the columns).
void DrawPolygonRows(const PreparedPolygon& polygon, int32_t rowBegin, int32_t rowEnd,
                     RasterColumns columns = {});

// Draws the line from a to b without its last pixel, its pixels in rows rowBegin..rowEnd - 1 (and
// the columns).
void RasterLine(const RasterState& state, const RasterVertex& a, const RasterVertex& b, int32_t rowBegin,
                int32_t rowEnd, RasterColumns columns = {});
// Draws the pixel whose centre is nearest to the point when it lies in rows rowBegin..rowEnd - 1
// (and the columns).
void RasterPoint(const RasterState& state, const RasterVertex& p, int32_t rowBegin, int32_t rowEnd,
                 RasterColumns columns = {});
// The rows a line or point can touch: first..last - 1.
void LineRows(const RasterVertex& a, const RasterVertex& b, int32_t& first, int32_t& last);

// Blend arithmetic, exposed for tests: x * y / 255 rounded to nearest, for x, y in 0..255.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  uint32_t m = x * y + 128;
  return (m + (m >> 8)) >> 8;
}

}  // namespace platform
