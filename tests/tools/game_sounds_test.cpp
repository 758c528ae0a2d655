// The game's synthesised music and effects, read back through the game's own OGG reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_sound_ogg.h"
#include "engine/zgl_startup.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/game_sounds.h"
#include "tools/lib/vorbis_writer.h"

namespace game_sounds {
// Test names and messages show the file, not the recipe's bytes.
void PrintTo(const SoundFile& File, std::ostream* Out) { *Out << File.Path; }
}  // namespace game_sounds

namespace {

using game_sounds::SoundFile;

// Holds the decoded samples as interleaved 16-bit values, with the rate and channel count the
// reader reported. A failed read leaves Pcm empty and both numbers zero.
struct Decoded {
  std::vector<int16_t> Pcm;
  uint32_t Frequency = 0;
  int Channels = 0;
};

class GameSounds : public ::testing::TestWithParam<SoundFile> {
 protected:
  // The engine starts before the Vorbis reader is set up. A failed ASSERT here ends the test
  // before ReadBack runs.
  void SetUp() override {
    zgl::zgl_StartUp();
    ASSERT_TRUE(zgl::InitVorbis());
  }

  // Decodes the file through the game's loader and copies the samples out, so the loader's buffer
  // is freed before any check runs.
  Decoded ReadBack(const std::string& Path) {
    void* data = nullptr;
    uint32_t size = 0, format = 0, frequency = 0;
    zgl::ogg_LoadFromFile(Path, data, size, format, frequency);
    Decoded out;
    // A file the loader rejects gives an empty Decoded, which the test's empty-Pcm assertion then
    // reports with the file's path.
    if (data == nullptr) return out;
    const auto* samples = static_cast<const int16_t*>(data);
    // Size counts bytes and each sample takes two, so 88200 bytes give 44100 samples.
    out.Pcm.assign(samples, samples + size / 2);
    out.Frequency = frequency;
    // Any format other than stereo 16-bit counts as one channel.
    out.Channels = format == zgl::SND_FORMAT_STEREO16 ? 2 : 1;
    zgl::zgl_FreeMem(data);
    return out;
  }

  testing_support::TempDir dir;
};

TEST_P(GameSounds, ReadsBackAsTheGameWillHearIt) {
  const SoundFile& file = GetParam();
  const auto written = game_sounds::WriteSounds(dir.path(), {file});
  ASSERT_EQ(written.size(), 1u);
  const Decoded sound = ReadBack(written[0]);
  ASSERT_FALSE(sound.Pcm.empty()) << file.Path;
  EXPECT_EQ(sound.Frequency, 44100u);
  const bool music = file.Path.rfind("musicsfx/music/", 0) == 0;
  // Music plays in stereo; effects are mono so the game can place them.
  EXPECT_EQ(sound.Channels, music ? 2 : 1);
  // Samples divided by channels, then by rate: 2646000 stereo samples at 44100 Hz give 30 seconds.
  const double seconds = static_cast<double>(sound.Pcm.size()) / sound.Channels / sound.Frequency;
  if (music) {
    EXPECT_GE(seconds, file.Path.find("LevelCompleted") != std::string::npos ? 3.0 : 30.0);
  } else {
    // A tutorial's narration speaks a few phrases; an effect is short.
    EXPECT_LE(seconds, file.Path.find("/tuto") != std::string::npos ? 6.0 : 3.0);
  }
  int peak = 0;
  for (int16_t v : sound.Pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // Audible, and never driven into clipping.
  EXPECT_GT(peak, 32768 / 4) << file.Path;
  EXPECT_LT(peak, 32767) << file.Path;
}

std::vector<SoundFile> AllSounds() {
  std::vector<SoundFile> all = game_sounds::MusicTracks();
  for (SoundFile& effect : game_sounds::SoundEffects()) all.push_back(effect);
  for (SoundFile& narration : game_sounds::Narrations()) all.push_back(narration);
  return all;
}

std::string NameOf(const ::testing::TestParamInfo<SoundFile>& Info) {
  // Keeps the file name without its folders or anything after its first dot, so
  // "musicsfx/music/Theme.ogg" gives "Theme". Every other non-alphanumeric character becomes '_'.
  std::string name = Info.param.Path.substr(Info.param.Path.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, GameSounds, ::testing::ValuesIn(AllSounds()), NameOf);

TEST(GameSoundsFiles, NamesAreUniqueAndTheSameRecipeGivesTheSameBytes) {
  std::vector<std::string> paths;
  for (const SoundFile& file : AllSounds()) paths.push_back(file.Path);
  std::sort(paths.begin(), paths.end());
  // After sorting, equal paths sit side by side, so adjacent_find reaching the end means no path
  // repeats.
  EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());
  const SoundFile click = game_sounds::SoundEffects().front();
  auto encode = [&] {
    const sound_synth::Mix mix = click.Make();
    return vorbis_writer::Encode(sound_synth::ToPcm(mix), mix.Channels(), sound_synth::kRate);
  };
  // Two encodings of the same recipe must match byte for byte.
  EXPECT_EQ(encode(), encode());
}

}  // namespace
