// Video streams into textures: sizes and U/V, the picture region, timing, the end, looping, and
// what a failed open leaves.
#include <gtest/gtest.h>

#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_video.h"
#include "engine/zgl_video_theora.h"
#include "tests/engine/device_fixture.h"
#include "tests/engine/sound_support.h"
#include "tests/engine/video_support.h"

namespace zgl {
namespace {

using video_testing::BLUE;
using video_testing::Clip;
using video_testing::RED;

// Each test runs with the sound fixture set up first, then Theora registered and video started
// before the decoder library is loaded; TearDown reverses this, freeing every open video while the
// library is still loaded.
class ZglVideo_Stream : public sound_testing::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    theora_Register();
    video_StartUp();
    ASSERT_TRUE(hooks.theoraLoad());
  }
  void TearDown() override {
    hooks.videoManager.FreeAll();
    hooks.theoraUnload();
    SoundTest::TearDown();
  }
  zglTVideoStream* OpenClip(const Clip& C, const std::string& Name) {
    return video_OpenFile(dir.write(Name, video_testing::EncodeTheora(C)));
  }
  // The texture's pixel at (X, Y) from the top of the picture, as RGBA bytes.
  std::array<uint8_t, 4> TexturePixel(zglTVideoStream& Stream, int X, int Y) {
    void* data = nullptr;
    tex_GetData(Stream.Texture, data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The texture's full size comes back from the picture size and its U/V fraction, rounded to
    // nearest: 640 / 0.625 + 0.5 = 1024.5, giving 1024, and 480 / 0.9375 + 0.5 = 512.5, giving
    // 512.
    const int deviceWidth = static_cast<int>(Stream.Texture->Width / Stream.Texture->U + 0.5f);
    const int deviceHeight = static_cast<int>(Stream.Texture->Height / Stream.Texture->V + 0.5f);
    const int row = deviceHeight - Stream.Texture->Height + Y;  // device rows count from the bottom
    const uint8_t* p = bytes + (static_cast<size_t>(deviceHeight - 1 - row) * deviceWidth + X) * 4;
    std::array<uint8_t, 4> pixel{p[0], p[1], p[2], p[3]};
    // The four bytes are copied out before the buffer filled by tex_GetData is freed.
    zgl_FreeMem(data);
    return pixel;
  }

  device_testing::DeviceFixture device{64, 64};
};

TEST_F(ZglVideo_Stream, TextureSizeAndFraction) {
  Clip large;
  large.frameWidth = 640;
  large.frameHeight = 480;
  large.picX = large.picY = 0;
  large.picWidth = 640;
  large.picHeight = 480;
  large.colours = {RED};
  zglTVideoStream* stream = OpenClip(large, "large.ogv");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Texture->Width, 640);
  EXPECT_EQ(stream->Texture->Height, 480);
  // 640 / 1024 = 0.625 and 480 / 512 = 0.9375: the picture's share of the texture.
  EXPECT_FLOAT_EQ(stream->Texture->U, 0.625f);
  EXPECT_FLOAT_EQ(stream->Texture->V, 0.9375f);
  EXPECT_EQ(stream->Frame, 0);

  Clip padded;  // 100 x 50 coded as 112 x 64
  padded.colours = {RED};
  zglTVideoStream* small = OpenClip(padded, "small.ogg");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->Texture->Width, 100);
  EXPECT_EQ(small->Texture->Height, 50);
  EXPECT_EQ(stream->Frame, 0);  // opening a second video leaves the first alone
  // Both open streams sit in the manager's list.
  EXPECT_EQ(managerVideo.Count.Items, 2);
}

TEST_F(ZglVideo_Stream, EndWithoutLoopAndRestartWithIt) {
  Clip clip;
  clip.colours = {RED, RED, BLUE, BLUE};  // 160 ms
  zglTVideoStream* stream = OpenClip(clip, "clip.ogv");
  ASSERT_NE(stream, nullptr);
  // Four frames in 160 ms make 40 ms a frame: after 10 ms it is still frame 0, and after 40 ms in
  // total it is frame 1.
  video_Update(stream, 10, false);
  EXPECT_EQ(stream->Frame, 0);
  video_Update(stream, 30, false);
  EXPECT_EQ(stream->Frame, 1);
  // Without looping, a step past the end stops the time at the duration, and the texture keeps the
  // last picture.
  video_Update(stream, 500, false);
  EXPECT_NEAR(stream->Time, 160, 1e-3);
  EXPECT_EQ(stream->Frame, stream->Info.Frames);
  const auto last = TexturePixel(*stream, 50, 25);
  EXPECT_NEAR(last[2], 255, 16);  // blue stays
  video_Update(stream, 40, false);
  EXPECT_EQ(stream->Frame, 3);

  // With looping, a step that passes the end sets both time and frame back to zero and shows the
  // first picture again.
  video_Update(stream, 20, true);  // passes the end: back to the first frame
  EXPECT_EQ(stream->Time, 0);
  EXPECT_EQ(stream->Frame, 0);
  const auto first = TexturePixel(*stream, 50, 25);
  EXPECT_NEAR(first[0], 254, 16);
  EXPECT_NEAR(first[2], 0, 16);
}

TEST_F(ZglVideo_Stream, FailuresLeaveNothing) {
  const std::string missing = dir.file("missing.ogv");
  EXPECT_EQ(video_OpenFile(missing), nullptr);
  EXPECT_TRUE(LogHas("Cannot read \"" + missing + "\""));
  // A file holding only "x" under an .avi name fails to open as well.
  EXPECT_EQ(video_OpenFile(dir.write("clip.avi", "x")), nullptr);
  Clip full;
  full.pixelFormat = TH_PF_444;
  full.colours = {RED};
  EXPECT_EQ(OpenClip(full, "full.ogv"), nullptr);
  EXPECT_TRUE(LogHas("Theora: Pixel format is not supported(YUV 4:2:0 is needed)"));
  // None of the three failed opens leaves an entry in the manager's list.
  EXPECT_EQ(managerVideo.Count.Items, 0);
  EXPECT_EQ(managerVideo.First.next, nullptr);
}

TEST_F(ZglVideo_Stream, ShutdownFreesVideosLeft) {
  Clip clip;
  clip.colours = {RED};
  OpenClip(clip, "a.ogv");
  OpenClip(clip, "b.ogv");
  EXPECT_EQ(hooks.videoManager.Count(), 2);
  hooks.videoManager.FreeAll();
  EXPECT_EQ(managerVideo.Count.Items, 0);
}

}  // namespace
}  // namespace zgl
