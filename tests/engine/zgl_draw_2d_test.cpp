// Primitives and sprites drawn through the software device, checked by pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_main.h"
#include "engine/zgl_math_2d.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_textures.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Expected pixels in the 0xAARRGGBB form that Pixel is compared with. The draw calls take 0xRRGGBB
// and get their alpha (255) as a separate argument.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class DrawEngine : public engine_testing::EngineFixture {
 public:
  // A 64 x 64 engine with textures started, cleared so that pixel checks do not see leftovers from
  // earlier drawing.
  DrawEngine() : EngineFixture(64, 64, {.textures = zgl::tex_StartUp}) {
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
  }
  // A texture of solid colours 0xAARRGGBB given left to right, one pixel each, nearest filtering.
  zgl::zglPTexture Strip(const std::vector<uint32_t>& colours) {
    // Each 0xAARRGGBB colour is reordered into the bytes R, G, B, A, so 0xFFFF0000 becomes FF 00
    // 00 FF.
    std::vector<uint8_t> rgba;
    for (uint32_t c : colours)
      rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
    void* data = nullptr;
    zgl::zgl_GetMem(data, static_cast<uint32_t>(rgba.size()));
    std::copy(rgba.begin(), rgba.end(), static_cast<uint8_t*>(data));
    // The width is the number of colours and the height is 1. Nearest filtering keeps each texel's
    // exact colour, because Drawn needs exact equality.
    zgl::zglPTexture t = zgl::tex_Create(data, static_cast<uint16_t>(colours.size()), 1, zgl::TEX_FORMAT_RGBA,
                                         zgl::TEX_CLAMP | zgl::TEX_CONVERT_TO_POT | zgl::TEX_FILTER_NEAREST);
    // The buffer is freed as soon as tex_Create returns.
    zgl::zgl_FreeMem(data);
    return t;
  }
  bool Drawn(uint32_t x, uint32_t y, uint32_t colour) { return Pixel(x, y) == colour; }
};

TEST(ZglPrimitives2D_Rect, FilledCoversItsBoxAndOutlineRunsOnTheEdge) {
  DrawEngine e;
  // A filled rectangle at (10, 10) sized 20 x 20 covers pixels 10 to 29, so 30 and 9 stay outside.
  zgl::pr2d_Rect(10, 10, 20, 20, 0xFF0000, 255, zgl::PR2D_FILL);
  EXPECT_TRUE(e.Drawn(10, 10, kRed));
  EXPECT_TRUE(e.Drawn(29, 29, kRed));
  EXPECT_FALSE(e.Drawn(30, 30, kRed));
  EXPECT_FALSE(e.Drawn(9, 9, kRed));
  // Without PR2D_FILL only the border is drawn, along x 40 to 59 and y 10 to 29, so (50, 20)
  // inside stays empty.
  zgl::pr2d_Rect(40, 10, 20, 20, 0x0000FF);
  EXPECT_TRUE(e.Drawn(40, 10, kBlue));
  EXPECT_TRUE(e.Drawn(45, 29, kBlue));
  EXPECT_TRUE(e.Drawn(59, 20, kBlue));
  EXPECT_FALSE(e.Drawn(50, 20, kBlue));
}

TEST(ZglPrimitives2D_Circle, QualityFourIsADiamondAndLargeQualitiesAreClamped) {
  DrawEngine e;
  // Quality 4 gives four points, a diamond with tips 20 pixels from the centre. (46, 46) is 14 +
  // 14 = 28 away along the axes, outside the diamond, yet only about 19.8 from the centre.
  zgl::pr2d_Circle(32, 32, 20, 0xFF0000, 255, 4, zgl::PR2D_FILL);
  EXPECT_TRUE(e.Drawn(32, 32, kRed));
  EXPECT_TRUE(e.Drawn(48, 32, kRed));
  EXPECT_FALSE(e.Drawn(46, 46, kRed));  // a circle would reach it, the diamond does not
  // A quality of 1000 is expected to be clamped. Only the centre pixel is checked.
  zgl::pr2d_Circle(10, 10, 5, 0x0000FF, 255, 1000, zgl::PR2D_FILL);
  EXPECT_TRUE(e.Drawn(10, 10, kBlue));
  // Angles are whole degrees brought into table range: 450 reads index 90, -90 reads 270 and -1
  // reads 359, while -360 reads index 360, not 0.
  EXPECT_EQ(zgl::m_Cos(450), zgl::cosTable[90]);
  EXPECT_EQ(zgl::m_Sin(-90), zgl::sinTable[270]);
  EXPECT_EQ(zgl::m_Sin(-360), zgl::sinTable[360]);
  EXPECT_EQ(zgl::m_Cos(-1), zgl::cosTable[359]);
}

TEST(ZglSprite2D_Frames, FrameZeroIsTheLastAndLargeFramesCycle) {
  DrawEngine e;
  const std::vector<uint32_t> colours = {0xFF100000, 0xFF200000, 0xFF300000,
                                         0xFF400000, 0xFF500000, 0xFF600000};
  zgl::zglPTexture t = e.Strip(colours);
  zgl::tex_SetFrameSize(t, 1, 1);
  // A strip of six 1 x 1 frames gives seven entries in FramesCoord.
  ASSERT_EQ(t->FramesCoord.size(), 7u);
  struct Case {
    uint16_t frame;
    uint32_t colour;
  };
  // Frames cycle with a period of six, and 0 stands for the last. Frame 13 wraps to 1 (the first
  // colour), and 9 wraps to 3 (colours[2]).
  const Case cases[] = {{0, colours[5]}, {1, colours[0]},  {6, colours[5]},
                        {7, colours[0]}, {13, colours[0]}, {9, colours[2]}};
  for (const Case& c : cases) {
    // Each case draws over the same 8 x 8 square, and (12, 12) is its centre.
    zgl::asprite2d_Draw(t, 8, 8, 8, 8, 0, c.frame);
    EXPECT_EQ(e.Pixel(12, 12), c.colour) << c.frame;
  }
}

TEST(ZglSprite2D_Cut, FlipScaleAndCutRectangles) {
  DrawEngine e;
  zgl::zglPTexture t = e.Strip({kRed, kBlue});
  // The cut covers both texels, stretched over 8 x 4, so the left half is red and the right half
  // blue.
  zgl::csprite2d_Draw(t, 0, 0, 8, 4, 0, zgl::zglTRect{0, 0, 2, 1});
  EXPECT_TRUE(e.Drawn(1, 1, kRed));
  EXPECT_TRUE(e.Drawn(6, 1, kBlue));
  zgl::csprite2d_Draw(t, 0, 10, 8, 4, 0, zgl::zglTRect{0, 0, 2, 1}, 255, zgl::FX_BLEND | zgl::FX2D_FLIPX);
  EXPECT_TRUE(e.Drawn(1, 11, kBlue));
  EXPECT_TRUE(e.Drawn(6, 11, kRed));
  // A cut starting at x 1 and 1 wide takes the blue texel alone.
  zgl::csprite2d_Draw(t, 0, 20, 8, 4, 0, zgl::zglTRect{1, 0, 1, 1});  // the right pixel only
  EXPECT_TRUE(e.Drawn(1, 21, kBlue));
  // Scale 2 x 2 about the centre: (30, 30, 10, 10) covers (25, 25)-(45, 45).
  zgl::fx2d_SetScale(2, 2);
  // The scale applies only with FX2D_SCALE. It is kept between calls, so the next line sets it
  // back to 1.
  zgl::csprite2d_Draw(t, 30, 30, 10, 10, 0, zgl::zglTRect{0, 0, 1, 1}, 255, zgl::FX_BLEND | zgl::FX2D_SCALE);
  zgl::fx2d_SetScale(1, 1);
  EXPECT_TRUE(e.Drawn(25, 25, kRed));
  EXPECT_TRUE(e.Drawn(44, 44, kRed));
  EXPECT_FALSE(e.Drawn(45, 45, kRed));
  EXPECT_FALSE(e.Drawn(24, 24, kRed));
  // Nil textures draw nothing.
  zgl::asprite2d_Draw(nullptr, 0, 0, 4, 4, 0, 1);
  zgl::csprite2d_Draw(nullptr, 0, 0, 4, 4, 0, zgl::zglTRect{0, 0, 1, 1});
}

TEST(ZglSprite2D_Batch, ConsecutiveSpritesOfOneTextureShareABatch) {
  DrawEngine e;
  zgl::zglPTexture t = e.Strip({kRed, kBlue});
  // The five sprites share a texture and one batch. The rectangle starts a second batch and the
  // last sprite a third, giving 3.
  zgl::batch2d_Begin();
  for (int i = 0; i < 5; ++i) zgl::asprite2d_Draw(t, 4.0f * i, 50, 4, 4, 0, 1);
  zgl::pr2d_Rect(0, 0, 4, 4, 0x00FF00, 255, zgl::PR2D_FILL);
  zgl::asprite2d_Draw(t, 30, 30, 4, 4, 0, 1);
  zgl::batch2d_End();
  EXPECT_EQ(zgl::b2dBatches, 3u);
  // The fifth sprite spans x 16 to 19, and its left half shows the red texel.
  EXPECT_TRUE(e.Drawn(17, 51, kRed));
  EXPECT_TRUE(e.Drawn(31, 31, kRed));
  EXPECT_TRUE(e.Drawn(1, 1, 0xFF00FF00));
}

}  // namespace

#include "engine/zgl_grid_2d.h"

namespace {

TEST(ZglGrid2D_Draw, DeformedGridAndCutGrid) {
  DrawEngine e;
  zgl::zglPTexture t = e.Strip({kRed, kBlue});
  // 3 x 2 points: two cells side by side, the right one pulled down by 4 pixels at its right edge.
  zgl::zglTGrid2D grid;
  grid.Cols = 3;
  grid.Rows = 2;
  // Points are indexed by column, then row, as offsets from the draw position (10, 10). The right
  // column sits 4 pixels lower.
  grid.Grid = {{{0, 0}, {0, 8}}, {{8, 0}, {8, 8}}, {{16, 4}, {16, 12}}};
  zgl::sgrid2d_Draw(t, 10, 10, &grid);
  EXPECT_TRUE(e.Drawn(12, 12, kRed));
  EXPECT_TRUE(e.Drawn(20, 12, kBlue));
  // At offset x 14 the bottom edge of the right cell runs from 8 to 12, so it is about 11 there.
  // Offset y 10 lies inside the cell, below the undeformed bottom at 8.
  EXPECT_TRUE(e.Drawn(24, 20, kBlue));  // below the undeformed cell's bottom
  zgl::sgrid2d_Draw(t, 10, 30, &grid, 255, zgl::FX_BLEND | zgl::FX2D_FLIPX);
  EXPECT_TRUE(e.Drawn(12, 32, kBlue));
  // Only the right pixel of the picture over the whole grid.
  zgl::cgrid2d_Draw(t, 40, 10, &grid, zgl::zglTRect{1, 0, 1, 1});
  EXPECT_TRUE(e.Drawn(42, 12, kBlue));
  EXPECT_TRUE(e.Drawn(50, 12, kBlue));
  // Nil and degenerate grids draw nothing.
  zgl::zglTGrid2D tooSmall;
  // Cols and Rows claim 4 x 4 while Grid holds no points.
  tooSmall.Cols = 4;
  tooSmall.Rows = 4;
  zgl::sgrid2d_Draw(t, 0, 0, &tooSmall);
  zgl::sgrid2d_Draw(t, 0, 0, nullptr);
  zgl::sgrid2d_Draw(nullptr, 0, 0, &grid);
}

TEST(ZglMath2D_Tessellate, SquareGivesTwoTriangles) {
  const zgl::zglTPoint2D square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The arguments are the points and the first and last index. tess_GetData returns the vertex
  // count and hands over a block that the caller frees with zgl_FreeMem.
  zgl::tess_Triangulate(square, 0, 3);
  zgl::zglTPoint2D* points = nullptr;
  ASSERT_EQ(zgl::tess_GetData(points), 6);
  float area = 0;
  // Each triangle's area is half the absolute cross product of two edges. Together the two must
  // give the square's 10 x 10 = 100.
  for (int i = 0; i < 6; i += 3)
    area += std::fabs((points[i + 1].X - points[i].X) * (points[i + 2].Y - points[i].Y) -
                      (points[i + 2].X - points[i].X) * (points[i + 1].Y - points[i].Y)) /
            2;
  EXPECT_FLOAT_EQ(area, 100);
  void* block = points;
  zgl::zgl_FreeMem(block);
  const zgl::zglTPoint2D line[2] = {{0, 0}, {5, 5}};
  // Two points give no triangles, and the pointer stays null.
  zgl::tess_Triangulate(line, 0, 1);
  EXPECT_EQ(zgl::tess_GetData(points), 0);
  EXPECT_EQ(points, nullptr);
}

// A contour read from a damaged file can hold coordinates that are no numbers: it gives no
// triangles, and the next contour is triangulated as usual.
TEST(ZglMath2D_Tessellate, ContourWithANonFiniteCoordinateGivesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const zgl::zglTPoint2D bad[][5] = {
      {{0, 0}, {20, 0}, {nan, 0}, {20, 10}, {0, 10}},
      {{0, 0}, {20, 0}, {21, 1}, {20, inf}, {0, 10}},
      {{-inf, 0}, {20, 0}, {21, 1}, {20, 10}, {0, 10}},
  };
  // Each damaged contour is tried with and without holes allowed.
  for (const auto& contour : bad)
    for (bool addHoles : {false, true}) {
      zgl::tess_Triangulate(contour, 0, 4, addHoles);
      zgl::zglTPoint2D* points = nullptr;
      EXPECT_EQ(zgl::tess_GetData(points), 0);
      EXPECT_EQ(points, nullptr);
    }
  // A clean square after the failures still gives its six vertices.
  const zgl::zglTPoint2D square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  zgl::tess_Triangulate(square, 0, 3);
  zgl::zglTPoint2D* points = nullptr;
  EXPECT_EQ(zgl::tess_GetData(points), 6);
  void* block = points;
  zgl::zgl_FreeMem(block);
}

}  // namespace
