/*
 * Renders the game's effects, music tracks and tutorial narration to Ogg Vorbis files. Each effect
 * is a function that builds a mono Mix from sound_synth primitives with its own fixed Rng seed and
 * passes the result through Finish. MusicTracks, SoundEffects and Narrations pair a relative
 * output path with a generator. WriteSounds calls each generator only when it reaches that file,
 * encodes the mix and writes it under a data folder. Music comes from game_music::Compose, with
 * Song settings built by MakeSong.
 */
#include "tools/lib/game_sounds.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/lib/game_music.h"
#include "tools/lib/vorbis_writer.h"

namespace game_sounds {

using namespace sound_synth;
using game_music::Lead;
using game_music::Song;

namespace {

// Peak level passed to Master for every effect that goes through Finish.
constexpr double kEffectPeak = 0.9;

// Applies reverb, then a short fade at both ends, then mastering. A Wet of 0 skips reverb
// entirely, as TypeTick does.
Mix Finish(Mix Out, double Room = 0.4, double Wet = 0.15) {
  if (Wet > 0) Reverb(Out, Room, Wet);
  Fade(Out, 0.002, 0.03);
  Master(Out, kEffectPeak);
  return Out;
}

// Percussive envelope with a near-instant first stage, a zero third value and a last stage half
// the decay: Hit(0.03) is {0.001, 0.03, 0, 0.015}.
Envelope Hit(double Decay) { return Envelope{0.001, Decay, 0, Decay * 0.5}; }

// ---- interface sounds

Mix Click() {
  Mix out(0.12, 1);
  // Each effect seeds its own local Rng with a distinct constant, so effects share no draws and
  // editing one leaves the others unchanged.
  Rng random(1);
  NoiseSweep(out, 0, 0.004, 5000, 5000, 1.2, 0.6, Hit(0.006), 0, random);
  ToneSweep(out, 0, 0.03, 2200, 1800, 0.5, Wave::Sine, Hit(0.03), 0);
  return Finish(std::move(out), 0.2, 0.05);
}

Mix CloseMenu() {
  Mix out(0.35, 1);
  Rng random(2);
  NoiseSweep(out, 0, 0.2, 2500, 500, 1.5, 0.5, Envelope{0.02, 0.15, 0.2, 0.1}, 0, random);
  ToneSweep(out, 0.02, 0.08, 900, 600, 0.35, Wave::Sine, Hit(0.08), 0);
  return Finish(std::move(out));
}

Mix DialogMove() {
  Mix out(0.5, 1);
  Rng random(3);
  NoiseSweep(out, 0, 0.3, 400, 3000, 1.2, 0.6, Envelope{0.1, 0.15, 0.3, 0.15}, 0, random);
  return Finish(std::move(out));
}

Mix TypeTick() {
  Mix out(0.08, 1);
  Rng random(4);
  NoiseSweep(out, 0, 0.003, 3500, 3500, 2, 0.7, Hit(0.01), 0, random);
  Modes(out, 0, {1400, 2900}, 0.2, 0.04, 0);
  return Finish(std::move(out), 0.1, 0);
}

Mix Wrong() {
  Mix out(0.5, 1);
  Envelope env{0.005, 0.05, 0.8, 0.05};
  // Two square-wave tones, the second lower and longer, with a gap of 0.03 s between them; the
  // low-pass that follows softens their edges.
  ToneSweep(out, 0, 0.14, 220, 210, 0.35, Wave::Square, env, 0);
  ToneSweep(out, 0.17, 0.2, 175, 160, 0.35, Wave::Square, env, 0);
  LowPass(out, 1800);
  return Finish(std::move(out), 0.2, 0.05);
}

// ---- board sounds

Mix Swap() {
  Mix out(0.4, 1);
  Rng random(5);
  NoiseSweep(out, 0, 0.18, 600, 4000, 1.5, 0.5, Envelope{0.05, 0.1, 0.4, 0.1}, 0, random);
  ToneSweep(out, 0, 0.15, 500, 900, 0.2, Wave::Sine, Envelope{0.03, 0.1, 0.3, 0.08}, 0);
  return Finish(std::move(out));
}

Mix SwapBack() {
  Mix out(0.5, 1);
  Rng random(6);
  NoiseSweep(out, 0, 0.18, 3500, 500, 1.5, 0.45, Envelope{0.05, 0.1, 0.4, 0.1}, 0, random);
  ToneSweep(out, 0.15, 0.12, 330, 250, 0.35, Wave::Triangle, Hit(0.15), 0);
  return Finish(std::move(out));
}

Mix TokenMove() {
  Mix out(0.2, 1);
  ToneSweep(out, 0, 0.06, 700, 1000, 0.4, Wave::Sine, Envelope{0.005, 0.06, 0, 0.04}, 0);
  return Finish(std::move(out), 0.3, 0.1);
}

Mix Match() {
  Mix out(1.2, 1);
  const std::array<int, 4> chord = {84, 88, 91, 96};  // C6 E6 G6 C7
  // The bells start 45 ms apart, so the chord rolls upward.
  for (size_t i = 0; i < chord.size(); ++i)
    Bell(out, 0.045 * static_cast<double>(i), chord[i], 0.3, 0, 0.8, 2.0);
  return Finish(std::move(out), 0.6, 0.25);
}

Mix Roll() {
  Mix out(1.1, 1);
  Rng random(7);
  // Fourteen hits about 65 ms apart with up to 20 ms of jitter. Gain falls from 0.25 to 0.25 ×
  // 3/16 at i = 13.
  for (int i = 0; i < 14; ++i)
    Modes(out, i * 0.065 + random.Range(0, 0.02), {random.Range(120, 180), random.Range(300, 420)},
          0.25 * (1 - i / 16.0), 0.08, 0);
  NoiseSweep(out, 0, 0.9, 250, 150, 0.7, 0.35, Envelope{0.05, 0.3, 0.6, 0.2}, 0, random);
  return Finish(std::move(out));
}

Mix Points() {
  Mix out(0.7, 1);
  const std::array<int, 3> notes = {88, 93, 100};
  for (size_t i = 0; i < notes.size(); ++i)
    ToneSweep(out, 0.07 * static_cast<double>(i), 0.06, NoteHz(notes[i]), NoteHz(notes[i]), 0.3, Wave::Square,
              Envelope{0.002, 0.08, 0.3, 0.1}, 0);
  LowPass(out, 5000);
  return Finish(std::move(out), 0.5, 0.2);
}

Mix ExtraLife() {
  Mix out(1.2, 1);
  const std::array<int, 6> notes = {76, 79, 88, 84, 86, 91};
  for (size_t i = 0; i < notes.size(); ++i)
    ToneSweep(out, 0.09 * static_cast<double>(i), 0.08, NoteHz(notes[i]), NoteHz(notes[i]), 0.28,
              Wave::Square, Envelope{0.003, 0.05, 0.6, 0.08}, 0);
  Bell(out, 0.55, 103, 0.2, 0, 0.6);
  LowPass(out, 6000);
  return Finish(std::move(out), 0.5, 0.2);
}

Mix TimeEnding() {
  Mix out(2.0, 1);
  for (int i = 0; i < 4; ++i) {
    // Four pairs of tones 0.45 s apart, the second tone of each pair lower and 0.15 s after the
    // first.
    ToneSweep(out, i * 0.45, 0.12, 1320, 1320, 0.35, Wave::Square, Envelope{0.002, 0.05, 0.7, 0.04}, 0);
    ToneSweep(out, i * 0.45 + 0.15, 0.08, 990, 990, 0.25, Wave::Square, Envelope{0.002, 0.05, 0.7, 0.04}, 0);
  }
  LowPass(out, 4000);
  return Finish(std::move(out), 0.3, 0.1);
}

Mix LevelStart() {
  Mix out(2.6, 1);
  Rng random(8);
  Voice horn;
  horn.Shape = Wave::Saw;
  horn.DetuneCents = 7;
  horn.CutoffHz = 1800;
  horn.Env = Envelope{0.05, 0.2, 0.75, 0.35};
  const std::array<std::pair<double, int>, 4> line = {{{0, 67}, {0.18, 72}, {0.36, 76}, {0.54, 79}}};
  for (size_t i = 0; i < line.size(); ++i)
    Note(out, line[i].first, i + 1 == line.size() ? 1.2 : 0.16, line[i].second, 0.3, 0, horn);
  // A tom roll 70 ms apart with gain rising from 0.1 to 0.31, then an accent at 0.54 s that
  // arrives with the held note.
  for (int i = 0; i < 8; ++i) Tom(out, i * 0.07, 43, 0.1 + 0.03 * i, 0);
  Tom(out, 0.54, 38, 0.5, 0);
  // Five bells 0.1 s apart, each three semitones above the previous one, from 91 to 103.
  for (int i = 0; i < 5; ++i) Bell(out, 0.6 + i * 0.1, 91 + 3 * i, 0.08, 0, 0.9);
  return Finish(std::move(out), 0.8, 0.3);
}

Mix LevelCompleted() {
  Mix out(2.8, 1);
  Voice horn;
  horn.Shape = Wave::Saw;
  horn.DetuneCents = 6;
  horn.CutoffHz = 2200;
  horn.Env = Envelope{0.03, 0.2, 0.75, 0.4};
  const std::array<std::pair<double, int>, 5> line = {
      {{0, 72}, {0.14, 76}, {0.28, 79}, {0.42, 84}, {0.7, 84}}};
  // Only the first four entries are played: each lasts 0.12 s except the fourth, which is held 1.3
  // s.
  for (size_t i = 0; i + 1 < line.size(); ++i)
    Note(out, line[i].first, i + 2 == line.size() ? 1.3 : 0.12, line[i].second, 0.3, 0, horn);
  // The chord enters with the held note at 0.42 s.
  for (int tone : {60, 64, 67}) Note(out, 0.42, 1.3, tone, 0.12, 0, horn);
  for (int i = 0; i < 6; ++i)
    Bell(out, 0.45 + i * 0.09, 96 + std::array<int, 6>{0, 4, 7, 12, 7, 12}[i], 0.07, 0, 1.0);
  return Finish(std::move(out), 0.85, 0.3);
}

Mix Achievement() {
  Mix out(2.6, 1);
  const std::array<int, 5> notes = {79, 84, 88, 91, 96};
  for (size_t i = 0; i < notes.size(); ++i)
    Bell(out, 0.08 * static_cast<double>(i), notes[i], 0.22, 0, 1.6, 2.0);
  Voice pad;
  pad.Shape = Wave::Sine;
  pad.Brightness = 0.6;
  pad.Env = Envelope{0.2, 0.3, 0.7, 0.8};
  // A soft chord under the rising bells.
  for (int tone : {60, 64, 67, 72}) Note(out, 0.3, 1.0, tone, 0.08, 0, pad);
  return Finish(std::move(out), 0.85, 0.35);
}

// ---- breaking things

Mix BreakWood() {
  Mix out(0.8, 1);
  Rng random(9);
  NoiseSweep(out, 0, 0.01, 3000, 1500, 0.8, 0.9, Hit(0.02), 0, random);
  // The body resonance comes first, then six short splinter clicks scattered over the next quarter
  // second.
  Modes(out, 0, {190, 340, 610, 1020}, 0.5, 0.25, 0);
  for (int i = 0; i < 6; ++i)
    NoiseSweep(out, 0.03 + random.Range(0, 0.25), 0.01, 2500, 1200, 1.2, 0.3, Hit(0.03), 0, random);
  return Finish(std::move(out));
}

Mix BoxBreaking() {
  Mix out(0.9, 1);
  Rng random(10);
  NoiseSweep(out, 0, 0.012, 2500, 1200, 0.8, 0.9, Hit(0.025), 0, random);
  Modes(out, 0, {150, 290, 520, 880}, 0.55, 0.3, 0);
  // Nine small random two-mode hits over 0.35 s follow the main impact.
  for (int i = 0; i < 9; ++i)
    Modes(out, 0.05 + random.Range(0, 0.35), {random.Range(400, 900), random.Range(1200, 2000)}, 0.12, 0.06,
          0);
  return Finish(std::move(out));
}

Mix RootBreak() {
  Mix out(0.8, 1);
  Rng random(11);
  NoiseSweep(out, 0, 0.02, 1500, 700, 0.8, 0.8, Hit(0.04), 0, random);
  Modes(out, 0, {110, 230, 410}, 0.5, 0.3, 0);
  NoiseSweep(out, 0.02, 0.2, 900, 300, 0.7, 0.3, Envelope{0.01, 0.2, 0.2, 0.1}, 0, random);
  return Finish(std::move(out));
}

Mix RockBreaking() {
  Mix out(1.0, 1);
  Rng random(12);
  Kick(out, 0, 0.6);
  NoiseSweep(out, 0, 0.05, 1800, 600, 0.6, 0.8, Hit(0.08), 0, random);
  for (int i = 0; i < 14; ++i)
    NoiseSweep(out, random.Range(0.02, 0.5), 0.008, random.Range(800, 2500), 700, 1.5, 0.25, Hit(0.03), 0,
               random);
  return Finish(std::move(out));
}

Mix MetalBreak() {
  Mix out(1.6, 1);
  Rng random(13);
  Metal(out, 0, 420, 0.6, 1.3, random);
  Metal(out, 0.09, 610, 0.3, 0.9, random);
  return Finish(std::move(out), 0.5, 0.2);
}

Mix ChainBreaking() {
  Mix out(1.0, 1);
  Rng random(14);
  for (int i = 0; i < 7; ++i)
    Metal(out, i * 0.07 + random.Range(0, 0.03), random.Range(900, 1500), 0.25, 0.25, random);
  return Finish(std::move(out), 0.4, 0.15);
}

Mix CageBreak() {
  Mix out(1.2, 1);
  Rng random(15);
  Metal(out, 0, 520, 0.5, 0.9, random);
  for (int i = 0; i < 5; ++i) Metal(out, 0.1 + i * 0.08, random.Range(1000, 1600), 0.2, 0.2, random);
  return Finish(std::move(out), 0.4, 0.15);
}

Mix BreakMap() {
  Mix out(1.8, 1);
  Rng random(16);
  Kick(out, 0, 0.8);
  NoiseSweep(out, 0, 0.6, 600, 120, 0.6, 0.7, Envelope{0.005, 0.5, 0.3, 0.5}, 0, random);
  // Twenty-four debris clicks scattered over the first second after the impact.
  for (int i = 0; i < 24; ++i)
    NoiseSweep(out, random.Range(0.05, 1.0), 0.01, random.Range(600, 3000), 500, 1.5, 0.2, Hit(0.04), 0,
               random);
  return Finish(std::move(out), 0.7, 0.25);
}

Mix BombExplode() {
  Mix out(2.0, 1);
  Rng random(17);
  Kick(out, 0, 1.0);
  // A deep downward sweep under the kick and the noise blast.
  ToneSweep(out, 0, 0.3, 90, 35, 0.8, Wave::Sine, Envelope{0.002, 0.4, 0.3, 0.6}, 0);
  NoiseSweep(out, 0, 0.8, 1200, 80, 0.5, 0.9, Envelope{0.002, 0.6, 0.3, 0.7}, 0, random);
  return Finish(std::move(out), 0.8, 0.25);
}

Mix Fuse() {
  Mix out(1.6, 1);
  Rng random(18);
  NoiseSweep(out, 0, 1.4, 6000, 5000, 1.0, 0.35, Envelope{0.05, 0.1, 0.9, 0.15}, 0, random);
  for (int i = 0; i < 30; ++i)
    NoiseSweep(out, random.Range(0, 1.4), 0.002, 3000, 3000, 2, 0.4, Hit(0.005), 0, random);
  return Finish(std::move(out), 0.2, 0.05);
}

// ---- magic and the elements

Mix Sparkles(uint64_t Seed, double Seconds, int Count, int LowMidi, int HighMidi, double Gain) {
  // One second longer than Seconds so that bells started near the end can ring. The result is not
  // finished, so callers can mix it into another Mix first or pass it to Finish.
  Mix out(Seconds + 1.0, 1);
  Rng random(Seed);
  for (int i = 0; i < Count; ++i)
    Bell(out, random.Range(0, Seconds), LowMidi + random.Below(HighMidi - LowMidi),
         Gain * random.Range(0.5, 1), 0, random.Range(0.3, 0.7), random.Range(1.4, 3.5));
  return out;
}

Mix MagicDust() { return Finish(Sparkles(19, 1.0, 22, 88, 108, 0.2), 0.8, 0.35); }

Mix ItemReachTrail() { return Finish(Sparkles(20, 0.5, 10, 91, 108, 0.2), 0.7, 0.3); }

Mix UseMagic() {
  Mix out = Sparkles(21, 0.9, 16, 84, 103, 0.15);
  Rng random(22);
  NoiseSweep(out, 0, 0.6, 300, 5000, 1.3, 0.4, Envelope{0.2, 0.2, 0.5, 0.3}, 0, random);
  return Finish(std::move(out), 0.8, 0.3);
}

Mix PowerFull() {
  Mix out(2.4, 1);
  Voice swell;
  swell.Shape = Wave::Saw;
  swell.DetuneCents = 12;
  swell.CutoffHz = 1600;
  swell.Env = Envelope{0.6, 0.3, 0.8, 0.8};
  for (int tone : {60, 67, 72, 76}) Note(out, 0, 1.0, tone, 0.12, 0, swell);
  Mix sparkle = Sparkles(23, 1.2, 14, 91, 108, 0.12);
  // Adds channel 0 sample by sample over the shorter length; here the 2.2 s sparkle fits inside
  // the 2.4 s output.
  for (size_t i = 0; i < std::min(out.Frames(), sparkle.Frames()); ++i) out.At(i, 0) += sparkle.At(i, 0);
  return Finish(std::move(out), 0.85, 0.35);
}

Mix ManaFill() {
  Mix out(1.0, 1);
  ToneSweep(out, 0, 0.5, 400, 1600, 0.25, Wave::Triangle, Envelope{0.05, 0.2, 0.6, 0.2}, 0);
  Mix sparkle = Sparkles(24, 0.5, 8, 93, 108, 0.12);
  // The output is 1.0 s and the sparkle 1.5 s, so only the sparkle's first second is kept.
  for (size_t i = 0; i < std::min(out.Frames(), sparkle.Frames()); ++i) out.At(i, 0) += sparkle.At(i, 0);
  return Finish(std::move(out), 0.7, 0.3);
}

Mix Water() {
  Mix out(1.4, 1);
  Rng random(25);
  NoiseSweep(out, 0, 0.25, 1200, 500, 0.6, 0.5, Envelope{0.005, 0.2, 0.2, 0.2}, 0, random);
  for (int i = 0; i < 18; ++i) {
    const double from = random.Range(300, 900);
    // Each bubble sweeps upward by a factor of 2.2 from a random start between 300 and 900 Hz.
    ToneSweep(out, random.Range(0.05, 1.0), 0.04, from, from * 2.2, 0.25, Wave::Sine,
              Envelope{0.003, 0.04, 0, 0.02}, 0);
  }
  return Finish(std::move(out), 0.6, 0.25);
}

Mix Fire() {
  Mix out(1.6, 1);
  Rng random(26);
  NoiseSweep(out, 0, 1.2, 300, 700, 0.5, 0.6, Envelope{0.15, 0.3, 0.7, 0.3}, 0, random);
  for (int i = 0; i < 40; ++i)
    NoiseSweep(out, random.Range(0, 1.3), 0.002, random.Range(1500, 5000), 2000, 2, 0.35, Hit(0.006), 0,
               random);
  return Finish(std::move(out), 0.5, 0.15);
}

Mix ForceField() {
  Mix out(1.4, 1);
  Voice hum;
  hum.Shape = Wave::Saw;
  hum.DetuneCents = 15;
  hum.CutoffHz = 900;
  hum.VibratoHz = 7;
  hum.VibratoCents = 30;
  hum.Env = Envelope{0.1, 0.2, 0.7, 0.4};
  // Two detuned, wobbling saws under a rising sine.
  Note(out, 0, 0.9, 45, 0.3, 0, hum);
  Note(out, 0, 0.9, 52, 0.2, 0, hum);
  ToneSweep(out, 0, 0.8, 300, 1200, 0.15, Wave::Sine, Envelope{0.1, 0.3, 0.5, 0.3}, 0);
  return Finish(std::move(out), 0.6, 0.25);
}

// ---- the music

Mix Track(Song S) { return game_music::Compose(S); }

// Fields not set here keep the Song defaults: two intro bars, 18 bars, unit gains, Room 0.8, Wet
// 0.3 and looping.
Song MakeSong(int Tonic, bool Minor, double Bpm, std::vector<int> Progression, Lead Melody, int Arp, int Bass,
              bool Drums, uint64_t Seed) {
  Song s;
  s.Tonic = Tonic;
  s.Minor = Minor;
  s.Bpm = Bpm;
  s.Progression = std::move(Progression);
  s.Melody = Melody;
  s.ArpStyle = Arp;
  s.BassStyle = Bass;
  s.Drums = Drums;
  s.Seed = Seed;
  return s;
}

// ---- the tutorials' narration

// A narrator's murmur: syllables of a low buzz with a vowel colour of their own, rising and falling
// in pitch as speech does, in phrases with short pauses. Each narration has its own seed and length.
Mix Narration(int Number) {
  // Seed 700 + Number gives each narration its own syllables and a length between 2.5 and 4 s. The
  // extra 0.4 s in the buffer holds a syllable that starts just before the end, since syllables
  // are at most 0.22 s.
  Rng random(700 + static_cast<uint64_t>(Number));
  const double seconds = 2.5 + random.Range(0, 1.5);
  Mix out(seconds + 0.4, 1);
  Voice voice;
  voice.Shape = Wave::Saw;
  voice.Env = Envelope{0.02, 0.05, 0.8, 0.06};
  voice.VibratoHz = 5;
  voice.VibratoCents = 18;
  double time = 0.1;
  while (time < seconds) {
    // Each phrase has 3 + random.Below(5) syllables around a base pitch near MIDI 47; Note is
    // given fractional pitches.
    const int syllables = 3 + random.Below(5);
    const double base = 47 + random.Range(-1.5, 1.5);
    for (int i = 0; i < syllables && time < seconds; ++i) {
      const double length = random.Range(0.09, 0.22);
      voice.CutoffHz = random.Range(700, 1800);  // the vowel
      // The sine factor runs from 0 up to about 3.1 radians, just under half a turn, so pitch
      // rises by up to 2.5 semitones mid-phrase and falls back, with random jitter.
      const double pitch =
          base + 2.5 * std::sin(double(i) / double(syllables) * 3.1) + random.Range(-0.7, 0.7);
      Note(out, time, length, pitch, 0.35, 0, voice);
      if (random.Below(3) == 0)  // a consonant's hiss
        NoiseSweep(out, time, 0.04, 4500, 3000, 1.5, 0.12, Hit(0.03), 0, random);
      // A gap of 20 to 60 ms separates syllables, and a longer pause follows each phrase.
      time += length + random.Range(0.02, 0.06);
    }
    time += random.Range(0.25, 0.45);
  }
  return Finish(std::move(out), 0.3, 0.12);
}

}  // namespace

std::vector<SoundFile> MusicTracks() {
  // The lambda copies the Song, so the track is composed later, when WriteSounds calls it.
  auto song = [](const char* Name, Song S) {
    return SoundFile{std::string("musicsfx/music/") + Name + ".ogg", [S] { return Track(S); }};
  };
  // Menu and story take MakeSong's settings and then adjust reverb, and the story is also
  // shortened to 14 bars.
  Song menu = MakeSong(50, true, 84, {0, 5, 2, 6}, Lead::Flute, 3, 0, false, 101);
  menu.Room = 0.9;
  menu.Wet = 0.38;
  Song story = MakeSong(45, true, 70, {0, 3, 5, 4}, Lead::Strings, 1, 0, false, 103);
  story.Room = 0.9;
  story.Wet = 0.4;
  story.IntroBars = 2;
  story.Bars = 14;
  std::vector<SoundFile> tracks = {
      song("MainMenuMusic", menu),
      song("MapMusic", MakeSong(53, false, 100, {0, 4, 5, 3}, Lead::Bell, 2, 1, true, 102)),
      song("GameHistoryMusic", story),
      song("levelmusic1", MakeSong(48, false, 110, {0, 5, 3, 4}, Lead::Pluck, 1, 2, true, 111)),
      song("levelmusic2", MakeSong(52, true, 104, {0, 5, 2, 6}, Lead::Bell, 2, 1, true, 112)),
      song("levelmusic3", MakeSong(43, false, 96, {0, 3, 5, 4}, Lead::Flute, 3, 1, true, 113)),
      song("levelmusic4", MakeSong(47, true, 116, {0, 3, 6, 2}, Lead::Pluck, 2, 2, true, 114)),
      song("levelmusic5", MakeSong(51, false, 92, {0, 2, 3, 4}, Lead::Strings, 1, 1, true, 115)),
      song("levelmusic6", MakeSong(42, true, 120, {0, 6, 5, 6}, Lead::Bell, 2, 2, true, 116)),
      song("levelmusic7", MakeSong(50, false, 108, {0, 4, 3, 4}, Lead::Flute, 1, 2, true, 117)),
  };
  // The fanfare is fixed and not built from a Song, so it is added separately.
  tracks.push_back(
      SoundFile{"musicsfx/music/LevelCompleted.ogg", [] { return game_music::LevelCompletedFanfare(); }});
  return tracks;
}

std::vector<SoundFile> SoundEffects() {
  // Output names paired with their generators; each becomes musicsfx/sfx/<name>.ogg in this order.
  const std::vector<std::pair<const char*, Mix (*)()>> effects = {
      {"sfx_click", Click},
      {"sfx_extralife", ExtraLife},
      {"sfx_swap", Swap},
      {"sfx_swap_back", SwapBack},
      {"sfx_match", Match},
      {"sfx_levelstart", LevelStart},
      {"sfx_roll", Roll},
      {"sfx_break_wood", BreakWood},
      {"sfx_metal_break", MetalBreak},
      {"sfx_wrong", Wrong},
      {"sfx_break_map", BreakMap},
      {"sfx_powerfull", PowerFull},
      {"sfx_magicdust", MagicDust},
      {"sfx_use_magic", UseMagic},
      {"sfx_water", Water},
      {"sfx_fire", Fire},
      {"sfx_timeending", TimeEnding},
      {"sfx_levelcompleted", LevelCompleted},
      {"sfx_points", Points},
      {"sfx_forcefield", ForceField},
      {"achievement", Achievement},
      {"sfx_bomb_explode", BombExplode},
      {"sfx_token_move", TokenMove},
      {"sfx_manafill", ManaFill},
      {"sfx_root_break", RootBreak},
      {"sfx_rock_breaking", RockBreaking},
      {"sfx_pavio", Fuse},
      {"sfx_chain_breaking", ChainBreaking},
      {"sfx_cage_break", CageBreak},
      {"sfx_box_breaking", BoxBreaking},
      {"sfx_dialogmove", DialogMove},
      {"closemenu", CloseMenu},
      {"tec2", TypeTick},
      {"item_reach_trail", ItemReachTrail},
  };
  std::vector<SoundFile> files;
  for (const auto& [name, make] : effects)
    files.push_back(SoundFile{std::string("musicsfx/sfx/") + name + ".ogg", make});
  return files;
}

std::vector<SoundFile> Narrations() {
  std::vector<SoundFile> files;
  // Thirteen files, tuto1 to tuto13, each capturing its number for a seed of its own.
  for (int number = 1; number <= 13; ++number)
    files.push_back(SoundFile{"musicsfx/sfx/tuto" + std::to_string(number) + ".ogg",
                              [number] { return Narration(number); }});
  return files;
}

// Renders, encodes and writes each file in order, creating folders as needed, and returns the
// written paths. An exception stops the loop and leaves the earlier files on disk.
std::vector<std::string> WriteSounds(const std::string& DataFolder, const std::vector<SoundFile>& Files) {
  std::vector<std::string> written;
  for (const SoundFile& file : Files) {
    const std::filesystem::path path = std::filesystem::path(DataFolder) / file.Path;
    std::filesystem::create_directories(path.parent_path());
    const Mix mix = file.Make();
    // Music at a little lower quality than effects: it is long and plays under everything else.
    const float quality = mix.Channels() == 2 ? 0.3f : 0.5f;
    const std::string bytes = vorbis_writer::Encode(ToPcm(mix), mix.Channels(), kRate, quality);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after writing, so a failed open and a failed write both raise
    // here.
    if (!out) throw std::runtime_error("Cannot write " + path.string());
    written.push_back(path.string());
  }
  return written;
}

}  // namespace game_sounds
