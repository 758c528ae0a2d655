/*
 * Unit tests of TMusicSFXEngine run against RecordingSound, a TMusicSound that writes each call as
 * a text line and keeps stream slots 1 to SND_MAX in memory. Each test calls the engine, often
 * with Update and a chosen number of seconds in between. It then compares the recorded lines, the
 * slot states and the tracks' status and volumes. Some tests end streams with End and refill the
 * slots with PlayFile behind the engine's back, to check that the engine leaves alone any slot it
 * no longer owns. One test outside the fixture checks what the engine's destructor stops.
 */
#include "DevuredLib/MusicSFX.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/engine/log_capture.h"

using namespace MusicSFX;

namespace {

// Records every sound call and keeps eight stream slots the way the engine hands them out.
class RecordingSound : public TMusicSound {
 public:
  // State of one stream slot: whether it plays or loops, the last file and volume given to it, and
  // how many times PlayFile started it.
  struct Slot {
    bool playing = false;
    bool looped = false;
    uint32_t starts = 0;
    float volume = 1;
    std::string file;
  };
  // Indexed by stream id from 1 to SND_MAX; entry 0 is never used.
  Slot slots[SND_MAX + 1];
  std::set<std::string> files;
  std::vector<std::string> sounds;  // loaded sound names; a sound is its index + 1
  std::vector<std::string> calls;
  // Effect channels are handed out as 0, 1, 2, … in call order, which is why the PlaySfx results
  // below count up from 0.
  int32_t nextChannel = 0;

  // The sound handle is the 1-based index into sounds cast to a pointer, so it is never null;
  // SoundName reverses the cast to recover the loaded path.
  static zglPSound AsSound(size_t n) { return reinterpret_cast<zglPSound>(n); }
  std::string SoundName(zglPSound sound) { return sounds[reinterpret_cast<size_t>(sound) - 1]; }
  // The stream ends by itself (its slot becomes free).
  void End(int32_t id) { slots[id].playing = false; }

  // Tests fill files to decide which LoadSfx calls find their file.
  bool FileExists(const std::string& name) override { return files.count(name) > 0; }
  // Records the path and the count the engine asks for; the effect tests expect 8.
  zglPSound LoadFromFile(const std::string& name, int32_t count) override {
    calls.push_back("load " + name + " " + std::to_string(count));
    sounds.push_back(name);
    return AsSound(sounds.size());
  }
  // Position and volume are truncated to int in the record, so the expectations show the raw
  // values the engine passes; every effect in these tests is played with -1.
  int32_t Play(zglPSound sound, bool loop, float x, float y, float z, float volume) override {
    calls.push_back("play " + SoundName(sound) + (loop ? " looped" : "") + " at " + std::to_string(int(x)) +
                    "," + std::to_string(int(y)) + " volume " + std::to_string(int(volume)));
    return nextChannel++;
  }
  void Stop(zglPSound sound, int32_t id) override {
    calls.push_back("stop " + SoundName(sound) + " " + std::to_string(id));
  }
  // An id from 1 to SND_MAX sets that slot; SND_ALL_STREAMS sets every slot and
  // SND_ALL_STREAMS_LOOPED only the looping ones. Only ids below 1 are recorded, and those are
  // what the SetMusicVolume test compares.
  void SetVolume(zglPSound sound, int32_t id, float volume) override {
    if (id >= 1 && id <= SND_MAX) slots[id].volume = volume;
    for (int32_t i = 1; i <= SND_MAX; ++i)
      if (id == SND_ALL_STREAMS || (id == SND_ALL_STREAMS_LOOPED && slots[i].looped))
        slots[i].volume = volume;
    if (id < 1) calls.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
  }
  // Only SND_STATE_PLAYING on a valid slot can answer 1; any other query or id gives 0.
  int32_t Get(zglPSound, int32_t id, int32_t what) override {
    return id >= 1 && id <= SND_MAX && what == SND_STATE_PLAYING && slots[id].playing ? 1 : 0;
  }
  // Takes the lowest slot that is not playing, like the engine, and counts the start; -1 once all
  // SND_MAX slots are busy.
  int32_t PlayFile(const std::string& name, bool loop, float volume) override {
    for (int32_t id = 1; id <= SND_MAX; ++id) {
      if (slots[id].playing) continue;
      slots[id].playing = true;
      slots[id].looped = loop;
      slots[id].file = name;
      slots[id].volume = volume;
      ++slots[id].starts;
      calls.push_back("stream " + name + " -> " + std::to_string(id));
      return id;
    }
    return -1;
  }
  // Recorded for any id, even one out of range, so tests can see every stop the engine sends.
  void StopStream(int32_t id) override {
    calls.push_back("stop stream " + std::to_string(id));
    if (id >= 1 && id <= SND_MAX) slots[id].playing = false;
  }
  uint32_t StreamStarts(int32_t id) override { return id >= 1 && id <= SND_MAX ? slots[id].starts : 0; }
};

// sound is declared before engine, so it is built first and destroyed last; the engine can still
// reach it while it is being destroyed.
struct MusicSFXFixture : testing::Test {
  RecordingSound sound;
  TMusicSFXEngine engine{sound};
  // True if any recorded line equals call exactly.
  bool Called(const std::string& call) const {
    return std::find(sound.calls.begin(), sound.calls.end(), call) != sound.calls.end();
  }
};

using MusicSFX_Music = MusicSFXFixture;
using MusicSFX_Effects = MusicSFXFixture;
using MusicSFX_Ambient = MusicSFXFixture;
using MusicSFX_Streams = MusicSFXFixture;

}  // namespace

TEST_F(MusicSFX_Music, PlayingWithoutFadeAndAgain) {
  TGameMusic* menu = engine.LoadMusic("menu", "music/menu.ogg");
  EXPECT_TRUE(engine.MusicLoaded("menu"));
  // Music names are compared with case, unlike effect names.
  EXPECT_FALSE(engine.MusicLoaded("MENU"));
  EXPECT_EQ(nullptr, engine.PlayMusic("absent", 1, false, false));
  // A volume of 80 is taken as a percent: 0.8.
  EXPECT_EQ(menu, engine.PlayMusic("menu", 80, false, true));
  EXPECT_EQ(msPlay, menu->GetStatus());
  EXPECT_EQ(1, menu->MusicIndex);
  EXPECT_FLOAT_EQ(0.8f, menu->GetVolumeFinal());
  EXPECT_FALSE(sound.slots[1].looped);  // played once, not looped, without a fade
  sound.calls.clear();
  // Asking for the track that already plays makes no sound call, and its fade and loop arguments
  // are ignored.
  EXPECT_EQ(menu, engine.PlayMusic("menu", 1, true, true));
  EXPECT_TRUE(sound.calls.empty());
  EXPECT_EQ(msPlay, menu->GetStatus());
  EXPECT_TRUE(engine.PlayingMusic());
  // The stream ends: the track stops.
  sound.End(1);
  // Update sees that slot 1 no longer plays and moves the track to msStop.
  engine.Update(0.1f);
  EXPECT_EQ(msStop, menu->GetStatus());
  EXPECT_FALSE(engine.PlayingMusic());
}

TEST_F(MusicSFX_Music, CrossFade) {
  TGameMusic* a = engine.LoadMusic("a", "a.ogg");
  TGameMusic* b = engine.LoadMusic("b", "b.ogg");
  engine.PlayMusic("a", 1, false, false);
  EXPECT_EQ(b, engine.PlayMusic("b", 1, true, true));
  EXPECT_EQ(msFadingOut, a->GetStatus());
  EXPECT_EQ(msFadingIn, b->GetStatus());
  // Both tracks count: A while it fades out and B while it waits for its stream.
  EXPECT_EQ(2, engine.getTocando());
  // A loses a quarter per second; B waits without a stream until A has stopped.
  const float aVolumes[] = {0.75f, 0.5f, 0.25f};
  // With speed 1, each second of Update takes 0.25 off A, and the slot's volume follows: 1 → 0.75
  // → 0.5 → 0.25.
  for (float volume : aVolumes) {
    engine.Update(1);
    EXPECT_FLOAT_EQ(volume, a->GetVolumeMusica());
    EXPECT_FLOAT_EQ(volume, sound.slots[1].volume);
    EXPECT_EQ(-1, b->MusicIndex);
  }
  // The fourth second brings A to 0, so it stops and its stream is stopped.
  engine.Update(1);
  EXPECT_EQ(msStop, a->GetStatus());
  EXPECT_TRUE(Called("stop stream 1"));
  EXPECT_EQ(-1, b->MusicIndex);
  engine.Update(1);  // B's stream starts, looped, at volume 0
  EXPECT_EQ(1, b->MusicIndex);
  EXPECT_TRUE(sound.slots[1].looped);
  EXPECT_EQ(0.0f, sound.slots[1].volume);
  // B rises 0.25 in half a second. The next 1.4 s would bring it to 0.95, which is within 0.05 of
  // 1, so it snaps to 1 and plays.
  engine.Update(0.5f);
  EXPECT_FLOAT_EQ(0.25f, sound.slots[1].volume);
  engine.Update(1.4f);  // 0.95: within 0.05 of the target
  EXPECT_EQ(msPlay, b->GetStatus());
  EXPECT_EQ(1.0f, b->GetVolumeMusica());
  EXPECT_EQ(1.0f, sound.slots[1].volume);
  EXPECT_EQ(1.0f, b->FadeInSpeed);
}

TEST_F(MusicSFX_Music, VolumesAndStopping) {
  TGameMusic* a = engine.LoadMusic("a", "a.ogg");
  TGameMusic* b = engine.LoadMusic("b", "b.ogg");
  a->SetVolumeFinal(80);
  EXPECT_FLOAT_EQ(0.8f, a->GetVolumeFinal());
  // A value above 100 is not kept as given: 5000 reads back as 0.5.
  a->SetVolumeFinal(5000);
  EXPECT_FLOAT_EQ(0.5f, a->GetVolumeFinal());
  engine.PlayMusic("a", 1, false, false);
  sound.calls.clear();
  // Every loaded track takes the new volume, but only the playing one causes sound calls.
  engine.SetMusicVolume(40);
  EXPECT_FLOAT_EQ(0.4f, a->GetVolumeMusica());
  EXPECT_FLOAT_EQ(0.4f, b->GetVolumeMusica());
  // Only the playing track reaches the engine: all streams, then the looping ones.
  EXPECT_EQ((std::vector<std::string>{"volume -3 0.400000", "volume -4 0.400000"}), sound.calls);
  // StopAll(true) fades out at speed 1 instead of stopping at once.
  engine.StopAll(true);
  EXPECT_EQ(msFadingOut, a->GetStatus());
  EXPECT_EQ(1.0f, a->FadeOutSpeed);
  // FadeInMusicas leaves a track that is fading out as it is.
  engine.FadeInMusicas(1);
  EXPECT_EQ(msFadingOut, a->GetStatus());
  a->SetStatus(msPlay);
  // FadeOutMusicas takes its argument as the fade-out speed.
  engine.FadeOutMusicas(2);
  EXPECT_EQ(2.0f, a->FadeOutSpeed);
  a->SetStatus(msPlay);
  // StopAll(false) stops at once and frees slot 1.
  engine.StopAll(false);
  EXPECT_EQ(msStop, a->GetStatus());
  EXPECT_FALSE(sound.slots[1].playing);
}

TEST_F(MusicSFX_Effects, ByNameWithRepeatGuard) {
  sound.files = {"sfx/click.ogg", "sfx/match.ogg"};
  engine.LoadSfx("Click", "sfx/click.ogg");
  engine.LoadSfx("click", "sfx/match.ogg");  // the name is taken
  engine.LoadSfx("gone", "sfx/gone.ogg");    // no such file
  engine.LoadSfx("sfx_match", "sfx/match.ogg");
  EXPECT_EQ(2u, engine.Effects().size());
  EXPECT_EQ((std::vector<std::string>{"load sfx/click.ogg 8", "load sfx/match.ogg 8"}), sound.calls);
  // Effect names are matched without regard to case.
  EXPECT_TRUE(engine.SfxLoaded("CLICK"));
  EXPECT_FALSE(engine.SfxLoaded("gone"));
  sound.calls.clear();

  // The first play gets channel 0 from the recorder.
  EXPECT_EQ(0, engine.PlaySfx("CLICK", 0.2f, 10, 20, false));
  EXPECT_EQ(-1, engine.PlaySfx("CLICK", 1, 0, 0, false));  // the same name again at once
  EXPECT_EQ(1, engine.PlaySfx("sfx_match", 1, 0, 0, true));
  // An unknown name plays nothing and does not count as the last name played.
  EXPECT_EQ(-1, engine.PlaySfx("nothing", 1, 0, 0, false));
  engine.Update(0.03f);
  // After 0.03 s the guard would still hold, but a different name played in between, so CLICK
  // plays again.
  EXPECT_EQ(2, engine.PlaySfx("CLICK", 1, 0, 0, false));  // a different name came between
  EXPECT_EQ(-1, engine.PlaySfx("CLICK", 1, 0, 0, false));
  // After a further 0.06 s with no other name in between, the same name plays again, so the guard
  // also ends with time.
  engine.Update(0.06f);
  EXPECT_EQ(3, engine.PlaySfx("CLICK", 1, 0, 0, false));
  EXPECT_EQ((std::vector<std::string>{
                "play sfx/click.ogg at 10,20 volume -1", "play sfx/match.ogg looped at 0,0 volume -1",
                "play sfx/click.ogg at 0,0 volume -1", "play sfx/click.ogg at 0,0 volume -1"}),
            sound.calls);
  sound.calls.clear();
  // A stop by name is matched without case and sends id -1 for the whole sound.
  engine.StopSfx("Sfx_Match");
  // A channel number goes to the sound it was handed out for.
  engine.StopSfx(1);   // the channel the match sound played on
  engine.StopSfx(42);  // never answered: nothing
  // StopAllSfx stops each loaded sound with id -1, in load order.
  engine.StopAllSfx(true);
  EXPECT_EQ((std::vector<std::string>{"stop sfx/match.ogg -1", "stop sfx/match.ogg 1",
                                      "stop sfx/click.ogg -1", "stop sfx/match.ogg -1"}),
            sound.calls);
}

// Two names may share a file: each plays it, and a missing one is told once however many names
// ask for it, and however often.
TEST_F(MusicSFX_Effects, NamesSharingAFilePlayItAndAMissingOneIsToldOnce) {
  testing_support::LogCapture log;
  sound.files = {"sfx/click.ogg"};
  for (const char* name : {"sfx_click", "click"}) {
    engine.LoadSfx(name, "sfx/click.ogg");
    // The backslash path and the forward-slash path on the next line are the same missing file. It
    // is reported once, with forward slashes.
    engine.LoadSfx(std::string(name) + "_gone", "sfx\\gone.ogg");
  }
  engine.LoadSfx("click_gone", "sfx/gone.ogg");
  EXPECT_EQ((std::vector<std::string>{"Cannot read \"sfx/gone.ogg\""}), log.Lines());
  sound.calls.clear();
  // Names that share a file each play it, on their own channels.
  EXPECT_EQ(0, engine.PlaySfx("sfx_click", 1, 0, 0, false));
  EXPECT_EQ(1, engine.PlaySfx("click", 1, 0, 0, false));
  EXPECT_EQ(-1, engine.PlaySfx("sfx_click_gone", 1, 0, 0, false));
  EXPECT_EQ((std::vector<std::string>{"play sfx/click.ogg at 0,0 volume -1",
                                      "play sfx/click.ogg at 0,0 volume -1"}),
            sound.calls);
}

TEST_F(MusicSFX_Ambient, FadesInAndRemovesItselfWhenSilent) {
  // The ambient stream starts at volume 0 and fades in over the following updates.
  int32_t id = engine.PlaySomAmbiente("amb/wind.ogg", 1, true);
  EXPECT_EQ(1, id);
  ASSERT_EQ(1u, engine.Ambients().size());
  EXPECT_EQ(75.0f, engine.Ambients()[0]->GetVolumeEsperado());
  EXPECT_EQ(0.0f, sound.slots[1].volume);
  // It rises 0.25 for each quarter second and holds at 0.75.
  const float volumes[] = {0.25f, 0.5f, 0.75f, 0.75f};
  for (float volume : volumes) {
    engine.Update(0.25f);
    EXPECT_FLOAT_EQ(volume, sound.slots[1].volume);
  }
  // A request for the same file at volume 0 returns the same id and fades that stream out without
  // starting it again.
  EXPECT_EQ(id, engine.PlaySomAmbiente("amb/wind.ogg", 0, true));  // fades out, no restart
  EXPECT_EQ(1u, sound.slots[1].starts);
  // From 0.75 it loses 0.5 in half a second, and the next quarter second brings it to 0. The
  // ambient is then removed and its stream stopped.
  engine.Update(0.5f);
  EXPECT_FLOAT_EQ(0.25f, sound.slots[1].volume);
  EXPECT_EQ(1u, engine.Ambients().size());
  engine.Update(0.25f);
  EXPECT_TRUE(engine.Ambients().empty());
  EXPECT_TRUE(Called("stop stream 1"));
}

TEST_F(MusicSFX_Streams, PlayAndStopByIndex) {
  // Volume 0 starts nothing and returns -1 without any sound call.
  EXPECT_EQ(-1, engine.PlayStream("voice.ogg", 0, false));
  EXPECT_TRUE(sound.calls.empty());
  int32_t id = engine.PlayStream("voice.ogg", 0.5f, false);
  EXPECT_EQ(1, id);
  EXPECT_EQ(0.5f, sound.slots[1].volume);
  engine.StopStream(id);
  EXPECT_FALSE(sound.slots[id].playing);
  engine.PlayStream("x.ogg", 1, false);
  engine.PlayStream("y.ogg", 1, false);
  // StopAllStream stops every stream started through PlayStream.
  engine.StopAllStream();
  EXPECT_FALSE(sound.slots[1].playing);
  EXPECT_FALSE(sound.slots[2].playing);
}

TEST_F(MusicSFX_Streams, StaleStreamLeavesTheNewOneAlone) {
  TGameMusic* track = engine.LoadMusic("t", "t.ogg");
  engine.PlayMusic("t", 1, false, false);
  int32_t voice = engine.PlayStream("voice.ogg", 1, false);
  int32_t wind = engine.PlaySomAmbiente("wind.ogg", 1, true);
  ASSERT_EQ((std::vector<int32_t>{1, 2, 3}), (std::vector<int32_t>{track->MusicIndex, voice, wind}));
  // All three end by themselves; other sounds take their slots before the manager looks.
  sound.End(1);
  sound.End(2);
  sound.End(3);
  EXPECT_EQ(1, sound.PlayFile("other1.ogg", true, 1));
  EXPECT_EQ(2, sound.PlayFile("other2.ogg", true, 1));
  EXPECT_EQ(3, sound.PlayFile("other3.ogg", true, 1));
  sound.calls.clear();
  // None of these stops reaches the recorder, because the slots now belong to the other sounds.
  // The ambient fades out and is removed without touching slot 3 either.
  track->Stop();
  engine.StopStream(voice);
  engine.PlaySomAmbiente("wind.ogg", 0, true);
  for (int i = 0; i < 4; ++i) engine.Update(0.5f);
  EXPECT_TRUE(engine.Ambients().empty());
  EXPECT_TRUE(sound.calls.empty()) << sound.calls.front();
  for (int32_t id = 1; id <= 3; ++id) {
    EXPECT_TRUE(sound.slots[id].playing) << id;
    EXPECT_EQ(1.0f, sound.slots[id].volume) << id;
  }
  // A track still "playing" whose slot went on to another sound stops without touching it.
  engine.PlayMusic("t", 1, false, false);
  // Slots 1 to 3 are taken by the other sounds, so the track gets slot 4.
  ASSERT_EQ(4, track->MusicIndex);
  sound.End(4);
  sound.PlayFile("other4.ogg", false, 1);
  // Update sees the track's stream ended and stops the track, leaving other4 playing on slot 4.
  engine.Update(0.1f);
  EXPECT_EQ(msStop, track->GetStatus());
  EXPECT_TRUE(sound.slots[4].playing);
}

TEST(MusicSFX_Lifetime, DestructionStopsAmbientStreamsOnly) {
  RecordingSound sound;
  {
    TMusicSFXEngine engine(sound);
    engine.LoadMusic("t", "t.ogg");
    engine.PlayMusic("t", 1, false, false);
    engine.PlaySomAmbiente("wind.ogg", 1, true);
    sound.calls.clear();
  }
  // Of the two streams, the destructor stops only the ambient one, on slot 2.
  EXPECT_EQ(std::vector<std::string>{"stop stream 2"}, sound.calls);
  EXPECT_TRUE(sound.slots[1].playing);  // the engine's own shutdown stops the track's stream
}
