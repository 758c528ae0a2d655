// A played sound and a looping stream really reach the output: OpenAL Soft's wave backend writes
// what it mixes to a WAV file in the test's folder, read back once the device has closed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/zgl_sound.h"
#include "tests/engine/sound_support.h"

namespace zgl {
namespace {

using sound_testing::WaitFor;

// 16-bit PCM frames of the WAV's data chunk, the left channel only.
std::vector<int16_t> LeftChannel(const std::string& Wav, int Channels) {
  std::vector<int16_t> left;
  size_t at = 12;
  while (at + 8 <= Wav.size()) {
    uint32_t size = 0;
    std::memcpy(&size, Wav.data() + at + 4, 4);
    if (Wav.compare(at, 4, "data") == 0) {
      const size_t end = std::min(Wav.size(), at + 8 + static_cast<size_t>(size));
      for (size_t p = at + 8; p + 2 * Channels <= end; p += 2 * Channels) {
        int16_t sample = 0;
        std::memcpy(&sample, Wav.data() + p, 2);
        left.push_back(sample);
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return left;
}

// The power of one frequency in a window (Goertzel).
double PowerAt(const int16_t* Samples, size_t Count, double Hz, double Rate) {
  const double k = 2 * std::cos(2 * M_PI * Hz / Rate);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < Count; ++i) {
    const double s0 = Samples[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

class ZglSoundStream_WaveOutput : public sound_testing::SoundTest {};

TEST_F(ZglSoundStream_WaveOutput, SoundEffectAndLoopedStreamAreHeard) {
  const std::string wav = dir.file("out.wav");
  const std::string conf = dir.write("alsoft.conf",
                                     "[general]\nchannels = stereo\nsample-type = int16\n"
                                     "frequency = 44100\n[wave]\nfile = " +
                                         wav + "\n");
  testing_support::ScopedEnv drivers("ALSOFT_DRIVERS", "wave");
  testing_support::ScopedEnv config("ALSOFT_CONF", conf.c_str());
  ASSERT_TRUE(snd_Init());

  // The effect: 0.3 s at 440 Hz, played once to its end.
  const std::string effectFile =
      dir.write("effect.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(440, 13230, 44100), 1, 44100));
  zglTSound* effect = snd_LoadFromFile(effectFile, 1);
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(snd_Play(effect), 0);
  ASSERT_TRUE(WaitFor([&] { return snd_Get(effect, 0, SND_STATE_PLAYING) == 0; }));

  // The music: 0.25 s at 1000 Hz, looping; heard until its play time has wrapped twice.
  const std::string musicFile = dir.write(
      "music.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(1000, 11025, 44100, 2), 2, 44100));
  const int32_t id = snd_PlayFile(musicFile, true);
  ASSERT_EQ(id, 1);
  int32_t wraps = 0, last = 0;
  ASSERT_TRUE(WaitFor([&] {
    snd_MainLoop();
    const int32_t time = snd_Get(nullptr, id, SND_STATE_TIME);
    if (time < last) ++wraps;
    last = time;
    return wraps >= 2;
  }));
  snd_StopStream(id);
  snd_Free();  // closes the device, which finishes the file

  const std::vector<int16_t> left = LeftChannel(dir.read("out.wav"), 2);
  ASSERT_GT(left.size(), 44100u / 2);
  const size_t window = 2205;  // 50 ms
  int effectWindows = 0, musicWindows = 0;
  for (size_t at = 0; at + window <= left.size(); at += window) {
    const double effectPower = PowerAt(&left[at], window, 440, 44100);
    const double musicPower = PowerAt(&left[at], window, 1000, 44100);
    const double loud = 1e12;
    if (effectPower > loud && effectPower > 10 * musicPower) ++effectWindows;
    if (musicPower > loud && musicPower > 10 * effectPower) ++musicWindows;
  }
  EXPECT_GE(effectWindows, 4);  // most of the 0.3 s effect
  EXPECT_GE(musicWindows, 8);   // more than one 0.25 s pass of the track: it looped
}

}  // namespace
}  // namespace zgl
