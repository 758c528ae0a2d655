/*
 * Checks the scene's video layers on a 64 x 64 software device. Clips encoded by the test helper
 * are opened from the scene's data folder, rendered, stepped through Update, and their streams
 * opened or closed as visibility changes. VideoScene loads the decoder in SetUp. In TearDown it
 * clears the root's controls, then frees all videos, then unloads the decoder. One test drives the
 * mask composer directly with a fake decoder, and the last reads saved layers back under older
 * record versions.
 */
#include "scene/phxHiddenObject_video.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_video_theora.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/video_support.h"
#include "tests/scene/scene_fixture.h"

using namespace phxHiddenObject;
using scene_test::SceneFixture;
using video_testing::Clip;

namespace {

// Per-frame colour triples handed to the clip encoder. The tests only judge the result through
// Reddish and black pixels.
constexpr std::array<uint8_t, 3> RED = {81, 90, 240};
constexpr std::array<uint8_t, 3> GREEN = {145, 54, 34};
constexpr std::array<uint8_t, 3> BLUE = {41, 240, 110};

// Start-up steps for the device fixture: the decoder is registered and the texture and video
// subsystems are started.
zgl::zglTStartUpSteps VideoSteps() {
  zgl::zglTStartUpSteps steps;
  steps.videoTheora = zgl::theora_Register;
  steps.textures = zgl::tex_StartUp;
  steps.video = zgl::video_StartUp;
  return steps;
}

// Wraps a frame list into a Clip, one entry per frame, in order.
Clip Colours(std::vector<std::array<uint8_t, 3>> Colours) {
  Clip clip;
  clip.colours = std::move(Colours);
  return clip;
}

// A scene on a 64 x 64 software device with the Theora decoder, and clips written into its data
// folder's "videos".
class VideoScene : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(zgl::hooks.theoraLoad()); }
  void TearDown() override {
    f.engine->GetRoot()->GetControls()->Clear();
    zgl::hooks.videoManager.FreeAll();
    zgl::hooks.theoraUnload();
  }
  // The file goes under "data/videos", and the returned name is relative to the data folder, which
  // is the form SetVideo takes.
  std::string WriteClip(const std::string& Name, std::vector<std::array<uint8_t, 3>> Colours) {
    f.dir.write("data/videos/" + Name, video_testing::EncodeTheora(::Colours(std::move(Colours))));
    return "videos/" + Name;
  }
  // A layer of 32 x 32 at (8, 8) in a box under the root.
  template <class TLayer>
  TLayer* Layer() {
    // Each call makes a new box and points `box` at it, so `box` is the parent of the latest layer
    // only. The layer spans (8,8) to (40,40).
    box = NewControl<TPHXContainer>(f.engine.get(), f.engine->GetRoot());
    box->SetSize({64, 64});
    auto* layer = NewControl<TLayer>(f.engine.get(), box);
    layer->SetPosition({8, 8});
    layer->SetSize({32, 32});
    return layer;
  }
  uint32_t Pixel(uint32_t X, uint32_t Y) { return device.Pixel(X, Y); }
  static bool Reddish(uint32_t Pixel) {
    // Red is read from bits 16 to 23, green from 8 to 15 and blue from 0 to 7. For example,
    // 0x00F02020 has red 240 and green and blue 32, so it counts as reddish.
    return ((Pixel >> 16) & 0xFF) > 200 && ((Pixel >> 8) & 0xFF) < 80 && (Pixel & 0xFF) < 80;
  }
  void Clear() { zgl::glClear(zgl::GL_COLOR_BUFFER_BIT); }

  // Members are built in declaration order, so the device exists before the scene fixture.
  engine_testing::EngineFixture device{64, 64, VideoSteps()};
  SceneFixture f;
  TPHXContainer* box = nullptr;
};

}  // namespace

TEST_F(VideoScene, ShownLayerDrawsItsClipsFrameOnTheDevice) {
  const std::string red = WriteClip("red.ogv", {RED, RED});
  auto* layer = Layer<TPHXLayerVideo>();
  layer->SetVideo(red);
  ASSERT_NE(layer->GameVideo, nullptr);
  // The encoded clip is 100 x 50, larger than the 32 x 32 layer.
  EXPECT_EQ(layer->GetVideoWidth(), 100);
  EXPECT_EQ(layer->GetVideoHeight(), 50);
  Clear();
  layer->Render(nullptr);
  EXPECT_TRUE(Reddish(Pixel(20, 20))) << std::hex << Pixel(20, 20);
  EXPECT_FALSE(Reddish(Pixel(4, 4)));    // outside the layer
  // (45,45) is past the layer's far corner at (40,40) but would lie inside a 100 x 50 clip drawn
  // at its own size. No red there shows the frame is scaled to the layer.
  EXPECT_FALSE(Reddish(Pixel(45, 45)));  // stretched to the layer, not to the clip

  // A name that leaves the data folder opens nothing.
  f.dir.write("secret.ogv", video_testing::EncodeTheora(Colours({RED})));
  // "../" leaves the data folder, so the existing file is not opened, and GameVideo is cleared
  // rather than keeping the red clip.
  layer->SetVideo("../secret.ogv");
  EXPECT_EQ(layer->GameVideo, nullptr);
}

TEST_F(VideoScene, NonLoopedVideoCompletesOnceAndActivatingReplaysIt) {
  const std::string clip = WriteClip("rgb.ogv", {RED, GREEN, BLUE});
  f.engine->ExecuteScript(
      "done = 0 function Done(sender) done = done + 1 end function Count() return done end");
  auto* layer = Layer<TPHXLayerVideo>();
  layer->SetLooped(false);
  layer->SetOnVideoCompleted("Done");
  layer->SetVideo(clip);
  ASSERT_NE(layer->GameVideo, nullptr);
  // Twenty steps of 0.02 make 0.4 s. The callback runs exactly once even though updates continue
  // after the end.
  for (int i = 0; i < 20; ++i) layer->Update(0.02f);
  EXPECT_EQ(f.engine->ExecuteEvent(nullptr, "Count"), 1);
  EXPECT_TRUE(layer->GetCompleted());
  EXPECT_FALSE(layer->GetActive());
  // The last frame stays while the layer is visible.
  ASSERT_NE(layer->GameVideo, nullptr);
  EXPECT_EQ(layer->GameVideo->Frame, layer->GameVideo->Info.Frames);

  // Activating again rewinds to frame 0, so the red first frame renders, and the completion fires
  // a second time.
  layer->SetActive(true);
  EXPECT_EQ(layer->GameVideo->Frame, 0);
  Clear();
  layer->Render(nullptr);
  EXPECT_TRUE(Reddish(Pixel(20, 20)));  // the first frame again
  for (int i = 0; i < 20; ++i) layer->Update(0.02f);
  EXPECT_EQ(f.engine->ExecuteEvent(nullptr, "Count"), 2);
}

TEST_F(VideoScene, StreamClosesWhenLayerAndParentHideOrTheGrandparentDoes) {
  const std::string clip = WriteClip("red.ogv", {RED, RED});
  auto* layer = Layer<TPHXLayerVideo>();
  layer->SetVideo(clip);
  layer->Update(0.01f);
  ASSERT_NE(layer->GameVideo, nullptr);
  // Hiding only the layer keeps the stream, because the parent box is still shown.
  layer->SetVisible(false);
  layer->Update(0.01f);
  EXPECT_NE(layer->GameVideo, nullptr);  // the parent still shows: kept
  // With the box hidden and the layer inactive, the next Update closes the stream.
  box->SetVisible(false);
  layer->SetActive(false);
  layer->Update(0.01f);
  EXPECT_EQ(layer->GameVideo, nullptr);

  // Shown and active again: reopened on the next update.
  box->SetVisible(true);
  layer->SetVisible(true);
  layer->SetActive(true);
  layer->Update(0.01f);
  EXPECT_NE(layer->GameVideo, nullptr);
  // Hiding the root, two levels above the layer, also closes the stream.
  f.engine->GetRoot()->SetVisible(false);
  layer->Update(0.01f);
  EXPECT_EQ(layer->GameVideo, nullptr);
  f.engine->GetRoot()->SetVisible(true);

  // A layer straight under the root keeps playing its video like any other.
  auto* top = NewControl<TPHXLayerVideo>(f.engine.get(), f.engine->GetRoot());
  top->SetVideo(clip);
  for (int i = 0; i < 3; ++i) top->Update(0.01f);
  ASSERT_NE(top->GameVideo, nullptr);
  EXPECT_GT(top->GameVideo->Time, 0);
}

TEST_F(VideoScene, PlayStartsTheSoundNowOrAfterTheDelay) {
  const std::string clip = WriteClip("intro.ogv", {RED, GREEN, BLUE});
  // A sound file named like the clip but ending in ".ogg" sits beside it, and Play streams that
  // file.
  f.Data("videos/intro.ogg");
  auto* now = Layer<TPHXLayerVideo>();
  now->SetVideo(clip);
  now->SetVisible(false);
  // Play shows the hidden layer and, with delay 0, starts the sound at once.
  now->Play(0);
  EXPECT_TRUE(now->GetVisible());
  ASSERT_EQ(f.sound.Count("stream"), 1);
  EXPECT_NE(f.sound.calls.back().file.find("videos/intro.ogg"), std::string::npos);

  auto* later = Layer<TPHXLayerVideo>();
  later->SetVideo(clip);
  later->Play(0.5f);
  ASSERT_NE(later->GameVideo, nullptr);  // shown already, from its first frame
  later->Update(0.25f);
  // The sound waits until elapsed time is strictly past the delay. 0.25 + 0.25 = 0.5 is not
  // enough, and the extra 0.01, reaching 0.51, starts the second stream.
  later->Update(0.25f);  // exactly 0.5: not past yet
  EXPECT_EQ(f.sound.Count("stream"), 1);
  later->Update(0.01f);
  EXPECT_EQ(f.sound.Count("stream"), 2);
  EXPECT_TRUE(later->GetActive());
}

TEST_F(VideoScene, MaskLayerTakesItsAlphaFromTheRedOfTheRightHalf) {
  const std::string red = WriteClip("red.ogv", {RED, RED});
  const std::string blue = WriteClip("blue.ogv", {BLUE, BLUE});
  auto* layer = Layer<TPHXLayerVideoMask>();
  layer->SetVideo(red);
  ASSERT_NE(layer->GameVideo, nullptr);
  Clear();
  layer->Render(nullptr);
  // The mask layer composes each frame with alpha from the red of its right half. The red clip
  // therefore shows opaque red, while the blue clip gives zero alpha and the cleared pixel keeps
  // zero colour.
  EXPECT_TRUE(Reddish(Pixel(20, 20)));  // red under a red mask: opaque
  layer->SetVideo(blue);
  ASSERT_NE(layer->GameVideo, nullptr);
  Clear();
  layer->Render(nullptr);
  EXPECT_EQ(Pixel(20, 20) & 0xFFFFFF, 0u);  // blue under a black mask: nothing shows
}

namespace {

// A decoder that paints each frame: columns of the right half get red = 10 x column.
int32_t fakeFrames = 0;
// Fills every pixel with byte 0 = 10 x column + row, bytes 1 and 2 fixed, and byte 3 = 255. It
// advances Frame once Time reaches the next multiple of 40. In the 4 x 2 stream, pixel (3,1) gets
// 31.
void FakeUpdate(zgl::zglTVideoStream& Stream, double, void*& Data) {
  auto* p = static_cast<uint8_t*>(Data);
  const int w = Stream.Info.Width, h = Stream.Info.Height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p + (y * w + x) * 4;
      px[0] = static_cast<uint8_t>(x * 10 + y);
      px[1] = 1;
      px[2] = 2;
      px[3] = 255;
    }
  // fakeFrames counts the frames this decoder has produced. Because it is global, the test resets
  // it before use.
  if (Stream.Time >= 40 * (fakeFrames + 1)) {
    ++fakeFrames;
    ++Stream.Frame;
  }
}

}  // namespace

TEST_F(VideoScene, MaskComposesBeforeEveryUploadAndUploadsAtTimeZero) {
  zgl::zglTVideoDecoder decoder;
  decoder.Update = FakeUpdate;
  decoder.Loop = [](zgl::zglTVideoStream&) {};
  zgl::zglTVideoStream stream;
  stream._private.Decoder = &decoder;
  stream.Info.Width = 4;
  stream.Info.Height = 2;
  stream.Info.Duration = 200;
  stream.Frame = 0;
  stream.Texture = zgl::tex_CreateZero(4, 2, 0, zgl::TEX_DEFAULT_2D);
  std::vector<uint8_t> buffer(4 * 2 * 4, 0);
  stream.Data = buffer.data();
  fakeFrames = 0;
  // Stream time is 0 and the decoder reports no new frame, yet composing and uploading still
  // happen.
  video_Update_Mask(&stream, 0, false);  // no new frame, but time 0: composed and uploaded
  void* data = nullptr;
  // Reading the texture back shows the upload produced data. The copy belongs to the caller and is
  // released with zgl_FreeMem.
  zgl::tex_GetData(stream.Texture, data);
  ASSERT_NE(data, nullptr);
  zgl::zgl_FreeMem(data);
  // Each left-half pixel's alpha is byte 0 of the pixel two columns to its right in the same row.
  // For example, (1,1) takes 31 from (3,1), and (0,0) takes 20 from (2,0).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(buffer[(y * 4 + x) * 4 + 3], (x + 2) * 10 + y) << x << "," << y;
  // The right half keeps its own alpha.
  EXPECT_EQ(buffer[(0 * 4 + 3) * 4 + 3], 255);
  stream.Data = nullptr;  // the buffer is the test's
  zgl::tex_Del(stream.Texture);
}

TEST_F(VideoScene, StreamFieldsFollowTheirVersions) {
  auto* layer = Layer<TPHXLayerVideo>();
  // Prevents the missing file from being opened, while the save still records its name.
  layer->SetVisible(false);  // keeps the file closed
  layer->SetVideo("videos/none.ogv");
  layer->SetSpeed(2);
  layer->SetActive(false);
  layer->SetLooped(false);
  layer->SetOnVideoCompleted("Done");
  phxStreams::TMemoryStream out;
  layer->SaveToStream(out);
  const std::string bytes = out.ToString();
  struct Case {
    uint32_t version;
    size_t cut;
    const char* video;
    float speed;
    bool active;
    const char* completed;
  };
  // Byte sizes of the two saved strings, used by each case to cut trailing fields.
  const size_t done = phxGuiBytes::Wide("Done").size();
  const size_t name = phxGuiBytes::Wide("videos/none.ogv").size();
  // Fields are cut from the end. Version 88 adds the completion name, 87 the two bytes carrying
  // the active flag, 74 the four speed bytes, and 73 the video name. For example, version 74 cuts
  // done + 2 bytes, so speed 2 reads back while active falls back to true.
  const Case cases[] = {
      {72, done + 2 + 4 + name, "", 1, true, ""},     {73, done + 2 + 4, "videos/none.ogv", 1, true, ""},
      {74, done + 2, "videos/none.ogv", 2, true, ""}, {87, done, "videos/none.ogv", 2, false, ""},
      {88, 0, "videos/none.ogv", 2, false, "Done"},
  };
  for (const Case& c : cases) {
    std::string record = bytes;
    // Overwrites the four bytes at offset 6 with the case's version before the tail is trimmed.
    std::memcpy(record.data() + 6, &c.version, 4);
    record.resize(record.size() - c.cut);
    auto* back = NewControl<TPHXLayerVideo>(f.engine.get(), box);
    back->SetVisible(false);
    phxStreams::TMemoryStream in = phxGuiBytes::StreamOf(record);
    back->LoadFromStream(in);
    // No bytes left over shows each version reads exactly the fields kept, no more and no fewer.
    EXPECT_EQ(in.Remaining(), 0) << c.version;
    EXPECT_EQ(back->GetVideo(), c.video) << c.version;
    EXPECT_FLOAT_EQ(back->GetSpeed(), c.speed) << c.version;
    EXPECT_EQ(back->GetActive(), c.active) << c.version;
    EXPECT_EQ(back->GetOnVideoCompleted(), c.completed) << c.version;
  }
}
