// The Theora decoder on clips made by the encoder: picture size and offset, colours, frame
// timing, the end, looping, and clips it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/zgl_main.h"
#include "engine/zgl_video_theora.h"
#include "tests/engine/sound_support.h"
#include "tests/engine/video_support.h"

namespace zgl {
namespace {

using video_testing::BLUE;
using video_testing::Clip;
using video_testing::GREEN;
using video_testing::RED;

class ZglVideo_Theora : public sound_testing::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    ASSERT_TRUE(InitTheora());
  }
  void TearDown() override {
    if (stream._private.Data) theora_DecoderClose(stream);
    zgl_FreeMem(stream.Data);
    FreeTheora();
    SoundTest::TearDown();
  }
  bool Open(const Clip& C, const std::string& Name = "clip.ogv") {
    const std::string file = dir.write(Name, video_testing::EncodeTheora(C));
    if (!theora_DecoderOpen(stream, file)) return false;
    zgl_GetMem(stream.Data, stream.Info.Width * stream.Info.Height * 4u);
    return true;
  }
  // What video_Update does without looping.
  int32_t Advance(double Milliseconds) {
    if (stream.Time + Milliseconds > stream.Info.Duration) Milliseconds = stream.Info.Duration - stream.Time;
    const int32_t before = stream.Frame;
    stream.Time += Milliseconds;
    theora_DecoderUpdate(stream, Milliseconds, stream.Data);
    return stream.Frame - before;
  }
  std::array<uint8_t, 4> Pixel(int X, int Y) const {  // Y counted from the bottom row
    const auto* p = static_cast<const uint8_t*>(stream.Data) + (Y * stream.Info.Width + X) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  void ExpectColour(const std::array<uint8_t, 4>& Pixel, int R, int G, int B) {
    EXPECT_NEAR(Pixel[0], R, 16);
    EXPECT_NEAR(Pixel[1], G, 16);
    EXPECT_NEAR(Pixel[2], B, 16);
  }

  zglTVideoStream stream;
};

TEST_F(ZglVideo_Theora, PictureRegionOnlyWithItsColours) {
  Clip clip;
  clip.colours = {RED, GREEN, BLUE};
  ASSERT_TRUE(Open(clip));
  EXPECT_EQ(stream.Info.Width, 100);
  EXPECT_EQ(stream.Info.Height, 50);
  EXPECT_FLOAT_EQ(stream.Info.FrameRate, 25);
  EXPECT_EQ(stream.Info.Frames, 2);
  EXPECT_NEAR(stream.Info.Duration, 120, 1e-3);
  EXPECT_EQ(Advance(0), 1);  // the first frame
  EXPECT_EQ(stream.Frame, 0);
  // Every corner of the picture is red: none of the white padding shows.
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {50, 25}})
    ExpectColour(Pixel(x, y), 254, 0, 0);
}

TEST_F(ZglVideo_Theora, FramesChangeWithTimeAndTheLastStays) {
  Clip clip;
  clip.colours = {RED, GREEN, BLUE, RED, GREEN};  // 200 ms at 25 frames a second
  ASSERT_TRUE(Open(clip));
  EXPECT_EQ(Advance(0), 1);
  // 10 ms steps: a new frame every fourth call.
  std::vector<int32_t> changes;
  for (int i = 0; i < 8; ++i) changes.push_back(Advance(10));
  EXPECT_EQ(changes, (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(stream.Frame, 2);
  ExpectColour(Pixel(10, 10), 0, 0, 255);  // blue
  Advance(1000);                           // past the end: time stops at the duration
  EXPECT_NEAR(stream.Time, 200, 1e-3);
  EXPECT_EQ(stream.Frame, stream.Info.Frames);
  ExpectColour(Pixel(10, 10), 0, 255, 0);  // the last frame stays
  EXPECT_EQ(Advance(40), 0);

  // Looping starts over at the first frame.
  theora_DecoderLoop(stream);
  stream.Time = 0;
  stream.Frame = 0;
  void* data = stream.Data;
  theora_DecoderUpdate(stream, 0, data);
  ExpectColour(Pixel(10, 10), 254, 0, 0);
}

TEST_F(ZglVideo_Theora, RefusedClipsLeaveNothingBehind) {
  Clip clip;
  clip.pixelFormat = TH_PF_444;
  clip.colours = {RED};
  EXPECT_FALSE(Open(clip, "full.ogg"));
  EXPECT_TRUE(LogHas("Theora: Pixel format is not supported(YUV 4:2:0 is needed)"));
  EXPECT_EQ(stream._private.Data, nullptr);

  const std::string audio =
      dir.write("audio.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(440, 4410, 44100), 1, 44100));
  EXPECT_FALSE(theora_DecoderOpen(stream, audio));
  EXPECT_EQ(stream._private.Data, nullptr);
  EXPECT_FALSE(theora_DecoderOpen(stream, dir.file("missing.ogv")));
}

TEST_F(ZglVideo_Theora, LargeClipSizeAndDormantSeek) {
  Clip clip;
  clip.frameWidth = 640;
  clip.frameHeight = 480;
  clip.picX = clip.picY = 0;
  clip.picWidth = 640;
  clip.picHeight = 480;
  for (int i = 0; i < 30; ++i) clip.colours.push_back(i < 20 ? RED : BLUE);
  ASSERT_TRUE(Open(clip));
  EXPECT_EQ(stream.Info.Width, 640);
  EXPECT_EQ(stream.Info.Height, 480);
  EXPECT_EQ(stream.Info.Frames, 29);
  Advance(0);
  theora_DecoderSeek(stream, 1000);  // frame 25 is blue
  ExpectColour(Pixel(320, 240), 0, 0, 255);
  EXPECT_GE(stream.Frame, 24);
}

// The sizes the headers announce are bounded before the decoder is set up: a picture wider than
// 65535 was cut to 16 bits for the frame block but converted at its full width, far past it.
TEST_F(ZglVideo_Theora, PicturesTheDeviceCannotTakeAreRefusedAtTheHeaders) {
  struct Case {
    const char* what;
    int frameWidth, frameHeight, picWidth, picHeight;
  };
  const Case cases[] = {
      {"65537 wide", 65552, 16, 65537, 16},
      {"wider than the largest texture", 8208, 16, 8193, 16},
      {"taller than the largest texture", 16, 8208, 16, 8193},
      {"a small picture in a frame above the largest texture", 8208, 16, 100, 16},
  };
  for (const Case& c : cases) {
    Clip clip;
    clip.frameWidth = c.frameWidth;
    clip.frameHeight = c.frameHeight;
    clip.picX = clip.picY = 0;
    clip.picWidth = c.picWidth;
    clip.picHeight = c.picHeight;
    clip.colours = {RED};
    EXPECT_FALSE(Open(clip)) << c.what;
    EXPECT_EQ(stream._private.Data, nullptr) << c.what;
  }
  EXPECT_TRUE(LogHas("Theora: Frame size is not supported"));
}

// A decoder that cannot be set up ends the open; the frame count no longer reads through it.
TEST_F(ZglVideo_Theora, DecoderThatCannotBeSetUpEndsTheOpen) {
  const zglTTheoraApi real = theoraApi;
  theoraApi.th_decode_alloc = [](const th_info*, const th_setup_info*) -> th_dec_ctx* { return nullptr; };
  Clip clip;
  clip.colours = {RED, GREEN};
  EXPECT_FALSE(Open(clip));
  theoraApi = real;
  EXPECT_EQ(stream._private.Data, nullptr);
  EXPECT_TRUE(LogHas("Theora: Cannot set up the decoder"));
}

}  // namespace
}  // namespace zgl
