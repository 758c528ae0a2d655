#pragma once
// What the sound and video tests share: media made with the real encoders, a decoder that counts
// its samples, a log in the test's own folder, and waiting on a condition.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/zgl_sound.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/media_writer.h"

namespace sound_testing {

// A sine tone of `Samples` frames, the same on every channel, interleaved (the tools' media writer).
using tools::Tone;
// OGG Vorbis bytes of interleaved 16-bit PCM.
std::string EncodeVorbis(const std::vector<int16_t>& Pcm, int Channels, int Rate);
// One link of a chained file: interleaved PCM with its channels and rate.
struct Link {
  std::vector<int16_t> pcm;
  int channels;
  int rate;
};
// A chained OGG Vorbis file: the links encoded one after another, each under a serial number of its
// own.
std::string EncodeChain(const std::vector<Link>& Links);

// Polls Condition every millisecond until it holds or TimeoutMs passed; answers the last result.
bool WaitFor(const std::function<bool()>& Condition, double TimeoutMs = 10000);

// A track whose 16-bit mono samples count 0, 1, 2, ... up to Samples - 1. Read answers like the
// OGG decoder: End when it could not fill the request. Registered under the extension "FAKE".
struct FakeTrack {
  static inline int32_t Samples = 3000;
  static inline uint32_t BufferSize = 4096;
  static inline uint32_t Frequency = 44100;
  static inline std::atomic<int32_t> opens{0};
  static inline std::atomic<int32_t> closes{0};
  static inline std::atomic<int32_t> loops{0};
  static inline std::atomic<double> lastSeek{-1};
  static void Reset();
};
extern zgl::zglTSoundDecoder fakeDecoder;
// Registers OGG as the program does, then "FAKE" with fakeDecoder.
void RegisterFormats();

// A fresh engine whose log is "log.txt" in the test's folder.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The log's lines without their stamps.
  std::vector<std::string> LogLines() const;
  bool LogHas(const std::string& Line) const;
  // Writes a fake track file (its contents do not matter) and answers its name.
  std::string FakeFile(const std::string& Name) const;

  testing_support::TempDir dir;
  std::string logName;
};

}  // namespace sound_testing
