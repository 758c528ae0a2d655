// The OGG stream decoder on real files and, for damaged data, behind a fake of libvorbisfile.
#include <gtest/gtest.h>

#include "engine/zgl_main.h"
#include "engine/zgl_sound_ogg.h"
#include "tests/engine/sound_support.h"

namespace zgl {
namespace {

class ZglSoundOgg_Decoder : public sound_testing::SoundTest {};

TEST_F(ZglSoundOgg_Decoder, OpensReadsLoopsAndClosesOnce) {
  const std::string name =
      dir.write("m.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(440, 30000, 22050, 2), 2, 22050));
  zglTSoundStream stream;
  ASSERT_TRUE(ogg_DecoderOpen(stream, name));
  EXPECT_EQ(stream.Bits, 16u);
  EXPECT_EQ(stream.Channels, 2u);
  EXPECT_EQ(stream.Frequency, 22050u);
  EXPECT_EQ(stream.BufferSize, 65536u);
  EXPECT_NEAR(stream.Duration, 30000 * 1000.0 / 22050, 1e-6);
  uint32_t total = 0;
  bool end = false;
  while (!end) total += ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end);
  EXPECT_EQ(total, 30000u * 4);
  ogg_DecoderLoop(stream);
  end = false;
  EXPECT_EQ(ogg_DecoderRead(stream, stream.Buffer, 4000, end), 4000u);
  ogg_DecoderSeek(stream, 1000);
  EXPECT_EQ(ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end), (30000u - 22050u) * 4);
  ogg_DecoderClose(stream);
  ogg_DecoderClose(stream);  // a second close does nothing
  EXPECT_EQ(stream._file, FILE_ERROR);
  zgl_FreeMem(stream.Buffer);
  zgl_FreeMem(stream._data);
}

TEST_F(ZglSoundOgg_Decoder, FailedOpenGivesBackEverything) {
  zglTSoundStream stream;
  EXPECT_FALSE(ogg_DecoderOpen(stream, dir.write("bad.ogg", std::string(9000, 'z'))));
  EXPECT_EQ(stream._data, nullptr);
  EXPECT_EQ(stream.Buffer, nullptr);
  EXPECT_EQ(stream._file, FILE_ERROR);
  EXPECT_FALSE(ogg_DecoderOpen(stream, dir.file("missing.ogg")));
}

TEST_F(ZglSoundOgg_Decoder, NegativeReadEndsTheData) {
  const zglTVorbisFileApi real = vorbisApi;
  static int calls;
  calls = 0;
  vorbisApi.ov_read = [](OggVorbis_File*, char*, int length, int, int, int, int*) -> long {
    return ++calls == 1 ? std::min(length, 100) : OV_HOLE;
  };
  zglTSoundStream stream;
  zgl_GetMem(stream._data, sizeof(zglTOggStream));
  vorbis_info info{};
  static_cast<zglTOggStream*>(stream._data)->vi = &info;
  char buffer[1000];
  bool end = false;
  EXPECT_EQ(ogg_DecoderRead(stream, buffer, sizeof(buffer), end), 100u);
  EXPECT_TRUE(end);
  zgl_FreeMem(stream._data);
  vorbisApi = real;
}

}  // namespace
}  // namespace zgl
