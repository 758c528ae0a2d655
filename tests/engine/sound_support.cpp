/*
 * Builds Vorbis streams for the sound tests, waits on conditions, and supplies a "FAKE" decoder
 * whose track counts: each 16-bit mono sample equals its own index, and opens, closes, loops and
 * the last seek are tallied in FakeTrack. SetUp resets the start-up state and FakeTrack, registers
 * Ogg and FAKE, sends the log to a file in the test's folder and loads Vorbis. TearDown frees
 * sound and Vorbis before resetting start-up state, and LogLines reads back the stamped lines
 * written after "Begin".
 */
#include "tests/engine/sound_support.h"

#include <cmath>
#include <cstring>

#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sound_ogg.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_timers.h"
#include "platform/clock.h"
#include "tools/lib/vorbis_writer.h"

namespace sound_testing {

using namespace zgl;

std::string EncodeVorbis(const std::vector<int16_t>& Pcm, int Channels, int Rate) {
  return vorbis_writer::Encode(Pcm, Channels, Rate);
}

std::string EncodeChain(const std::vector<Link>& Links) {
  std::string chain;
  int serial = 1;
  for (const Link& link : Links)
    chain += vorbis_writer::Encode(link.pcm, link.channels, link.rate, 0.5f, serial++);
  return chain;
}

bool WaitFor(const std::function<bool()>& Condition, double TimeoutMs) {
  const double deadline = platform::MonotonicMs() + TimeoutMs;
  while (!Condition()) {
    // After the deadline the condition is asked once more, so a change right at the end still
    // counts.
    if (platform::MonotonicMs() > deadline) return Condition();
    platform::SleepMs(1);
  }
  return true;
}

// ---- the counting track ----

namespace {

struct FakeState {
  int32_t position;
  bool open;
};

FakeState& StateOf(zglTSoundStream& Stream) { return *static_cast<FakeState*>(Stream._data); }

bool FakeOpen(zglTSoundStream& Stream, const std::string&) {
  zgl_GetMem(Stream._data, sizeof(FakeState));
  StateOf(Stream).open = true;
  Stream.Bits = 16;
  Stream.Channels = 1;
  Stream.Frequency = FakeTrack::Frequency;
  Stream.Duration = FakeTrack::Samples * 1000.0 / FakeTrack::Frequency;
  Stream.BufferSize = FakeTrack::BufferSize;
  zgl_GetMem(Stream.Buffer, Stream.BufferSize);
  ++FakeTrack::opens;
  return true;
}

uint32_t FakeRead(zglTSoundStream& Stream, void* Buffer, uint32_t Bytes, bool& End) {
  FakeState& state = StateOf(Stream);
  const int32_t wanted = static_cast<int32_t>(Bytes / 2);
  // With 3000 samples, position 2900 and 4096 bytes asked, 2048 are wanted, 100 are given (200
  // bytes) and End is set.
  const int32_t count = std::min(wanted, FakeTrack::Samples - state.position);
  auto* out = static_cast<int16_t*>(Buffer);
  for (int32_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(state.position + i);
  state.position += count;
  End = count < wanted;
  return static_cast<uint32_t>(count * 2);
}

void FakeSeek(zglTSoundStream& Stream, double Milliseconds) {
  FakeTrack::lastSeek = Milliseconds;
  // Milliseconds become a sample index: 500 ms at 44100 Hz is sample 22050.
  StateOf(Stream).position = static_cast<int32_t>(Milliseconds * FakeTrack::Frequency / 1000);
}

void FakeLoop(zglTSoundStream& Stream) {
  ++FakeTrack::loops;
  StateOf(Stream).position = 0;
}

void FakeClose(zglTSoundStream& Stream) {
  // A stream closed twice, or never opened, adds no second close.
  if (!Stream._data || !StateOf(Stream).open) return;
  StateOf(Stream).open = false;
  ++FakeTrack::closes;
}

}  // namespace

zglTSoundDecoder fakeDecoder{"FAKE", FakeOpen, nullptr, FakeRead, FakeSeek, FakeLoop, FakeClose};

void FakeTrack::Reset() {
  Samples = 3000;
  BufferSize = 4096;
  Frequency = 44100;
  opens = 0;
  closes = 0;
  loops = 0;
  lastSeek = -1;
}

void RegisterFormats() {
  ogg_Register();
  // The memory loader and decoder that follow belong to FAKE; it has no memory loader.
  zgl_Reg(SND_FORMAT_EXTENSION, "FAKE");
  zgl_Reg(SND_FORMAT_MEM_LOADER, nullptr);
  zgl_Reg(SND_FORMAT_DECODER, &fakeDecoder);
}

// ---- fixture ----

void SoundTest::SetUp() {
  zgl_StartUp();
  FakeTrack::Reset();
  RegisterFormats();
  logName = dir.file("log.txt");
  // logFile points into logName, which must outlive the log.
  logFile = logName.data();
  log_Init();
  // LogLines drops everything up to this line.
  log_Add("Begin");  // the line the tests' own lines follow
  ASSERT_TRUE(InitVorbis());
}

void SoundTest::TearDown() {
  snd_Free();
  FreeVorbis();
  log_Close();
  zgl_StartUp();
}

std::vector<std::string> SoundTest::LogLines() const {
  std::vector<std::string> lines;
  const std::string text = dir.read("log.txt");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Only stamped lines are kept, with the stamp through "ms] " cut off; header lines carry none.
    if (line.rfind("[", 0) == 0 && line.find("ms] ") != std::string::npos)
      lines.push_back(line.substr(line.find("ms] ") + 4));
    if (lines.size() == 1 && lines[0] == "Begin") lines.clear();
    at = end + 2;
  }
  return lines;
}

bool SoundTest::LogHas(const std::string& Line) const {
  for (const std::string& line : LogLines())
    if (line == Line) return true;
  return false;
}

// FakeOpen ignores the file, so only its name's extension matters.
std::string SoundTest::FakeFile(const std::string& Name) const { return dir.write(Name, "fake"); }

}  // namespace sound_testing
