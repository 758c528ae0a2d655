// Pixel preparation before an upload and the frame grid, on tiny pictures.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"

namespace {

using Pixels = std::vector<uint32_t>;  // one word per pixel, bytes R, G, B, A in memory order

constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24;
}

// An engine block holding the pixels.
void* Block(const Pixels& pixels) {
  void* block = nullptr;
  zgl::zgl_GetMem(block, static_cast<uint32_t>(pixels.size() * 4));
  std::memcpy(block, pixels.data(), pixels.size() * 4);
  return block;
}

Pixels Take(void*& block, size_t count) {
  Pixels out(count);
  std::memcpy(out.data(), block, count * 4);
  zgl::zgl_FreeMem(block);
  return out;
}

TEST(ZglTexPrepare_Pot, EnlargesWithEdgesRepeated) {
  // 100 x 50 becomes 128 x 64; U = V = 0.78125.
  Pixels pixels(100 * 50);
  for (uint32_t y = 0; y < 50; ++y)
    for (uint32_t x = 0; x < 100; ++x) pixels[y * 100 + x] = Rgba(x, y, 7, 255);
  zgl::zglTTexture texture;
  void* data = Block(pixels);
  zgl::tex_CalcPOT(&texture, data, 100, 50, 4);
  EXPECT_FLOAT_EQ(texture.U, 0.78125f);
  EXPECT_FLOAT_EQ(texture.V, 0.78125f);
  Pixels out = Take(data, 128 * 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 128; ++x)
      ASSERT_EQ(out[y * 128 + x], Rgba(std::min(x, 99u), std::min(y, 49u), 7, 255)) << x << "," << y;

  // Already a power of two: the very block stays.
  zgl::zglTTexture square;
  void* block = Block(Pixels(64 * 64, 1));
  void* before = block;
  zgl::tex_CalcPOT(&square, block, 64, 64, 4);
  EXPECT_EQ(block, before);
  EXPECT_EQ(square.U, 1.0f);
  EXPECT_EQ(square.V, 1.0f);
  zgl::zgl_FreeMem(block);

  // Two bytes a pixel (RGBA 4444): 3 x 1 becomes 4 x 1.
  uint16_t small[3] = {0x1111, 0x2222, 0x3333};
  void* packed = nullptr;
  zgl::zgl_GetMem(packed, sizeof(small));
  std::memcpy(packed, small, sizeof(small));
  zgl::zglTTexture narrow;
  zgl::tex_CalcPOT(&narrow, packed, 3, 1, 2);
  uint16_t grown[4];
  std::memcpy(grown, packed, sizeof(grown));
  EXPECT_EQ(grown[3], 0x3333);
  EXPECT_EQ(grown[2], 0x3333);
  EXPECT_FLOAT_EQ(narrow.U, 0.75f);
  zgl::zgl_FreeMem(packed);
}

TEST(ZglTexPrepare_ColourKey, MatchesRgbAndIgnoresTheTopByte) {
  const uint32_t magenta = Rgba(255, 0, 255, 255), grey = Rgba(9, 9, 9, 200);
  struct Case {
    uint32_t key;
    Pixels expected;
  };
  const Case cases[] = {
      {0x00FF00FF, {Rgba(255, 0, 255, 0), grey}},
      {0x80FF00FF, {Rgba(255, 0, 255, 0), grey}},
      {zgl::TEX_NO_COLORKEY, {magenta, grey}},
      {0x00090909, {magenta, Rgba(9, 9, 9, 0)}},
  };
  for (const Case& c : cases) {
    void* data = Block({magenta, grey});
    zgl::tex_CalcTransparent(data, c.key, 2, 1);
    EXPECT_EQ(Take(data, 2), c.expected) << std::hex << c.key;
  }
}

TEST(ZglTexPrepare_EdgeBleeding, TransparentPixelsTakeTheFirstOpaqueNeighbour) {
  const uint32_t red = Rgba(200, 0, 0, 255), blue = Rgba(0, 0, 200, 255);
  const uint32_t clear = Rgba(10, 20, 30, 0);
  // 3 x 3 picture, memory rows: the centre pixel is clear with red below it and blue to its right;
  // "below" comes first. The top-left pixel has no opaque neighbour and ends all zero.
  Pixels pixels = {clear, clear, clear,  //
                   clear, clear, blue,   //
                   clear, red,   clear};
  void* data = Block(pixels);
  zgl::tex_CalcAlpha(data, 3, 3);
  Pixels out = Take(data, 9);
  EXPECT_EQ(out[4], Rgba(200, 0, 0, 0));  // from below
  EXPECT_EQ(out[0], 0u);                  // nothing opaque around it
  EXPECT_EQ(out[2], Rgba(0, 0, 200, 0));  // blue below it
  EXPECT_EQ(out[8], Rgba(0, 0, 200, 0));  // blue above it comes before red to its left
  EXPECT_EQ(out[5], blue);                // opaque pixels stay
  EXPECT_EQ(out[7], red);
  // Rows run into each other: the last pixel of row 0 sees the first of row 1 as "right".
  Pixels wrap = {clear, clear, clear, red, clear, clear};
  data = Block(wrap);
  zgl::tex_CalcAlpha(data, 3, 2);
  EXPECT_EQ(Take(data, 6)[2], Rgba(200, 0, 0, 0));
}

TEST(ZglTexPrepare_Colours, GrayscaleAndInversionKeepAlpha) {
  void* data = Block({Rgba(100, 150, 200, 77)});
  zgl::tex_CalcGrayScale(data, 1, 1);
  // 100 x 0.299 + 150 x 0.587 + 200 x 0.114 = 140.75 -> 141
  EXPECT_EQ(Take(data, 1)[0], Rgba(141, 141, 141, 77));
  data = Block({Rgba(0, 55, 255, 9)});
  zgl::tex_CalcInvert(data, 1, 1);
  EXPECT_EQ(Take(data, 1)[0], Rgba(255, 200, 0, 9));
}

TEST(ZglTexPrepare_Frames, GridCellsRunLeftToRightFromTheTop) {
  zgl::zglTTexture texture;
  texture.U = 0.5f;
  texture.V = 1.0f;
  zgl::tex_CalcTexCoords(&texture, 3, 2);
  ASSERT_EQ(texture.FramesCoord.size(), 7u);
  auto corner = [&](int frame, int k) { return texture.FramesCoord[frame][k]; };
  EXPECT_FLOAT_EQ(corner(0, 0).X, 0);
  EXPECT_FLOAT_EQ(corner(0, 0).Y, 1);
  EXPECT_FLOAT_EQ(corner(0, 2).X, 0.5f);
  EXPECT_FLOAT_EQ(corner(0, 2).Y, 0);
  // Frame 1: top-left cell; frame 4: left cell of the lower row.
  EXPECT_FLOAT_EQ(corner(1, 0).X, 0);
  EXPECT_FLOAT_EQ(corner(1, 0).Y, 1);
  EXPECT_FLOAT_EQ(corner(1, 2).X, 0.5f / 3);
  EXPECT_FLOAT_EQ(corner(1, 2).Y, 0.5f);
  EXPECT_FLOAT_EQ(corner(4, 0).X, 0);
  EXPECT_FLOAT_EQ(corner(4, 0).Y, 0.5f);
  EXPECT_FLOAT_EQ(corner(4, 3).Y, 0);
  EXPECT_FLOAT_EQ(corner(6, 1).X, 0.5f);
  // Counts of 0 or below count as 1.
  zgl::tex_CalcTexCoords(&texture, 0, -4);
  EXPECT_EQ(texture.FramesCoord.size(), 2u);
}

}  // namespace
