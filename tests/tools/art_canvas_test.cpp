// The canvas's blur is three box passes each way over premultiplied bytes, with transparent pixels
// beyond the edges; the game's glows, shadows, clouds and mist are painted through it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/lib/art_canvas.h"
#include "tools/lib/art_scenery.h"

namespace {

// One box pass the plain way: each pixel the truncated mean of the 2 * Radius + 1 around it.
void ReferencePass(std::vector<uint8_t>& Bytes, int Count, int Lines, int Step, int LineStep, int Radius) {
  const std::vector<uint8_t> before = Bytes;
  for (int line = 0; line < Lines; ++line)
    for (int i = 0; i < Count; ++i)
      for (int c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (int k = i - Radius; k <= i + Radius; ++k)
          if (k >= 0 && k < Count) sum += before[size_t(line) * LineStep + size_t(k) * Step + c];
        Bytes[size_t(line) * LineStep + size_t(i) * Step + c] = uint8_t(sum / (2 * Radius + 1));
      }
}

std::vector<uint8_t> SurfaceBytes(const art::Canvas& Canvas) {
  cairo_surface_flush(Canvas.Surface());
  const uint8_t* data = cairo_image_surface_get_data(Canvas.Surface());
  return std::vector<uint8_t>(
      data, data + size_t(cairo_image_surface_get_stride(Canvas.Surface())) * Canvas.Height());
}

TEST(ArtCanvas, BlurIsThreeBoxPassesEachWayWithTransparencyBeyondTheEdges) {
  // Radii up to one where the window is longer than the picture is wide.
  for (int radius : {1, 2, 7, 40, 130}) {
    SCOPED_TRACE(radius);
    art::Canvas canvas(97, 61);
    art::Random rng{static_cast<uint64_t>(radius)};
    art::Grain(canvas, rng, 1.0);
    cairo_rectangle(canvas.Cr(), 20, 10, 30, 25);
    art::SetColour(canvas.Cr(), art::Hex(0xF0C040, 0.7));
    cairo_fill(canvas.Cr());
    std::vector<uint8_t> expected = SurfaceBytes(canvas);
    const int stride = cairo_image_surface_get_stride(canvas.Surface());
    const int passRadius = radius / 2 > 1 ? radius / 2 : 1;
    for (int pass = 0; pass < 3; ++pass) {
      ReferencePass(expected, canvas.Width(), canvas.Height(), 4, stride, passRadius);
      ReferencePass(expected, canvas.Height(), canvas.Width(), stride, 4, passRadius);
    }
    canvas.Blur(radius);
    EXPECT_TRUE(SurfaceBytes(canvas) == expected);
  }
}

}  // namespace
