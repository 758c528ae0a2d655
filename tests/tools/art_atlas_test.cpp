// Pictures packed into one sheet keep their own pixels at the places the atlas names.
#include <gtest/gtest.h>

#include <array>

#include "tools/lib/art_atlas.h"

namespace {

art::Canvas Filled(int Width, int Height, const art::Rgba& Colour) {
  art::Canvas canvas(Width, Height);
  art::SetColour(canvas.Cr(), Colour);
  cairo_paint(canvas.Cr());
  return canvas;
}

std::array<uint8_t, 4> PixelAt(const tools::SamplePicture& Sheet, int X, int Y) {
  const size_t at = (size_t(Y) * size_t(Sheet.width) + size_t(X)) * 4;
  return {Sheet.rgba[at], Sheet.rgba[at + 1], Sheet.rgba[at + 2], Sheet.rgba[at + 3]};
}

TEST(ArtAtlas, EveryPictureKeepsItsPixelsOnTheSheet) {
  art::Atlas atlas(64);
  atlas.Add("red", Filled(20, 10, art::Rgba{1, 0, 0, 1}));
  atlas.Add("green", Filled(30, 16, art::Rgba{0, 1, 0, 1}));
  atlas.Add("blue", Filled(40, 8, art::Rgba{0, 0, 1, 1}));  // on a shelf of its own
  const art::Atlas::Packed packed = atlas.Pack();
  ASSERT_EQ(packed.Patterns.size(), 3u);
  const std::array<std::array<uint8_t, 4>, 3> colours = {
      {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}};
  for (size_t i = 0; i < packed.Patterns.size(); ++i) {
    const tools::SamplePattern& p = packed.Patterns[i];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(PixelAt(packed.Sheet, p.x, p.y), colours[i]);
    EXPECT_EQ(PixelAt(packed.Sheet, p.x + p.width - 1, p.y + p.height - 1), colours[i]);
    // The padding around it stays clear.
    EXPECT_EQ(PixelAt(packed.Sheet, p.x - 1, p.y)[3], 0);
  }
}

}  // namespace
