/*
 * Tests the scene layer control: reading layer records of several stream versions and writing them
 * back in the newest form, saving the behaviours marked saveable, a timed death, the auto-blink
 * cycle, and the glow, appear and alpha-pulse behaviours driven through Update. Each test creates
 * layers under the fixture engine's root and most step time in quarter seconds, so four Update
 * calls make one second. LayerRecord builds the bytes of a layer for a given version, and StreamOf
 * wraps them in a memory stream for LoadFromStream.
 */
#include "scene/phxHiddenObject_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DevuredLib/phxImage.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"

using namespace phxHiddenObject;
using namespace phxGuiBytes;
using scene_test::SceneFixture;

using scene_records::LayerRecord;

TEST(PhxLayer_Stream, OldRecordsReadTheirFieldsInTheirPlaces) {
  SceneFixture f;
  struct Case {
    uint32_t version;
    bool eye, additive;
    const char* cursor;
    float time, delay, delayFinal, red, green;
  };
  // Each row holds the values expected after reading that version's record; version 3 has no final
  // delay and no additive blending, and version 32 already has a delay of 4 but a final delay of
  // 0.
  const Case cases[] = {
      {3, false, false, "cursor", 10, 0, 0, 1, 1},
      {32, true, true, "hand", 3, 4, 0, 1, 0},
      {39, true, true, "hand", 3, 4, 5, 1, 0},
      {90, true, true, "hand", 3, 4, 5, 1, 0},
  };
  for (const Case& c : cases) {
    auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(LayerRecord(f.engine.get(), c.version));
    layer->LoadFromStream(in);
    // Every byte must be consumed, showing the reader takes exactly the fields of that version.
    EXPECT_EQ(in.Remaining(), 0) << c.version;
    EXPECT_EQ(layer->GetCursorEye(), c.eye) << c.version;
    EXPECT_EQ(layer->GetCursor(), c.cursor) << c.version;
    EXPECT_EQ(layer->GetOnMousePressedLayer(), "OnHit");
    EXPECT_FALSE(layer->GetFocusable());
    EXPECT_FLOAT_EQ(layer->GetAutoBlink()->GetTime(), c.time) << c.version;
    EXPECT_FLOAT_EQ(layer->GetAutoBlink()->GetDelay(), c.delay) << c.version;
    EXPECT_FLOAT_EQ(layer->GetAutoBlink()->GetDelayFinal(), c.delayFinal) << c.version;
    EXPECT_FLOAT_EQ(layer->GetColor()->GetGreen(), c.green) << c.version;
    EXPECT_EQ(layer->GetAdditiveBlending(), c.additive) << c.version;
  }
  auto* old = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  TMemoryStream in = StreamOf(LayerRecord(f.engine.get(), 39));
  old->LoadFromStream(in);

  TMemoryStream again;
  old->SaveToStream(again);
  // A layer read from a version 39 record is written back as the version 90 record.
  EXPECT_EQ(again.ToString(), LayerRecord(f.engine.get(), 90));
}

TEST(PhxLayer_Stream, SaveableBehavioursTravelWithTheLayer) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  // Given as duration 1.5, loop on and maximum 0.9, the values checked after reading.
  auto pulse = std::make_unique<TPHXBehaviorAlphaUpDown>(layer, 0.5f, 1.5f, true, 0.2f, 0.9f);
  pulse->SetSaveable(true);
  layer->GetBehaviors().push_back(std::move(pulse));
  // The glow is not saveable, so only the pulse comes back.
  layer->Glow(1);  // never saved
  TMemoryStream out;
  layer->SaveToStream(out);
  auto* back = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  // The stream is rewound because the layer is read from the same stream it was written to.
  out.SetPosition(0);
  back->LoadFromStream(out);
  ASSERT_EQ(back->GetBehaviors().size(), 1u);
  auto* read = dynamic_cast<TPHXBehaviorAlphaUpDown*>(back->GetBehaviors()[0].get());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->GetLoop());
  EXPECT_FLOAT_EQ(read->GetDuration(), 1.5f);
  EXPECT_FLOAT_EQ(read->GetMaxValue(), 0.9f);
  EXPECT_TRUE(read->GetSaveable());
}

TEST(PhxLayer_Life, TimeToDieKillsOnceTheTimeDropsBelowZero) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  auto* immortal = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  layer->TimeToDie(2);
  // Two seconds in quarter steps: after seven steps 0.25 s remain and the layer still shows.
  for (int i = 0; i < 7; ++i) layer->Update(0.25f);
  EXPECT_TRUE(layer->GetVisible());
  layer->Update(0.25f);  // exactly 0 left: dead too
  EXPECT_FALSE(layer->GetVisible());
  EXPECT_FALSE(layer->GetEnabled());
  // Focusable lasts one update longer than visibility and enabling.
  EXPECT_TRUE(layer->GetFocusable());
  layer->Update(0.25f);
  EXPECT_FALSE(layer->GetFocusable());
  // A layer never given TimeToDie stays visible.
  for (int i = 0; i < 20; ++i) immortal->Update(0.25f);
  EXPECT_TRUE(immortal->GetVisible());
}

TEST(PhxLayer_Blink, HiddenDelayVisibleHalfThenWaitForTheCycle) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  TAutoBlink& blink = *layer->GetAutoBlink();
  // With time 1, delay 2 and final delay 5, one cycle here spans 21 updates, 5.25 s, and the
  // string holds two cycles.
  blink.SetTime(1);
  blink.SetDelay(2);
  blink.SetDelayFinal(5);
  blink.SetActive(true);
  std::string seen;
  for (int i = 0; i < 42; ++i) {
    blink.Update(0.25f);
    seen += blink.GetVisible() ? 'v' : '.';
  }
  // Hidden while the cycle time has not passed the delay (2 s), shown while the blink time is
  // below 1 s, then hidden until the cycle has passed 5 s; then again.
  const std::string cycle = std::string(9, '.') + "vvv" + std::string(9, '.');
  EXPECT_EQ(seen, cycle + cycle);
  blink.SetActive(false);
  // Once blinking is off, the next update shows the layer again.
  blink.Update(0.5f);
  EXPECT_TRUE(blink.GetVisible());
}

TEST(PhxLayer_Behaviours, GlowStartsAfterItsDelayAndLeavesTheLayerAsItWas) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  layer->SetAlpha(0.7f);
  // Glow(3) waits 3 s: twelve quarter steps reach exactly 3 s with no glow, and the thirteenth
  // starts it.
  layer->Glow(3);
  auto* glow = dynamic_cast<TPHXBehaviorGlowAlpha*>(layer->GetBehaviors()[0].get());
  ASSERT_NE(glow, nullptr);
  for (int i = 0; i < 12; ++i) layer->Update(0.25f);
  EXPECT_FLOAT_EQ(glow->GetGlowAlpha(), 0);
  layer->Update(0.25f);
  EXPECT_GT(glow->GetGlowAlpha(), 0);
  // Render must leave the layer's own alpha and blend mode as they were set before it.
  layer->Render(nullptr);
  EXPECT_FLOAT_EQ(layer->GetAlpha(), 0.7f);
  EXPECT_FALSE(layer->GetAdditiveBlending());
  // The glow removes itself within two more seconds, emptying the behaviour list.
  for (int i = 0; i < 8 && !layer->GetBehaviors().empty(); ++i) layer->Update(0.25f);
  EXPECT_TRUE(layer->GetBehaviors().empty());
}

TEST(PhxLayer_Behaviours, SomeApareceTogglesOnlyWhileActive) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  auto some = std::make_unique<TPHXBehaviorSomeAparece>(layer);
  TPHXBehaviorSomeAparece* behaviour = some.get();
  layer->GetBehaviors().push_back(std::move(some));
  EXPECT_FALSE(layer->GetVisible());  // a layer shown at start goes for the first off time
  // Eight updates while inactive leave the layer hidden, so the toggling only runs while the
  // behaviour is active.
  for (int i = 0; i < 8; ++i) layer->Update(0.25f);
  EXPECT_FALSE(layer->GetVisible());  // inactive
  behaviour->SetActive(true);
  // Once active, one second passes before it shows and another second before it hides again.
  for (int i = 0; i < 4; ++i) layer->Update(0.25f);
  EXPECT_TRUE(layer->GetVisible());
  for (int i = 0; i < 4; ++i) layer->Update(0.25f);
  EXPECT_FALSE(layer->GetVisible());
}

TEST(PhxLayer_Behaviours, AlphaPulseWithoutLoopEndsAfterOnePass) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  layer->GetBehaviors().push_back(
      std::make_unique<TPHXBehaviorAlphaUpDown>(layer, 0, 1.5f, false, 0.25f, 1.0f));
  float highest = 0;
  for (int i = 0; i < 12 && !layer->GetBehaviors().empty(); ++i) {
    layer->Update(0.25f);
    highest = std::max(highest, layer->GetAlpha());
  }
  EXPECT_TRUE(layer->GetBehaviors().empty());
  EXPECT_FLOAT_EQ(highest, 1.0f);
}

TEST(PhxLayer_Geometry, CentredPivotRoundsHalvesToEvenAndSizesComeFromThePattern) {
  SceneFixture f;
  phxImage::TPHXImageList images;
  f.engine->SetImages(&images);
  phxImage::TPHXImage* image = images.Add("wide");
  image->SetWidth(101);
  // Halving 101 by 31 gives 50.5 and 15.5, which round half to even to 50 and 16.
  image->SetHeight(31);
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  // With no image set the layer reports zero width.
  EXPECT_EQ(layer->GetLayerWidth(), 0);
  layer->GetImage().SetImage(image);
  layer->GetPivot().SetCenter(true);
  // Update(0) works out the centred pivot and the sizes without moving time.
  layer->Update(0);
  EXPECT_EQ(layer->GetPivot().GetX(), 50);
  EXPECT_EQ(layer->GetPivot().GetY(), 16);
  EXPECT_EQ(layer->GetLayerWidth(), 101);
  EXPECT_EQ(layer->GetLayerHeight(), 31);
}

TEST(PhxLayer_Behaviours, LoopedPulseThroughZeroKeepsPulsing) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  layer->GetBehaviors().push_back(
      std::make_unique<TPHXBehaviorAlphaUpDown>(layer, 0, 1.5f, true, 0.0f, 1.0f));
  // Each pass rises from 0 to 1, falls back to 0 and stays there for the segment home.
  bool hidden = false, shownAgain = false;
  for (int i = 0; i < 16; ++i) {
    layer->Update(0.25f);
    // A hide followed later by a show proves the looped pulse carries on past zero.
    if (!layer->GetVisible())
      hidden = true;
    else if (hidden)
      shownAgain = true;
  }
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shownAgain);
  // A layer hidden from outside (not by the pulse) pauses it.
  auto* other = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  other->GetBehaviors().push_back(
      std::make_unique<TPHXBehaviorAlphaUpDown>(other, 0, 1.5f, true, 0.2f, 1.0f));
  other->Update(0.25f);
  // Hidden by the caller rather than by the pulse, the layer keeps its alpha and is not shown
  // again.
  other->SetVisible(false);
  const float before = other->GetAlpha();
  for (int i = 0; i < 4; ++i) other->Update(0.25f);
  EXPECT_FLOAT_EQ(other->GetAlpha(), before);
  EXPECT_FALSE(other->GetVisible());
}
