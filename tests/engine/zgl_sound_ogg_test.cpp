// The OGG stream decoder on real files and, for damaged data, behind a fake of libvorbisfile.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/zgl_main.h"
#include "engine/zgl_sound_ogg.h"
#include "tests/engine/sound_support.h"
#include "tools/lib/damaged_media.h"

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

// What a fake ov_open_callbacks saw of the sound: its initial bytes and then everything the data
// source gave, and the first bytes after seeking the source back to offset 0.
struct SeenByDecoder {
  static inline std::string bytes;
  static inline std::string afterRewind;
  static int Open(void* Source, OggVorbis_File*, const char* Initial, long InitialBytes,
                  ov_callbacks Callbacks) {
    bytes.assign(Initial ? Initial : "", Initial ? static_cast<size_t>(InitialBytes) : 0);
    char buffer[1000];
    for (size_t got; (got = Callbacks.read_func(buffer, 1, sizeof(buffer), Source)) > 0;)
      bytes.append(buffer, got);
    Callbacks.seek_func(Source, 0, SEEK_SET);
    afterRewind.assign(4, '\0');
    afterRewind.resize(Callbacks.read_func(afterRewind.data(), 1, 4, Source));
    return OV_ENOTVORBIS;
  }
};

// The memory readers hand the decoder each byte of the sound once, counted from the sound's first
// byte: handing the whole block as initial data while the source still started at it made the
// library read the file twice, and a damaged file then never ended.
TEST_F(ZglSoundOgg_Decoder, MemoryReadersHandEveryByteOverOnce) {
  const std::string sound = sound_testing::EncodeVorbis(sound_testing::Tone(440, 4000, 22050), 1, 22050);
  std::string block = "other" + sound;
  const zglTMemory memory{block.data(), static_cast<uint32_t>(block.size()), 5};
  const zglTVorbisFileApi real = vorbisApi;
  vorbisApi.ov_open_callbacks = SeenByDecoder::Open;

  void* data = nullptr;
  uint32_t size = 0, format = 0, frequency = 0;
  ogg_LoadFromMemory(memory, data, size, format, frequency);
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(SeenByDecoder::bytes == sound)
      << SeenByDecoder::bytes.size() << " bytes seen of " << sound.size();
  EXPECT_EQ(SeenByDecoder::afterRewind, "OggS");

  zglTSoundStream stream;
  EXPECT_FALSE(ogg_DecoderOpenMem(stream, memory));
  EXPECT_TRUE(SeenByDecoder::bytes == sound)
      << SeenByDecoder::bytes.size() << " bytes seen of " << sound.size();
  EXPECT_EQ(SeenByDecoder::afterRewind, "OggS");
  vorbisApi = real;

  // With the real library both decode the sound that starts inside the block.
  ogg_LoadFromMemory(memory, data, size, format, frequency);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 4000u * 2);
  zgl_FreeMem(data);
  ASSERT_TRUE(ogg_DecoderOpenMem(stream, memory));
  uint32_t total = 0;
  bool end = false;
  while (!end) total += ogg_DecoderRead(stream, stream.Buffer, stream.BufferSize, end);
  EXPECT_EQ(total, 4000u * 2);
  ogg_DecoderClose(stream);
  zgl_FreeMem(stream.Buffer);
  zgl_FreeMem(stream._data);
}

// The sample count comes from the last page's granule position: a count whose bytes pass the
// sound's 32-bit size is refused (it was cut to a few bytes), and a count larger than what the
// stream holds gives what it holds, read in pieces rather than allocated up front.
TEST_F(ZglSoundOgg_Decoder, SampleCountFromTheLastPageIsOnlyAClaim) {
  // Several pages of sound, so that the first of them still tells where the sound starts.
  const std::string sound = sound_testing::EncodeVorbis(tools::Noise(30000, 2), 2, 22050);
  const uint32_t soundBytes = 30000 * 4;
  struct Case {
    int64_t lastGranule;
    bool loads;
  };
  for (const Case& c : {Case{(int64_t{1} << 30) + 3, false}, Case{int64_t{1} << 40, false},
                        Case{INT64_MAX, false}, Case{900'000'000, true}, Case{30'000, true}}) {
    std::string damaged = tools::WithLastGranule(sound, c.lastGranule);
    const zglTMemory memory{damaged.data(), static_cast<uint32_t>(damaged.size()), 0};
    void* data = nullptr;
    uint32_t size = 0, format = 0, frequency = 0;
    ogg_LoadFromMemory(memory, data, size, format, frequency);
    EXPECT_EQ(data != nullptr, c.loads) << c.lastGranule;
    if (data) {
      // What the stream holds: without a true last granule its last block is not cut short.
      EXPECT_GE(size, soundBytes) << c.lastGranule;
      EXPECT_LE(size, soundBytes + 2048 * 4) << c.lastGranule;
    }
    zgl_FreeMem(data);
  }
}

// libvorbis takes a codebook of zero dimensions in a setup header, then divides by that count
// while decoding (or never ends reading the header): such a file is refused before it decodes.
TEST_F(ZglSoundOgg_Decoder, CodebookWithoutDimensionsIsRefusedBeforeDecoding) {
  std::string flat = tools::WithFlatFirstCodebook(
      sound_testing::EncodeVorbis(sound_testing::Tone(440, 3000, 22050), 1, 22050));
  const zglTMemory memory{flat.data(), static_cast<uint32_t>(flat.size()), 0};
  void* data = nullptr;
  uint32_t size = 0, format = 0, frequency = 0;
  ogg_LoadFromMemory(memory, data, size, format, frequency);
  EXPECT_EQ(data, nullptr);
  zglTSoundStream stream;
  EXPECT_FALSE(ogg_DecoderOpenMem(stream, memory));
  EXPECT_FALSE(ogg_DecoderOpen(stream, dir.write("flat.ogg", flat)));
  EXPECT_EQ(stream._file, FILE_ERROR);
  EXPECT_EQ(stream._data, nullptr);
}

}  // namespace
}  // namespace zgl
