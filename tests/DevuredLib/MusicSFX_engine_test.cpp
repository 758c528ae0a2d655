// The manager on the engine's own sound, through OpenAL Soft's null backend.
#include <gtest/gtest.h>

#include <cstring>

#include "DevuredLib/MusicSFX.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sound.h"
#include "engine/zgl_startup.h"
#include "tests/common/temp_dir.h"

using namespace MusicSFX;

namespace {

// A silent mono track of two seconds, registered under the extension "TONE" both as a whole-file
// reader (effects) and as a stream decoder (music and ambient sound).
constexpr uint32_t kRate = 22050;
// 2 × 22050 = 44100 samples, so ToneOpen's Duration is 44100 × 1000 / 22050 = 2000 ms.
constexpr int32_t kSamples = 2 * kRate;

// Gives 22050 / 10 × 2 = 4410 bytes of zeros, a tenth of a second of 16-bit mono, whatever the
// name.
void ToneFile(const std::string&, void*& Data, uint32_t& Size, uint32_t& Format, uint32_t& Frequency) {
  Size = kRate / 10 * 2;
  zgl::zgl_GetMem(Data, Size);
  std::memset(Data, 0, Size);
  Format = zgl::SND_FORMAT_MONO16;
  Frequency = kRate;
}

// The stream's _data holds a sample position starting at 0; ToneRead advances it and ToneLoop sets
// it back to 0.
bool ToneOpen(zgl::zglTSoundStream& Stream, const std::string&) {
  zgl::zgl_GetMem(Stream._data, sizeof(int32_t));
  *static_cast<int32_t*>(Stream._data) = 0;
  Stream.Bits = 16;
  Stream.Channels = 1;
  Stream.Frequency = kRate;
  Stream.Duration = kSamples * 1000.0 / kRate;
  Stream.BufferSize = 4096;
  zgl::zgl_GetMem(Stream.Buffer, Stream.BufferSize);
  return true;
}

// Counts in 2-byte samples. With 4096 bytes asked at position 43008, 1092 samples remain, so it
// returns 2184 bytes and sets End.
uint32_t ToneRead(zgl::zglTSoundStream& Stream, void* Buffer, uint32_t Bytes, bool& End) {
  int32_t& position = *static_cast<int32_t*>(Stream._data);
  int32_t count = std::min(static_cast<int32_t>(Bytes / 2), kSamples - position);
  std::memset(Buffer, 0, static_cast<size_t>(count) * 2);
  position += count;
  End = count < static_cast<int32_t>(Bytes / 2);
  return static_cast<uint32_t>(count) * 2;
}

void ToneSeek(zgl::zglTSoundStream&, double) {}
void ToneLoop(zgl::zglTSoundStream& Stream) { *static_cast<int32_t*>(Stream._data) = 0; }
void ToneClose(zgl::zglTSoundStream&) {}

// Registered under "TONE" with the callbacks above; the second callback slot is left null.
zgl::zglTSoundDecoder toneDecoder{"TONE", ToneOpen, nullptr, ToneRead, ToneSeek, ToneLoop, ToneClose};

class MusicSFX_Engine : public ::testing::Test {
 protected:
  // The extension is registered before its loaders and decoder, and snd_Init must succeed or the
  // test stops here.
  void SetUp() override {
    zgl::zgl_StartUp();
    zgl::zgl_Reg(zgl::SND_FORMAT_EXTENSION, "TONE");
    zgl::zgl_Reg(zgl::SND_FORMAT_FILE_LOADER, ToneFile);
    zgl::zgl_Reg(zgl::SND_FORMAT_MEM_LOADER, nullptr);
    zgl::zgl_Reg(zgl::SND_FORMAT_DECODER, &toneDecoder);
    ASSERT_TRUE(zgl::snd_Init());
  }
  void TearDown() override {
    zgl::snd_Free();
    zgl::zgl_StartUp();
  }
  std::string Track(const std::string& name) { return dir.write(name + ".tone", "tone"); }

  testing_support::TempDir dir;
};

}  // namespace

TEST_F(MusicSFX_Engine, MusicEffectsAndAmbientOnTheNullBackend) {
  TMusicSFXEngine engine;
  TGameMusic* a = engine.LoadMusic("a", Track("a"));
  TGameMusic* b = engine.LoadMusic("b", Track("b"));
  // Counted before playing, so the cross-fade check below expects exactly two more starts on slot
  // 1, A's and B's.
  uint32_t starts = zgl::snd_StreamStarts(1);
  engine.PlayMusic("a", 1, false, false);
  ASSERT_EQ(1, a->MusicIndex);
  EXPECT_EQ(1, zgl::snd_Get(nullptr, 1, SND_STATE_PLAYING));

  engine.LoadSfx("Click", Track("click"));
  // The missing file adds nothing, so only Click is in Effects.
  engine.LoadSfx("missing", dir.file("missing.tone"));
  ASSERT_EQ(1u, engine.Effects().size());
  ASSERT_NE(nullptr, engine.Effects()[0]->GetSound());
  EXPECT_GE(engine.PlaySfx("click", 1, 0, 0, false), 0);

  // Slot 1 holds the music, so the ambient sound gets slot 2 and rises 0.25 in a quarter second.
  EXPECT_EQ(2, engine.PlaySomAmbiente(Track("wind"), 1, true));
  engine.Update(0.25f);
  EXPECT_FLOAT_EQ(0.25f, zgl::sfVolumes[2]);

  // Cross-fade: A fades out and stops, then B streams on the slot A gave up.
  engine.PlayMusic("b", 1, true, true);
  // At 0.25 per second, four seconds bring A from 1 to 0.
  for (int i = 0; i < 4; ++i) engine.Update(1);
  EXPECT_EQ(msStop, a->GetStatus());
  EXPECT_EQ(0, zgl::snd_Get(nullptr, 1, SND_STATE_PLAYING));
  engine.Update(1);
  EXPECT_EQ(1, b->MusicIndex);
  EXPECT_EQ(starts + 2, zgl::snd_StreamStarts(1));
  EXPECT_EQ(1, zgl::snd_Get(nullptr, 1, zgl::SND_STATE_LOOPED));
  engine.Update(1);
  engine.Update(1);
  EXPECT_EQ(msPlay, b->GetStatus());

  // The stale track A no longer owns slot 1: stopping it leaves B playing.
  a->Stop();
  EXPECT_EQ(1, zgl::snd_Get(nullptr, 1, SND_STATE_PLAYING));
  engine.StopAll(false);
  EXPECT_EQ(0, zgl::snd_Get(nullptr, 1, SND_STATE_PLAYING));
}
