/*
 * Checks how a keyframed animation moves a control: the pose it gives between keys and past the
 * end, how its clock plays, stops, loops and waits on a delay, how rendering draws the control in
 * that pose, what an object with no keys does, how the record round-trips and reads older
 * versions, and how a grid builds its keys. The Animated helper wires the pieces: a layer is
 * attached to an animation object under an animation, and each keyframe is made as a child of that
 * object. Most tests set the time and then call Update(0), which applies the pose without moving
 * the clock.
 */
#include "scene/phxHiddenObject_wanimation.h"

#include <gtest/gtest.h>

#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;

namespace {

// An animation driving a layer through keyframes (x, y, duration, interpolation).
struct Animated {
  // One keyframe: a target position, how long the move to the next key takes, and how the move is
  // interpolated.
  struct Key {
    float x, y, duration;
    phxPath::TPHXPathInterpolation interpolation;
  };
  Animated(SceneFixture& f, const std::vector<Key>& keys) {
    // The target starts at (5, 6), so a test can tell when the animation has left the layer where
    // it was.
    target = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
    target->SetName("target");
    target->SetPosition({5, 6});
    animation = NewControl<TWAnimation>(f.engine.get(), f.engine->GetRoot());
    object = NewControl<TWAnimationObject>(f.engine.get(), animation);
    object->AttachControl(target);
    // Keys are added in order as children of the object, and the object reads them in that order.
    for (const Key& k : keys)
      NewControl<TWAnimationFrame>(f.engine.get(), object, k.x, k.y, 0.0f, 1.0f, k.duration, k.interpolation);
  }
  TPHXLayer* target;
  TWAnimation* animation;
  TWAnimationObject* object;
};

constexpr auto kLinear = phxPath::ipLinear;

}  // namespace

TEST(PhxWAnimation_Pose, LinearKeysPlaceTheControlBetweenKeysAndAtTheEnd) {
  SceneFixture f;
  // The durations give a total of 1 + 1 + 0 = 2; the last key has zero duration and only marks
  // where the motion ends.
  Animated a(f, {{0, 0, 1, kLinear}, {100, 0, 1, kLinear}, {100, 200, 0, kLinear}});
  EXPECT_FLOAT_EQ(a.object->GetTempoTotal(), 2);
  struct Case {
    float time;
    int32_t index;
    float delta, x, y;
  };
  // At 0.5 the pose is halfway through key 0: 0 + 0.5 × (100 − 0) = 50. At 1.5 it is halfway
  // through key 1: y = 0 + 0.5 × 200 = 100. Past the end, the index stays on the last moving key
  // with Delta 1, which is the final key's pose.
  const Case cases[] = {
      {0.5f, 0, 0.5f, 50, 0},
      {1.5f, 1, 0.5f, 100, 100},
      {2.5f, 1, 1, 100, 200},  // past the end: the last pose holds
  };
  for (const Case& c : cases) {
    a.animation->SetTime(c.time);
    // Update(0) works out the pose for the time just set without moving the clock.
    a.animation->Update(0);
    EXPECT_EQ(a.object->FrameIndex, c.index) << c.time;
    EXPECT_FLOAT_EQ(a.object->Delta, c.delta) << c.time;
    EXPECT_FLOAT_EQ(a.object->GetStatus().X, c.x) << c.time;
    EXPECT_FLOAT_EQ(a.object->GetStatus().Y, c.y) << c.time;
  }
}

TEST(PhxWAnimation_Pose, StepHoldsTheKeyAndCubicPassesThroughTheKeys) {
  SceneFixture f;
  // At 0.7 a step key has not jumped yet, so the pose is still the first key's (10, 20).
  Animated step(f, {{10, 20, 1, phxPath::ipStep}, {90, 80, 0, phxPath::ipStep}});
  step.animation->SetTime(0.7f);
  step.animation->Update(0);
  EXPECT_FLOAT_EQ(step.object->GetStatus().X, 10);
  EXPECT_FLOAT_EQ(step.object->GetStatus().Y, 20);

  Animated cubic(
      f, {{0, 0, 1, phxPath::ipCubic}, {100, 100, 1, phxPath::ipCubic}, {200, 0, 0, phxPath::ipCubic}});
  // Time 1 falls exactly on the second key, and the cubic curve gives that key's position there,
  // not a smoothed value near it.
  cubic.animation->SetTime(1);
  cubic.animation->Update(0);
  EXPECT_FLOAT_EQ(cubic.object->GetStatus().X, 100);
  EXPECT_FLOAT_EQ(cubic.object->GetStatus().Y, 100);
}

TEST(PhxWAnimation_Clock, NonLoopedEndsOnceAndLoopedRestartsAtZero) {
  SceneFixture f;
  // The script counts calls to OnEnd, and Ended hands the count back through ExecuteEvent.
  f.engine->ExecuteScript(
      "ended = 0 function OnEnd(sender) ended = ended + 1 end function Ended() return ended end");
  Animated a(f, {{0, 0, 2, kLinear}, {100, 0, 0, kLinear}});
  a.animation->SetOnAnimationEnded("OnEnd");
  a.animation->Play(0);
  EXPECT_TRUE(a.animation->getPlaying());
  EXPECT_TRUE(a.animation->GetActive());
  // Twelve steps of 0.25 s make 3 s, one second past the 2 s total, yet the end event must have
  // run just once.
  for (int i = 0; i < 12; ++i) a.animation->Update(0.25f);
  EXPECT_EQ(f.engine->ExecuteEvent(nullptr, "Ended"), 1);
  EXPECT_FALSE(a.animation->getPlaying());
  EXPECT_EQ(a.animation->GetStatus(), anWEditing);  // ended turns into editing with objects
  EXPECT_FLOAT_EQ(a.object->GetStatus().X, 100);

  Animated looped(f, {{0, 0, 2, kLinear}, {100, 0, 0, kLinear}});
  looped.animation->SetLooped(true);
  looped.animation->Play(0);
  looped.animation->Update(0);  // learns TimeTotal 2
  looped.animation->SetTime(1.9f);
  // 1.9 + 0.3 = 2.2 goes past the total of 2, and a looped clock restarts at 0 instead of carrying
  // the extra 0.2.
  looped.animation->Update(0.3f);
  EXPECT_FLOAT_EQ(looped.animation->GetTime(), 0);
  EXPECT_TRUE(looped.animation->getPlaying());
}

TEST(PhxWAnimation_Clock, DelayedPlayStartsOnceTheDelayIsPastAndShowsTheAnimation) {
  SceneFixture f;
  Animated a(f, {{0, 0, 2, kLinear}, {100, 0, 0, kLinear}});
  a.animation->SetVisible(false);
  // The animation is hidden first, so the test can show that a delayed start also makes it
  // visible.
  a.animation->Play(0.5f);
  EXPECT_FALSE(a.animation->getPlaying());
  a.animation->Update(0.25f);
  a.animation->Update(0.25f);  // exactly 0.5: not past yet
  EXPECT_FALSE(a.animation->getPlaying());
  // The start needs the waited time to be strictly greater than the delay; 0.51 is the first value
  // here that is.
  a.animation->Update(0.01f);
  EXPECT_TRUE(a.animation->getPlaying());
  EXPECT_TRUE(a.animation->GetVisible());
  EXPECT_TRUE(a.animation->GetActive());
}

TEST(PhxWAnimation_Render, DrawsTheControlInThePoseAndRestoresIt) {
  SceneFixture f;
  auto* box = NewControl<TPHXContainer>(f.engine.get(), f.engine->GetRoot());
  // The box moves its children 100 to the right, so scene and box coordinates differ by exactly
  // 100 in x.
  box->SetPosition({100, 0});
  auto* image = NewControl<TPHXImagem>(f.engine.get(), box);
  image->SetPosition({1, 2});
  auto* animation = NewControl<TWAnimation>(f.engine.get(), f.engine->GetRoot());
  auto* object = NewControl<TWAnimationObject>(f.engine.get(), animation);
  object->AttachControl(image);
  NewControl<TWAnimationFrame>(f.engine.get(), object, 150.0f, 40.0f, 0.0f, 1.0f, 0.0f, kLinear);
  // Activating by hand lets Update pose the object without Play.
  animation->SetRelativeToOriginalObject(false);
  animation->SetActive(true);
  animation->Update(0);
  // Render takes a null target here; the test reads only the control's temporary draw position.
  object->Render(nullptr);
  EXPECT_FLOAT_EQ(image->TempLeft, 50);  // 150 in the animation is 50 inside the box
  EXPECT_FLOAT_EQ(image->TempTop, 40);
  EXPECT_FLOAT_EQ(image->GetLeft(), 1);  // restored
  EXPECT_FLOAT_EQ(image->GetTop(), 2);

  // With relative placement the frame's 150 is used without taking off the box's 100, so the draw
  // position becomes 150 and not 50.
  animation->SetRelativeToOriginalObject(true);
  animation->SetActive(false);
  object->Render(nullptr);
  EXPECT_FLOAT_EQ(image->TempLeft, 50);  // not drawn while inactive
  animation->SetActive(true);
  object->Render(nullptr);
  EXPECT_FLOAT_EQ(image->TempLeft, 150);
}

TEST(PhxWAnimation_Object, WithoutKeyframesDoesNothing) {
  SceneFixture f;
  // An object with no keyframes: the total stays 0 and updating and rendering leave the layer at
  // its own x of 5.
  Animated a(f, {});
  a.animation->SetActive(true);
  a.animation->Play(0);
  for (int i = 0; i < 3; ++i) a.animation->Update(0.5f);
  a.animation->Render(nullptr);
  EXPECT_FLOAT_EQ(a.target->GetLeft(), 5);
  EXPECT_FLOAT_EQ(a.object->GetTempoTotal(), 0);
  // SetControl gives the first keyframe at the control's own place.
  a.object->SetControl(a.target);
  ASSERT_EQ(a.object->Frames().size(), 1u);
  EXPECT_FLOAT_EQ(a.object->Frames()[0]->GetLeft(), 5);
  EXPECT_FLOAT_EQ(a.object->Frames()[0]->GetDuration(), 0);
  // A new frame has a duration of 1 and a time of 0, while the frame SetControl makes has a
  // duration of 0.
  a.object->AddFrame();
  ASSERT_EQ(a.object->Frames().size(), 2u);
  EXPECT_FLOAT_EQ(a.object->Frames()[1]->GetDuration(), 1);
  EXPECT_FLOAT_EQ(a.object->Frames()[1]->GetTime(), 0);
}

TEST(PhxWAnimation_Stream, GatesAndRoundTripThroughTheFactory) {
  SceneFixture f;
  // Registration lets the loader rebuild the saved child objects and frames by class.
  RegisterSceneControls();
  Animated a(f, {{0, 0, 1, kLinear}, {10, 0, 0, phxPath::ipCubic}});
  a.animation->SetTimeTotal(1);
  a.animation->SetLooped(true);
  a.animation->SetOnAnimationEnded("Done");
  a.animation->SetRelativeToOriginalObject(false);
  a.animation->SetStatus(anWPlaying);
  phxStreams::TMemoryStream out;
  a.animation->SaveToStream(out);
  const std::string bytes = out.ToString();

  auto* back = NewControl<TWAnimation>(f.engine.get(), f.engine->GetRoot());
  out.SetPosition(0);
  back->LoadFromStream(out);
  // The reader must use up exactly the bytes the writer wrote, with none left over.
  EXPECT_EQ(out.Remaining(), 0);
  // Loaded is called after the read, before the test looks at the object's control name.
  back->Loaded();
  EXPECT_TRUE(back->GetLooped());
  EXPECT_EQ(back->GetOnAnimationEnded(), "Done");
  EXPECT_FALSE(back->GetRelativeToOriginalObject());
  EXPECT_EQ(back->GetStatus(), anWPlaying);
  ASSERT_EQ(back->GetControls()->GetCount(), 1);
  auto* object = dynamic_cast<TWAnimationObject*>(back->GetControls()->GetItem(0));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetControlName(), "target");
  ASSERT_EQ(object->Frames().size(), 2u);
  EXPECT_EQ(object->Frames()[1]->GetInterpolation(), phxPath::ipCubic);

  // The tail of the record: Time, TimeTotal, Looped, OnAnimationEnded, Active, Status, Relative.
  const std::string tail = phxGuiBytes::Wide("Done") + scene_records::OneByte(0) + scene_records::OneByte(0) +
                           scene_records::OneByte(0);
  // These are the last bytes: the ended-event name followed by three single zero bytes.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  // Older records: below 44 no Active and Status (the animation is active), below 48 no Relative.
  for (const uint32_t version : {43u, 47u}) {
    std::string old = bytes;
    // The record's version sits in four bytes at offset 6, the same place scene_records writes it.
    std::memcpy(old.data() + 6, &version, 4);
    // Version 43 has none of the last three fields, so three bytes are cut; version 47 lacks only
    // the final one.
    old.resize(old.size() - (version < 44 ? 3 : 1));
    auto* loaded = NewControl<TWAnimation>(f.engine.get(), f.engine->GetRoot());
    phxStreams::TMemoryStream in = phxGuiBytes::StreamOf(old);
    loaded->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0) << version;
    // Version 43 has no Active byte, so the animation counts as active. Version 47 reads the saved
    // zero and counts as inactive. The status reads back as saved only where the record holds it,
    // and a missing relative flag reads as true.
    EXPECT_EQ(loaded->GetActive(), version < 44) << version;  // the record says inactive
    EXPECT_EQ(loaded->GetStatus(), version < 44 ? anWEditing : anWPlaying) << version;
    EXPECT_TRUE(loaded->GetRelativeToOriginalObject()) << version;
  }
}

TEST(PhxWAnimationGrid, BuildsThreeKeyWobblesPerPointOnce) {
  SceneFixture f;
  phxImage::TPHXImageList images;
  // The grid takes its picture from the engine's image list, which must outlive the grid; here it
  // is a local of the test.
  f.engine->SetImages(&images);
  phxImage::TPHXImage* picture = images.Add("cloth");
  picture->SetWidth(200);
  picture->SetHeight(100);
  auto* grid = NewControl<TWAnimationGrid>(f.engine.get(), f.engine->GetRoot());
  // With no picture there is nothing to build the points from, so no objects are made.
  grid->Update(0);
  EXPECT_EQ(grid->GetControls()->GetCount(), 0);  // no picture yet
  grid->GetImage().SetImage(picture);
  grid->Update(0);
  // Each of the four objects drives one grid point with three keys.
  ASSERT_EQ(grid->GetControls()->GetCount(), 4);
  EXPECT_FALSE(grid->NeedUpdatePoints);
  EXPECT_FALSE(grid->GetRelativeToOriginalObject());
  auto* last = dynamic_cast<TWAnimationObject*>(grid->GetControls()->GetItem(3));
  ASSERT_NE(last, nullptr);
  EXPECT_NE(dynamic_cast<TWAnimationGridPoint*>(last->GetControl()), nullptr);
  const auto frames = last->Frames();
  ASSERT_EQ(frames.size(), 3u);
  // The first and last keys sit at (100, 50), the centre of the 200 × 100 picture. The middle key
  // is only bounded, at or right of 100 and under 120, with half a second each way.
  EXPECT_FLOAT_EQ(frames[0]->GetLeft(), 100);
  EXPECT_FLOAT_EQ(frames[0]->GetTop(), 50);
  EXPECT_FLOAT_EQ(frames[2]->GetLeft(), 100);
  EXPECT_GE(frames[1]->GetLeft(), 100);
  EXPECT_LT(frames[1]->GetLeft(), 120);
  EXPECT_FLOAT_EQ(frames[1]->GetDuration(), 0.5f);
  // The points are built once; NeedUpdatePoints is cleared, so a second Update adds nothing.
  grid->Update(0);
  EXPECT_EQ(grid->GetControls()->GetCount(), 4);  // built once
}
