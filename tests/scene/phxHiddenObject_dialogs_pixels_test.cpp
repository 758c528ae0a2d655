// A piece-skinned game dialog on the software device: drawn directly while upright, through its
// offscreen target while rotated or scaled, and the target's life.
#include <gtest/gtest.h>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_render_2d.h"
#include "engine/zgl_render_target.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/image_samples.h"

using namespace phxHiddenObject;

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// An 80 x 80 software screen with the engine's textures and render targets, and a 40 x 20
// piece-skinned dialog at (20, 30): a red background with a blue left edge 4 pixels wide.
class PhxDialogs_Pixels : public ::testing::Test {
 protected:
  PhxDialogs_Pixels()
      : screen_(80, 80,
                {.texturePNG = zgl::png_Register,
                 .textures = zgl::tex_StartUp,
                 .renderTargets = zgl::rtarget_StartUp}) {
    const std::vector<tools::SamplePattern> patterns = {{"window_back", 0, 0, 8, 8},
                                                        {"window_left", 8, 0, 4, 8}};
    EXPECT_TRUE(tools::SavePhxImage(dir_.file("skin.phximg"), "skin",
                                    tools::PaintPatterns(16, 8, patterns, {0xFF0000FF, 0x0000FFFF}),
                                    patterns));
    skin_ = images_.LoadImage(dir_.file("skin.phximg"));
    engine_.SetImages(&images_);
    dialog_ = NewControl<TGameDialogNewPedacos>(&engine_, engine_.GetRoot());
    dialog_->SetUseCloseButton(false);
    dialog_->SetPosition({20, 30});
    dialog_->SetSize({40, 20});
    dialog_->GetImage().SetImage(skin_);
    dialog_->Update(0);
  }
  ~PhxDialogs_Pixels() override {
    engine_.GetRoot()->GetControls()->Clear();
    images_.Clear();
    zgl::rtarget_ResetState();
  }
  void Draw() {
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
    dialog_->Render(nullptr);
    zgl::batch2d_Flush();
  }
  uint32_t Rgb(int x, int y) { return screen_.Pixel(uint32_t(x), uint32_t(y)) & 0xFFFFFF; }

  testing_support::TempDir dir_;
  engine_testing::EngineFixture screen_;
  phxImage::TPHXImageList images_;
  phxImage::TPHXImage* skin_ = nullptr;
  TPHXGuiEngineEX engine_{nullptr, nullptr, false};
  TGameDialogNewPedacos* dialog_ = nullptr;
};

TEST_F(PhxDialogs_Pixels, UprightDialogDrawsDirectly) {
  EXPECT_EQ(dialog_->GetRenderTarget(), nullptr);
  Draw();
  EXPECT_EQ(Rgb(20, 30), kBlue);  // the left edge
  EXPECT_EQ(Rgb(24, 30), kRed);
  EXPECT_EQ(Rgb(59, 49), kRed);
  EXPECT_EQ(Rgb(60, 40), 0u);
  EXPECT_EQ(Rgb(40, 29), 0u);
}

TEST_F(PhxDialogs_Pixels, RotatedDialogIsDrawnTurnedThroughItsTarget) {
  dialog_->SetRotation(90);
  dialog_->Update(0);
  ASSERT_NE(dialog_->GetRenderTarget(), nullptr);
  Draw();
  // Turned a quarter about its centre (40, 40): now 20 wide and 40 tall, the blue edge on top.
  EXPECT_EQ(Rgb(40, 22), kBlue);
  EXPECT_EQ(Rgb(40, 26), kRed);
  EXPECT_EQ(Rgb(33, 57), kRed);
  EXPECT_EQ(Rgb(25, 40), 0u);  // inside the upright dialog, outside the turned one
  EXPECT_EQ(Rgb(55, 40), 0u);
  EXPECT_EQ(dialog_->GetLeft(), 20.0f);  // put back after drawing into the target
  EXPECT_EQ(dialog_->GetTop(), 30.0f);
}

TEST_F(PhxDialogs_Pixels, ScaledDialogIsDrawnFullSizeThenShrunk) {
  dialog_->SetScale(0.5f);
  dialog_->Update(0);
  ASSERT_NE(dialog_->GetRenderTarget(), nullptr);
  EXPECT_EQ(dialog_->GetRenderTarget()->Surface->Width, 40);
  EXPECT_EQ(dialog_->GetRenderTarget()->Surface->Height, 20);
  Draw();
  // 20 x 10 about the centre (40, 40): x 30..50, y 35..45; the edge now 2 pixels wide.
  EXPECT_EQ(Rgb(30, 40), kBlue);
  EXPECT_EQ(Rgb(33, 40), kRed);
  EXPECT_EQ(Rgb(48, 44), kRed);
  EXPECT_EQ(Rgb(27, 40), 0u);
  EXPECT_EQ(Rgb(40, 33), 0u);
  EXPECT_EQ(Rgb(52, 40), 0u);
}

TEST_F(PhxDialogs_Pixels, TargetFollowsTheSizeAndIsNeverEmpty) {
  const int32_t before = zgl::managerRTarget.Count;
  dialog_->SetRotation(10);
  dialog_->Update(0);
  EXPECT_EQ(zgl::managerRTarget.Count, before + 1);
  // A new size makes a new target of that size.
  dialog_->SetSize({50, 30});
  dialog_->Update(0);
  ASSERT_NE(dialog_->GetRenderTarget(), nullptr);
  EXPECT_EQ(dialog_->GetRenderTarget()->Surface->Width, 50);
  EXPECT_EQ(dialog_->GetRenderTarget()->Surface->Height, 30);
  EXPECT_EQ(zgl::managerRTarget.Count, before + 1);
  // No target for an empty dialog, which draws directly.
  dialog_->SetSize({0.4f, 30});
  dialog_->Update(0);
  EXPECT_EQ(dialog_->GetRenderTarget(), nullptr);
  EXPECT_EQ(zgl::managerRTarget.Count, before);
  Draw();
  // Upright again: the target goes.
  dialog_->SetSize({40, 20});
  dialog_->Update(0);
  EXPECT_NE(dialog_->GetRenderTarget(), nullptr);
  dialog_->SetRotation(0);
  dialog_->Update(0);
  EXPECT_EQ(dialog_->GetRenderTarget(), nullptr);
  EXPECT_EQ(zgl::managerRTarget.Count, before);
}

}  // namespace
