#pragma once
// The game's music, composed by rule: a chord progression in a key, with a pad, a bass, a plucked
// arpeggio, a melody built from short motifs, and light drums where the track wants drive.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/sound_synth.h"

namespace game_music {

enum class Lead { Flute, Bell, Pluck, Strings };

struct Song {
  int Tonic = 50;  // MIDI note of the key's root, in the bass octave
  bool Minor = false;
  double Bpm = 96;
  std::vector<int> Progression;  // one scale degree (0 = tonic) per bar, repeated over the song
  int IntroBars = 2;             // bars before the melody enters
  int Bars = 18;
  Lead Melody = Lead::Flute;
  int ArpStyle = 1;   // 0 none, 1 rising eighths, 2 rising and falling sixteenths, 3 broken chords
  int BassStyle = 1;  // 0 whole notes, 1 half notes, 2 eighth-note pulse
  bool Drums = false;
  double PadGain = 1, ArpGain = 1, MelodyGain = 1;
  double Room = 0.8, Wet = 0.3;
  uint64_t Seed = 1;
  bool Loop = true;  // folded so its end runs into its start
};

// The stereo mix of a song.
sound_synth::Mix Compose(const Song& S);

// The short fanfare played when a level is completed (not looped).
sound_synth::Mix LevelCompletedFanfare();

}  // namespace game_music
