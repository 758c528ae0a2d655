#pragma once
// A small synthesiser for the game's music and sound effects: oscillators with envelopes, plucked
// strings, bells, drums and filtered noise, mixed into a float buffer, with reverb and a limiter.
// Every random choice comes from a seeded generator, so a sound is the same on every build.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_synth {

constexpr int kRate = 44100;

// A deterministic random generator (xorshift64*).
class Rng {
 public:
  explicit Rng(uint64_t Seed) : FState(Seed * 2654435761u + 0x9E3779B97F4A7C15ull) {}
  uint64_t Next();
  // Uniform in [0, 1).
  double Unit();
  // Uniform in [Low, High).
  double Range(double Low, double High) { return Low + (High - Low) * Unit(); }
  // Uniform integer in [0, Count).
  int Below(int Count);

 private:
  uint64_t FState;
};

// Interleaved float samples at kRate; one channel (effects, placed by the game) or two (music).
class Mix {
 public:
  Mix(double Seconds, int Channels);
  int Channels() const { return FChannels; }
  size_t Frames() const { return FSamples.size() / static_cast<size_t>(FChannels); }
  double Seconds() const { return static_cast<double>(Frames()) / kRate; }
  // Adds a sample at Frame, panned (-1 left .. 1 right, equal power); ignored outside the buffer.
  void Add(int64_t Frame, float Value, float Pan = 0);
  float& At(size_t Frame, int Channel) { return FSamples[Frame * FChannels + Channel]; }
  float At(size_t Frame, int Channel) const { return FSamples[Frame * FChannels + Channel]; }
  std::vector<float>& Samples() { return FSamples; }
  const std::vector<float>& Samples() const { return FSamples; }

 private:
  int FChannels;
  std::vector<float> FSamples;
};

double NoteHz(double Midi);

// Attack, decay and release in seconds; sustain as a level of the peak.
struct Envelope {
  double Attack = 0.01, Decay = 0.1, Sustain = 0.7, Release = 0.2;
  // The level at Time seconds into a note held for Held seconds (the release follows the hold).
  double At(double Time, double Held) const;
  double Length(double Held) const { return Held + Release; }
};

enum class Wave { Sine, Triangle, Saw, Square };

struct Voice {
  Wave Shape = Wave::Sine;
  Envelope Env;
  double DetuneCents = 0;  // a second oscillator this far above the first, for width
  double CutoffHz = 0;     // one-pole low-pass after the oscillators (0: none)
  double VibratoHz = 0;    // pitch wobble
  double VibratoCents = 0;
  double VibratoDelay = 0;  // seconds before the wobble starts
  double Brightness = 1;    // the second harmonic's share, for sine voices
};

// A held note of Voice: Length seconds from Start, at Midi pitch, Gain peak, Pan position.
void Note(Mix& Out, double Start, double Length, double Midi, double Gain, double Pan, const Voice& V);
// A plucked string (Karplus-Strong); Decay is the time in seconds it takes to fall to about -60 dB.
void Pluck(Mix& Out, double Start, double Midi, double Gain, double Pan, double Decay, Rng& Random);
// A bell or glass tone made by frequency modulation; Ratio sets the overtone colour.
void Bell(Mix& Out, double Start, double Midi, double Gain, double Pan, double Decay, double Ratio = 3.5);
// Struck metal: inharmonic partials over a short noise hit.
void Metal(Mix& Out, double Start, double BaseHz, double Gain, double Decay, Rng& Random);
// Drums.
void Kick(Mix& Out, double Start, double Gain);
void Snare(Mix& Out, double Start, double Gain, double Pan, Rng& Random);
void Shaker(Mix& Out, double Start, double Gain, double Pan, Rng& Random);
void Tom(Mix& Out, double Start, double Midi, double Gain, double Pan);
// Noise through a band-pass whose centre glides from FromHz to ToHz; Q is its sharpness.
void NoiseSweep(Mix& Out, double Start, double Length, double FromHz, double ToHz, double Q, double Gain,
                const Envelope& Env, double Pan, Rng& Random);
// An oscillator whose pitch glides exponentially from FromHz to ToHz.
void ToneSweep(Mix& Out, double Start, double Length, double FromHz, double ToHz, double Gain, Wave Shape,
               const Envelope& Env, double Pan);
// Resonant modes of a struck body (wood, stone): decaying sines at the given frequencies.
void Modes(Mix& Out, double Start, const std::vector<double>& Hz, double Gain, double Decay, double Pan);

// Room reverb (parallel combs into series all-passes); Wet is the reverb's share.
void Reverb(Mix& Out, double Room, double Wet);
// One-pole low-pass over the whole buffer.
void LowPass(Mix& Out, double CutoffHz);
// Short fades at both ends, so nothing clicks.
void Fade(Mix& Out, double InSeconds, double OutSeconds);
// Folds everything past LoopSeconds back onto the start, then cuts there: a track that loops
// without a seam (its reverb tails ring into its own beginning).
void FoldLoop(Mix& Out, double LoopSeconds);
// Scales to Peak, with a gentle limiter above 80% of it.
void Master(Mix& Out, double Peak);
// 16-bit PCM, interleaved.
std::vector<int16_t> ToPcm(const Mix& In);

}  // namespace sound_synth
