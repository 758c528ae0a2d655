/*
 * Tests the parallax scroll layer's wrapping, one-off moves, save-time catch-up, stream layouts
 * and drawn pieces, and then a CoolSprite layer's frames, file checks and sprite release. Scroller
 * gives the engine an image list holding one 20-pixel-high image of a chosen width and puts a
 * parallax layer on the root that shows it. Rendering tests draw through SpriteRecorder and
 * compare the pieces drawn as text.
 */
#include "scene/phxHiddenObject_scrolllayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"
#include "tests/scene/scene_widgets_fixture.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;
using scene_widgets_fixture::SpriteRecorder;

namespace {

// A scroll layer over an image of the given width without patterns.
struct Scroller {
  // The image list is a member, so it lives as long as the Scroller whose layer shows its image.
  Scroller(SceneFixture& f, int32_t ImageWidth) {
    f.engine->SetImages(&images);
    image = images.Add("sky");
    image->SetWidth(ImageWidth);
    image->SetHeight(20);
    layer = NewControl<TPHXLayerParallax>(f.engine.get(), f.engine->GetRoot());
    layer->GetImage().SetImage(image);
  }
  phxImage::TPHXImageList images;
  phxImage::TPHXImage* image;
  TPHXLayerParallax* layer;
};

}  // namespace

TEST(PhxLayerParallax_Wrap, OffsetsWrapOnceAWidthPerCall) {
  SceneFixture f;
  Scroller s(f, 100);
  struct Case {
    float set, once, twice;
  };
  // Each call wraps by one width of 100 at most: 250 becomes 150 after SetPositionX and 50 after
  // the update, while exactly 100 does not wrap.
  const Case cases[] = {{-101, -1, -1}, {101, 1, 1}, {250, 150, 50}, {-250, -150, -50}, {100, 100, 100}};
  s.layer->SetSpeedX(0);  // an active layer wraps on every update
  for (const Case& c : cases) {
    s.layer->SetPositionX(c.set);
    EXPECT_FLOAT_EQ(s.layer->GetPositionX(), c.once) << c.set;
    s.layer->Update(0);
    EXPECT_FLOAT_EQ(s.layer->GetPositionX(), c.twice) << c.set;
  }
  // Continuous scrolling wraps as it goes.
  s.layer->SetPositionX(0);
  s.layer->SetSpeedX(40);
  // Six updates of 0.5 s at 40 pixels a second move 120 pixels, which wraps to 20.
  for (int i = 0; i < 6; ++i) s.layer->Update(0.5f);  // 120 pixels
  EXPECT_FLOAT_EQ(s.layer->GetPositionX(), 20);
}

TEST(PhxLayerParallax_Move, AOneOffMoveEndsOnAWholePixel) {
  SceneFixture f;
  Scroller s(f, 1000);
  // Inactive, the layer moves only by the one-off move.
  s.layer->SetActive(false);
  s.layer->SetSpeedX(50);
  s.layer->SetMoveX(-100);
  float elapsed = 0;
  while (s.layer->GetMoveX() != 0 && elapsed < 10) {
    s.layer->Update(0.3f);
    elapsed += 0.3f;
  }
  // 100 pixels at 50 a second take 2 s, so the move ends on the seventh 0.3 s update, at 2.1 s.
  EXPECT_NEAR(elapsed, 2.1f, 1e-4f);
  EXPECT_FLOAT_EQ(s.layer->GetPositionX(), 100);
  EXPECT_FLOAT_EQ(s.layer->GetPositionX(), std::round(s.layer->GetPositionX()));
}

TEST(PhxLayerParallax_Save, CatchUpBeforeASaveWrapsAsOftenAsNeeded) {
  SceneFixture f;
  Scroller s(f, 100);
  // With no move pending there is nothing to catch up, and BeforeSave returns false.
  EXPECT_FALSE(s.layer->BeforeSave());  // no move in progress
  s.layer->SetSpeedX(50);
  s.layer->SetMoveX(5);
  EXPECT_TRUE(s.layer->BeforeSave());
  EXPECT_FLOAT_EQ(s.layer->GetMoveX(), 0);
  EXPECT_LE(std::fabs(s.layer->GetPositionX()), 100);  // 500000 pixels of scrolling later
}

TEST(PhxLayerParallax_Stream, PositionsFromVersion39) {
  SceneFixture f;
  using namespace phxGuiBytes;
  for (const uint32_t version : {38u, 39u}) {
    std::string record =
        scene_records::LayerRecord(f.engine.get(), version) + F32(3) + F32(4) + scene_records::OneByte(0);
    // Only version 39 and later records carry the X and Y positions.
    if (version >= 39) record += F32(-7) + F32(8);
    auto* back = NewControl<TPHXLayerParallax>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(record);
    back->LoadFromStream(in);
    // Every byte is read, so the loader uses exactly the fields the version has.
    EXPECT_EQ(in.Remaining(), 0) << version;
    EXPECT_FLOAT_EQ(back->GetSpeedY(), 4) << version;
    EXPECT_FALSE(back->GetActive()) << version;
    EXPECT_FLOAT_EQ(back->GetPositionX(), version < 39 ? 0 : -7) << version;
    EXPECT_FLOAT_EQ(back->GetPositionY(), version < 39 ? 0 : 8) << version;
    // Written back in the newest layout, positions included.
    TMemoryStream out;
    back->SaveToStream(out);
    const std::string tail =
        F32(3) + F32(4) + scene_records::OneByte(0) + F32(version < 39 ? 0 : -7) + F32(version < 39 ? 0 : 8);
    EXPECT_EQ(out.ToString().substr(out.ToString().size() - tail.size()), tail) << version;
  }
}

TEST(PhxLayerParallax_Render, PiecesCoverTheLayerAndAPatternWithoutWidthEndsTheLoop) {
  SceneFixture f;
  SpriteRecorder sprites;
  auto whole = sprites.Image({});
  whole->SetWidth(100);
  whole->SetHeight(20);
  auto* layer = NewControl<TPHXLayerParallax>(f.engine.get(), f.engine->GetRoot());
  layer->SetPosition({10, 5});
  layer->SetSize({250, 20});
  layer->GetImage().SetImage(whole.get());
  layer->SetActive(false);
  layer->SetPositionX(30);
  layer->Render(nullptr);
  EXPECT_EQ(sprites.Drawn({"w"}),
            (std::vector<std::string>{"w 10,5 30x20", "w 40,5 100x20", "w 140,5 100x20"}));
  EXPECT_FLOAT_EQ(sprites.sprites[0].Cut.X, 70);

  auto strip = sprites.Image({{"a", 100, 20}, {"empty", 0, 20}});
  layer->GetImage().SetImage(strip.get());
  layer->GetImage().SetPatternName("a");
  sprites.sprites.clear();
  layer->Render(nullptr);
  EXPECT_EQ(sprites.Drawn({"a"}),
            (std::vector<std::string>{"a 10,5 30x20", "a 40,5 100x20", "a 140,5 100x20", "a 240,5 20x20"}));
  layer->GetImage().SetPatternName("empty");
  sprites.sprites.clear();
  layer->Render(nullptr);  // returns: the pieces that follow have no width to advance by

  layer->SetVisible(false);
  layer->GetImage().SetPatternName("a");
  sprites.sprites.clear();
  layer->Render(nullptr);
  // A hidden layer draws nothing.
  EXPECT_TRUE(sprites.sprites.empty());
}

TEST(PhxCoolSprite, AnimatesWhileShownReleasesAnOldSpriteAndRefusesOutsideNames) {
  SceneFixture f;
  f.engine->GetProject()->SetDiretorioBase(f.dir.file("data/"));
  f.dir.write("data/anim/hero.txt", "CoolSprite\r\nFrame=0\r\nEndFrame=10\r\nFPS=10\r\n");
  // Written above the data folder, so a name reaching it must be refused.
  f.dir.write("outside.txt", "CoolSprite\r\nFrame=0\r\nEndFrame=10\r\nFPS=10\r\n");
  f.engine->ExecuteScript(
      "ends = 0 function Ended(sender) ends = ends + 1 end function Ends() return ends end");
  // Counts the sprites by walking CoolSprite's global list.
  auto count = [] {
    int n = 0;
    for (CoolSprite::clTSprite* s = CoolSprite::clSprList; s; s = s->ListNext) ++n;
    return n;
  };
  const int before = count();
  auto* layer = NewControl<TCoolSprite>(f.engine.get(), f.engine->GetRoot());
  layer->SetFileName("anim/hero.txt");
  ASSERT_NE(layer->GetSprite(), nullptr);
  const int loaded = count();
  layer->SetFileName("anim/hero.txt");
  EXPECT_EQ(count(), loaded);  // the first tree was released
  // The outside name is refused and the sprite count is unchanged.
  layer->SetFileName("../outside.txt");
  EXPECT_EQ(count(), loaded);

  layer->SetLooped(false);
  layer->SetOnAnimationEnded("Ended");
  // At 10 frames a second each 0.5 s update adds 5 frames.
  for (int i = 0; i < 4; ++i) layer->Update(0.5f);  // frame 20 > 10 from the third update on
  EXPECT_FLOAT_EQ(layer->Frame, 10);
  // Ended ran twice, once for each of the two updates that went past frame 10.
  EXPECT_EQ(f.engine->ExecuteEvent(nullptr, "Ends"), 2);  // on every update past the end
  layer->SetLooped(true);
  layer->Update(1.5f);
  EXPECT_FLOAT_EQ(layer->Frame, 0);  // back to the start frame
  layer->Update(0.3f);
  layer->SetVisible(false);
  layer->Update(0.3f);
  EXPECT_FLOAT_EQ(layer->Frame, 0);
  f.engine->GetRoot()->GetControls()->Clear();
  // Clearing the root releases the layer's sprite, bringing the count back to where it began.
  EXPECT_EQ(count(), before);
}
