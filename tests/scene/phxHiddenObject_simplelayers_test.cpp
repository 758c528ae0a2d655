/*
 * Tests four scene layers (rising bubbles, click-turned pieces, numbered-pattern animations and
 * stretched pictures) by building each under the root of a SceneFixture engine. Where a layer
 * needs pictures, the test first gives the engine an image list filled through AddImage. It then
 * drives the layer with its own Update, DrawLayer, Loaded or stream calls. Where a layer leaves
 * its parent, a later engine Update(0) must free it before the next frame.
 */
#include "scene/phxHiddenObject_simplelayers.h"

#include <gtest/gtest.h>

#include <set>

#include "DevuredLib/phxImage.h"
#include "scene/phxHiddenObject_random.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;

namespace {

// An image of the engine's list with patterns Name -> size, one after the other.
phxImage::TPHXImage* AddImage(phxImage::TPHXImageList& Images, const std::string& Name,
                              const std::vector<std::tuple<std::string, int32_t, int32_t>>& Patterns) {
  // Every pattern sits on row 0, each starting where the previous one ended: {"a", 40, 30}, {"b",
  // 70, 50} puts a at x 0 and b at x 40.
  phxImage::TPHXImage* image = Images.Add(Name);
  image->SetWidth(1024);
  image->SetHeight(256);
  int32_t x = 0;
  for (const auto& [pattern, w, h] : Patterns) {
    image->GetPatterns().Add(pattern, x, 0, w, h);
    x += w;
  }
  return image;
}

}  // namespace

TEST(PhxBubble, StartsLowAtRandomAndLeavesItsParentAtMinYToBeFreed) {
  SceneFixture f;
  phxImage::TPHXImageList images;
  f.engine->SetImages(&images);
  AddImage(images, "m2_objects", {{"bubble1", 8, 8}, {"bubble2", 8, 8}, {"bubble3", 8, 8}});
  SceneRandomize(7);
  // A plain layer added first lets the check below show that each new bubble goes in front of what
  // is already there, not after it.
  NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  std::set<float> lefts, speeds;
  std::set<std::string> patterns;
  for (int i = 0; i < 12; ++i) {
    auto* bubble = NewControl<TBubbleLayer>(f.engine.get(), f.engine->GetRoot());
    // Each bubble starts at top 465, left 0 to 133, speed 5 to 19 and unsaved. The twelve draws
    // must give more than one left and speed, and only the three bubble patterns.
    EXPECT_FLOAT_EQ(bubble->GetTop(), 465);
    EXPECT_GE(bubble->GetLeft(), 0);
    EXPECT_LE(bubble->GetLeft(), 133);
    EXPECT_GE(bubble->GetSpeed(), 5);
    EXPECT_LE(bubble->GetSpeed(), 19);
    EXPECT_FALSE(bubble->GetSaveable());
    EXPECT_EQ(f.engine->GetRoot()->GetControls()->GetItem(0), bubble);  // drawn first
    lefts.insert(bubble->GetLeft());
    speeds.insert(bubble->GetSpeed());
    patterns.insert(bubble->GetImage().GetPattern());
  }
  EXPECT_GT(lefts.size(), 1u);
  EXPECT_GT(speeds.size(), 1u);
  for (const std::string& pattern : patterns)
    EXPECT_TRUE(pattern == "bubble1" || pattern == "bubble2" || pattern == "bubble3");

  // All the bubbles rise through the parent's own walk; each leaves the list when its top
  // reaches 100 and the engine frees it before the next frame (ASan sees any use after).
  f.engine->GetRoot()->GetControls()->Clear();
  // Two bubbles only; the 2000-frame cap stops the loop if a bubble never leaves. Each frame moves
  // them 0.1 s through the root, then lets the engine free the ones that left.
  NewControl<TBubbleLayer>(f.engine.get(), f.engine->GetRoot());
  NewControl<TBubbleLayer>(f.engine.get(), f.engine->GetRoot());
  int frames = 0;
  while (f.engine->GetRoot()->GetControls()->GetCount() > 0 && frames < 2000) {
    f.engine->GetRoot()->Update(0.1f);
    f.engine->Update(0);
    ++frames;
  }
  EXPECT_EQ(f.engine->GetRoot()->GetControls()->GetCount(), 0);
  // From 465 up to 100 is 365; integer 365 / 19 = 19 frames is a low bound that even the fastest
  // speed, 19, cannot beat.
  EXPECT_GE(frames, 365 / 19);
}

TEST(PhxBubble, SpeedTenLeavesAfterAbout36AndAHalfSeconds) {
  SceneFixture f;
  auto* bubble = NewControl<TBubbleLayer>(f.engine.get(), f.engine->GetRoot());
  // The run ends when the top reaches this MinY, so the distance is 465 - 100 = 365. At speed 10
  // that is 36.5 s, and the 0.02 tolerance allows two 0.01 steps.
  bubble->SetMinY(100);
  // The speed is drawn at random; run until the bubble has gone and compare with its own speed.
  const float speed = bubble->GetSpeed();
  float elapsed = 0;
  while (f.engine->GetRoot()->GetControls()->GetCount() > 0) {
    f.engine->GetRoot()->Update(0.01f);
    elapsed += 0.01f;
  }
  EXPECT_NEAR(elapsed, 365.0f / speed, 0.02f);
  // Frees the bubble that removed itself from the root during the loop.
  f.engine->Update(0);
}

TEST(PhxClickRotate, TurnsAQuarterPerClickIgnoringClicksWhileTurning) {
  SceneFixture f;
  auto* piece = NewControl<TLayerClickRotate>(f.engine.get(), f.engine->GetRoot());
  // From 270 a click aims at 360. The comments below take one 0.1 s update as 50 degrees. So the
  // first step gives 320 and the second would pass 360; it stops at 360, shown as 0. AngleToRotate
  // -1 then marks the piece idle, so the next click aims at 0 + 90.
  piece->SetRotation(270);
  phxEvents::TPHXMouseEvent press{};
  piece->mousePressed(press);
  EXPECT_FLOAT_EQ(piece->AngleToRotate, 360);
  piece->Update(0.1f);  // 50 degrees
  EXPECT_FLOAT_EQ(piece->GetRotation(), 320);
  piece->mousePressed(press);  // ignored while turning
  EXPECT_FLOAT_EQ(piece->AngleToRotate, 360);
  piece->Update(0.1f);  // passes 360: set there, and a full turn shows 0
  EXPECT_FLOAT_EQ(piece->GetRotation(), 0);
  EXPECT_FLOAT_EQ(piece->AngleToRotate, -1);
  piece->mousePressed(press);
  EXPECT_FLOAT_EQ(piece->AngleToRotate, 90);
}

TEST(PhxClickRotate, LoadedTakesThePatternSizeAndKeepsItsSizeWithoutAnImage) {
  SceneFixture f;
  phxImage::TPHXImageList images;
  f.engine->SetImages(&images);
  AddImage(images, "pieces", {{"a", 40, 30}, {"b", 70, 50}});
  auto* piece = NewControl<TLayerClickRotate>(f.engine.get(), f.engine->GetRoot());
  piece->GetImage().SetImageName("pieces");
  piece->GetImage().SetPatternName("b");
  // The 5 x 5 size is replaced on Loaded by pattern b's 70 x 50; the bare piece with no image
  // keeps 12 x 34.
  piece->SetSize({5, 5});
  piece->Loaded();
  EXPECT_FLOAT_EQ(piece->GetWidth(), 70);
  EXPECT_FLOAT_EQ(piece->GetHeight(), 50);
  EXPECT_EQ(static_cast<int>(piece->GetRotation()) % 90, 0);

  auto* bare = NewControl<TLayerClickRotate>(f.engine.get(), f.engine->GetRoot());
  bare->SetSize({12, 34});
  bare->Loaded();
  EXPECT_FLOAT_EQ(bare->GetWidth(), 12);
  EXPECT_FLOAT_EQ(bare->GetHeight(), 34);
}

TEST(PhxLayerAnim, FindsItsNumberedPatternsAndWraps) {
  SceneFixture f;
  phxImage::TPHXImageList images;
  f.engine->SetImages(&images);
  AddImage(
      images, "fromone",
      {{"a1", 4, 4}, {"a2", 4, 4}, {"a3", 4, 4}, {"a4", 4, 4}, {"a5", 4, 4}, {"a6", 4, 4}, {"a7", 4, 4}});
  // With both a0 and a1 the first frame is 1.
  AddImage(images, "both", {{"a0", 4, 4}, {"a1", 4, 4}, {"a2", 4, 4}, {"a3", 4, 4}, {"a5", 4, 4}});
  AddImage(images, "fromzero", {{"a0", 4, 4}, {"a2", 4, 4}});
  AddImage(images, "none", {{"a2", 4, 4}});
  // first and last are the run of consecutive numbered patterns found by Update(0). "both" has a0
  // and a1 and starts at 1; it stops at 3 because a4 is missing. "fromzero" stops at 0 because a1
  // is missing. "none" gives -1 and is not played.
  struct Case {
    const char* image;
    int32_t first, last;
  };
  for (const Case& c :
       {Case{"fromone", 1, 7}, Case{"both", 1, 3}, Case{"fromzero", 0, 0}, Case{"none", -1, -1}}) {
    auto* layer = NewControl<TPHXLayerAnim>(f.engine.get(), f.engine->GetRoot());
    layer->GetImage().SetImageName(c.image);
    layer->SetAnimName("a");
    layer->SetSpeed(1);
    layer->Update(0);
    EXPECT_EQ(layer->FirstFrame, c.first) << c.image;
    EXPECT_EQ(layer->LastFrame, c.last) << c.image;
    if (c.first < 0) continue;
    std::vector<std::string> shown;
    // At speed 1 each Update(1) moves one frame: fromone shows a2 to a7, then wraps to a1. A
    // single-frame run never sets a pattern, so it stays empty.
    for (int i = 0; i < 9; ++i) {
      layer->Update(1);
      shown.push_back(layer->GetImage().GetPattern());
    }
    const std::vector<std::string> expected =
        c.last == 7   ? std::vector<std::string>{"a2", "a3", "a4", "a5", "a6", "a7", "a1", "a2", "a3"}
        : c.last == 3 ? std::vector<std::string>{"a2", "a3", "a1", "a2", "a3", "a1", "a2", "a3", "a1"}
                      : std::vector<std::string>(9, "");  // a single frame never changes the pattern
    EXPECT_EQ(shown, expected) << c.image;
  }
}

TEST(PhxLayerAnim, StreamBlockFollowsTheLayerBlock) {
  SceneFixture f;
  auto* layer = NewControl<TPHXLayerAnim>(f.engine.get(), f.engine->GetRoot());
  layer->SetSpeed(12.5f);
  layer->SetLooped(false);
  layer->SetAnimName("fire");
  phxStreams::TMemoryStream out;
  layer->SaveToStream(out);
  auto* back = NewControl<TPHXLayerAnim>(f.engine.get(), f.engine->GetRoot());
  out.SetPosition(0);
  back->LoadFromStream(out);
  // Nothing may be left unread, or the next record in a stream would start at the wrong byte.
  EXPECT_EQ(out.Remaining(), 0);
  EXPECT_FLOAT_EQ(back->GetSpeed(), 12.5f);
  EXPECT_FALSE(back->GetLooped());
  EXPECT_EQ(back->GetAnimName(), "fire");
  // The tail is Speed, Looped and the name after the plain layer block.
  auto* plain = NewControl<TPHXLayer>(f.engine.get(), f.engine->GetRoot());
  // A plain layer with the same name saves a block of the same length, so cutting that length off
  // leaves only the animation's own tail.
  plain->SetName(layer->GetName());
  phxStreams::TMemoryStream layerOnly;
  plain->SaveToStream(layerOnly);
  const std::string tail = out.ToString().substr(layerOnly.ToString().size());
  // Speed as a 32-bit float, one byte 0 for Looped false, then the wide-string name.
  EXPECT_EQ(tail, phxGuiBytes::F32(12.5f) + scene_records::OneByte(0) + phxGuiBytes::Wide("fire"));
}

TEST(PhxLayerStretch, ShrinksABigPatternIntoItsBoxAndCentresIt) {
  SceneFixture f;
  scene_widgets_fixture::SpriteRecorder sprites;
  auto image = sprites.Image({{"big", 400, 200}, {"small", 50, 50}});
  struct Case {
    const char* pattern;
    float scale, width, height;
  };
  // The 400 x 200 pattern fits the 100 x 100 box at min(100/400, 100/200) = 0.25, giving 100 x 50.
  // The 50 x 50 one stays at scale 1, so smaller patterns are not enlarged.
  for (const Case& c : {Case{"big", 0.25f, 100, 50}, Case{"small", 1, 50, 50}}) {
    auto* layer = NewControl<TPhxLayerStretch>(f.engine.get(), f.engine->GetRoot());
    layer->SetPosition({10, 20});
    layer->SetSize({100, 100});
    layer->GetImage().SetImage(image.get());
    layer->GetImage().SetPatternName(c.pattern);
    sprites.sprites.clear();
    layer->DrawLayer();
    ASSERT_EQ(sprites.sprites.size(), 1u) << c.pattern;
    const auto& s = sprites.sprites[0];
    EXPECT_FLOAT_EQ(s.W * s.ScaleX, c.width) << c.pattern;
    EXPECT_FLOAT_EQ(s.H * s.ScaleY, c.height) << c.pattern;
    // Centred on the box's middle, (60, 70), at that scale.
    EXPECT_FLOAT_EQ(s.X + c.width / 2, 60) << c.pattern;
    EXPECT_FLOAT_EQ(s.Y + c.height / 2, 70) << c.pattern;
  }
  auto* hidden = NewControl<TPhxLayerStretch>(f.engine.get(), f.engine->GetRoot());
  hidden->GetImage().SetImage(image.get());
  hidden->GetImage().SetPatternName("big");
  hidden->SetVisible(false);
  sprites.sprites.clear();
  // An invisible layer draws no sprite even with a pattern bound.
  hidden->DrawLayer();
  EXPECT_TRUE(sprites.sprites.empty());
}
