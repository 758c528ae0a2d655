// The sample frame (pictures from each reader, primitives, a deformed grid and wrapped text) drawn
// through the software device, checked by a few telling pixels per element.
#include "tools/lib/frame_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/zgl_main.h"
#include "engine/zgl_text.h"
#include "engine/zgl_textures_jpg.h"
#include "engine/zgl_textures_png.h"
#include "engine/zgl_textures_tga.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/font_baker.h"

namespace {

using namespace tools;

class SceneEngine : public engine_testing::EngineFixture {
 public:
  SceneEngine()
      : EngineFixture(kSceneWidth, kSceneHeight,
                      {.textureTGA = zgl::tga_Register,
                       .texturePNG = zgl::png_Register,
                       .textureJPG = zgl::jpg_Register,
                       .textures = zgl::tex_StartUp,
                       .fonts = zgl::font_StartUp}) {
    zgl::text_ResetState();
  }
  ~SceneEngine() { zgl::text_ResetState(); }

  // Each channel of the pixel within the tolerance of the colour (0xRRGGBB).
  bool Near(float x, float y, uint32_t rgb, int tolerance = 2) {
    const uint32_t p = Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    for (int shift : {0, 8, 16})
      if (std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
    return true;
  }
  bool Background(float x, float y) { return Near(x, y, kSceneBackground, 0); }
  int TextPixels(float x1, float y1, float x2, float y2) {
    int n = 0;
    for (float y = y1; y < y2; ++y)
      for (float x = x1; x < x2; ++x) n += !Background(x, y);
    return n;
  }
};

TEST(ZglFrameScene_Draw, EveryElementShowsWhereItBelongs) {
  if (FindDejaVuSans().empty()) GTEST_SKIP() << "no TrueType font installed";
  testing_support::TempDir dir;
  ASSERT_TRUE(WriteSceneFiles(dir.path()));
  SceneEngine e;
  FrameScene scene;
  ASSERT_TRUE(LoadScene(dir.path(), scene));
  DrawScene(scene);
  zgl::batch2d_Flush();

  // Pictures from the three readers, right way up; the JPEG within its compression's reach; the
  // PNG's transparent hole shows the background.
  const char* readers[3] = {"TGA", "PNG", "JPEG"};
  for (int i = 0; i < 3; ++i) {
    const zgl::zglTPoint2D at = kPicturePlaces[i];
    const int tolerance = i == 2 ? 24 : 2;
    EXPECT_TRUE(e.Near(at.X + 12, at.Y + 8, kQuadrantColors[0], tolerance)) << readers[i];
    EXPECT_TRUE(e.Near(at.X + 52, at.Y + 8, kQuadrantColors[1], tolerance)) << readers[i];
    EXPECT_TRUE(e.Near(at.X + 12, at.Y + 40, kQuadrantColors[2], tolerance)) << readers[i];
    EXPECT_TRUE(e.Near(at.X + 52, at.Y + 40, kQuadrantColors[3], tolerance)) << readers[i];
  }
  EXPECT_TRUE(e.Background(kPicturePlaces[1].X + 32, kPicturePlaces[1].Y + 24));
  EXPECT_FALSE(e.Background(kPicturePlaces[0].X + 32, kPicturePlaces[0].Y + 24));

  // Primitives: the filled rectangle, under a half transparent one where they overlap.
  EXPECT_TRUE(e.Near(kFilledRect.X + 4, kFilledRect.Y + 4, kFilledRectColor));
  EXPECT_TRUE(e.Near(kFilledRect.X + 30, kFilledRect.Y + 20, 0x7F8080, 3));
  EXPECT_TRUE(e.Near(kCircleCentre.X, kCircleCentre.Y, kCircleColor));
  EXPECT_TRUE(e.Near(kCircleCentre.X + kCircleRadius - 2, kCircleCentre.Y, kCircleColor));
  // The ellipse is wide and flat.
  EXPECT_TRUE(e.Near(kEllipseCentre.X + kEllipseRadiusX - 3, kEllipseCentre.Y, kEllipseColor));
  EXPECT_TRUE(e.Background(kEllipseCentre.X, kEllipseCentre.Y + kEllipseRadiusY + 2));
  EXPECT_TRUE(e.Near(kTriangle[1].X, kTriangle[1].Y + 20, kTriangleColor));
  // The star is concave: its top point is filled, the notch below its centre is not.
  EXPECT_TRUE(e.Near(kStarCentre.X, kStarCentre.Y, kStarColor));
  EXPECT_TRUE(e.Near(kStarCentre.X, kStarCentre.Y - kStarOuter + 4, kStarColor));
  EXPECT_TRUE(e.Background(kStarCentre.X, kStarCentre.Y + kStarOuter - 5));
  EXPECT_TRUE(e.Near(kSceneWidth / 2, kLineY, kLineColor));

  // The grid shows the TGA picture's quadrants in place; its top edge is bent: the corner column
  // stays, the next ones move down.
  const zgl::zglTPoint2D g = kGridPlace;
  EXPECT_TRUE(e.Near(g.X + 24, g.Y + 24, kQuadrantColors[0]));
  EXPECT_TRUE(e.Near(g.X + 104, g.Y + 24, kQuadrantColors[1]));
  EXPECT_TRUE(e.Near(g.X + 24, g.Y + 72, kQuadrantColors[2]));
  EXPECT_TRUE(e.Near(g.X + 104, g.Y + 72, kQuadrantColors[3]));
  EXPECT_TRUE(e.Near(g.X + 2, g.Y + 1, kQuadrantColors[0], 40));
  EXPECT_TRUE(e.Background(g.X + 32, g.Y + 1));

  // The text wraps over several lines and stays inside its frame.
  const zgl::zglTRect& r = kTextRect;
  const float lineHeight = static_cast<float>(scene.font->MaxHeight);
  EXPECT_GT(e.TextPixels(r.X + 4, r.Y + 4, r.X + r.W - 4, r.Y + 4 + lineHeight), 50);
  EXPECT_GT(e.TextPixels(r.X + 4, r.Y + 4 + 2 * lineHeight, r.X + r.W - 4, r.Y + 4 + 3 * lineHeight), 50);
  EXPECT_EQ(e.TextPixels(r.X + 1, r.Y + 1, r.X + 3, r.Y + r.H - 1), 0);
  EXPECT_EQ(e.TextPixels(r.X + r.W - 3, r.Y + 1, r.X + r.W - 1, r.Y + r.H - 1), 0);
  EXPECT_GT(zgl::textLinesCount, 3);
  FreeScene(scene);
}

}  // namespace
