/*
 * Tests a software rendering device against exact pixel results and its reported behaviour.
 * Covered areas are the triangle fill rule, lines and points, every blend factor, the alpha test,
 * texture stage ops, filtering, addressing and mip levels, the viewport, clipping of bad or huge
 * vertices, depth, culling, device loss and reset, and factory enumeration. A Fixture makes a
 * device with raster_testing::MakeDevice, clears it and reads pixels back from render target 0;
 * its helpers draw rectangles as two-triangle lists. Later tests read the device's
 * InvisiblePrimitives and HiddenClears counters before and after a draw to check which work was
 * skipped without changing the picture.
 */
#include "platform/software_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/rasterizer.h"
#include "tests/platform/raster_test_scenes.h"

namespace {

using namespace platform;
using raster_testing::MakeTexture;

// A device of w x h whose projection maps vertex x, y straight onto screen pixels (pixel centres
// on whole numbers), no culling, cleared to the given colour.
struct Fixture {
  // Owned device; every test builds its own Fixture, so render state never carries over between
  // cases.
  std::unique_ptr<Device> device;
  // Render target 0 as it was at construction; At and Count read this surface even if a later
  // SetRenderTarget switches targets.
  DevSurfacePtr back;
  // Target size, used as the row stride and pixel count when reading back.
  uint32_t w, h;

  // depth is passed to MakeDevice to decide whether the device gets a depth buffer; the Clear
  // below resets colour to background, depth to 1.0 and stencil to 0, and queues the clear that
  // the HiddenClears tests count.
  Fixture(uint32_t width, uint32_t height, uint32_t background = 0, bool depth = false)
      : w(width), h(height) {
    device = raster_testing::MakeDevice(width, height, raster_testing::kDefaultPaths, depth);
    back = device->GetRenderTarget(0);
    device->Clear(0, nullptr, kDevClearTarget | kDevClearZBuffer, background, 1.0f, 0);
  }
  // Row-major read with a stride of w pixels and no bounds check; x must be below w and y below h.
  uint32_t At(uint32_t x, uint32_t y) const { return back->Pixels()[y * w + x]; }
  // Turns blending on with the given colour factors and fixes alpha to One / InvSrcAlpha through
  // separate alpha blending, so the destination alpha does not depend on the colour factors under
  // test; callers that want other settings override them after this call.
  void Blend(DevBlend s, DevBlend d) {
    device->SetRenderState(DevRenderState::AlphaBlendEnable, 1);
    device->SetRenderState(DevRenderState::SrcBlend, uint32_t(s));
    device->SetRenderState(DevRenderState::DestBlend, uint32_t(d));
    device->SetRenderState(DevRenderState::SeparateAlphaBlendEnable, 1);
    device->SetRenderState(DevRenderState::SrcBlendAlpha, uint32_t(DevBlend::One));
    device->SetRenderState(DevRenderState::DestBlendAlpha, uint32_t(DevBlend::InvSrcAlpha));
  }
  // Two triangles A B C and C D A over the rectangle, untextured.
  void Quad(float x0, float y0, float x1, float y1, uint32_t color) {
    // With x0 < x1 and y0 < y1 both triangles wind clockwise on screen (y grows downward);
    // swapping x0 and x1 reverses both. All vertices sit at depth 0.
    DevVertexColor v[6] = {{x0, y0, 0, color}, {x1, y0, 0, color}, {x1, y1, 0, color},
                           {x1, y1, 0, color}, {x0, y1, 0, color}, {x0, y0, 0, color}};
    // The format is set on every call so a draw never reuses a textured format left by TexQuad.
    device->SetVertexFormat(DevVertexFormat::XyzDiffuse);
    device->DrawPrimitiveUP(DevPrimitive::TriangleList, 2, v, sizeof(DevVertexColor));
  }
  // (u0, v0) maps to (x0, y0) and (u1, v1) to (x1, y1); the default white diffuse leaves texels
  // unchanged under Modulate, since 0xFF x t / 255 = t.
  void TexQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               uint32_t color = 0xFFFFFFFF) {
    DevVertexTex v[6] = {{x0, y0, 0, color, u0, v0}, {x1, y0, 0, color, u1, v0}, {x1, y1, 0, color, u1, v1},
                         {x1, y1, 0, color, u1, v1}, {x0, y1, 0, color, u0, v1}, {x0, y0, 0, color, u0, v0}};
    device->SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
    device->DrawPrimitiveUP(DevPrimitive::TriangleList, 2, v, sizeof(DevVertexTex));
  }
  // Exact-match count over all w x h pixels; used to prove nothing was drawn twice or outside the
  // expected area.
  int Count(uint32_t color) const {
    int n = 0;
    for (uint32_t i = 0; i < w * h; ++i) n += back->Pixels()[i] == color;
    return n;
  }
};

// A 4 x 4 texture drawn over 4 x 4 pixels, shifted one pixel in from the corner, must come back
// texel for texel with a one-pixel border of background.
TEST(PlatSoftRaster, TexturedQuadAtWholePixelsReproducesTexelsUnderPointSampling) {
  Fixture f(6, 6, 0xFF000000u);
  std::vector<uint32_t> texels(16);
  // Each channel grows by a fixed step per texel (0x0F, 0x0A, 0x05) without carrying for i up to
  // 15, so every texel is distinct and a shifted or repeated sample shows up as a mismatch.
  for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 0x0F0A05u);
  auto texture = MakeTexture(*f.device, 4, 4, texels);
  f.device->SetTexture(0, texture);
  // Modulate with the white diffuse keeps each texel's 0xFF alpha.
  f.device->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
  // Pixels 1..4 have their centres inside -0.5 + 1 .. 3.5 + 1.
  f.TexQuad(0.5f, 0.5f, 4.5f, 4.5f, 0, 0, 1, 1);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(f.At(x + 1, y + 1), texels[y * 4 + x]) << x << "," << y;
  // The corners outside the quad keep the clear colour.
  EXPECT_EQ(f.At(0, 0), 0xFF000000u);
  EXPECT_EQ(f.At(5, 5), 0xFF000000u);
}

TEST(PlatSoftRaster, AdditiveQuadsSharingADiagonalLeaveNoSeamOrOverlap) {
  // Corners on pixel centres put the diagonal through pixel centres: the fill rule must give each
  // of them to exactly one triangle, in both windings and at fractional offsets.
  for (float offset : {0.0f, 0.25f, 0.5f, 0.7f}) {
    // Swapping x0 and x1 reverses the winding; the fixture does not cull, so both windings must
    // draw the same 64 pixels.
    for (bool reversed : {false, true}) {
      Fixture f(12, 12, 0xFF000000u);
      // Additive blending with opaque sources makes every write visible: a pixel hit once per quad
      // sums to 0x80, a pixel hit twice by one quad would exceed it, and a gap would leave 0x40 or
      // less.
      f.Blend(DevBlend::SrcAlpha, DevBlend::One);
      // The rectangle is 8 x 8 wide at every offset, so exactly 64 pixel centres must be covered
      // once by each of the two quads.
      float x0 = 1 + offset, y0 = 2 + offset, x1 = 9 + offset, y1 = 10 + offset;
      if (reversed) std::swap(x0, x1);
      f.Quad(x0, y0, x1, y1, 0xFF404040u);
      f.Quad(x0, y0, x1, y1, 0xFF404040u);
      EXPECT_EQ(f.Count(0xFF808080u), 64) << offset;
      // 144 = 12 x 12; nothing outside the rectangle may be touched.
      EXPECT_EQ(f.Count(0xFF000000u), 144 - 64) << offset;
    }
  }
}

// A closed line strip with additive blending: a pixel drawn twice would read 0x606060.
TEST(PlatSoftRaster, BlendedRectangleOutlineHasNoDoubledCorner) {
  Fixture f(10, 10, 0xFF000000u);
  f.Blend(DevBlend::SrcAlpha, DevBlend::One);
  uint32_t c = 0xFF303030u;
  // Five vertices give four segments (1,1)-(7,1)-(7,6)-(1,6)-(1,1); since each segment leaves out
  // its last pixel, the corner where the strip closes is drawn only as the first segment's start.
  DevVertexColor strip[5] = {{1, 1, 0, c}, {7, 1, 0, c}, {7, 6, 0, c}, {1, 6, 0, c}, {1, 1, 0, c}};
  f.device->DrawPrimitiveUP(DevPrimitive::LineStrip, 4, strip, sizeof(DevVertexColor));
  // Horizontal runs cover 6 pixels each and vertical runs 5, giving 22 pixels drawn exactly once.
  EXPECT_EQ(f.Count(0xFF303030u), 2 * 6 + 2 * 5);
  EXPECT_EQ(f.Count(0xFF606060u), 0);
  EXPECT_EQ(f.At(1, 1), c);
  EXPECT_EQ(f.At(7, 6), c);
  // An interior pixel stays background; the outline is not filled.
  EXPECT_EQ(f.At(4, 4), 0xFF000000u);
}

TEST(PlatSoftRaster, LineLeavesOutItsLastPixelAndPointsHitNearestPixel) {
  Fixture f(8, 8);
  DevVertexColor line[2] = {{0, 2, 0, 0xFFFFFFFFu}, {4, 2, 0, 0xFFFFFFFFu}};
  // The segment from x = 0 to x = 4 covers pixels 0 to 3 only.
  f.device->DrawPrimitiveUP(DevPrimitive::LineList, 1, line, sizeof(DevVertexColor));
  for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(f.At(x, 2), 0xFFFFFFFFu);
  EXPECT_EQ(f.At(4, 2), 0u);
  // (5.4, 6.6) rounds to pixel (5, 7); (-3, 1) lies off the target and must be dropped without a
  // write.
  DevVertexColor points[2] = {{5.4f, 6.6f, 0, 0xFF00FF00u}, {-3, 1, 0, 0xFF00FF00u}};
  f.device->DrawPrimitiveUP(DevPrimitive::PointList, 2, points, sizeof(DevVertexColor));
  EXPECT_EQ(f.At(5, 7), 0xFF00FF00u);
  EXPECT_EQ(f.Count(0xFF00FF00u), 1);
}

struct BlendCase {
  DevBlend src, dst;
  // Expected ARGB per factor pair; alpha is always 0xC0 because the fixture's separate alpha blend
  // is independent of the colour factors.
  uint32_t expected;  // over 0x80204060 with source 0x80FF8000
};

TEST(PlatSoftRaster, EveryBlendFactorOverAKnownBackground) {
  // Source colour (a 0x80, r 0xFF, g 0x80, b 0x00); background (a 0x80, r 0x20, g 0x40, b 0x60).
  // Alpha blends one / one minus source alpha: 0x80 + 0x80 x 0x7F / 255 = 0xC0.
  const BlendCase cases[] = {
      {DevBlend::Zero, DevBlend::One, 0xC0204060u},
      {DevBlend::One, DevBlend::Zero, 0xC0FF8000u},
      {DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, 0xC0906030u},
      {DevBlend::SrcAlpha, DevBlend::One, 0xC0A08060u},
      {DevBlend::Zero, DevBlend::SrcColor, 0xC0202000u},
      {DevBlend::SrcColor, DevBlend::InvSrcColor, 0xC0FF6060u},
      {DevBlend::InvSrcColor, DevBlend::SrcColor, 0xC0206000u},
      {DevBlend::DestAlpha, DevBlend::InvDestAlpha, 0xC0906030u},
      {DevBlend::DestColor, DevBlend::Zero, 0xC0202000u},
      {DevBlend::InvDestColor, DevBlend::Zero, 0xC0DF6000u},
      {DevBlend::SrcAlphaSat, DevBlend::Zero, 0xC07F4000u},
  };
  for (const BlendCase& c : cases) {
    // A fresh fixture per case, cleared to the background so every factor starts from the same
    // destination.
    Fixture f(4, 4, 0x80204060u);
    f.Blend(c.src, c.dst);
    // Covers all 16 pixel centres; the check reads one interior pixel.
    f.Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0x80FF8000u);
    EXPECT_EQ(f.At(2, 2), c.expected) << "src " << uint32_t(c.src) << " dst " << uint32_t(c.dst);
  }
}

TEST(PlatSoftRaster, AlphaWithoutSeparateBlendUsesTheColourFactors) {
  Fixture f(2, 2, 0x80204060u);
  f.Blend(DevBlend::SrcAlpha, DevBlend::InvSrcAlpha);
  // Switched off after Blend, so alpha now uses SrcAlpha / InvSrcAlpha like the colour.
  f.device->SetRenderState(DevRenderState::SeparateAlphaBlendEnable, 0);
  f.Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x80FF8000u);
  // alpha = 0x80 x 0x80 / 255 + 0x80 x 0x7F / 255 = 0x40 + 0x40
  EXPECT_EQ(f.At(0, 0) >> 24, 0x80u);
}

// Each case draws a source of alpha 0x80 against a reference; kept means the pixel passes the
// comparison.
TEST(PlatSoftRaster, AlphaTestKeepsOnlyPassingPixels) {
  struct Case {
    DevCmp func;
    uint32_t ref;
    bool kept;
  } cases[] = {{DevCmp::Greater, 0, true},         {DevCmp::Greater, 0x80, false},
               {DevCmp::GreaterEqual, 0x80, true}, {DevCmp::Less, 0x80, false},
               {DevCmp::Equal, 0x80, true},        {DevCmp::Never, 0, false},
               {DevCmp::NotEqual, 0x80, false},    {DevCmp::Always, 0xFF, true}};
  for (const Case& c : cases) {
    Fixture f(2, 2);
    f.device->SetRenderState(DevRenderState::AlphaTestEnable, 1);
    f.device->SetRenderState(DevRenderState::AlphaFunc, uint32_t(c.func));
    f.device->SetRenderState(DevRenderState::AlphaRef, c.ref);
    // Blending stays off here, so a kept pixel equals the source exactly and a rejected one keeps
    // the clear value 0.
    f.Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x80FF8000u);
    EXPECT_EQ(f.At(0, 0), c.kept ? 0x80FF8000u : 0u) << uint32_t(c.func) << " " << c.ref;
  }
}

TEST(PlatSoftRaster, MultiplyAddGivesDiffusePlusTextureTimesDiffuse) {
  Fixture f(2, 2);
  auto texture = MakeTexture(*f.device, 1, 1, {0x80FF4000u});
  f.device->SetTexture(0, texture);
  // MultiplyAdd adds Arg0 to the product of the other two arguments; only Arg0 is set here, and
  // the result below depends on the stage's other arguments as the device leaves them.
  f.device->SetTextureStageState(0, DevStageState::ColorOp, uint32_t(DevTexOp::MultiplyAdd));
  f.device->SetTextureStageState(0, DevStageState::ColorArg0, uint32_t(DevTexArg::Diffuse));
  f.device->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
  f.TexQuad(-0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 1, 1, 0x80804020u);
  // r: 0x80 + 0xFF x 0x80 = 0xFF (saturated); g: 0x40 + 0x40 x 0x40 / 255 = 0x50;
  // b: 0x20 + 0; a: 0x80 x 0x80 / 255 = 0x40.
  EXPECT_EQ(f.At(1, 1), 0x40FF5020u);
  // The same sum from a stage set-up outside the common kinds, evaluated per pixel.
  Fixture g(2, 2);
  g.device->SetTexture(0, texture);
  g.device->SetTextureStageState(0, DevStageState::ColorOp, uint32_t(DevTexOp::MultiplyAdd));
  g.device->SetTextureStageState(0, DevStageState::ColorArg0, uint32_t(DevTexArg::Diffuse));
  g.device->SetTextureStageState(0, DevStageState::ColorArg1, uint32_t(DevTexArg::Diffuse));
  g.device->SetTextureStageState(0, DevStageState::ColorArg2, uint32_t(DevTexArg::Texture));
  g.device->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::SelectArg1));
  g.device->SetTextureStageState(0, DevStageState::AlphaArg1, uint32_t(DevTexArg::Diffuse));
  g.TexQuad(-0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 1, 1, 0x80804020u);
  EXPECT_EQ(g.At(1, 1), 0x80FF5020u);
}

// Red rises from 0 at x = -0.5 to 0xFA (250) at x = 4.5; pixel x has its centre at fraction (x +
// 0.5) / 5, so red = 250 x (x + 0.5) / 5 = 25 + 50x, e.g. 125 at pixel 2.
TEST(PlatSoftRaster, UntexturedDrawTakesTheVertexColourInterpolated) {
  Fixture f(5, 1);
  DevVertexColor v[4] = {{-0.5f, -0.5f, 0, 0xFF000000u},
                         {4.5f, -0.5f, 0, 0xFFFA0000u},
                         {4.5f, 0.5f, 0, 0xFFFA0000u},
                         {-0.5f, 0.5f, 0, 0xFF000000u}};
  // A fan of four vertices gives two triangles covering the strip.
  f.device->DrawPrimitiveUP(DevPrimitive::TriangleFan, 2, v, sizeof(DevVertexColor));
  for (uint32_t x = 0; x < 5; ++x) EXPECT_EQ(f.At(x, 0), 0xFF000000u | ((25 + 50 * x) << 16)) << x;
}

// Two texels, black and white, spread over four pixels with bilinear magnification.
TEST(PlatSoftRaster, LinearFilteringBlendsNeighboursAndAddressModesDiffer) {
  std::vector<uint32_t> texels = {0xFF000000u, 0xFFFFFFFFu};
  for (DevAddress mode : {DevAddress::Clamp, DevAddress::Wrap}) {
    Fixture f(4, 1);
    auto texture = MakeTexture(*f.device, 2, 1, texels);
    f.device->SetTexture(0, texture);
    f.device->SetSamplerState(0, DevSamplerState::MagFilter, uint32_t(DevFilter::Linear));
    f.device->SetSamplerState(0, DevSamplerState::AddressU, uint32_t(mode));
    // Four pixels over two texels: pixel centres at u = 1/8, 3/8, 5/8, 7/8 of the texture.
    f.TexQuad(-0.5f, -0.5f, 3.5f, 0.5f, 0, 0, 1, 1);
    // Only the low (blue) byte is compared; black and white have equal channels, so any one of
    // them gives the grey level.
    uint32_t g1 = f.At(1, 0) & 0xFF, g2 = f.At(2, 0) & 0xFF, g0 = f.At(0, 0) & 0xFF;
    // Pixel 1 at u = 3/8 sits at texel coordinate 3/8 x 2 - 0.5 = 0.25, so a quarter of white: 255
    // x 0.25, about 64; pixel 2 at 0.75 gives about 191.
    EXPECT_NEAR(g1, 64, 1);
    EXPECT_NEAR(g2, 191, 1);
    // Pixel 0 sits at texel coordinate -0.25; clamping repeats texel 0 on both sides (black),
    // while wrapping takes a quarter of texel 1 (about 64).
    if (mode == DevAddress::Clamp)
      EXPECT_EQ(g0, 0u);
    else
      EXPECT_NEAR(g0, 64, 1);  // the left neighbour of texel 0 is texel 1
  }
}

// One level and two filters: a texture drawn larger takes the magnifying filter, drawn smaller the
// minifying one.
TEST(PlatSoftRaster, MagnifiedAndMinifiedDrawsTakeTheirOwnFilter) {
  const std::vector<uint32_t> texels = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
  struct Case {
    DevFilter mag, min;
    float width;    // pixels the four texels are drawn over
    bool filtered;  // pixel 1 mixes two texels
  };
  // Each filter pair is tried both ways round: with width 8 only the magnifying filter matters and
  // with width 2 only the minifying one, so the expected mixing flips with the filter that
  // applies.
  const Case cases[] = {{DevFilter::Linear, DevFilter::Point, 8, true},
                        {DevFilter::Point, DevFilter::Linear, 8, false},
                        {DevFilter::Linear, DevFilter::Point, 2, false},
                        {DevFilter::Point, DevFilter::Linear, 2, true}};
  for (const Case& c : cases) {
    Fixture f(8, 1);
    // Clamp keeps the sample near the left edge from wrapping around to the last texel.
    f.device->SetTexture(0, MakeTexture(*f.device, 4, 1, texels));
    f.device->SetSamplerState(0, DevSamplerState::MagFilter, uint32_t(c.mag));
    f.device->SetSamplerState(0, DevSamplerState::MinFilter, uint32_t(c.min));
    f.device->SetSamplerState(0, DevSamplerState::AddressU, uint32_t(DevAddress::Clamp));
    // Pixel 1's centre lies a quarter texel past texel 0's centre (drawn larger) or halfway between
    // texels 2 and 3 (drawn smaller).
    f.TexQuad(-0.5f, -0.5f, c.width - 0.5f, 0.5f, 0, 0, 1, 1);
    // Point sampling gives pure black or white; any value in between shows two texels were mixed.
    const uint32_t grey = f.At(1, 0) & 0xFF;
    EXPECT_EQ(grey != 0 && grey != 0xFF, c.filtered) << int(c.mag) << " " << int(c.min) << " " << c.width;
  }
}

TEST(PlatSoftRaster, WrapRepeatsAndClampStretchesTheEdgeTexel) {
  std::vector<uint32_t> texels = {0xFF0000FFu, 0xFF00FF00u};
  for (DevAddress mode : {DevAddress::Wrap, DevAddress::Clamp}) {
    Fixture f(4, 1);
    auto texture = MakeTexture(*f.device, 2, 1, texels);
    f.device->SetTexture(0, texture);
    f.device->SetSamplerState(0, DevSamplerState::AddressU, uint32_t(mode));
    // u runs 0 to 2 over four pixels, so the texture is drawn twice across.
    f.TexQuad(-0.5f, -0.5f, 3.5f, 0.5f, 0, 0, 2, 1);
    // Pixel 2 lands on texel coordinate 2.5 (texel 0 after wrapping, texel 1 after clamping) and
    // pixel 3 on 3.5 (texel 1 either way).
    uint32_t third = f.At(2, 0), fourth = f.At(3, 0);
    EXPECT_EQ(third, mode == DevAddress::Wrap ? texels[0] : texels[1]);
    EXPECT_EQ(fourth, texels[1]);
  }
}

TEST(PlatSoftRaster, MipmapLevelFollowsTheMinification) {
  Fixture f(8, 8);
  // The test expects a level count of 0 to give the full chain 8, 4, 2, 1, and writes all four
  // levels.
  DevTexturePtr texture = f.device->CreateTexture(8, 8, 0, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  for (uint32_t level = 0; level < 4; ++level) {
    DevSurfacePtr s = texture->SurfaceLevel(level);
    // Each level is filled with its own colour so the pixel shows which level was sampled.
    std::fill(s->Pixels(), s->Pixels() + s->Width() * s->Height(), colours[level]);
  }
  f.device->SetTexture(0, texture);
  f.device->SetSamplerState(0, DevSamplerState::MipFilter, uint32_t(DevFilter::Point));
  f.TexQuad(-0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 1, 1);  // 8 texels over 2 pixels: level 2
  EXPECT_EQ(f.At(0, 0), colours[2]);
  // Eight texels over eight pixels (the part past the target edge is clipped) is level 0; pixel
  // (4, 4) lies inside.
  f.TexQuad(1.5f, 1.5f, 9.5f, 9.5f, 0, 0, 1, 1);  // 1:1: level 0
  EXPECT_EQ(f.At(4, 4), colours[0]);
  // With no mip filter only level 0 is used, however small the draw.
  f.device->SetSamplerState(0, DevSamplerState::MipFilter, uint32_t(DevFilter::None));
  f.TexQuad(-0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 1, 1);
  EXPECT_EQ(f.At(0, 0), colours[0]);
  f.device->SetSamplerState(0, DevSamplerState::MipFilter, uint32_t(DevFilter::Linear));
  // Linear mip filtering mixes levels 1 (green) and 2 (blue), so both the green and blue bytes
  // must be well above zero.
  f.TexQuad(-0.5f, -0.5f, 2.5f, 2.5f, 0, 0, 1, 1);  // lod log2(8/3) = 1.415: between green, blue
  uint32_t p = f.At(1, 1);
  EXPECT_GT(p & 0xFF, 0x40u);
  EXPECT_GT((p >> 8) & 0xFF, 0x40u);
}

TEST(PlatSoftRaster, ViewportClipsDrawingAndClearingExactly) {
  Fixture f(8, 8);
  // A 4 x 2 viewport at (2, 3): the clear must touch only its 8 pixels.
  f.device->SetViewport(DevViewport{2, 3, 4, 2, 0, 1});
  f.device->Clear(0, nullptr, kDevClearTarget, 0xFF0000FFu, 1, 0);
  EXPECT_EQ(f.Count(0xFF0000FFu), 8);
  DevViewport full{0, 0, 8, 8, 0, 1};
  // The full viewport and a second clear erase the blue before the drawing check.
  f.device->SetViewport(full);
  f.device->Clear(0, nullptr, kDevClearTarget, 0, 1, 0);
  f.device->SetViewport(DevViewport{2, 3, 4, 2, 0, 1});
  // A projection over the viewport: the quad spans well beyond it.
  DevMatrix p = DevMatrix::Identity();
  // Maps viewport x 0..4 to -1..1 and y 0..2 to 1..-1, so vertex coordinates are viewport pixels
  // and the quad reaches far past every edge.
  p.m[0][0] = 2.0f / 4;
  p.m[1][1] = -2.0f / 2;
  p.m[3][0] = -1.0f;
  p.m[3][1] = 1.0f;
  f.device->SetTransform(DevTransform::Projection, p);
  f.Quad(-100, -100, 100, 100, 0xFFFF0000u);
  // Clipping must leave exactly the viewport's 8 pixels painted and all of them filled.
  EXPECT_EQ(f.Count(0xFFFF0000u), 8);
  for (uint32_t y = 3; y < 5; ++y)
    for (uint32_t x = 2; x < 6; ++x) EXPECT_EQ(f.At(x, y), 0xFFFF0000u);
}

TEST(PlatSoftRaster, InfiniteOrNanVerticesDrawNothingAndHugeOnesAreClipped) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each bad value is put into a triangle, a line and a point; none may write a pixel, so all 64
  // stay at the clear value 0.
  for (float bad : {inf, -inf, nan}) {
    Fixture f(8, 8);
    DevVertexColor tri[3] = {{0, 0, 0, 0xFFFFFFFFu}, {bad, 4, 0, 0xFFFFFFFFu}, {4, 8, 0, 0xFFFFFFFFu}};
    f.device->DrawPrimitiveUP(DevPrimitive::TriangleList, 1, tri, sizeof(DevVertexColor));
    DevVertexColor line[2] = {{1, 1, 0, 0xFFFFFFFFu}, {bad, bad, 0, 0xFFFFFFFFu}};
    f.device->DrawPrimitiveUP(DevPrimitive::LineList, 1, line, sizeof(DevVertexColor));
    f.device->DrawPrimitiveUP(DevPrimitive::PointList, 1, line + 1, sizeof(DevVertexColor));
    EXPECT_EQ(f.Count(0u), 64);
  }
  // Corners far beyond any float precision of the target are clipped without a write out of
  // bounds (what they cover is below their own precision); far but meaningful ones exactly.
  Fixture f(8, 8);
  DevVertexColor huge[3] = {
      {-1e30f, -1e30f, 0, 0xFFFFFFFFu}, {3e30f, -1e30f, 0, 0xFFFFFFFFu}, {-1e30f, 3e30f, 0, 0xFFFFFFFFu}};
  f.device->DrawPrimitiveUP(DevPrimitive::TriangleList, 1, huge, sizeof(DevVertexColor));
  DevVertexColor big[3] = {
      {-1e7f, -1e7f, 0, 0xFFFFFFFFu}, {3e7f, -1e7f, 0, 0xFFFFFFFFu}, {-1e7f, 3e7f, 0, 0xFFFFFFFFu}};
  // This triangle covers the whole target, so all 64 pixels must turn white whatever the huge one
  // did.
  f.device->DrawPrimitiveUP(DevPrimitive::TriangleList, 1, big, sizeof(DevVertexColor));
  EXPECT_EQ(f.Count(0xFFFFFFFFu), 64);
  // Float spacing near 1e7 is 1, so 1e7 + 8 is exact and the hypotenuse is the line x + y = 8: the
  // 36 pixels with x + y < 8 turn green and the 28 on or past it keep white.
  DevVertexColor half[3] = {
      {-1e7f, -1e7f, 0, 0xFF00FF00u}, {1e7f + 8, -1e7f, 0, 0xFF00FF00u}, {-1e7f, 1e7f + 8, 0, 0xFF00FF00u}};
  f.device->DrawPrimitiveUP(DevPrimitive::TriangleList, 1, half, sizeof(DevVertexColor));
  EXPECT_EQ(f.Count(0xFF00FF00u), 64 - 28);  // the diagonal x + y = 8 and below stay white
}

TEST(PlatSoftRaster, DestinationAlphaIsKeptByNormalBlending) {
  Fixture f(2, 2, 0x00000000u);
  f.Blend(DevBlend::SrcAlpha, DevBlend::InvSrcAlpha);
  // Colour is 0xFF x 0x80 / 255 + 0 = 0x80 per channel; the fixture's alpha blend gives 0x80 + 0 x
  // 0x7F / 255 = 0x80, so the result is 0x80808080.
  f.Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x80FFFFFFu);
  EXPECT_EQ(f.At(0, 0), 0x80808080u);
}

TEST(PlatSoftRaster, PerspectiveDepthTestAndNearPlaneClipping) {
  Fixture f(16, 16, 0, true);
  f.device->SetRenderState(DevRenderState::ZEnable, 1);
  // Looking down -z: perspective projection with near 1, far 10 (z' in 0..w).
  float n = 1, fa = 10;
  // Rows are input components and columns outputs: w' = -z, z' = z x far / (near - far) + near x
  // far / (near - far), which is 0 at z = -1 and w' at z = -10.
  DevMatrix p;
  p.m[0][0] = 1;
  p.m[1][1] = 1;
  p.m[2][2] = fa / (n - fa);
  p.m[2][3] = -1;
  p.m[3][2] = n * fa / (n - fa);
  f.device->SetTransform(DevTransform::Projection, p);
  auto square = [&](float z, uint32_t c) {
    // Half-size |z| / 2 at depth z projects to the same screen square at every depth (x / w =
    // 0.5), so the farther square lies entirely behind the nearer one.
    DevVertexColor v[4] = {{-z, -z, z, c}, {z, -z, z, c}, {z, z, z, c}, {-z, z, z, c}};
    for (auto& q : v) {
      q.x *= 0.5f;
      q.y *= 0.5f;
    }
    f.device->DrawPrimitiveUP(DevPrimitive::TriangleFan, 2, v, sizeof(DevVertexColor));
  };
  square(-2, 0xFFFF0000u);  // nearer, drawn first
  square(-4, 0xFF00FF00u);  // farther: hidden where they overlap
  // The centre shows the nearer red square, drawn first; no green pixel may pass the depth test.
  EXPECT_EQ(f.At(8, 8), 0xFFFF0000u);
  EXPECT_EQ(f.Count(0xFF00FF00u), 0);
  // A triangle reaching behind the eye is clipped at the near plane and still drawn in front.
  Fixture g(16, 16, 0, true);
  g.device->SetTransform(DevTransform::Projection, p);
  // The third vertex is at z = 5, behind the eye (w' = -5); without clipping the projection would
  // flip it, so the test expects some pixels drawn but not the whole 256.
  DevVertexColor tri[3] = {{-1, -1, -2, 0xFFFFFFFFu}, {1, -1, -2, 0xFFFFFFFFu}, {0, 1, 5, 0xFFFFFFFFu}};
  g.device->DrawPrimitiveUP(DevPrimitive::TriangleList, 1, tri, sizeof(DevVertexColor));
  int drawn = g.Count(0xFFFFFFFFu);
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 256);
}

TEST(PlatSoftRaster, CullModesDropOneWinding) {
  // (0,0), (4,0), (0,4) winds clockwise on screen with y pointing down.
  DevVertexColor cw[3] = {{0, 0, 0, 0xFFFFFFFFu}, {4, 0, 0, 0xFFFFFFFFu}, {0, 4, 0, 0xFFFFFFFFu}};
  for (DevCull cull : {DevCull::None, DevCull::Cw, DevCull::Ccw}) {
    Fixture f(4, 4);
    f.device->SetRenderState(DevRenderState::CullMode, uint32_t(cull));
    f.device->DrawPrimitiveUP(DevPrimitive::TriangleList, 1, cw, sizeof(DevVertexColor));
    // Only Cw culling removes it; None and Ccw must draw it.
    EXPECT_EQ(f.Count(0xFFFFFFFFu) > 0, cull != DevCull::Cw) << uint32_t(cull);
  }
}

TEST(PlatSoftDevice, LossResetAndRenderTargets) {
  SoftwareDeviceFactory factory{SoftwareDeviceConfig{}};
  DevPresentParameters params;
  params.backBufferWidth = 4;
  params.backBufferHeight = 4;
  auto device = factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
  // The concrete type gives access to SimulateLoss, which the Device interface lacks.
  auto* soft = static_cast<SoftwareDevice*>(device.get());
  EXPECT_EQ(device->TestCooperativeLevel(), DevResult::Ok);
  // The sequence below expects lost from the cooperative level and from Present, then lost once
  // more, then DeviceNotReset, after which Reset recovers.
  soft->SimulateLoss(2);
  EXPECT_EQ(device->TestCooperativeLevel(), DevResult::DeviceLost);
  EXPECT_EQ(device->Present(nullptr), DevResult::DeviceLost);
  EXPECT_EQ(device->TestCooperativeLevel(), DevResult::DeviceLost);
  EXPECT_EQ(device->TestCooperativeLevel(), DevResult::DeviceNotReset);
  params.backBufferWidth = 6;
  // Reset with a new width replaces the back buffer, as the width check shows.
  EXPECT_EQ(device->Reset(params), DevResult::Ok);
  EXPECT_EQ(device->TestCooperativeLevel(), DevResult::Ok);
  EXPECT_EQ(device->GetRenderTarget(0)->Width(), 6u);

  // A render-target texture is accepted in the Default pool but refused in Managed, and 8193
  // texels exceed the 8192 maximum width the caps report.
  auto target = device->CreateTexture(4, 2, 1, kDevUsageRenderTarget, DevFormat::A8R8G8B8, DevPool::Default);
  ASSERT_TRUE(target);
  EXPECT_FALSE(device->CreateTexture(4, 2, 1, kDevUsageRenderTarget, DevFormat::A8R8G8B8, DevPool::Managed));
  EXPECT_FALSE(device->CreateTexture(8193, 2, 1, 0, DevFormat::A8R8G8B8, DevPool::Managed));
  // Setting a render target is expected to resize the viewport to it (4 wide).
  ASSERT_EQ(device->SetRenderTarget(0, target->SurfaceLevel(0)), DevResult::Ok);
  DevViewport vp;
  device->GetViewport(vp);
  EXPECT_EQ(vp.width, 4u);
  device->Clear(0, nullptr, kDevClearTarget, 0x11223344u, 1, 0);
  // A system-memory copy; pixel 7 is the last of the 4 x 2 surface, so the clear reached every
  // pixel.
  auto copy = device->CreateOffscreenPlainSurface(4, 2, DevFormat::A8R8G8B8, DevPool::SystemMem);
  ASSERT_EQ(device->GetRenderTargetData(target->SurfaceLevel(0), copy), DevResult::Ok);
  EXPECT_EQ(copy->Pixels()[7], 0x11223344u);
  copy->Pixels()[0] = 0xAABBCCDDu;
  // Null rectangles copy the whole surface back into the target.
  ASSERT_EQ(device->UpdateSurface(copy, nullptr, target->SurfaceLevel(0), nullptr), DevResult::Ok);
  EXPECT_EQ(target->SurfaceLevel(0)->Pixels()[0], 0xAABBCCDDu);
}

TEST(PlatSoftDevice, FactoryReportsModesCapsAndRefusals) {
  SoftwareDeviceConfig config;
  // Two of the three modes are X8R8G8B8; enumeration by format counts only those and indexes them
  // in listed order, so index 1 is 640 x 480 and index 2 is out of range.
  config.modes = {{800, 600, 60, DevFormat::X8R8G8B8},
                  {1024, 768, 60, DevFormat::A8R8G8B8},
                  {640, 480, 60, DevFormat::X8R8G8B8}};
  config.multiSampleTypes = {0, 4};
  // Creation with hardware vertex processing is refused even when combined with other flags;
  // software vertex processing still succeeds.
  config.refusedBehaviourFlags = kDevCreateHardwareVertexProcessing;
  SoftwareDeviceFactory factory(config);
  EXPECT_EQ(factory.GetAdapterModeCount(DevFormat::X8R8G8B8), 2u);
  DevDisplayMode mode;
  ASSERT_EQ(factory.EnumAdapterModes(DevFormat::X8R8G8B8, 1, mode), DevResult::Ok);
  EXPECT_EQ(mode.width, 640u);
  EXPECT_NE(factory.EnumAdapterModes(DevFormat::X8R8G8B8, 2, mode), DevResult::Ok);
  EXPECT_EQ(factory.CheckDeviceMultiSampleType(DevFormat::X8R8G8B8, true, 4), DevResult::Ok);
  EXPECT_NE(factory.CheckDeviceMultiSampleType(DevFormat::X8R8G8B8, true, 2), DevResult::Ok);
  DevCaps caps;
  factory.GetDeviceCaps(caps);
  EXPECT_EQ(caps.maxTextureWidth, 8192u);
  EXPECT_TRUE(caps.autoGenMipMap);
  EXPECT_TRUE(caps.separateAlphaBlend);
  EXPECT_FALSE(caps.anisotropicFilter);
  DevPresentParameters params;
  EXPECT_FALSE(factory.CreateDevice(kDevCreateHardwareVertexProcessing | kDevCreateFpuPreserve, params));
  EXPECT_TRUE(factory.CreateDevice(kDevCreateSoftwareVertexProcessing | kDevCreateFpuPreserve, params));
}

TEST(PlatSoftRaster, Mul255RoundsToNearest) {
  // Every x against y = 0, 17, ..., 255, which includes both ends of the range, must match
  // rounding x * y / 255 to nearest.
  for (uint32_t x = 0; x < 256; ++x)
    for (uint32_t y = 0; y < 256; y += 17)
      ASSERT_EQ(Mul255(x, y), static_cast<uint32_t>(std::lround(x * y / 255.0))) << x << " " << y;
}

}  // namespace

// ---- work no pixel shows ----

SoftwareDevice& Soft(Device& device) { return static_cast<SoftwareDevice&>(device); }

// A primitive whose every corner has alpha 0 is left out where it cannot change a pixel, and drawn
// where it can (its colour or alpha is written, or its depth, or the texel's alpha is its own).
TEST(PlatSoftDevice, PrimitivesThatCannotChangeAPixelAreLeftOut) {
  enum class Source { Plain, TextureModulated, TextureAlpha };
  struct Case {
    const char* name;
    bool blend;
    DevBlend src, dst;
    uint32_t color;
    Source source;
    // leftOut says whether both triangles of the quad must be counted as invisible and the target
    // left unchanged.
    bool alphaTest, depth, leftOut;
  } cases[] = {
      {"normal blend at alpha 0", true, DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, 0x00FF8000u, Source::Plain,
       false, false, true},
      {"additive at alpha 0", true, DevBlend::SrcAlpha, DevBlend::One, 0x00FF8000u, Source::Plain, false,
       false, true},
      {"modulated texture at alpha 0", true, DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, 0x00FFFFFFu,
       Source::TextureModulated, false, false, true},
      {"unblended at alpha 0 with the alpha test", false, DevBlend::One, DevBlend::Zero, 0x00FF8000u,
       Source::Plain, true, false, true},
      {"normal blend at alpha 1", true, DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, 0x01FF8000u, Source::Plain,
       false, false, false},
      {"unblended at alpha 0", false, DevBlend::One, DevBlend::Zero, 0x00FF8000u, Source::Plain, false, false,
       false},
      {"premultiplied at alpha 0", true, DevBlend::One, DevBlend::InvSrcAlpha, 0x00FF8000u, Source::Plain,
       false, false, false},
      {"normal blend at alpha 0 writing depth", true, DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, 0x00FF8000u,
       Source::Plain, false, true, false},
      {"the texel's own alpha", true, DevBlend::SrcAlpha, DevBlend::InvSrcAlpha, 0x00FFFFFFu,
       Source::TextureAlpha, false, false, false},
  };
  for (const Case& c : cases) {
    Fixture f(4, 4, 0x80204060u, c.depth);
    f.Blend(c.src, c.dst);
    // Blend always turns blending on; each case then sets the flag it needs.
    f.device->SetRenderState(DevRenderState::AlphaBlendEnable, c.blend);
    f.device->SetRenderState(DevRenderState::AlphaTestEnable, c.alphaTest);
    // Greater is set in every case but matters only where alphaTest is true.
    f.device->SetRenderState(DevRenderState::AlphaFunc, uint32_t(DevCmp::Greater));
    f.device->SetRenderState(DevRenderState::ZEnable, c.depth);
    // The counter grows over the device's life, so the change is measured.
    const uint64_t before = Soft(*f.device).InvisiblePrimitives();
    if (c.source == Source::Plain) {
      f.Quad(-0.5f, -0.5f, 3.5f, 3.5f, c.color);
    } else {
      f.device->SetTexture(0, MakeTexture(*f.device, 1, 1, {0xFF102030u}));
      // Modulate multiplies the diffuse alpha of 0 into the result, while SelectArg1 takes alpha
      // from the stage argument instead, so that draw can still change pixels.
      f.device->SetTextureStageState(
          0, DevStageState::AlphaOp,
          uint32_t(c.source == Source::TextureAlpha ? DevTexOp::SelectArg1 : DevTexOp::Modulate));
      f.TexQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1, c.color);
    }
    // Two triangles per quad, so 2 when left out.
    EXPECT_EQ(Soft(*f.device).InvisiblePrimitives() - before, c.leftOut ? 2u : 0u) << c.name;
    if (c.leftOut) {
      // A skipped draw must leave all 16 pixels at the background.
      EXPECT_EQ(f.Count(0x80204060u), 16) << c.name;
    }
  }
}

// In a draw of several primitives (a batch), those at alpha 0 are left out and the others drawn.
TEST(PlatSoftDevice, TransparentPrimitivesOfABatchAreLeftOut) {
  Fixture f(4, 2, 0x80204060u);
  f.Blend(DevBlend::SrcAlpha, DevBlend::InvSrcAlpha);
  const uint32_t clear = 0x00FF8000u, solid = 0xFF00FF00u;
  // The left half is two triangles at alpha 0 and the right half two opaque green ones, all in one
  // draw call.
  const DevVertexColor v[12] = {{-0.5f, -0.5f, 0, clear}, {1.5f, -0.5f, 0, clear}, {1.5f, 1.5f, 0, clear},
                                {1.5f, 1.5f, 0, clear},   {-0.5f, 1.5f, 0, clear}, {-0.5f, -0.5f, 0, clear},
                                {1.5f, -0.5f, 0, solid},  {3.5f, -0.5f, 0, solid}, {3.5f, 1.5f, 0, solid},
                                {3.5f, 1.5f, 0, solid},   {1.5f, 1.5f, 0, solid},  {1.5f, -0.5f, 0, solid}};
  f.device->SetVertexFormat(DevVertexFormat::XyzDiffuse);
  f.device->DrawPrimitiveUP(DevPrimitive::TriangleList, 4, v, sizeof(DevVertexColor));
  // Only the two transparent triangles count; a fresh device starts at zero.
  EXPECT_EQ(Soft(*f.device).InvisiblePrimitives(), 2u);
  EXPECT_EQ(f.Count(0x80204060u), 4);
  // Opaque green fully replaces the background: alpha blends to 0xFF + 0x80 x 0 = 0xFF.
  EXPECT_EQ(f.Count(0xFF00FF00u), 4);
}

// The colour clear still queued under a polygon that paints every one of its pixels with a value
// of its own (an opaque full-screen background) is left out, and the picture is the polygon's.
TEST(PlatSoftDevice, ClearsPaintedOverWholeAreLeftOut) {
  constexpr uint32_t kW = 8, kH = 6;
  enum class Source { Plain, Texture };
  struct Case {
    const char* name;
    bool blend;
    DevBlend dst;
    Source source;
    // texelAlpha is given to one texel only, so a single non-opaque texel must keep the clear.
    uint32_t color, texelAlpha;
    float right;  // the polygon's right edge
    // leftOut means exactly one clear, the one queued by the fixture, is counted as hidden and the
    // picture equals the polygon's.
    bool alphaTest, leftOut;
  } cases[] = {
      {"opaque texture, normal blend", true, DevBlend::InvSrcAlpha, Source::Texture, 0xFFFFFFFFu, 0xFF,
       kW - 0.5f, false, true},
      {"opaque colour, normal blend", true, DevBlend::InvSrcAlpha, Source::Plain, 0xFF123456u, 0xFF,
       kW - 0.5f, false, true},
      {"unblended, texels of any alpha", false, DevBlend::Zero, Source::Texture, 0xFFFFFFFFu, 0x00, kW - 0.5f,
       false, true},
      {"a texel short of opaque", true, DevBlend::InvSrcAlpha, Source::Texture, 0xFFFFFFFFu, 0xFE, kW - 0.5f,
       false, false},
      {"a diffuse alpha short of opaque", true, DevBlend::InvSrcAlpha, Source::Texture, 0xFEFFFFFFu, 0xFF,
       kW - 0.5f, false, false},
      {"additive", true, DevBlend::One, Source::Texture, 0xFFFFFFFFu, 0xFF, kW - 0.5f, false, false},
      {"a column short", true, DevBlend::InvSrcAlpha, Source::Texture, 0xFFFFFFFFu, 0xFF, kW - 1.5f, false,
       false},
      {"unblended with the alpha test", false, DevBlend::Zero, Source::Texture, 0xFFFFFFFFu, 0xFF, kW - 0.5f,
       true, false},
  };
  for (const Case& c : cases) {
    Fixture f(kW, kH, 0xFF0000FFu);
    std::vector<uint32_t> texels(kW * kH);
    // Every texel is opaque with a varying colour, so a picture showing the clear or a misplaced
    // texel fails the comparison.
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = (0xFFu << 24) | (i * 0x030507u);
    // Texel (3, 1) carries the case's alpha; unblended, it is written as is, alpha included.
    texels[kW + 3] = (c.texelAlpha << 24) | 0x445566u;
    // The source factor is always SrcAlpha; the case chooses the destination factor and whether
    // blending is on.
    f.Blend(DevBlend::SrcAlpha, c.dst);
    f.device->SetRenderState(DevRenderState::AlphaBlendEnable, c.blend);
    f.device->SetRenderState(DevRenderState::AlphaTestEnable, c.alphaTest);
    f.device->SetRenderState(DevRenderState::AlphaFunc, uint32_t(DevCmp::Greater));
    const uint64_t before = Soft(*f.device).HiddenClears();
    if (c.source == Source::Plain) {
      f.Quad(-0.5f, -0.5f, c.right, kH - 0.5f, c.color);
    } else {
      f.device->SetTexture(0, MakeTexture(*f.device, kW, kH, texels));
      f.device->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
      // u1 is scaled to the polygon's width so texels map one to one onto pixels even for the
      // shorter polygon.
      f.TexQuad(-0.5f, -0.5f, c.right, kH - 0.5f, 0, 0, (c.right + 0.5f) / kW, 1, c.color);
    }
    EXPECT_EQ(Soft(*f.device).HiddenClears() - before, c.leftOut ? 1u : 0u) << c.name;
    // Cases that keep the clear only check the counter.
    if (!c.leftOut) continue;
    for (uint32_t y = 0; y < kH; ++y)
      for (uint32_t x = 0; x < kW; ++x)
        EXPECT_EQ(f.At(x, y), c.source == Source::Plain ? c.color : texels[y * kW + x]) << c.name;
  }
}

// A texture found opaque and written afterwards is looked at again.
TEST(PlatSoftDevice, ATextureWrittenAfterwardsIsLookedAtAgain) {
  Fixture f(4, 4, 0xFF0000FFu);
  // Every texel is opaque red, so the first draw hides the clear.
  auto texture = MakeTexture(*f.device, 4, 4, std::vector<uint32_t>(16, 0xFFFF0000u));
  f.Blend(DevBlend::SrcAlpha, DevBlend::InvSrcAlpha);
  f.device->SetTexture(0, texture);
  f.device->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
  f.TexQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1);
  EXPECT_EQ(Soft(*f.device).HiddenClears(), 1u);
  EXPECT_EQ(f.At(1, 1), 0xFFFF0000u);
  DevLockedRect locked;
  ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), DevResult::Ok);
  // Treats the locked bits as rows of four pixels: index 5 is texel (1, 1), made transparent.
  static_cast<uint32_t*>(locked.bits)[5] = 0x00FF0000u;
  texture->UnlockRect(0);
  f.device->Clear(0, nullptr, kDevClearTarget, 0xFF0000FFu, 1, 0);
  f.TexQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1);
  // The counter stays at 1: the second clear must be kept because the written texture is no longer
  // opaque.
  EXPECT_EQ(Soft(*f.device).HiddenClears(), 1u);
  // At alpha 0 normal blending keeps the blue, and the alpha blend gives 0 + 0xFF x (1 - 0) =
  // 0xFF.
  EXPECT_EQ(f.At(1, 1), 0xFF0000FFu) << "the clear shows through the transparent texel";
}

// Resetting the device to the buffers it has keeps them: they are made once.
TEST(PlatSoftDevice, ResetToTheSameBuffersKeepsThem) {
  SoftwareDeviceFactory factory{SoftwareDeviceConfig{}};
  DevPresentParameters params;
  params.backBufferWidth = 8;
  params.backBufferHeight = 4;
  params.backBufferFormat = DevFormat::A8R8G8B8;
  params.enableAutoDepthStencil = true;
  params.autoDepthStencilFormat = DevFormat::D16;
  auto device = factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
  // Surface pointers are kept so identity, not just size, can be compared after each Reset.
  const DevSurfacePtr back = device->GetRenderTarget(0), depth = device->GetDepthStencilSurface();
  ASSERT_EQ(device->Reset(params), DevResult::Ok);
  EXPECT_EQ(device->GetRenderTarget(0), back);
  EXPECT_EQ(device->GetDepthStencilSurface(), depth);
  params.backBufferWidth = 10;
  // A different width must give new surfaces, with the depth surface following the back buffer's
  // size.
  ASSERT_EQ(device->Reset(params), DevResult::Ok);
  EXPECT_NE(device->GetRenderTarget(0), back);
  EXPECT_EQ(device->GetRenderTarget(0)->Width(), 10u);
  EXPECT_EQ(device->GetDepthStencilSurface()->Width(), 10u);
}

// A surface never written reads as zero however it is reached; one locked whole to be written
// whole is never cleared, and one locked in part keeps zero around the part.
TEST(PlatSoftDevice, PixelsAreClearedOnlyWhenReachedBeforeBeingWrittenWhole) {
  Fixture f(2, 2, 0xFF0000FFu);
  auto read = f.device->CreateTexture(2, 2, 1, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  // A new texture starts unset: no pixel has been given a value yet.
  EXPECT_TRUE(read->SurfaceLevel(0)->Unset());
  DevLockedRect locked;
  ASSERT_EQ(read->LockRect(0, locked, nullptr, kDevLockReadOnly), DevResult::Ok);
  // A read-only lock of an unset surface sees zero, and the surface is no longer unset afterwards.
  EXPECT_EQ(static_cast<const uint32_t*>(locked.bits)[3], 0u);
  read->UnlockRect(0);
  EXPECT_FALSE(read->SurfaceLevel(0)->Unset());

  // Drawn from before anything wrote it: a transparent texture.
  auto drawn = f.device->CreateTexture(2, 2, 1, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  f.device->SetTexture(0, drawn);
  f.device->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
  // Blending is off here, so the sampled zero texel, modulated by white, overwrites the blue clear
  // with 0.
  f.TexQuad(-0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 1, 1);
  EXPECT_EQ(f.At(1, 1), 0u);

  auto whole = f.device->CreateTexture(2, 2, 1, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  // A discard lock of the whole surface marks it set at once without clearing, since the caller
  // writes every pixel.
  ASSERT_EQ(whole->LockRect(0, locked, nullptr, kDevLockDiscard), DevResult::Ok);
  EXPECT_FALSE(whole->SurfaceLevel(0)->Unset()) << "written whole from here: never cleared";
  for (uint32_t i = 0; i < 4; ++i) static_cast<uint32_t*>(locked.bits)[i] = 0xFF000001u + i;
  whole->UnlockRect(0);
  EXPECT_EQ(whole->SurfaceLevel(0)->Pixels()[3], 0xFF000004u);

  auto part = f.device->CreateTexture(2, 2, 1, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  const DevRect first{0, 0, 1, 1};
  // Only the rectangle first is locked; the test expects it to cover pixel 0, with pixels 1 and 3
  // cleared to zero around it.
  ASSERT_EQ(part->LockRect(0, locked, &first, kDevLockDiscard), DevResult::Ok);
  static_cast<uint32_t*>(locked.bits)[0] = 0xFFABCDEFu;
  part->UnlockRect(0);
  const uint32_t* pixels = part->SurfaceLevel(0)->Pixels();
  EXPECT_EQ(pixels[0], 0xFFABCDEFu);
  EXPECT_EQ(pixels[1], 0u);
  EXPECT_EQ(pixels[3], 0u);
}
