// The shine band drawn on the software device: a white pattern on black shows the band's light.
#include <gtest/gtest.h>

#include "DevuredLib/AsphyreSprite.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_textures.h"
#include "tests/engine/device_fixture.h"

using namespace AsphyreSprite;

namespace {

uint8_t Green(uint32_t Pixel) { return static_cast<uint8_t>(Pixel >> 8); }
uint32_t Rgb(uint32_t Pixel) { return Pixel & 0xFFFFFF; }
constexpr uint32_t kBlack = 0;

// A 64 x 48 screen, black, with a white 32 x 16 pattern whose shine sprite sits at (10, 8) with a
// band of 8 pixels.
struct ShineScene {
  ShineScene() : device(64, 48) {
    zgl::scr_Clear();
    image = std::make_unique<phxImage::TPHXImage>(zgl::tex_CreateZero(32, 16, 0xFFFFFFFF, 0));
    image->GetPatterns().Add("gem", 0, 0, 32, 16);
    shine = new TShineSprite(&engine, image.get(), "gem", 10, 8, 0, 0.25f, stLeftRight);
  }
  // The band at Position drawn; the green channel of the screen's row or column through it.
  void Render(float Position) {
    shine->Reset(0);
    shine->SetPosition(Position);
    shine->Render();
    zgl::batch2d_Flush();
  }

  device_testing::DeviceFixture device;
  std::unique_ptr<phxImage::TPHXImage> image;
  TSpriteEngine engine;
  TShineSprite* shine = nullptr;
};

}  // namespace

TEST(AsphyreSprite_ShineRender, BandBrightensTowardsItsCentreLineAndStaysInsideThePattern) {
  ShineScene scene;
  ASSERT_TRUE(scene.device.created);
  scene.Render(16);
  const uint32_t row = 12;
  // Centre line at x = 10 + 16: white at half alpha, added to black.
  EXPECT_NEAR(Green(scene.device.Pixel(25, row)), 115, 12);
  EXPECT_NEAR(Green(scene.device.Pixel(26, row)), 115, 12);
  // Fading out on both sides, nothing past the band's edges.
  EXPECT_LT(Green(scene.device.Pixel(21, row)), Green(scene.device.Pixel(24, row)));
  EXPECT_LT(Green(scene.device.Pixel(31, row)), Green(scene.device.Pixel(28, row)));
  EXPECT_EQ(Rgb(scene.device.Pixel(17, row)), kBlack);
  EXPECT_EQ(Rgb(scene.device.Pixel(34, row)), kBlack);
  // Over the pattern's full height only.
  EXPECT_GT(Green(scene.device.Pixel(26, 8)), 100);
  EXPECT_GT(Green(scene.device.Pixel(26, 23)), 100);
  EXPECT_EQ(Rgb(scene.device.Pixel(26, 7)), kBlack);
  EXPECT_EQ(Rgb(scene.device.Pixel(26, 24)), kBlack);

  // A band entering from the left is cut at the pattern's left edge.
  zgl::scr_Clear();
  scene.Render(2);
  EXPECT_GT(Green(scene.device.Pixel(10, row)), 60);
  EXPECT_EQ(Rgb(scene.device.Pixel(9, row)), kBlack);
  EXPECT_EQ(Rgb(scene.device.Pixel(4, row)), kBlack);
}

TEST(AsphyreSprite_ShineRender, UpDownBandRunsAcrossTheWidthAndAStoppedSweepDrawsNothing) {
  ShineScene scene;
  ASSERT_TRUE(scene.device.created);
  scene.shine->SetShineType(stUpDown);
  scene.Render(8);  // band of 8 (a quarter of the width) centred 8 rows down the pattern
  EXPECT_NEAR(Green(scene.device.Pixel(12, 16)), 115, 12);
  EXPECT_NEAR(Green(scene.device.Pixel(41, 15)), 115, 12);
  EXPECT_EQ(Rgb(scene.device.Pixel(9, 16)), kBlack);
  EXPECT_EQ(Rgb(scene.device.Pixel(42, 16)), kBlack);

  // A band entering from the top is cut at the pattern's top edge.
  zgl::scr_Clear();
  scene.Render(2);
  EXPECT_GT(Green(scene.device.Pixel(20, 8)), 60);
  EXPECT_EQ(Rgb(scene.device.Pixel(20, 7)), kBlack);

  // Half the sprite's alpha at the centre line.
  zgl::scr_Clear();
  scene.shine->SetColor(phxTypes::Color4f(phxTypes::clrWhite, 0.5f));
  scene.Render(8);
  EXPECT_NEAR(Green(scene.device.Pixel(20, 16)), 62, 8);

  zgl::scr_Clear();
  scene.shine->Reset(0);
  scene.shine->Stop();
  scene.shine->Render();
  zgl::batch2d_Flush();
  EXPECT_EQ(scene.device.CountPixels(0), 64 * 48);  // the cleared screen untouched
}

TEST(AsphyreSprite_ShineRender, ClipFollowsTheCamera) {
  ShineScene scene;
  ASSERT_TRUE(scene.device.created);
  zgl::zglTCamera2D camera;
  zgl::cam2d_Init(camera);
  camera.X = 6;
  zgl::cam2d_Set(&camera);
  scene.Render(2);
  zgl::cam2d_Set(nullptr);
  // Everything moved 6 to the left, the cut at the pattern's left edge too.
  EXPECT_GT(Green(scene.device.Pixel(4, 12)), 60);
  EXPECT_EQ(Rgb(scene.device.Pixel(3, 12)), kBlack);
}
