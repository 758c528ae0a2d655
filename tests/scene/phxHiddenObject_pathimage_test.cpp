#include "scene/phxHiddenObject_pathimage.h"

#include <gtest/gtest.h>

#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/scene_records.h"

using namespace phxHiddenObject;
using namespace scene_records;
using scene_test::SceneFixture;

namespace {

// A "PHXPATH" stream of two keys, linear, not looped: (100, 50) then (300, 50), one second apart.
std::string PathBytes() {
  std::string bytes = "PHXPATH" + Le32(7) + Wide("walk") + OneByte(0) + OneByte(0) + Le32(2);
  for (float x : {100.0f, 300.0f}) {
    for (float v : {1.0f, x, 50.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}) bytes += F32(v);
    bytes += Narrow("");
  }
  return bytes;
}

struct ImageFields {
  bool autoPlay = false;
  uint8_t status = 0;
  float timeLoaded = 0;
  bool visible = true;
};

// A path image record of that version: the switches angle and pattern off, "Ended", an old
// cursor flag of 0 followed by the eye flag, additive, the status, the loaded time, and a saved
// position of 0.25 s.
std::string ImageRecord(TPHXGuiEngine* Engine, uint32_t Version, const ImageFields& Fields) {
  std::string bytes = LayerBaseRecord(Engine, Version, Fields.visible);
  bytes += PathBytes();
  if (Version >= 4) bytes += OneByte(Fields.autoPlay);
  if (Version >= 5) bytes += OneByte(0) + OneByte(1) + OneByte(1) + OneByte(0) + OneByte(1);
  bytes += Wide("Ended");
  if (Version < 40) bytes += OneByte(0) + OneByte(1);
  if (Version >= 28) bytes += OneByte(1);
  if (Version >= 37) bytes += OneByte(Fields.status);
  if (Version >= 38) bytes += F32(Fields.timeLoaded);
  if (Version >= 52) bytes += OneByte(1) + F32(0.25f);
  return bytes;
}

// A linear, one-shot path of three keys: (100, 100) scale 1, angle 0, white; (300, 100) scale
// 2, angle 90, half-transparent red; (300, 300) scale 1, angle 180, blue. One second a segment.
void ThreeKeys(TPHXImagem& Image) {
  phxPath::TPHXPath& path = Image.GetPath();
  path.SetInterpolation(phxPath::ipLinear);
  path.SetLooped(false);
  path.Items().Add(1, {100, 100, 1}, TColor4f{1, 1, 1, 1}, {0, 0, 0});
  path.Items().Add(1, {300, 100, 2}, TColor4f{1, 0, 0, 0.5f}, {0, 0, 90});
  path.Items().Add(1, {300, 300, 1}, TColor4f{0, 0, 1, 1}, {0, 0, 180});
  Image.GetPathState().Reset();
}

// The script's answer about the image, through an event function.
int32_t Ask(TPHXGuiEngine& Engine, TPHXControl* Sender, const std::string& Expression) {
  Engine.ExecuteScript("function __ask(s) return " + Expression + " end");
  return Engine.ExecuteEvent(Sender, "__ask");
}

}  // namespace

TEST(PhxPathImage_Stream, EachVersionGateReadsItsFields) {
  SceneFixture f;
  struct Case {
    uint32_t version;
    bool autoPlay, position, angle, eye, additive;
    TPathStatus status;
    float time, playIn;
    bool savePosition;
  };
  ImageFields fields;
  fields.status = psEnded;
  fields.timeLoaded = 0.5f;
  const Case cases[] = {
      {3, true, true, true, true, false, psStop, 0, 0.01f, false},     // no AutoPlay byte: on
      {4, false, true, true, true, false, psStop, 0, -1, false},       //
      {5, false, true, false, true, false, psStop, 0, -1, false},      // the five switches
      {28, false, true, false, true, true, psStop, 0, -1, false},      // additive
      {37, false, true, false, true, true, psEnded, 0, -1, false},     // status
      {38, false, true, false, true, true, psEnded, 0.5f, -1, false},  // loaded time
      {40, false, true, false, true, true, psEnded, 0.5f, -1, false},  // no old cursor bytes
      {52, false, true, false, true, true, psEnded, 0.5f, -1, true},   // saved position
  };
  for (const Case& c : cases) {
    auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
    TMemoryStream in = StreamOf(ImageRecord(f.engine.get(), c.version, fields));
    image->LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0) << c.version;
    EXPECT_EQ(image->GetPath().Items().GetCount(), 2);
    EXPECT_EQ(image->GetAutoPlay(), c.autoPlay) << c.version;
    EXPECT_EQ(image->GetUpdatePosition(), c.position) << c.version;
    EXPECT_EQ(image->GetUpdateAngle(), c.angle) << c.version;
    EXPECT_EQ(image->GetCursorEye(), c.eye) << c.version;
    EXPECT_EQ(image->GetAdditiveBlending(), c.additive) << c.version;
    EXPECT_EQ(image->GetPathStatus(), c.status) << c.version;
    EXPECT_FLOAT_EQ(image->TimeLoaded, c.time) << c.version;
    EXPECT_FLOAT_EQ(image->GetPlayIn(), c.playIn) << c.version;
    EXPECT_EQ(image->GetSavePosition(), c.savePosition) << c.version;
    EXPECT_EQ(image->GetOnAnimationEnded(), "Ended");
    EXPECT_EQ(image->GetFocusable(), c.version <= 40) << c.version;
  }
  // An invisible auto-playing image plays at once; the newest layout comes back byte for byte.
  fields.autoPlay = true;
  fields.visible = false;
  fields.status = psStop;
  fields.timeLoaded = 0;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  TMemoryStream in = StreamOf(ImageRecord(f.engine.get(), 4, fields));
  image->LoadFromStream(in);
  EXPECT_FALSE(image->GetVisible());
  EXPECT_EQ(image->GetPathStatus(), psPlaying);
  EXPECT_FLOAT_EQ(image->GetPlayIn(), -1);

  fields.status = psEnded;  // a playing image would keep its own UpdateInicial at once
  auto* newest = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  TMemoryStream record = StreamOf(ImageRecord(f.engine.get(), 90, fields));
  newest->LoadFromStream(record);
  TMemoryStream out;
  newest->SaveToStream(out);
  EXPECT_EQ(out.ToString(), ImageRecord(f.engine.get(), 90, fields));
}

TEST(PhxPathImage_Play, PlacesAngleScaleAndColourFollowTheKeysToTheEnd) {
  SceneFixture f;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*image);
  f.engine->ExecuteScript("ended = 0 function Ended(sender) ended = ended + 1 end");
  image->SetOnAnimationEnded("Ended");
  image->Play(0, false);
  EXPECT_EQ(image->GetPathStatus(), psPlaying);
  image->Update(0.1f);  // starts, and plays the first 0.1 s
  image->Update(0.4f);
  EXPECT_FLOAT_EQ(image->TempLeft, 200);
  EXPECT_FLOAT_EQ(image->TempTop, 100);
  EXPECT_FLOAT_EQ(image->TempScale, 1.5f);
  EXPECT_FLOAT_EQ(image->TempAngle, 45);
  EXPECT_FLOAT_EQ(image->TempColor.Green, 0.5f);
  EXPECT_EQ(image->GetTempAlpha(), 191);   // 0.75 x 255 = 191.25
  EXPECT_FLOAT_EQ(image->GetLeft(), 200);  // the control follows

  for (int i = 0; i < 30 && image->GetPathStatus() == psPlaying; ++i) image->Update(0.1f);
  EXPECT_EQ(image->GetPathStatus(), psEnded);
  EXPECT_EQ(image->GetPathSelectedIndex(), 2);
  EXPECT_FLOAT_EQ(image->TempLeft, 300);
  EXPECT_FLOAT_EQ(image->TempTop, 300);
  EXPECT_FLOAT_EQ(image->TempAngle, 180);
  EXPECT_FLOAT_EQ(image->TempColor.Blue, 1);
  EXPECT_FLOAT_EQ(image->TempColor.Red, 0);
  EXPECT_EQ(Ask(*f.engine, image, "ended"), 1);
  // Stopped on its last key, it keeps showing it.
  image->Update(0.5f);
  EXPECT_FLOAT_EQ(image->TempLeft, 300);
  EXPECT_EQ(Ask(*f.engine, image, "ended"), 1);
}

TEST(PhxPathImage_Play, AStoppedImageShowsKeyZeroOrTheChosenKey) {
  SceneFixture f;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*image);
  image->Update(0.2f);
  EXPECT_FLOAT_EQ(image->TempLeft, 100);
  EXPECT_FLOAT_EQ(image->GetLeft(), 0);  // a stopped image does not move the control
  image->SetPathSelectedIndex(1);
  image->Update(0.2f);
  EXPECT_FLOAT_EQ(image->TempLeft, 300);
  EXPECT_FLOAT_EQ(image->TempScale, 2);
}

TEST(PhxPathImage_Play, ADelayHidesTheImageAndAModalWindowHoldsTheCountdown) {
  SceneFixture f;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*image);
  auto* window = NewControl<phxGuiControls::TPHXWindow>(f.engine.get(), f.engine->GetRoot());
  f.engine->SetModal(window, true);
  image->Play(1, true);
  EXPECT_FALSE(image->GetVisible());
  for (int i = 0; i < 8; ++i) image->Update(0.25f);
  EXPECT_FALSE(image->GetVisible());  // frozen behind the modal window
  f.engine->SetModal(window, false);
  for (int i = 0; i < 3; ++i) image->Update(0.25f);
  EXPECT_FALSE(image->GetVisible());
  image->Update(0.25f);
  EXPECT_TRUE(image->GetVisible());
  EXPECT_EQ(image->GetPathStatus(), psPlaying);

  image->Stop(true);
  EXPECT_EQ(image->GetPathStatus(), psStop);
  EXPECT_FALSE(image->GetVisible());
  EXPECT_FALSE(image->GetAutoPlay());
}

TEST(PhxPathImage_Play, ASavedPositionJumpsTheNextStartAhead) {
  SceneFixture f;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*image);
  image->SetSavePosition(true);
  image->Play(0, false);
  for (int i = 0; i < 4; ++i) image->Update(0.15f);
  // The path time over 60, as kept each frame (one frame behind the playback).
  EXPECT_FLOAT_EQ(image->GetUpdateInicial(), 0.45f / 60);
  image->Stop(false);
  image->SetUpdateInicial(0.5f);  // as a scene save brings it back
  image->Play(0.2f, false);
  image->Update(0.25f);  // starts, jumps 0.5 s ahead, then plays the frame
  EXPECT_NEAR(image->GetPathState().GetTime(), 0.75f, 1e-5);
}

TEST(PhxPathImage_Save, AOneShotPathIsSavedFinishedAtItsLastKey) {
  SceneFixture f;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  image->SetSize({40, 20});
  ThreeKeys(*image);
  f.engine->ExecuteScript("ended = 0 function Ended(sender) ended = ended + 1 end");
  image->SetOnAnimationEnded("Ended");
  f.engine->SetPrecisaSalvar(false);
  image->Play(0, false);
  image->Update(0.5f);
  EXPECT_TRUE(image->BeforeSave());
  EXPECT_EQ(image->GetPathStatus(), psEnded);
  EXPECT_TRUE(image->GetPathState().GetDone());
  EXPECT_FLOAT_EQ(image->GetLeft(), 280);  // centred on the last key
  EXPECT_FLOAT_EQ(image->GetTop(), 290);
  EXPECT_TRUE(f.engine->GetPrecisaSalvar());
  EXPECT_EQ(Ask(*f.engine, image, "ended"), 1);

  // A pending start starts; a looped path is left playing.
  auto* looped = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*looped);
  looped->GetPath().SetLooped(true);
  looped->Play(2, false);
  EXPECT_TRUE(looped->BeforeSave());
  EXPECT_EQ(looped->GetPathStatus(), psPlaying);
  EXPECT_TRUE(looped->GetVisible());

  auto* layer = NewControl<TPHXLayerPath>(f.engine.get(), f.engine->GetRoot());
  EXPECT_EQ(layer->GetName().rfind("lpath", 0), 0u);
  EXPECT_TRUE(layer->GetFocusable());
}

TEST(PhxPathImage_Save, ARestoredAnimationStartsInItsFirstSegment) {
  SceneFixture f;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*image);
  image->SetAutoPlay(true);
  image->Play(0, false);
  for (int i = 0; i < 14; ++i) image->Update(0.1f);  // 0.3 s into the second segment
  ASSERT_EQ(image->GetPathState().GetIndex(), 1);
  TMemoryStream out;
  image->SaveToStream(out);

  auto* back = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  out.SetPosition(0);
  back->LoadFromStream(out);
  back->Loaded();
  EXPECT_EQ(back->GetPathStatus(), psPlaying);
  back->Update(0.01f);  // the auto-play countdown
  // The record keeps the time within the segment but not which segment: it resumes in key 0's.
  EXPECT_EQ(back->GetPathState().GetIndex(), 0);
  EXPECT_NEAR(back->GetPathState().GetTime(), image->GetPathState().GetTime(), 0.02f);
}

TEST(PhxPathImage_Load, LoadedStopsAPlayWithoutAutoPlayAndShowsTheLastKeyOfAnEnded) {
  SceneFixture f;
  auto* playing = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*playing);
  playing->SetPathStatus(psPlaying);
  playing->Loaded();
  EXPECT_EQ(playing->GetPathStatus(), psStop);
  auto* ended = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*ended);
  ended->SetPathStatus(psEnded);
  ended->Loaded();
  EXPECT_EQ(ended->GetPathSelectedIndex(), 2);
}

TEST(PhxPathImage_Script, PropertiesReadAndWritten) {
  SceneFixture f;
  auto* image = NewControl<TPHXImagem>(f.engine.get(), f.engine->GetRoot());
  ThreeKeys(*image);
  image->Play(0, false);
  image->Update(0.5f);
  EXPECT_EQ(Ask(*f.engine, image, "s.Playing and 1 or 0"), 1);
  EXPECT_EQ(Ask(*f.engine, image, "s.TempLeft"), 200);
  EXPECT_EQ(Ask(*f.engine, image, "s.TempAlpha"), 191);
  f.engine->ExecuteScript("function __set(s) s.UpdatePosition = false s.AutoPlay = true end");
  f.engine->ExecuteEvent(image, "__set");
  EXPECT_FALSE(image->GetUpdatePosition());
  EXPECT_TRUE(image->GetAutoPlay());
  EXPECT_EQ(Ask(*f.engine, image, "s.Width"), 32);  // the picture's and control's names too

  auto* clickable = NewControl<TAnimation>(f.engine.get(), f.engine->GetRoot());
  EXPECT_TRUE(clickable->GetFocusable());
  clickable->SetFocusable(false);
  TMemoryStream out;
  clickable->SaveToStream(out);
  auto* back = NewControl<TAnimation>(f.engine.get(), f.engine->GetRoot());
  out.SetPosition(0);
  back->LoadFromStream(out);
  EXPECT_FALSE(back->GetFocusable());
  EXPECT_EQ(out.Remaining(), 0);
}
