// A scene's options window written through the project writer, read back and drawn on the
// software device: the piece-skinned game dialog with its skinned check box, slider, list and
// image button over a landscape it dims.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_render_2d.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "scene/phxHiddenObject_skinbuttons.h"
#include "scene/phxHiddenObject_skincontrols.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/dialog_scene.h"
#include "tools/lib/drawing_steps.h"

using namespace phxHiddenObject;

namespace {

using engine_testing::Rgb;

// The scene's data folder written by the tools, and an engine on a software screen of the
// scene's size that loads it.
class DialogSceneTest : public ::testing::Test {
 protected:
  DialogSceneTest() : screen_(tools::kDialogSceneWidth, tools::kDialogSceneHeight, tools::DrawingSteps()) {
    phxGuiControls::RegisterGuiControls();
    RegisterSceneControls();
    data_ = dir_.file("data/");
    for (const char* folder : {"gui/", "images/", "fonts/"})
      dir_.write(std::string("data/") + folder + ".keep", "");
    tools::WriteDialogArt(data_, art_);
    tools::SaveDialogProject(data_ + "gui/options.phxgui", art_);
    engine_.SetImages(&images_);
    engine_.SetFonts(&fonts_);
  }
  ~DialogSceneTest() override {
    engine_.GetRoot()->GetControls()->Clear();
    images_.Clear();
    fonts_.Clear();
  }

  void Load() {
    engine_.GetProject()->LoadFromFile(data_ + "gui/options.phxgui", true, false);
    engine_.Init(true);
    dialog_ = dynamic_cast<TGameDialogNewPedacos*>(engine_.ComponentByName("formOptions"));
  }
  template <class T>
  T* Named(const std::string& Name) {
    return dynamic_cast<T*>(engine_.ComponentByName(Name));
  }
  void Frame() {
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
    engine_.Update(0.01f);
    engine_.Render();
    zgl::batch2d_Flush();
  }
  Rgb At(int X, int Y) { return engine_testing::RgbOf(screen_.Pixel(uint32_t(X), uint32_t(Y))); }

  testing_support::TempDir dir_;
  engine_testing::EngineFixture screen_;
  std::string data_;
  tools::DialogSceneArt art_;
  phxImage::TPHXImageList images_;
  phxFont::TPHXFontList fonts_;
  TPHXGuiEngineEX engine_{nullptr, nullptr, false};
  TGameDialogNewPedacos* dialog_ = nullptr;
};

TEST_F(DialogSceneTest, TheDialogAndItsWidgetsComeBackFromTheProject) {
  Load();
  ASSERT_NE(dialog_, nullptr);
  EXPECT_EQ(dialog_->GetPedacos().GetBorderOffSet()->GetLeft(), 24);
  EXPECT_EQ(dialog_->GetPedacos().GetBackgroundOffSet()->GetBottom(), 8);
  auto* music = Named<TPHXCheckBoxNew>("cbMusic");
  auto* volume = Named<TPHXSliderNew>("slVolume");
  auto* modes = Named<TPHXListBoxNew>("lbModes");
  auto* play = Named<TPHXButtonFontImage>("btPlay");
  ASSERT_TRUE(music && volume && modes && play);
  EXPECT_EQ(music->GetParent(), dialog_);
  EXPECT_TRUE(music->GetChecked());
  EXPECT_EQ(volume->GetPatternName(), "slider_");
  EXPECT_EQ(volume->GetPosition(), 65);
  EXPECT_EQ(modes->GetItems().Count(), 5);
  EXPECT_EQ(modes->GetItemIndex(), 1);
  EXPECT_EQ(play->GetPatternName(), "ok_");
  // The pictures found their image on the way in.
  EXPECT_NE(dialog_->GetImage().GetphxImage(), nullptr);
  EXPECT_NE(play->GetImage()->GetphxImage(), nullptr);
}

TEST_F(DialogSceneTest, ShownItDimsTheLandscapeAndFramesItsWidgets) {
  Load();
  ASSERT_NE(dialog_, nullptr);
  Frame();  // read visible, hidden by its first update: the landscape alone
  ASSERT_FALSE(dialog_->GetVisible());
  const Rgb sky = At(100, 100);
  ASSERT_GT(sky.r + sky.g + sky.b, 120);

  dialog_->SetVisible(true);
  Frame();
  Frame();
  // Black at 150 / 255 over the landscape.
  const Rgb dimmed = At(100, 100);
  for (auto [was, is] : {std::pair{sky.r, dimmed.r}, {sky.g, dimmed.g}, {sky.b, dimmed.b}})
    EXPECT_NEAR(is, was * 105 / 255, 2);
  // The parchment inside the frame, the selected row's gold, the green button, the checked box.
  const Rgb parchment = At(500, 250);
  EXPECT_GT(parchment.r, 220);
  EXPECT_GT(parchment.g, 200);
  const Rgb row = At(600, 395);
  EXPECT_GT(row.r, 180);
  EXPECT_LT(row.b, row.g - 40);
  const Rgb button = At(460, 545);
  EXPECT_GT(button.g, button.r + 40);
  EXPECT_GT(button.g, button.b + 40);
  EXPECT_NE(dialog_->GetCloseButton(), nullptr);
}

}  // namespace
