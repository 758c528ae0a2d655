// Whole sounds on OpenAL Soft's null device: start-up and shutdown lines, loading, channels and
// the source pool, volumes, and auto-pause.
#include <gtest/gtest.h>

#include "engine/zgl_application.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sound.h"
#include "engine/zgl_sound_ogg.h"
#include "engine/zgl_sound_openal.h"
#include "tests/engine/sound_support.h"

namespace zgl {
namespace {

using sound_testing::SoundTest;
using sound_testing::WaitFor;

class ZglSound_Lifecycle : public SoundTest {};

TEST_F(ZglSound_Lifecycle, StartUpAndShutdownLog) {
  // Before snd_Init every call fails quietly: the expected log below begins with the init lines.
  EXPECT_EQ(snd_LoadFromFile(dir.write("a.ogg", "x")), nullptr);  // before start-up: silently nil
  EXPECT_EQ(snd_Play(nullptr), -1);
  EXPECT_EQ(snd_PlayFile("a.ogg"), -1);
  EXPECT_EQ(snd_Get(nullptr, 1, SND_INFO_DURATION), 0);
  ASSERT_TRUE(snd_Init());
  // A second snd_Init while up returns false and logs nothing.
  EXPECT_FALSE(snd_Init());  // already up
  snd_Free();
  // The second snd_Free logs nothing, so "finalized" appears once.
  snd_Free();  // nothing the second time
  const std::vector<std::string> expected = {
      "OpenAL: load libopenal.so.1",
      "OpenAL: opening \"Generic Software\"",
      "OpenAL: opening default device - \"OpenAL Soft\"",
      "OpenAL: creating context",
      "OpenAL: sound system initialized",
      "OpenAL: generated 64 source",
      "OpenAL: destroying current sound context",
      "OpenAL: closing sound device",
      "OpenAL: sound system finalized",
  };
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(ZglSound_Lifecycle, SoundsLeftAreFreedWithALine) {
  ASSERT_TRUE(snd_Init());
  // Two sounds left in managerSound at shutdown are freed by snd_Free, which logs their count and
  // empties the list.
  snd_Add(2);
  snd_Add(1);
  EXPECT_EQ(managerSound.Count.Items, 2);
  snd_Free();
  EXPECT_TRUE(LogHas("Sounds to free: 2"));
  EXPECT_EQ(managerSound.Count.Items, 0);
  EXPECT_EQ(managerSound.First.next, nullptr);
}

class ZglSound_Load : public SoundTest {};

TEST_F(ZglSound_Load, MonoOggDecodesWholeAtItsRate) {
  ASSERT_TRUE(snd_Init());
  const std::string name =
      dir.write("tone.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(440, 44100, 44100), 1, 44100));
  // The second argument sets the sound's channel count, 3 here.
  zglTSound* sound = snd_LoadFromFile(name, 3);
  ASSERT_NE(sound, nullptr);
  // 44100 mono samples of 2 bytes each give 88200 bytes.
  EXPECT_EQ(sound->Size, 88200u);
  EXPECT_EQ(sound->Frequency, 44100u);
  EXPECT_EQ(sound->Data, nullptr);  // freed once uploaded
  EXPECT_EQ(sound->SourceCount, 3);
  // 88200 bytes / (2 bytes × 44100 Hz) = 1000 ms.
  EXPECT_EQ(snd_Get(sound, 0, SND_INFO_DURATION), 1000);
  EXPECT_TRUE(LogHas("Sound loaded: \"" + name + "\""));
}

TEST_F(ZglSound_Load, StereoFromMemoryAndFailures) {
  ASSERT_TRUE(snd_Init());
  const std::string bytes = sound_testing::EncodeVorbis(sound_testing::Tone(300, 22050, 22050, 2), 2, 22050);
  zglTMemory memory{const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), 0};
  void* data = nullptr;
  uint32_t size = 0, format = 0, frequency = 0;
  ogg_LoadFromMemory(memory, data, size, format, frequency);
  ASSERT_NE(data, nullptr);
  // 22050 frames × 2 channels × 2 bytes = 88200 bytes.
  EXPECT_EQ(size, 22050u * 4);
  EXPECT_EQ(format, SND_FORMAT_STEREO16);
  EXPECT_EQ(frequency, 22050u);
  // The decoded buffer belongs to the caller, freed with zgl_FreeMem.
  zgl_FreeMem(data);

  const std::string missing = dir.file("missing.ogg");
  EXPECT_EQ(snd_LoadFromFile(missing), nullptr);
  EXPECT_TRUE(LogHas("Cannot read \"" + missing + "\""));
  // A readable file that fails to decode and an unknown extension both log "Unable to load sound";
  // only an unreadable file logs "Cannot read".
  const std::string broken = dir.write("broken.ogg", "OggS but not really");
  EXPECT_EQ(snd_LoadFromFile(broken), nullptr);
  EXPECT_TRUE(LogHas("Unable to load sound: \"" + broken + "\""));
  const std::string unknown = dir.write("noise.xyz", "x");
  EXPECT_EQ(snd_LoadFromFile(unknown), nullptr);
  EXPECT_TRUE(LogHas("Unable to load sound: \"" + unknown + "\""));
  // No failed load leaves a sound in managerSound.
  EXPECT_EQ(managerSound.Count.Items, 0);
}

class ZglSound_Channels : public SoundTest {
 protected:
  zglTSound* LoadTone(int Samples, int32_t Channels) {
    // One mono 44100 Hz tone per length, named by its sample count, so each length gets its own
    // file.
    const std::string name =
        dir.write('t' + std::to_string(Samples) + ".ogg",
                  sound_testing::EncodeVorbis(sound_testing::Tone(440, Samples, 44100), 1, 44100));
    return snd_LoadFromFile(name, Channels);
  }
};

TEST_F(ZglSound_Channels, HandedOutInOrderAndReusedOnceEnded) {
  ASSERT_TRUE(snd_Init());
  // 8820 samples at 44100 Hz last 0.2 s.
  zglTSound* sound = LoadTone(8820, 3);  // 0.2 s
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(snd_Play(sound, false), 0);
  EXPECT_EQ(snd_Play(sound, true), 1);
  EXPECT_EQ(snd_Play(sound, true), 2);
  // Channel 0 is still within its 0.2 s, so no channel is free.
  EXPECT_EQ(snd_Play(sound, true), -1);  // all three play
  EXPECT_EQ(snd_Get(sound, 1, SND_STATE_LOOPED), 1);
  EXPECT_EQ(snd_Get(sound, 0, SND_STATE_LOOPED), 0);
  // Once non-looped channel 0 has ended, the next play reuses it.
  EXPECT_TRUE(WaitFor([&] { return snd_Get(sound, 0, SND_STATE_PLAYING) == 0; }));
  EXPECT_EQ(snd_Play(sound), 0);

  // SND_ALL_SOURCES_LOOPED stops only the looping channels; channel 0, played without loop, goes
  // on.
  snd_Stop(nullptr, SND_ALL_SOURCES_LOOPED);
  EXPECT_EQ(snd_Get(sound, 1, SND_STATE_PLAYING), 0);
  EXPECT_EQ(snd_Get(sound, 0, SND_STATE_PLAYING), 1);
  snd_Stop(sound, 0);
  EXPECT_EQ(snd_Get(sound, 0, SND_STATE_PLAYING), 0);
  EXPECT_EQ(snd_Get(sound, 7, SND_STATE_PLAYING), 0);  // no such channel
}

TEST_F(ZglSound_Channels, NoPoolSourceLeftAnswersMinusOne) {
  ASSERT_TRUE(snd_Init());
  // 70 channels but a pool of 64 sources: the 65th play fails and channel 64 keeps source 0.
  zglTSound* sound = LoadTone(4410, 70);
  ASSERT_NE(sound, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(snd_Play(sound, true), i);
  EXPECT_EQ(snd_Play(sound, true), -1);
  EXPECT_EQ(sound->Channel[64].Source, 0u);
  // A stopped channel's source goes to the next channel that needs one.
  snd_Stop(sound, 5);
  EXPECT_EQ(snd_Play(sound, true), 5);
}

TEST_F(ZglSound_Channels, DeletedSoundsLoseTheirPoolSourcesSafely) {
  ASSERT_TRUE(snd_Init());
  zglTSound* first = LoadTone(4410, 2);
  zglTSound* second = LoadTone(4410, 2);
  ASSERT_EQ(snd_Play(first, true), 0);
  // snd_Del takes the pointer by reference and sets it to null.
  snd_Del(first);
  EXPECT_EQ(first, nullptr);
  // The source the deleted channel held is taken over without touching the freed record.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(snd_Play(second, true), i);
}

TEST_F(ZglSound_Channels, PlaySwitchOff) {
  ASSERT_TRUE(snd_Init());
  zglTSound* sound = LoadTone(4410, 1);
  // With sndCanPlay off, snd_Play refuses with -1; channel 0 is still free when it is switched
  // back on.
  sndCanPlay = false;
  EXPECT_EQ(snd_Play(sound), -1);
  sndCanPlay = true;
  EXPECT_EQ(snd_Play(sound), 0);
}

class ZglSound_Volume : public ZglSound_Channels {};

TEST_F(ZglSound_Volume, AllLoopingAndDefault) {
  ASSERT_TRUE(snd_Init());
  zglTSound* a = LoadTone(4410, 2);
  zglTSound* b = LoadTone(8820, 2);
  snd_Play(a, true);
  // b is played with its own volume, 0.8.
  snd_Play(b, false, 0, 0, 0, 0.8f);

  // SND_ALL_SOURCES sets every channel of every sound, idle ones too, and the default sndVolume.
  snd_SetVolume(nullptr, SND_ALL_SOURCES, 0.5f);
  for (zglTSound* s : {a, b})
    for (const zglTSoundChannel& c : s->Channel) EXPECT_FLOAT_EQ(c.Volume, 0.5f);
  EXPECT_FLOAT_EQ(sndVolume, 0.5f);
  snd_Play(a);  // the new default
  EXPECT_FLOAT_EQ(a->Channel[1].Volume, 0.5f);

  // a's channel 0 loops; a's channel 1 and b's channel 0 were played without loop and keep 0.5.
  snd_SetVolume(nullptr, SND_ALL_SOURCES_LOOPED, 0.25f);  // only a's looping channel 0
  EXPECT_FLOAT_EQ(a->Channel[0].Volume, 0.25f);
  EXPECT_FLOAT_EQ(a->Channel[1].Volume, 0.5f);
  EXPECT_FLOAT_EQ(b->Channel[0].Volume, 0.5f);
  EXPECT_FLOAT_EQ(sndVolume, 0.5f);

  snd_SetVolume(b, 1, 0.1f);
  EXPECT_FLOAT_EQ(b->Channel[1].Volume, 0.1f);
  // With a sound, SND_VOLUME_DEFAULT means the sounds' default sndVolume, 0.5.
  snd_SetVolume(b, SND_ALL_SOURCES, SND_VOLUME_DEFAULT);  // the sounds' default
  EXPECT_FLOAT_EQ(b->Channel[1].Volume, 0.5f);
  // With no sound the default volume stands for the streams' default.
  sfVolume = 0.7f;
  // With no sound it applies sfVolume, 0.7, to all channels and leaves sndVolume as it was.
  snd_SetVolume(nullptr, SND_ALL_SOURCES, SND_VOLUME_DEFAULT);
  EXPECT_FLOAT_EQ(a->Channel[1].Volume, 0.7f);
  EXPECT_FLOAT_EQ(sndVolume, 0.5f);
}

class ZglSound_AutoPause : public ZglSound_Channels {};

TEST_F(ZglSound_AutoPause, ResumesExactlyWhatWasPlaying) {
  ASSERT_TRUE(snd_Init());
  zglTSound* sound = LoadTone(4410, 3);
  snd_Play(sound, true);  // channel 0 plays
  snd_Play(sound, true);  // channel 1 is stopped before the focus goes
  snd_Stop(sound, 1);
  // With auto-pause on and the focus lost, the next snd_MainLoop pauses what is playing.
  appAutoPause = true;
  appFocus = false;
  snd_MainLoop();
  EXPECT_TRUE(sndAutoPaused);
  EXPECT_EQ(oal_SourceState(sound->Channel[0].Source), AL_PAUSED);
  // Channel 1 was already stopped, so it is neither paused now nor resumed when the focus returns.
  EXPECT_EQ(snd_Get(sound, 1, SND_STATE_PLAYING), 0);
  appFocus = true;
  snd_MainLoop();
  EXPECT_FALSE(sndAutoPaused);
  EXPECT_EQ(snd_Get(sound, 0, SND_STATE_PLAYING), 1);
  EXPECT_EQ(snd_Get(sound, 1, SND_STATE_PLAYING), 0);

  // With auto-pause off, a focus change in the main loop leaves playback alone.
  appAutoPause = false;  // the switch off: losing the focus changes nothing
  appFocus = false;
  snd_MainLoop();
  EXPECT_EQ(snd_Get(sound, 0, SND_STATE_PLAYING), 1);
}

}  // namespace
}  // namespace zgl
