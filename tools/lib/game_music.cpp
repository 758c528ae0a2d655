/*
 * Builds stereo music from a Song by rule, plus one fixed brass fanfare. Composer holds the song,
 * the beat and bar lengths in seconds, one output Mix sized for every bar plus a tail, and one Rng
 * seeded from Song::Seed. Run lays down the pad, bass, arpeggio and drums bar by bar, then writes
 * the melody over the whole song, then applies reverb, loop folding or a fade, and mastering.
 * Pitch work is done in scale degrees: ScaleStep turns a degree into semitones, ChordSemitones
 * stacks thirds on a degree, and IntoRange moves a tone into a one-octave window. Every random
 * choice draws from the one FRandom in call order, so reordering the parts changes what each part
 * receives.
 */
#include "tools/lib/game_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace game_music {

using namespace sound_synth;

namespace {

// Semitone offsets of the seven degrees of the major and natural minor scales, indexed by degree
// within the octave.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
// Sets both the bar length in seconds and the number of beats Drums walks through.
constexpr int kBeatsPerBar = 4;
// Extra seconds after the last bar so release and reverb tails fit; Run then either folds them
// back to the start or fades them.
constexpr double kTailSeconds = 4;

// Semitones above the tonic of any scale degree (negative and past the octave too).
int ScaleStep(bool Minor, int Degree) {
  // Floor rather than truncation, so negative degrees fall into the octave below: degree -1 gives
  // octave -1 and inOctave 6, which in major is -12 + 11 = -1 semitone.
  const int octave = static_cast<int>(std::floor(Degree / 7.0));
  const int inOctave = Degree - 7 * octave;
  return 12 * octave + (Minor ? kMinor : kMajor)[inOctave];
}

// The chord on a degree as semitones above the tonic; in a minor key the chord on the fifth
// takes the raised seventh, so cadences pull home.
std::vector<int> ChordSemitones(bool Minor, int Degree) {
  std::vector<int> tones;
  for (int k = 0; k < 3; ++k) {
    int step = ScaleStep(Minor, Degree + 2 * k);
    // The double modulo also maps negative degrees correctly, and k == 1 is the chord's middle
    // tone. Example: minor, degree 4 stacks degrees 4, 6, 8 as 7, 10, 14, and the 10 is raised to
    // 11.
    if (Minor && ((Degree % 7) + 7) % 7 == 4 && k == 1) ++step;
    tones.push_back(step);
  }
  return tones;
}

// Semitone moved by octaves into [Low, Low + 12).
int IntoRange(int Semitone, int Low) {
  while (Semitone < Low) Semitone += 12;
  while (Semitone >= Low + 12) Semitone -= 12;
  // Example: tone 2 with Low 5 becomes 14; with Low -5 the window is -5..6, so tone 7 becomes -5.
  return Semitone;
}

Voice PadVoice() {
  Voice v;
  v.Shape = Wave::Saw;
  v.DetuneCents = 9;
  v.CutoffHz = 900;
  v.Env = Envelope{0.5, 0.6, 0.8, 1.0};
  return v;
}

// Each call builds a fresh Voice, and Pad, Bass and PlayLead call these once per use.
Voice BassVoice() {
  Voice v;
  v.Shape = Wave::Triangle;
  v.CutoffHz = 700;
  v.Env = Envelope{0.01, 0.3, 0.6, 0.15};
  return v;
}

Voice FluteVoice() {
  Voice v;
  v.Shape = Wave::Sine;
  v.Brightness = 0.5;
  v.Env = Envelope{0.06, 0.12, 0.8, 0.25};
  v.VibratoHz = 5;
  v.VibratoCents = 14;
  v.VibratoDelay = 0.25;
  return v;
}

Voice StringsVoice() {
  Voice v;
  v.Shape = Wave::Saw;
  v.DetuneCents = 11;
  v.CutoffHz = 2400;
  v.Env = Envelope{0.15, 0.2, 0.85, 0.4};
  v.VibratoHz = 5.5;
  v.VibratoCents = 9;
  v.VibratoDelay = 0.2;
  return v;
}

// Used only by LevelCompletedFanfare.
Voice BrassVoice() {
  Voice v;
  v.Shape = Wave::Saw;
  v.DetuneCents = 6;
  v.CutoffHz = 2200;
  v.Env = Envelope{0.04, 0.2, 0.75, 0.3};
  v.VibratoHz = 5.5;
  v.VibratoCents = 10;
  v.VibratoDelay = 0.2;
  return v;
}

// A bar's rhythm in beats; each sums to a whole bar.
const std::vector<std::vector<double>>& Rhythms() {
  // Built once as a function-local static. Every entry sums to kBeatsPerBar beats, and Motif
  // stores indices into this list.
  static const std::vector<std::vector<double>> rhythms = {
      {1, 1, 1, 1},     {1.5, 0.5, 1, 1}, {2, 1, 1}, {1, 0.5, 0.5, 2},
      {0.5, 0.5, 1, 2}, {1, 1, 2},        {3, 1},    {0.5, 0.5, 0.5, 0.5, 1, 1}};
  return rhythms;
}

// Two bars of melody as rhythm choices and the steps between notes inside each bar.
struct Motif {
  // One index into Rhythms() per bar of the motif.
  std::array<int, 2> Rhythm{};
  // Steps[bar] holds one scale-degree move per note after the first, so it is one shorter than
  // that bar's rhythm.
  std::array<std::vector<int>, 2> Steps;
};

Motif MakeMotif(Rng& Random) {
  // Repeated entries weight the draw toward single steps, and upward steps outnumber downward
  // ones.
  static constexpr std::array<int, 8> steps = {-2, -1, -1, 1, 1, 1, 2, 0};
  Motif m;
  for (int bar = 0; bar < 2; ++bar) {
    // The first bar moves; the second may rest on longer notes.
    m.Rhythm[bar] = bar == 0 ? Random.Below(5) : Random.Below(static_cast<int>(Rhythms().size()));
    const size_t notes = Rhythms()[m.Rhythm[bar]].size();
    for (size_t n = 1; n < notes; ++n) m.Steps[bar].push_back(steps[Random.Below(steps.size())]);
  }
  return m;
}

// The chord tone (as a scale degree near Position) closest to Position.
int NearestChordDegree(int Position, int ChordDegree) {
  // Scans four degrees each side and keeps the first closest degree whose offset from the chord
  // root is 0, 2 or 4. The strict comparison makes ties go to the lower candidate. Example:
  // position 3 over chord 0 finds 2 and 4 at distance 1 and returns 2. A position already on a
  // chord tone returns itself.
  int best = Position, bestDistance = 1000;
  for (int candidate = Position - 4; candidate <= Position + 4; ++candidate) {
    const int relative = ((candidate - ChordDegree) % 7 + 7) % 7;
    if (relative != 0 && relative != 2 && relative != 4) continue;
    if (std::abs(candidate - Position) < bestDistance) {
      best = candidate;
      bestDistance = std::abs(candidate - Position);
    }
  }
  return best;
}

class Composer {
 public:
  // FSong is a reference, so the Song must outlive the Composer. Example: at 96 bpm a beat is
  // 0.625 s and a bar is 2.5 s, so 18 bars give a 49 s buffer including the tail.
  explicit Composer(const Song& S)
      : FSong(S),
        FBeat(60.0 / S.Bpm),
        FBar(FBeat * kBeatsPerBar),
        FOut(S.Bars * FBar + kTailSeconds, 2),
        FRandom(S.Seed) {}

  // Reverb runs before FoldLoop so that the folded tail carries its echo into the loop start. FOut
  // is moved out, so Run is called once per Composer.
  Mix Run() {
    for (int bar = 0; bar < FSong.Bars; ++bar) {
      Pad(bar);
      Bass(bar);
      Arpeggio(bar);
      if (FSong.Drums && bar >= FSong.IntroBars) Drums(bar);
    }
    Melody();
    Reverb(FOut, FSong.Room, FSong.Wet);
    if (FSong.Loop) {
      FoldLoop(FOut, FSong.Bars * FBar);
    } else {
      Fade(FOut, 0.01, 1.5);
    }
    Master(FOut, 0.7);
    return std::move(FOut);
  }

 private:
  // The progression wraps: with four chords, bar 6 plays entry 2.
  int ChordOf(int Bar) const { return FSong.Progression[Bar % FSong.Progression.size()]; }
  double BarStart(int Bar) const { return Bar * FBar; }

  // Each chord tone is lifted into [5, 17) semitones and then one octave more. Panning follows the
  // parity of the unmoved tone: in major, chord 0 puts 0 and 4 right and 7 left.
  void Pad(int Bar) {
    const Voice voice = PadVoice();
    for (int tone : ChordSemitones(FSong.Minor, ChordOf(Bar))) {
      const int midi = FSong.Tonic + 12 + IntoRange(tone, 5);
      Note(FOut, BarStart(Bar), FBar, midi, 0.05 * FSong.PadGain, (tone % 2) ? -0.35 : 0.35, voice);
    }
  }

  void Bass(int Bar) {
    const Voice voice = BassVoice();
    // The chord root is moved into [-5, 7) around the tonic. Example: Tonic 50, major, chord 5
    // gives 9, which moves to -3, so the root is MIDI 47.
    const int root = FSong.Tonic + IntoRange(ChordSemitones(FSong.Minor, ChordOf(Bar))[0], -5);
    switch (FSong.BassStyle) {
      case 0:
        Note(FOut, BarStart(Bar), FBar * 0.95, root, 0.22, 0, voice);
        break;
      case 1:
        // The second half note plays root + 7 - 12, the fifth below the root.
        for (int half = 0; half < 2; ++half)
          Note(FOut, BarStart(Bar) + half * 2 * FBeat, 1.8 * FBeat, root + (half ? 7 : 0) - (half ? 12 : 0),
               0.22, 0, voice);
        break;
      default:
        // Eighth-note pulse, with the notes on the beat (even eighths) louder than the off-beats.
        for (int eighth = 0; eighth < 8; ++eighth)
          Note(FOut, BarStart(Bar) + eighth * FBeat / 2, 0.4 * FBeat, root, eighth % 2 ? 0.14 : 0.2, 0,
               voice);
        break;
    }
  }

  void Arpeggio(int Bar) {
    if (FSong.ArpStyle == 0) return;
    std::vector<int> tones;
    // Six tones: the chord placed in [0, 12) above Tonic + 12 and repeated an octave up. Sorting
    // makes the indices 0 to 5 climb in pitch, and every order entry stays within 0 to 5.
    for (int octave = 0; octave < 2; ++octave)
      for (int tone : ChordSemitones(FSong.Minor, ChordOf(Bar)))
        tones.push_back(FSong.Tonic + 12 + IntoRange(tone, 0) + 12 * octave);
    std::sort(tones.begin(), tones.end());
    std::vector<int> order;
    double step = FBeat / 2;
    if (FSong.ArpStyle == 1) {
      order = {0, 1, 2, 3, 4, 5, 4, 2};
    } else if (FSong.ArpStyle == 2) {
      order = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3};
      // Sixteen sixteenths fill the bar, while the other styles use eight eighths.
      step = FBeat / 4;
    } else {
      order = {0, 2, 1, 3, 2, 4, 3, 1};
    }
    for (size_t i = 0; i < order.size(); ++i) {
      // The first note of each group of four is accented.
      const double gain = (i % 4 == 0 ? 0.16 : 0.11) * FSong.ArpGain;
      Pluck(FOut, BarStart(Bar) + static_cast<double>(i) * step, tones[order[i]], gain, (i % 2) ? 0.3 : -0.3,
            0.9, FRandom);
    }
  }

  void Drums(int Bar) {
    // Kicks fall on beats 1 and 3 and snares on beats 2 and 4, the snares only at 100 bpm or more.
    // Each beat gets a quiet shaker on it and a louder one on its off-beat, panned opposite.
    const bool driving = FSong.Bpm >= 100;
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      const double at = BarStart(Bar) + beat * FBeat;
      if (beat % 2 == 0) Kick(FOut, at, 0.45);
      if (driving && beat % 2 == 1) Snare(FOut, at, 0.12, 0.1, FRandom);
      Shaker(FOut, at + FBeat / 2, 0.05, 0.4, FRandom);
      Shaker(FOut, at, 0.025, -0.4, FRandom);
    }
    // A small fill on the last bar of each eight.
    if ((Bar + 1) % 8 == 0) {
      Tom(FOut, BarStart(Bar) + 3 * FBeat, FSong.Tonic + 7, 0.25, -0.3);
      Tom(FOut, BarStart(Bar) + 3.5 * FBeat, FSong.Tonic, 0.25, 0.3);
    }
  }

  // Sustained leads are cut slightly short to separate the notes. Bell and Pluck ring for at least
  // 1.2 s and 0.8 s, and for longer when the note itself is long.
  void PlayLead(double Start, double Length, int Midi) {
    const double gain = FSong.MelodyGain;
    switch (FSong.Melody) {
      case Lead::Flute:
        Note(FOut, Start, Length * 0.92, Midi, 0.16 * gain, 0.1, FluteVoice());
        break;
      case Lead::Strings:
        Note(FOut, Start, Length * 0.95, Midi, 0.12 * gain, 0.1, StringsVoice());
        break;
      case Lead::Bell:
        Bell(FOut, Start, Midi, 0.12 * gain, 0.1, std::max(1.2, Length * 1.5));
        break;
      case Lead::Pluck:
        Pluck(FOut, Start, Midi, 0.3 * gain, 0.1, std::max(0.8, Length * 1.4), FRandom);
        break;
    }
  }

  // The melody: an intro without it, then four-bar phrases: a motif, the motif again over the next
  // chords, a second motif, and a cadence; the song's last bar comes home to the tonic.
  void Melody() {
    // Two octaves above the bass tonic.
    const int melodyTonic = FSong.Tonic + 24;
    // Both motifs are drawn before any bar, so every phrase reuses the same material.
    std::array<Motif, 2> motifs = {MakeMotif(FRandom), MakeMotif(FRandom)};
    // Starts on degree 2 of the melody's tonic.
    int position = 2;  // scale degrees above the melody's tonic
    for (int bar = FSong.IntroBars; bar < FSong.Bars; ++bar) {
      const int inPhrase = (bar - FSong.IntroBars) % 4;
      const int phrase = (bar - FSong.IntroBars) / 4;
      const bool lastBar = bar == FSong.Bars - 1;
      const int chord = ChordOf(bar);
      std::vector<double> rhythm;
      std::vector<int> steps;
      if (lastBar || inPhrase == 3) {
        rhythm = lastBar ? std::vector<double>{4} : std::vector<double>{2, 2};
        // A cadence bar has two halves, or one whole note on the last bar, and a single random
        // step of -1 or +1.
        steps = {FRandom.Below(2) ? -1 : 1};
      } else {
        // In even phrases, bars 0 and 1 use motif 0's two bars and bar 2 uses motif 1's first bar;
        // the XOR swaps the motifs in odd phrases. Example: phrase 1, bar 0 uses motif 1.
        const Motif& motif = motifs[(inPhrase == 2 ? 1 : 0) ^ (phrase % 2)];
        const int half = inPhrase == 1 ? 1 : 0;
        rhythm = Rhythms()[motif.Rhythm[half]];
        steps = motif.Steps[half];
      }
      // Each bar starts on the nearest chord tone. The last bar instead jumps to the tonic, or to
      // its octave when the line sits above degree 3.
      position = lastBar ? (position > 3 ? 7 : 0) : NearestChordDegree(position, chord);
      double at = BarStart(bar);
      for (size_t n = 0; n < rhythm.size(); ++n) {
        if (n > 0) {
          // Notes with no stored step repeat the previous pitch.
          int step = n - 1 < steps.size() ? steps[n - 1] : 0;
          // A step that would leave degrees -2..9 is reflected, keeping the line within about an
          // octave and a half.
          if (position + step > 9 || position + step < -2) step = -step;
          position += step;
        }
        const double length = rhythm[n] * FBeat;
        // A breath at the end of a phrase.
        const bool rest = inPhrase == 3 && n + 1 == rhythm.size() && phrase % 2 == 1;
        if (!rest) PlayLead(at, length, melodyTonic + ScaleStep(FSong.Minor, position));
        at += length;
      }
    }
  }

  const Song& FSong;
  double FBeat, FBar;
  Mix FOut;
  Rng FRandom;
};

}  // namespace

// The Composer is temporary, and S stays valid for the whole call.
Mix Compose(const Song& S) { return Composer(S).Run(); }

Mix LevelCompletedFanfare() {
  // Stereo and 6.5 s long; seed 77 fixes the bells' pans.
  Mix out(6.5, 2);
  Rng random(77);
  const double beat = 60.0 / 132;
  const int tonic = 58;  // B flat
  const Voice brass = BrassVoice();
  // Three pick-ups, then the chord tones rising to a held octave.
  const std::array<std::pair<double, int>, 7> line = {
      {{0, 0}, {beat / 3, 0}, {2 * beat / 3, 0}, {beat, 4}, {2 * beat, 7}, {3 * beat, 12}, {4 * beat, 12}}};
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    // Each note lasts 90% of the gap to the next entry, so the pick-ups are 0.3 beat. The sixth
    // note (index 5) is held for four beats instead.
    const double length = i + 2 == line.size() ? 4 * beat : (line[i + 1].first - line[i].first) * 0.9;
    Note(out, line[i].first, length, tonic + line[i].second, 0.22, -0.15, brass);
    // Doubles the line an octave lower, quieter and panned to the other side.
    Note(out, line[i].first, length, tonic + line[i].second - 12, 0.12, 0.15, brass);
  }
  // The held chord under the last note, a timpani roll and bells.
  for (int tone : {0, 4, 7})
    Note(out, 3 * beat, 4 * beat, tonic - 12 + tone, 0.1, tone == 4 ? 0.4 : -0.4, brass);
  // Ten hits an eighth of a beat apart with gain rising from 0.15 to 0.33, ending just before the
  // accent on beat 3 that arrives with the held chord.
  for (int hit = 0; hit < 10; ++hit) Tom(out, 2 * beat + hit * beat / 8, tonic - 24, 0.15 + 0.02 * hit, 0);
  Tom(out, 3 * beat, tonic - 24, 0.5, 0);
  // Eight bells two octaves up, 0.12 s apart, each panned at random.
  for (int i = 0; i < 8; ++i)
    Bell(out, 3 * beat + i * 0.12, tonic + 24 + std::array<int, 8>{0, 4, 7, 12, 7, 12, 16, 19}[i], 0.08,
         random.Range(-0.6, 0.6), 1.4);
  Reverb(out, 0.85, 0.3);
  Fade(out, 0.005, 1.0);
  Master(out, 0.75);
  return out;
}

}  // namespace game_music
