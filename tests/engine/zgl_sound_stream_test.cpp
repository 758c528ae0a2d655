// Streams on the eight slots with their worker threads, on OpenAL Soft's null device. The uploads
// to the slot buffers are recorded on their way to OpenAL.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/zgl_sound.h"
#include "engine/zgl_sound_openal.h"
#include "engine/zgl_timers.h"
#include "tests/engine/sound_support.h"
#include "tools/lib/damaged_media.h"

namespace zgl {
namespace {

using sound_testing::FakeTrack;
using sound_testing::SoundTest;
using sound_testing::WaitFor;

// What reached the stream sources: every upload's samples in order, and the play calls.
struct Recorder {
  // Guards both lists: the hooks may run on stream worker threads while the test thread reads the
  // counts.
  std::mutex lock;
  std::vector<int16_t> samples;
  std::vector<uint32_t> plays;
  // The real OpenAL entry points, saved in SetUp so each hook can forward to them after recording;
  // the hooks are captureless lambdas converted to function pointers, so they can reach these only
  // through the global recorder.
  decltype(zglTOpenALApi::alBufferData) realBufferData = nullptr;
  decltype(zglTOpenALApi::alSourcePlay) realSourcePlay = nullptr;

  // Counts 16-bit samples uploaded so far, summed over every buffer and slot.
  size_t SampleCount() {
    std::lock_guard<std::mutex> guard(lock);
    return samples.size();
  }
  // Counts alSourcePlay calls on one source, so restarts after the source ran dry add to it.
  size_t PlaysOf(uint32_t Source) {
    std::lock_guard<std::mutex> guard(lock);
    size_t count = 0;
    for (uint32_t s : plays) count += s == Source;
    return count;
  }
};
// A single global, because the hooks cannot capture; SetUp clears its lists before each test.
Recorder recorder;

class StreamTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The hooks are installed after snd_Init, so the saved pointers are the ones init set in oal.
    ASSERT_TRUE(snd_Init());
    recorder.samples.clear();
    recorder.plays.clear();
    recorder.realBufferData = oal.alBufferData;
    recorder.realSourcePlay = oal.alSourcePlay;
    oal.alBufferData = [](ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
      {
        std::lock_guard<std::mutex> guard(recorder.lock);
        const auto* pcm = static_cast<const int16_t*>(data);
        // The size is in bytes and each sample takes two, so a 4096-byte upload records 2048
        // samples.
        recorder.samples.insert(recorder.samples.end(), pcm, pcm + size / 2);
      }
      // Forwarded after the lock is released, so the real call never runs under it.
      recorder.realBufferData(buffer, format, data, size, freq);
    };
    oal.alSourcePlay = [](ALuint source) {
      {
        std::lock_guard<std::mutex> guard(recorder.lock);
        recorder.plays.push_back(source);
      }
      recorder.realSourcePlay(source);
    };
  }
  // Keeps the main loop's upkeep going while waiting.
  bool WaitWithMainLoop(const std::function<bool()>& Condition, double TimeoutMs = 10000) {
    // Each poll runs snd_MainLoop before testing the condition; plain WaitFor only polls and
    // leaves main-loop work undone.
    return WaitFor(
        [&] {
          snd_MainLoop();
          return Condition();
        },
        TimeoutMs);
  }
};

class ZglSoundStream_Loop : public StreamTest {};

TEST_F(ZglSoundStream_Loop, UploadsRepeatTheTrackWithNoGapAndNoRepeatedHead) {
  // 3000 samples end inside a 2048-sample buffer; 2048 samples end on a buffer boundary.
  for (int32_t samples : {3000, 2048}) {
    FakeTrack::Samples = samples;
    FakeTrack::loops = 0;
    recorder.samples.clear();
    const int32_t id = snd_PlayFile(FakeFile("track.fake"), true);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(snd_Get(nullptr, id, SND_STATE_LOOPED), 1);
    // Waits for at least four full passes of the track to be uploaded, so several wraps are
    // checked.
    ASSERT_TRUE(WaitFor([&] { return recorder.SampleCount() >= static_cast<size_t>(4 * samples); }));
    snd_StopStream(id);
    std::lock_guard<std::mutex> guard(recorder.lock);
    // The fake track's sample k holds k, so uploaded sample i must be i % samples. With 3000,
    // sample 3000 must be 0; a gap or a repeated head breaks the run. With 2048, each wrap falls
    // exactly on a buffer end.
    for (size_t i = 0; i < recorder.samples.size(); ++i)
      ASSERT_EQ(recorder.samples[i], static_cast<int16_t>(i % samples))
          << "samples " << samples << " at " << i;
    // Each wrap restarted the decoder once (the last may be a wrap whose samples were not uploaded).
    const auto wraps = static_cast<int32_t>(recorder.samples.size() / samples);
    // wraps is whole passes uploaded; e.g. 9000 uploaded samples of 3000 gives 3, so 2 to 4
    // restarts are accepted.
    EXPECT_GE(FakeTrack::loops.load(), wraps - 1);
    EXPECT_LE(FakeTrack::loops.load(), wraps + 1);
  }
}

TEST_F(ZglSoundStream_Loop, StarvedSourceStartsAgain) {
  FakeTrack::Samples = 100000;
  FakeTrack::BufferSize = 256;  // 3 ms a buffer: the source runs dry between two wake-ups
  const int32_t id = snd_PlayFile(FakeFile("track.fake"), true);
  ASSERT_EQ(id, 1);
  // Three or more play calls on the slot's source show the worker restarted it after it ran dry.
  EXPECT_TRUE(WaitFor([&] { return recorder.PlaysOf(sfSource[id]) >= 3; }));
  EXPECT_TRUE(WaitFor([&] { return snd_Get(nullptr, id, SND_STATE_PLAYING) == 1; }));
}

class ZglSoundStream_Slots : public StreamTest {};

TEST_F(ZglSoundStream_Slots, NinthStreamIsRefused) {
  FakeTrack::Samples = 1000000;
  // Stream ids run 1..SND_MAX and are handed out in order while all slots stay busy.
  for (int32_t i = 1; i <= SND_MAX; ++i) EXPECT_EQ(snd_PlayFile(FakeFile("t.fake"), true), i);
  EXPECT_EQ(snd_PlayFile(FakeFile("t.fake"), true), -1);
  EXPECT_EQ(snd_Get(nullptr, 8, SND_STATE_LOOPED), 1);  // the last slot answers like any other
  // 1000000 samples at 44100 a second is 22675.7 ms, reported as 22676.
  EXPECT_EQ(snd_Get(nullptr, 8, SND_INFO_DURATION), 22676);
  // Ids outside 1..8 are refused everywhere.
  for (int32_t id : {0, 9, -5}) {
    EXPECT_EQ(snd_Get(nullptr, id, SND_STATE_PLAYING), 0);
    snd_StopStream(id);
    snd_PauseStream(id);
    snd_ResumeStream(id);
  }
  // Slot 3 is then the only free slot, so snd_GetStreamID reports it.
  snd_StopStream(3);
  EXPECT_EQ(snd_GetStreamID(), 3);
}

TEST_F(ZglSoundStream_Slots, StopReturnsOnlyAfterTheDecoderClosed) {
  FakeTrack::Samples = 1000000;
  const int32_t id = snd_PlayFile(FakeFile("t.fake"), true);
  ASSERT_EQ(id, 1);
  snd_StopStream(id);
  // Checked with no wait: snd_StopStream has already closed the decoder when it returns.
  EXPECT_EQ(FakeTrack::closes.load(), 1);
  EXPECT_EQ(sfEvent[id], nullptr);
  EXPECT_EQ(snd_Get(nullptr, id, SND_STATE_PLAYING), 0);
  // A second stop on an empty slot must not close the decoder again.
  snd_StopStream(id);  // already stopped: nothing more
  EXPECT_EQ(FakeTrack::closes.load(), 1);
}

TEST_F(ZglSoundStream_Slots, StreamWithoutLoopEndsAfterItsLastBuffersAndFreesItsSlot) {
  // 6615 samples at 44.1 a millisecond is 150 ms.
  FakeTrack::Samples = 6615;  // 150 ms
  const int32_t id = snd_PlayFile(FakeFile("short.fake"), false);
  ASSERT_EQ(id, 1);
  EXPECT_EQ(snd_Get(nullptr, id, SND_INFO_DURATION), 150);
  // _playing drops once the decoder reaches its end; percent and time must then read full, 100 and
  // 150.
  ASSERT_TRUE(WaitWithMainLoop([&] { return !sfStream[id]._playing; }));
  EXPECT_EQ(snd_Get(nullptr, id, SND_STATE_PERCENT), 100);
  EXPECT_EQ(snd_Get(nullptr, id, SND_STATE_TIME), 150);
  // The reported state only reaches 0 after the main loop has seen the last buffers played.
  EXPECT_TRUE(WaitWithMainLoop([&] { return snd_Get(nullptr, id, SND_STATE_PLAYING) == 0; }));
  // The slot is free again, so snd_GetStreamID returns the same id.
  EXPECT_TRUE(WaitFor([&] { return snd_GetStreamID() == id; }));  // the ended worker is joined
  EXPECT_EQ(FakeTrack::closes.load(), 1);
  // Exactly the track's samples: nothing padded or repeated at the end.
  EXPECT_EQ(recorder.SampleCount(), 6615u);
}

TEST_F(ZglSoundStream_Slots, ReusedSlotWithAMissingFileKeepsNothingOfTheOldStream) {
  FakeTrack::Samples = 2000;
  const int32_t id = snd_PlayFile(FakeFile("short.fake"), false);
  ASSERT_EQ(id, 1);
  // Waits until the ended stream has freed slot 1, so the missing file takes that reused slot.
  ASSERT_TRUE(WaitFor([&] { return snd_GetStreamID() == id; }));
  const std::string missing = dir.file("missing.fake");
  // A file that cannot be read fails before any decoder opens, and the reused slot must keep no
  // decoder or data of the old stream.
  EXPECT_EQ(snd_PlayFile(missing), -1);
  EXPECT_TRUE(LogHas("Cannot read \"" + missing + "\""));
  EXPECT_EQ(sfStream[id]._decoder, nullptr);
  EXPECT_EQ(sfStream[id]._data, nullptr);
  EXPECT_EQ(snd_PlayFile(missing), -1);  // again: nothing freed twice
  const std::string unknown = dir.write("a.xyz", "x");
  EXPECT_EQ(snd_PlayFile(unknown), -1);
  EXPECT_TRUE(LogHas("Cannot play: \"" + unknown + "\""));
  EXPECT_EQ(snd_PlayFile(FakeFile("again.fake"), true), id);
  snd_Free();
  // Only short.fake and again.fake opened the fake decoder; the missing and unknown files never
  // reached it.
  EXPECT_EQ(FakeTrack::opens.load(), 2);
  EXPECT_EQ(FakeTrack::closes.load(), 2);
}

TEST_F(ZglSoundStream_Slots, SwitchedOffStreamsDoNotStart) {
  // With sndCanPlayFile off, snd_PlayFile refuses with -1 and takes no slot; id 1 is still free
  // afterwards.
  sndCanPlayFile = false;
  EXPECT_EQ(snd_PlayFile(FakeFile("t.fake")), -1);
  sndCanPlayFile = true;
  EXPECT_EQ(snd_PlayFile(FakeFile("t.fake")), 1);
}

class ZglSoundStream_Pause : public StreamTest {};

TEST_F(ZglSoundStream_Pause, PausedTimeIsNotCounted) {
  FakeTrack::Samples = 1000000;
  const int32_t id = snd_PlayFile(FakeFile("t.fake"), true);
  // Lets about 20 ms of play time accumulate first, so a frozen time is tell-tale.
  ASSERT_TRUE(WaitWithMainLoop([&] { return snd_Get(nullptr, id, SND_STATE_TIME) >= 20; }));
  snd_PauseStream(id);
  const int32_t paused = snd_Get(nullptr, id, SND_STATE_TIME);
  // Waits 150 ms of ticks while paused; the reported time must not move.
  const double until = timer_GetTicks() + 150;
  WaitWithMainLoop([&] { return timer_GetTicks() > until; });
  EXPECT_EQ(snd_Get(nullptr, id, SND_STATE_TIME), paused);
  EXPECT_EQ(snd_Get(nullptr, id, SND_STATE_PLAYING), 0);
  snd_ResumeStream(id);
  // Counting resumes from the paused time, not from the wall clock.
  EXPECT_TRUE(WaitWithMainLoop([&] { return snd_Get(nullptr, id, SND_STATE_TIME) >= paused + 20; }));
}

TEST_F(ZglSoundStream_Pause, FocusPausesAndResumesOnlyWhatItPaused) {
  FakeTrack::Samples = 1000000;
  const int32_t a = snd_PlayFile(FakeFile("a.fake"), true);
  const int32_t b = snd_PlayFile(FakeFile("b.fake"), true);
  snd_PauseStream(b);  // the program's own pause
  // Losing the focus pauses a and marks it _waiting; b was already paused by the program, so it is
  // not marked and the focus will not resume it.
  snd_AutoPause(false);
  EXPECT_TRUE(sfStream[a]._paused);
  EXPECT_TRUE(sfStream[a]._waiting);
  EXPECT_FALSE(sfStream[b]._waiting);
  // While a stream waits for the focus, the program's resume leaves it paused.
  snd_ResumeStream(a);  // an auto-paused stream waits for the focus
  EXPECT_TRUE(sfStream[a]._paused);
  snd_AutoPause(true);
  EXPECT_FALSE(sfStream[a]._paused);
  EXPECT_FALSE(sfStream[a]._waiting);
  EXPECT_TRUE(sfStream[b]._paused);
  EXPECT_TRUE(WaitFor([&] { return snd_Get(nullptr, a, SND_STATE_PLAYING) == 1; }));
  EXPECT_EQ(snd_Get(nullptr, b, SND_STATE_PLAYING), 0);
}

class ZglSoundStream_Control : public StreamTest {};

TEST_F(ZglSoundStream_Control, VolumesOfOneAllAndLoopingStreams) {
  FakeTrack::Samples = 1000000;
  snd_PlayFile(FakeFile("a.fake"), true);
  snd_PlayFile(FakeFile("b.fake"), false);
  snd_SetVolume(nullptr, 2, 0.3f);
  EXPECT_FLOAT_EQ(sfVolumes[2], 0.3f);
  // Only looped streams change (1 loops, 2 does not), and the streams' default sfVolume stays 1.
  snd_SetVolume(nullptr, SND_ALL_STREAMS_LOOPED, 0.2f);
  EXPECT_FLOAT_EQ(sfVolumes[1], 0.2f);
  EXPECT_FLOAT_EQ(sfVolumes[2], 0.3f);
  EXPECT_FLOAT_EQ(sfVolume, 1.0f);
  // SND_ALL_STREAMS sets every slot, empty ones too, and also the default sfVolume.
  snd_SetVolume(nullptr, SND_ALL_STREAMS, 0.6f);
  for (int32_t id = 1; id <= SND_MAX; ++id) EXPECT_FLOAT_EQ(sfVolumes[id], 0.6f);
  EXPECT_FLOAT_EQ(sfVolume, 0.6f);
}

TEST_F(ZglSoundStream_Control, PendingSeekRestartsFromThere) {
  FakeTrack::Samples = 441000;  // 10 s
  const int32_t id = snd_PlayFile(FakeFile("t.fake"), true);
  // A pending seek in milliseconds; the worker seeks the decoder and resets it to 0 once done.
  sfSeek[id] = 5000.0;
  ASSERT_TRUE(WaitFor([&] { return sfSeek[id].load() == 0; }));
  EXPECT_EQ(FakeTrack::lastSeek.load(), 5000.0);
  EXPECT_GE(snd_Get(nullptr, id, SND_STATE_TIME), 5000);
  EXPECT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> guard(recorder.lock);
    for (int16_t s : recorder.samples)
      if (s == static_cast<int16_t>(220500)) return true;  // the first sample after the seek
    return false;
  }));
}

TEST_F(ZglSoundStream_Control, OggFileStreams) {
  const std::string name = dir.write(
      "music.ogg", sound_testing::EncodeVorbis(sound_testing::Tone(440, 22050, 44100, 2), 2, 44100));
  const int32_t id = snd_PlayFile(name, true, 0.5f);
  ASSERT_EQ(id, 1);
  EXPECT_EQ(snd_Get(nullptr, id, SND_INFO_DURATION), 500);
  // 3 × 22050 frames × 2 channels: three passes uploaded, so the loop wrapped at least twice.
  EXPECT_TRUE(WaitFor([&] { return recorder.SampleCount() >= 3 * 22050 * 2; }));  // looped twice
  snd_StopStream(id);
  // 5000 bytes of 'x' hold no Ogg data, so the stream is refused at start and logged.
  const std::string broken = dir.write("broken.ogg", std::string(5000, 'x'));
  EXPECT_EQ(snd_PlayFile(broken), -1);
  EXPECT_TRUE(LogHas("Cannot play: \"" + broken + "\""));
}

// A music file with one byte changed inside a page (its checksum made anew) left a codebook that
// libvorbis cannot build; playing it divided by zero on the main thread. It is refused at the start
// and logged, and the stream already playing goes on.
TEST_F(ZglSoundStream_Control, DamagedOggFileIsRefusedAndOtherStreamsPlayOn) {
  const int32_t playing = snd_PlayFile(FakeFile("track.fake"), true);
  ASSERT_EQ(playing, 1);
  const std::string damaged = dir.write("damaged.ogg", tools::ToneWithIncompleteCodebook());
  EXPECT_EQ(snd_PlayFile(damaged), -1);
  EXPECT_TRUE(LogHas("Ogg: a codebook of the Vorbis stream cannot be decoded"));
  EXPECT_TRUE(LogHas("Cannot play: \"" + damaged + "\""));
  // New uploads after the refusal show the first stream's worker still running.
  const size_t uploaded = recorder.SampleCount();
  EXPECT_TRUE(WaitFor([&] { return recorder.SampleCount() > uploaded; }));
  EXPECT_EQ(snd_Get(nullptr, playing, SND_STATE_LOOPED), 1);
}

}  // namespace
}  // namespace zgl
