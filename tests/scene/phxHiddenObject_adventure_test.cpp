// A small adventure written through the project writer and played on the software device: an
// exit arrow to the garden and a go-to arrow back, with the hall's state kept in its scene save;
// a turning wheel with an arm on its pivot, a rippling flag, and the custom cursor at the mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_render_2d.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_navigation.h"
#include "scene/phxHiddenObject_pivotlayers.h"
#include "scene/phxHiddenObject_plainwidgets.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/adventure_scene.h"
#include "tools/lib/drawing_steps.h"

using namespace phxHiddenObject;
using Places = tools::AdventurePlaces;

namespace {

using engine_testing::Rgb;

class AdventureTest : public ::testing::Test {
 protected:
  AdventureTest() : screen_(tools::kAdventureWidth, tools::kAdventureHeight, tools::DrawingSteps()) {
    phxGuiControls::RegisterGuiControls();
    RegisterSceneControls();
    zgl::mouse_ResetState();
    data_ = dir_.file("data/");
    for (const char* folder : {"data/levels/", "data/images/", "saves/"})
      dir_.write(std::string(folder) + ".keep", "");
    tools::WriteAdventure(data_);
    root_ = std::make_unique<TPHXHiddenObjectGame>("", data_, &engine_);
    root_->SetSaveGamePath(dir_.file("saves/"));
    engine_.SetHOGame(root_.get());
    engine_.SetImages(&images_);
  }
  ~AdventureTest() override {
    engine_.SetCursor(nullptr);
    engine_.GetRoot()->GetControls()->Clear();
    images_.Clear();
  }

  template <class T>
  T* Named(const std::string& Name) {
    return dynamic_cast<T*>(engine_.ComponentByName(Name));
  }
  void Frame(float Seconds = 1.0f / 30) {
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
    engine_.Update(Seconds);
    engine_.Render();
    if (cursor_) cursor_->Render();
    zgl::batch2d_Flush();
  }
  void Frames(float Seconds) {
    for (float t = 0; t < Seconds; t += 1.0f / 30) Frame();
  }
  // The game gives the engine the mouse's place each frame, then its events.
  void Mouse(phxEvents::TPHXEventType Type, int X, int Y) {
    zgl::mouse_OnPosition(X, Y);
    engine_.SetMousePos({float(X), float(Y)});
    engine_.SetMousePosCamera({float(X), float(Y)});
    phxEvents::TPHXEvent e{};
    e.Event = Type;
    e.Mouse = {X, Y, 0};
    engine_.HandleEvent(e);
  }
  void Click(int X, int Y) {
    Mouse(phxEvents::PHX_MOUSE_MOVED, X, Y);
    Mouse(phxEvents::PHX_MOUSE_PRESSED, X, Y);
    Mouse(phxEvents::PHX_MOUSE_RELEASED, X, Y);
  }
  // Follows the level the scene asked for, as the game does.
  void FollowLevelChange() {
    const std::string level = engine_.GetLevelToLoad();
    ASSERT_FALSE(level.empty());
    engine_.SetLevelToLoad("");
    engine_.LoadLevel(level);
  }
  Rgb At(int X, int Y) { return engine_testing::RgbOf(screen_.Pixel(uint32_t(X), uint32_t(Y))); }
  // The wheel's blue (0x2F7FE0), give or take the filtering.
  bool Blue(int X, int Y) {
    const Rgb c = At(X, Y);
    return std::abs(c.r - 0x2F) < 24 && std::abs(c.g - 0x7F) < 24 && std::abs(c.b - 0xE0) < 24;
  }

  testing_support::TempDir dir_;
  engine_testing::EngineFixture screen_;
  std::string data_;
  phxImage::TPHXImageList images_;
  TPHXGuiEngineEX engine_{nullptr, nullptr, false};
  std::unique_ptr<TPHXHiddenObjectGame> root_;
  std::unique_ptr<TCustomCursor> cursor_;
};

TEST_F(AdventureTest, TheExitArrowLeadsToTheGardenAndItsArrowBackToTheSavedHall) {
  engine_.LoadLevel(data_ + "levels/hall.phxgui");
  auto* exit = Named<TPHXLayerNavigation>("gotogarden");
  auto* wheel = Named<TPHXCamada>("wheel");
  ASSERT_TRUE(exit && wheel);
  EXPECT_EQ(exit->GetLevelName(), "garden");
  EXPECT_TRUE(exit->GetAlwaysVisible());
  Frames(0.6f);  // a level change is taken half a second after the last
  const Rgb arrow = At(int(Places::ArrowX) + 32, int(Places::ArrowY) + 32);
  EXPECT_GT(arrow.r + arrow.g, 300);  // the sun-yellow arrow, shown though not hovered
  wheel->SetRotation(90);             // what the player changed in the hall
  Frame();                            // the arm swings round below the wheel's pivot
  auto* arm = Named<TPHXCamada>("arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_NEAR(arm->GetLeft(), 50, 1e-3f);
  EXPECT_NEAR(arm->GetTop(), 65, 1e-3f);

  Click(int(Places::ArrowX) + 32, int(Places::ArrowY) + 32);
  EXPECT_EQ(engine_.GetLevelToLoad(), data_ + "levels\\garden.phxgui");
  FollowLevelChange();
  EXPECT_EQ(Named<TPHXCamada>("wheel"), nullptr);
  auto* back = Named<TPHXLayerGoto>("backToHall");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(std::ifstream(root_->getPlayerFileName() + "_hall.sav").good());
  Frames(1.2f);  // the go-to arrow fades in over a second
  EXPECT_FLOAT_EQ(back->GetAlphaAparece(), 255);
  const Rgb left = At(int(Places::BackArrowX) + 32, int(Places::BackArrowY) + 32);
  EXPECT_GT(left.r + left.g, 300);

  Click(int(Places::BackArrowX) + 32, int(Places::BackArrowY) + 32);
  EXPECT_EQ(engine_.GetLevelToLoad(), data_ + "levels\\hall.phxgui");
  FollowLevelChange();
  wheel = Named<TPHXCamada>("wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->GetRotation(), 90);  // the hall as it was left
  arm = Named<TPHXCamada>("arm");
  EXPECT_NEAR(arm->GetLeft(), 50, 1e-3f);
  // The arm, measured again on the turned wheel, still goes round with it: turned back upright,
  // the wheel carries it back to where the scene first had it.
  Frames(0.1f);
  wheel->SetRotation(0);
  Frames(0.1f);
  EXPECT_NEAR(arm->GetLeft(), 110, 1e-3f);
  EXPECT_NEAR(arm->GetTop(), 5, 1e-3f);
  EXPECT_EQ(Named<TPHXLayerGoto>("backToHall"), nullptr);
}

TEST_F(AdventureTest, TheWheelTurnsTheFlagRipplesAndTheCursorFollowsTheMouse) {
  engine_.LoadLevel(data_ + "levels/hall.phxgui");
  auto* wheel = Named<TPHXCamada>("wheel");
  auto* arm = Named<TPHXCamada>("arm");
  auto* flag = Named<TPHXLayerGrid>("flag");
  ASSERT_TRUE(wheel && arm && flag);
  phxImage::TPHXImage* art = images_.Find("adventure");
  ASSERT_NE(art, nullptr);
  cursor_ = std::make_unique<TCustomCursor>(art, art->GetPatterns().IndexOf("cursor-seta"));
  engine_.SetCursor(cursor_.get());

  Frames(0.2f);
  // Level, the wheel lies across: its left end is blue, below its pivot is not (the arm lies on
  // its right end).
  const int pivotX = int(Places::WheelX + Places::WheelPivotX),
            pivotY = int(Places::WheelY + Places::WheelPivotY);
  EXPECT_TRUE(Blue(pivotX - 60, pivotY));
  EXPECT_FALSE(Blue(pivotX, pivotY + 40));
  wheel->SetRotation(90);
  Frames(0.1f);
  // A quarter turn about its pivot: it stands upright there.
  EXPECT_FALSE(Blue(pivotX - 60, pivotY));
  EXPECT_TRUE(Blue(pivotX, pivotY + 20));  // the arm, turned with it, covers farther down
  EXPECT_TRUE(Blue(pivotX, pivotY - 60));
  // The arm, attached 60 pixels right of the wheel's pivot, swung round to 60 below it.
  const TRectf armRect = arm->GetClientRect();
  EXPECT_NEAR(armRect.Left + 30, pivotX, 0.5f);
  EXPECT_NEAR(armRect.Top + 5, pivotY + 60, 0.5f);

  // The flag ripples: a row across it changes as its points wander, 10 pixels below its place.
  auto row = [&]() {
    std::vector<int> reds;
    for (int x = 0; x < 128; ++x) reds.push_back(At(int(Places::FlagX) + x, int(Places::FlagY) + 58).g < 120);
    return reds;
  };
  const std::vector<int> before = row();
  Frames(0.5f);
  const std::vector<int> after = row();
  EXPECT_NE(before, after);
  int red = 0;
  for (int r : after) red += r;
  EXPECT_GT(red, 30);  // red and white stripes both show
  EXPECT_LT(red, 100);
  const Rgb above = At(int(Places::FlagX) + 64, int(Places::FlagY) - 12);
  EXPECT_FALSE(above.r > 200 && above.g > 200 && above.b > 200);  // nothing drawn at its place's top

  // The custom cursor: its arrow's corner at the mouse.
  Mouse(phxEvents::PHX_MOUSE_MOVED, 300, 60);
  Frame();
  EXPECT_EQ(cursor_->GetPatternName(), "cursor-seta");
  const Rgb tip = At(305, 65);
  EXPECT_GT(tip.r + tip.g + tip.b, 700);
  const Rgb beside = At(295, 55);
  EXPECT_LT(beside.r + beside.g + beside.b, 700);
}

}  // namespace
