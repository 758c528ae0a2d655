/*
 * Tests the animator of a control: linear position tweens, delayed starts in both modes, alpha
 * fades that hide the control, and BeforeSave finishing open tweens. Each test drives time by hand
 * through Update with fixed steps. Each fixture owns its own engine and one control with no
 * parent.
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxGuiEngine.h"

using namespace phxGuiEngine;

namespace {

struct Fixture {
  // Declared before the control, so the engine is built first and destroyed last.
  TPHXGuiEngine engine;
  std::unique_ptr<TPHXControl> control{NewControl<TPHXControl>(&engine, nullptr)};
  TPHXGuiAnimator& anim() { return control->GetAnimation(); }
};

}  // namespace

TEST(PhxGuiAnimator_Tween, PositionStepsAndEnds) {
  Fixture f;
  // A one-second tween in four quarter steps moves Left through 25, 50, 75 and 100, and it only
  // becomes inactive on the update after it reaches the end.
  f.anim().AnimatePosition({0, 0}, {100, 40}, 0, 1, false);
  const float xs[] = {25, 50, 75, 100};
  for (float x : xs) {
    f.anim().Update(0.25f);
    EXPECT_FLOAT_EQ(f.control->GetLeft(), x);
    EXPECT_TRUE(f.anim().GetActive());
  }
  EXPECT_FLOAT_EQ(f.control->GetTop(), 40);
  f.anim().Update(0.25f);
  EXPECT_FALSE(f.anim().GetActive());
  EXPECT_FLOAT_EQ(f.control->GetLeft(), 100);
}

TEST(PhxGuiAnimator_Tween, DelayedPositionBothWays) {
  Fixture f;
  f.control->SetLeft(7);
  // With the last argument true, the tween waits in the delayed list and leaves the control where
  // it is until the delay is over.
  f.anim().AnimatePosition({10, 0}, {20, 0}, 0.5f, 1, true);
  EXPECT_FALSE(f.anim().GetActive());
  EXPECT_EQ(f.anim().GetDelayedCount(), 1);
  f.anim().Update(0.25f);
  f.anim().Update(0.25f);  // exactly 0 left: still waiting
  EXPECT_FLOAT_EQ(f.control->GetLeft(), 7);
  f.anim().Update(0.25f);  // starts now, with the overshoot dropped
  EXPECT_EQ(f.anim().GetDelayedCount(), 0);
  EXPECT_TRUE(f.anim().GetActive());
  EXPECT_FLOAT_EQ(f.control->GetLeft(), 12.5f);

  Fixture g;
  g.control->SetLeft(7);
  // With false, the start value is applied at once and held during the delay, and the 0.25 of the
  // 0.5 step left after the delay counts as progress.
  g.anim().AnimatePosition({10, 0}, {20, 0}, 0.5f, 1, false);
  g.anim().Update(0.25f);
  EXPECT_FLOAT_EQ(g.control->GetLeft(), 10);  // held at the start during the delay
  g.anim().Update(0.5f);
  EXPECT_FLOAT_EQ(g.control->GetLeft(), 12.5f);
}

TEST(PhxGuiAnimator_Tween, AlphaScaleVisibilityAndIgnoreIfFading) {
  Fixture f;
  f.anim().AnimateAlpha(1, 0, 0, 1, false);
  f.anim().Update(0.5f);
  // Both fades reach hiding only near the end: visible after 0.985 of the fade, hidden after
  // 0.995.
  f.anim().AnimateAlpha(0, 0, 0, 1, true);  // same target while fading: ignored
  f.anim().Update(0.485f);
  EXPECT_TRUE(f.control->GetVisible());
  f.anim().Update(0.01f);
  EXPECT_FALSE(f.control->GetVisible());
  f.anim().AnimateAlpha(0, 1, 0, 1, true);  // another target restarts
  f.anim().Update(0.5f);
  EXPECT_FLOAT_EQ(f.control->GetAlpha(), 0.5f);
  EXPECT_TRUE(f.control->GetVisible());

  Fixture g;
  g.anim().AnimateScale(1, 0.005f, 0, 1);
  g.anim().AnimateRotation(0, 90, 0, 1);
  g.anim().Update(0.5f);
  EXPECT_TRUE(g.control->GetVisible());
  EXPECT_FLOAT_EQ(g.control->GetRotation(), 45);
  g.anim().Update(0.6f);
  EXPECT_FLOAT_EQ(g.control->GetScale(), 0.005f);
  EXPECT_FALSE(g.control->GetVisible());
  EXPECT_FALSE(g.anim().GetActive());
}

TEST(PhxGuiAnimator_Save, BeforeSaveFinishesTweens) {
  Fixture f;
  // Returns true only when it had a tween to finish, which it jumps to its end value.
  EXPECT_FALSE(f.control->BeforeSave());  // no animator yet
  f.anim().AnimateAlpha(1, 0.5f, 2, 1, false);
  EXPECT_TRUE(f.control->BeforeSave());
  EXPECT_FALSE(f.anim().GetActive());
  EXPECT_FLOAT_EQ(f.control->GetAlpha(), 0.5f);
  EXPECT_FALSE(f.control->BeforeSave());

  // Saving a container prepares every child.
  TPHXGuiEngine engine;
  TPHXContainer* c = NewControl<TPHXContainer>(&engine, engine.GetRoot());
  TPHXControl* child = NewControl<TPHXControl>(&engine, c);
  child->GetAnimation().AnimateRotation(0, 30, 0, 5);
  EXPECT_TRUE(c->BeforeSave());
  EXPECT_FLOAT_EQ(child->GetRotation(), 30);
}
