// The script property tables of the scene's layer and animation classes: what a script writes
// reaches the control and reads back, read-only names refuse writes, and every other name goes to
// the parent class.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/exception.h"
#include "scene/phxHiddenObject_pivotlayers.h"
#include "scene/phxHiddenObject_scrolllayers.h"
#include "scene/phxHiddenObject_simplelayers.h"
#include "scene/phxHiddenObject_video.h"
#include "scene/phxHiddenObject_wanimation.h"
#include "tests/DevuredLib/script_property_access.h"
#include "tests/scene/scene_fixture.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;
using script_property_test::ScriptAccess;

TEST(PhxSceneBinding, FrameAnimationLayerSpeedLoopedAndName) {
  SceneFixture f;
  std::unique_ptr<TPHXLayerAnim> l(NewControl<TPHXLayerAnim>(f.engine.get(), nullptr));
  ScriptAccess s;
  s.Write(*l, "speed", 2.5);
  s.Write(*l, "Looped", false);
  s.Write(*l, "ANIMNAME", std::string("walk_"));
  EXPECT_FLOAT_EQ(l->GetSpeed(), 2.5f);
  EXPECT_FALSE(l->GetLooped());
  EXPECT_EQ(l->GetAnimName(), "walk_");
  EXPECT_DOUBLE_EQ(s.Number(*l, "Speed"), 2.5);
  EXPECT_FALSE(s.Boolean(*l, "looped"));
  EXPECT_EQ(s.String(*l, "AnimName"), "walk_");
  s.Write(*l, "AdditiveBlending", true);  // the layer's own names still answer
  EXPECT_TRUE(l->GetAdditiveBlending());
}

TEST(PhxSceneBinding, ScrollLayerActiveAndMoves) {
  SceneFixture f;
  std::unique_ptr<TPHXLayerParallax> l(NewControl<TPHXLayerParallax>(f.engine.get(), nullptr));
  ScriptAccess s;
  s.Write(*l, "Active", false);
  s.Write(*l, "MoveX", 40.0);
  s.Write(*l, "movey", -12.0);
  EXPECT_FALSE(l->GetActive());
  EXPECT_FLOAT_EQ(l->GetMoveX(), 40);
  EXPECT_FLOAT_EQ(l->GetMoveY(), -12);
  EXPECT_FALSE(s.Boolean(*l, "active"));
  EXPECT_DOUBLE_EQ(s.Number(*l, "MoveX"), 40);
  EXPECT_DOUBLE_EQ(s.Number(*l, "MoveY"), -12);
  EXPECT_DOUBLE_EQ(s.Number(*l, "PositionX"), l->GetPositionX());
  s.Write(*l, "Cursor", std::string("hand"));  // the layer's own names still answer
  EXPECT_EQ(l->GetCursor(), "hand");
}

// Names that scripts may only read: a write goes on to the parent classes, which do not know them.
TEST(PhxSceneBinding, ReadOnlyNamesOfVideoLayersAndAnimations) {
  SceneFixture f;
  std::unique_ptr<TPHXLayerVideo> video(NewControl<TPHXLayerVideo>(f.engine.get(), nullptr));
  std::unique_ptr<TWAnimation> animation(NewControl<TWAnimation>(f.engine.get(), nullptr));
  ScriptAccess s;
  EXPECT_DOUBLE_EQ(s.Number(*video, "VideoWidth"), 0);  // no video open
  EXPECT_DOUBLE_EQ(s.Number(*video, "videoheight"), 0);
  EXPECT_THROW(s.Write(*video, "VideoWidth", 64.0), platform::Exception);
  EXPECT_FALSE(s.Boolean(*animation, "Playing"));
  animation->Play(0);
  EXPECT_TRUE(s.Boolean(*animation, "playing"));
  EXPECT_THROW(s.Write(*animation, "Playing", false), platform::Exception);
  EXPECT_TRUE(animation->getPlaying());
  EXPECT_THROW(s.Number(*animation, "Speed"), platform::Exception);  // another class's name
  s.Write(*animation, "Left", 7.0);
  EXPECT_FLOAT_EQ(animation->GetLeft(), 7);
}

// The pivot layer answers "Focusable" itself and sends every other name to the control: its
// picture, cursor and colour are not scriptable.
TEST(PhxSceneBinding, PivotLayerFocusableAndTheControlsNames) {
  SceneFixture f;
  std::unique_ptr<TPHXLayerGrid> l(NewControl<TPHXLayerGrid>(f.engine.get(), nullptr));
  ScriptAccess s;
  EXPECT_TRUE(s.Boolean(*l, "focusable"));
  s.Write(*l, "Focusable", false);
  EXPECT_FALSE(l->GetFocusable());
  EXPECT_FALSE(s.Boolean(*l, "Focusable"));
  s.Write(*l, "Rotation", 30.0);
  EXPECT_FLOAT_EQ(l->GetRotation(), 30);
  EXPECT_THROW(s.Write(*l, "Cursor", std::string("hand")), platform::Exception);
  EXPECT_THROW(s.Number(*l, "Cols"), platform::Exception);
}
