/*
 * Renders sound into a float buffer of interleaved channels: the note, pluck, bell, drum, noise
 * and tone makers each add their samples into a Mix at the frame their start time rounds to,
 * panned per call. Reverb, LowPass and Fade then reshape the whole buffer in place, FoldLoop wraps
 * its tail onto its start, Master scales and soft-limits it, and ToPcm turns it into 16-bit
 * samples, so ToPcm comes last. Randomness comes only from the Rng passed in, so the same seed
 * renders the same sound.
 */
#include "tools/lib/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sound_synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rounds to the nearest frame, so 0.5 frames or more moves a start one frame later.
int64_t FrameOf(double Seconds) { return static_cast<int64_t>(std::llround(Seconds * kRate)); }

double Oscillator(Wave Shape, double Phase) {
  // Wraps any phase, negative too, into [0, 1), so callers may let phase grow without bound.
  const double p = Phase - std::floor(Phase);
  switch (Shape) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Triangle:
      // Rises from -1 at p 0 to 1 at p 0.5 and falls back to -1 at p 1, so the wave has no jump at
      // the wrap.
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw:
      return 2 * p - 1;
    case Wave::Square:
      return p < 0.5 ? 1 : -1;
  }
  return 0;
}

// One-pole low-pass coefficient for a cutoff.
double PoleFor(double CutoffHz) { return 1 - std::exp(-kTwoPi * CutoffHz / kRate); }

// Chamberlin state-variable filter: band-pass output.
struct BandPass {
  double low = 0, band = 0;
  double Step(double In, double CentreHz, double Q) {
    // The centre frequency is capped at a sixth of the rate before the coefficient is taken; a
    // larger Q divides the band feedback less and narrows the band.
    const double f = 2 * std::sin(M_PI * std::min(CentreHz, kRate / 6.0) / kRate);
    const double high = In - low - band / Q;
    band += f * high;
    low += f * band;
    return band;
  }
};

}  // namespace

uint64_t Rng::Next() {
  FState ^= FState >> 12;
  FState ^= FState << 25;
  FState ^= FState >> 27;
  return FState * 2685821657736338717ull;
}

// Keeps the top 53 bits of a draw and scales them into [0, 1).
double Rng::Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

// A Count of zero or less gives 0 instead of a modulo by zero.
int Rng::Below(int Count) { return Count <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(Count)); }

// A negative length gives an empty buffer; the size is frames times channels.
Mix::Mix(double Seconds, int Channels)
    : FChannels(Channels),
      FSamples(static_cast<size_t>(std::max<int64_t>(0, FrameOf(Seconds))) * static_cast<size_t>(Channels)) {}

void Mix::Add(int64_t Frame, float Value, float Pan) {
  // Frames outside the buffer are dropped, so a sound may start before zero or run past the end.
  if (Frame < 0 || static_cast<size_t>(Frame) >= Frames()) return;
  float* at = &FSamples[static_cast<size_t>(Frame) * FChannels];
  if (FChannels == 1) {
    at[0] += Value;
    return;
  }
  // Pan -1..1 maps to an angle of 0..pi/2; the sqrt 2 factor makes the centre, Pan 0, give gain 1
  // on both sides, and Pan -1 puts about 1.41 on the left and 0 on the right.
  const double angle = (std::clamp<double>(Pan, -1, 1) + 1) * M_PI / 4;
  at[0] += static_cast<float>(Value * std::cos(angle) * M_SQRT2);
  at[1] += static_cast<float>(Value * std::sin(angle) * M_SQRT2);
}

// MIDI 69 gives 440 Hz and each 12 steps doubles it, so 81 gives 880 Hz.
double NoteHz(double Midi) { return 440.0 * std::pow(2.0, (Midi - 69) / 12); }

// Example: Attack 0.01, Decay 0.1, Sustain 0.5, Held 1, Release 0.2: at 1.1 s the release starts
// from 0.5 with x 0.5, giving 0.125.
double Envelope::At(double Time, double Held) const {
  if (Time < 0) return 0;
  auto holding = [this](double t) {
    // An Attack of 0 starts at full level at once instead of dividing by zero.
    if (t < Attack) return Attack > 0 ? t / Attack : 1.0;
    t -= Attack;
    if (t < Decay) return 1 - (1 - Sustain) * (t / Decay);
    return Sustain;
  };
  if (Time < Held) return holding(Time);
  const double from = holding(Held);
  const double t = Time - Held;
  if (Release <= 0 || t >= Release) return 0;
  // An exponential-looking release that still reaches zero.
  const double x = 1 - t / Release;
  return from * x * x;
}

void Note(Mix& Out, double Start, double Length, double Midi, double Gain, double Pan, const Voice& V) {
  const double hz = NoteHz(Midi);
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(V.Env.Length(Length));
  // Cents over 1200 are octaves, so 1200 cents doubles the second oscillator's frequency.
  const double detune = std::pow(2.0, V.DetuneCents / 1200);
  const double pole = V.CutoffHz > 0 ? PoleFor(V.CutoffHz) : 1;
  // The second oscillator starts a quarter cycle ahead, so the detuned pair does not begin in
  // phase.
  double phase1 = 0, phase2 = 0.25, filtered = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double wobble = 1;
    if (V.VibratoCents > 0 && t > V.VibratoDelay) {
      // Vibrato depth ramps in linearly over 0.3 s after VibratoDelay, to its full VibratoCents.
      const double depth = std::min(1.0, (t - V.VibratoDelay) / 0.3) * V.VibratoCents;
      wobble = std::pow(2.0, depth * std::sin(kTwoPi * V.VibratoHz * t) / 1200);
    }
    phase1 += hz * wobble / kRate;
    phase2 += hz * wobble * detune / kRate;
    double sample = Oscillator(V.Shape, phase1);
    if (V.Shape == Wave::Sine && V.Brightness > 0)
      sample += 0.3 * V.Brightness * Oscillator(Wave::Sine, 2 * phase1);
    if (V.DetuneCents != 0) sample = 0.5 * (sample + Oscillator(V.Shape, phase2));
    // With no cutoff the pole is 1 and the filter passes each sample unchanged.
    filtered += pole * (sample - filtered);
    Out.Add(first + i, static_cast<float>(filtered * Gain * V.Env.At(t, Length)), static_cast<float>(Pan));
  }
}

void Pluck(Mix& Out, double Start, double Midi, double Gain, double Pan, double Decay, Rng& Random) {
  const double hz = NoteHz(Midi);
  // The string's period in samples is the rate over the pitch, at least 2, so the averaging below
  // always has a neighbour.
  const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / hz)));
  std::vector<double> line(period);
  // A softened burst of noise excites the string; its brightness sets the attack.
  double smooth = 0;
  for (double& v : line) {
    smooth += 0.5 * (Random.Range(-1, 1) - smooth);
    v = smooth;
  }
  const double cycles = Decay * hz;
  // Each pass round the line multiplies by loss, so after Decay seconds (Decay times hz passes)
  // the string has fallen to a thousandth.
  const double loss = cycles > 0 ? std::pow(0.001, 1.0 / cycles) : 0;
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(Decay);
  size_t at = 0;
  for (int64_t i = 0; i < count; ++i) {
    const size_t next = (at + 1) % period;
    const double value = line[at];
    // Averaging each sample with its neighbour dulls the tone a little more on every pass, as well
    // as applying the loss.
    line[at] = loss * 0.5 * (line[at] + line[next]);
    at = next;
    // The last 20 ms are scaled linearly towards zero, so the sound does not stop on a non-zero
    // sample.
    const double fadeOut = std::min(1.0, static_cast<double>(count - i) / (0.02 * kRate));
    Out.Add(first + i, static_cast<float>(value * Gain * fadeOut), static_cast<float>(Pan));
  }
}

void Bell(Mix& Out, double Start, double Midi, double Gain, double Pan, double Decay, double Ratio) {
  const double hz = NoteHz(Midi);
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(Decay);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The level rises over the first 2 ms and decays with Decay, while the modulation index below
    // decays faster, so the tone gets purer as it fades.
    const double amp = std::exp(-5 * t / Decay) * std::min(1.0, t / 0.002);
    const double index = 2.5 * std::exp(-8 * t / Decay);
    const double value = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * Ratio * t));
    Out.Add(first + i, static_cast<float>(value * amp * Gain), static_cast<float>(Pan));
  }
}

void Metal(Mix& Out, double Start, double BaseHz, double Gain, double Decay, Rng& Random) {
  static constexpr std::array<double, 6> ratios = {1.0, 2.76, 5.40, 8.93, 13.34, 18.64};
  std::vector<double> hz;
  // Each partial is jittered by up to 1 percent per call, so repeated hits differ slightly.
  for (double r : ratios) hz.push_back(BaseHz * r * Random.Range(0.99, 1.01));
  Modes(Out, Start, hz, Gain, Decay, 0);
  NoiseSweep(Out, Start, 0.03, 6000, 3000, 1.5, Gain * 0.8, Envelope{0.001, 0.02, 0, 0.01}, 0, Random);
}

void Modes(Mix& Out, double Start, const std::vector<double>& Hz, double Gain, double Decay, double Pan) {
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(Decay);
  for (size_t m = 0; m < Hz.size(); ++m) {
    // Higher modes die sooner and sound softer, as in a real body.
    const double modeDecay = Decay / (1 + 0.6 * static_cast<double>(m));
    const double modeGain = Gain / (1 + 0.5 * static_cast<double>(m));
    for (int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The factor 6.9 makes each mode fall to about a thousandth of its level after its own decay
      // time; mode 1 decays in Decay / 1.6 at Gain / 1.5.
      const double amp = std::exp(-6.9 * t / modeDecay) * std::min(1.0, t / 0.001);
      Out.Add(first + i, static_cast<float>(std::sin(kTwoPi * Hz[m] * t) * amp * modeGain),
              static_cast<float>(Pan));
    }
  }
}

void Kick(Mix& Out, double Start, double Gain) {
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(0.35);
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch starts near 158 Hz and glides towards 48 Hz with a 30 ms time constant; the phase
    // is summed so the glide has no jumps.
    phase += (48 + 110 * std::exp(-t / 0.03)) / kRate;
    const double amp = std::exp(-t / 0.12) * std::min(1.0, t / 0.002);
    Out.Add(first + i, static_cast<float>(std::sin(kTwoPi * phase) * amp * Gain));
  }
}

void Snare(Mix& Out, double Start, double Gain, double Pan, Rng& Random) {
  Modes(Out, Start, {185, 330}, Gain * 0.5, 0.12, Pan);
  NoiseSweep(Out, Start, 0.05, 4500, 2500, 0.8, Gain, Envelope{0.001, 0.12, 0, 0.05}, Pan, Random);
}

void Shaker(Mix& Out, double Start, double Gain, double Pan, Rng& Random) {
  NoiseSweep(Out, Start, 0.03, 9000, 8000, 2, Gain, Envelope{0.008, 0.04, 0, 0.02}, Pan, Random);
}

void Tom(Mix& Out, double Start, double Midi, double Gain, double Pan) {
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(0.4);
  const double hz = NoteHz(Midi);
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch starts 30 percent above the note and settles onto it with a 50 ms time constant.
    phase += hz * (1 + 0.3 * std::exp(-t / 0.05)) / kRate;
    const double amp = std::exp(-t / 0.15) * std::min(1.0, t / 0.002);
    Out.Add(first + i, static_cast<float>(std::sin(kTwoPi * phase) * amp * Gain), static_cast<float>(Pan));
  }
}

void NoiseSweep(Mix& Out, double Start, double Length, double FromHz, double ToHz, double Q, double Gain,
                const Envelope& Env, double Pan, Rng& Random) {
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(Env.Length(Length));
  BandPass filter;
  // The floor on span avoids dividing by zero for a zero-length sweep.
  const double span = std::max(Env.Length(Length), 1e-6);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The centre moves geometrically and then stays at ToHz; a sweep from 6000 to 3000 Hz is near
    // 4243 Hz halfway through.
    const double centre = FromHz * std::pow(ToHz / FromHz, std::min(1.0, t / span));
    const double value = filter.Step(Random.Range(-1, 1), centre, Q);
    Out.Add(first + i, static_cast<float>(value * Gain * Env.At(t, Length)), static_cast<float>(Pan));
  }
}

void ToneSweep(Mix& Out, double Start, double Length, double FromHz, double ToHz, double Gain, Wave Shape,
               const Envelope& Env, double Pan) {
  const int64_t first = FrameOf(Start);
  const int64_t count = FrameOf(Env.Length(Length));
  const double span = std::max(Env.Length(Length), 1e-6);
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The same geometric glide as NoiseSweep, summed into the phase, so the pitch changes without
    // breaks in the wave.
    phase += FromHz * std::pow(ToHz / FromHz, std::min(1.0, t / span)) / kRate;
    Out.Add(first + i, static_cast<float>(Oscillator(Shape, phase) * Gain * Env.At(t, Length)),
            static_cast<float>(Pan));
  }
}

namespace {

struct Comb {
  std::vector<float> buffer;
  size_t at = 0;
  float store = 0;
  // A feedback delay whose fed-back signal passes through a one-pole low-pass: higher Damp keeps
  // more of the old value and dulls the echoes faster.
  float Step(float In, float Feedback, float Damp) {
    const float out = buffer[at];
    store = out * (1 - Damp) + store * Damp;
    buffer[at] = In + store * Feedback;
    at = (at + 1) % buffer.size();
    return out;
  }
};

struct AllPass {
  std::vector<float> buffer;
  size_t at = 0;
  float Step(float In) {
    const float delayed = buffer[at];
    const float out = delayed - In;
    buffer[at] = In + delayed * 0.5f;
    at = (at + 1) % buffer.size();
    return out;
  }
};

}  // namespace

void Reverb(Mix& Out, double Room, double Wet) {
  static constexpr std::array<size_t, 8> combs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::array<size_t, 4> allPasses = {556, 441, 341, 225};
  constexpr size_t spread = 23;
  // Room is clamped to 0..1, giving comb feedback from 0.7 to 0.98.
  const float feedback = static_cast<float>(0.7 + 0.28 * std::clamp(Room, 0.0, 1.0));
  constexpr float damp = 0.4f;
  const int channels = Out.Channels();
  for (int c = 0; c < channels; ++c) {
    std::vector<Comb> combFilters;
    // Each channel's delays are 23 samples longer per channel index, so the sides ring
    // differently.
    for (size_t length : combs) combFilters.push_back(Comb{std::vector<float>(length + c * spread, 0.0f)});
    std::vector<AllPass> allPassFilters;
    for (size_t length : allPasses)
      allPassFilters.push_back(AllPass{std::vector<float>(length + c * spread, 0.0f)});
    for (size_t i = 0; i < Out.Frames(); ++i) {
      // A mono send of the dry signal, so both sides ring with the whole mix.
      float in = 0;
      for (int k = 0; k < channels; ++k) in += Out.At(i, k);
      in *= 0.015f / static_cast<float>(channels);
      float wet = 0;
      for (Comb& comb : combFilters) wet += comb.Step(in, feedback, damp);
      for (AllPass& pass : allPassFilters) wet = pass.Step(wet);
      // Wet 1 keeps half the dry signal and adds the full reverb; Wet 0 leaves the channel
      // unchanged.
      Out.At(i, c) = static_cast<float>(Out.At(i, c) * (1 - Wet * 0.5) + wet * Wet);
    }
  }
}

void LowPass(Mix& Out, double CutoffHz) {
  const double pole = PoleFor(CutoffHz);
  for (int c = 0; c < Out.Channels(); ++c) {
    // Each channel's filter starts from zero, so the first samples are pulled towards silence.
    double state = 0;
    for (size_t i = 0; i < Out.Frames(); ++i) {
      state += pole * (Out.At(i, c) - state);
      Out.At(i, c) = static_cast<float>(state);
    }
  }
}

void Fade(Mix& Out, double InSeconds, double OutSeconds) {
  const size_t frames = Out.Frames();
  const auto in = static_cast<size_t>(InSeconds * kRate);
  const auto out = static_cast<size_t>(OutSeconds * kRate);
  for (size_t i = 0; i < frames; ++i) {
    double gain = 1;
    if (i < in) gain = static_cast<double>(i) / static_cast<double>(in);
    // Where fade in and fade out overlap, the lower gain wins; the last frame is scaled by 1 / out
    // rather than to zero.
    if (frames - i <= out) gain = std::min(gain, static_cast<double>(frames - i) / static_cast<double>(out));
    for (int c = 0; c < Out.Channels(); ++c) Out.At(i, c) = static_cast<float>(Out.At(i, c) * gain);
  }
}

void FoldLoop(Mix& Out, double LoopSeconds) {
  const auto loop = static_cast<size_t>(FrameOf(LoopSeconds));
  // Nothing is done when the loop is empty or not shorter than the mix.
  if (loop == 0 || loop >= Out.Frames()) return;
  const int channels = Out.Channels();
  std::vector<float>& samples = Out.Samples();
  for (size_t i = loop; i < Out.Frames(); ++i)
    for (int c = 0; c < channels; ++c) samples[(i % loop) * channels + c] += samples[i * channels + c];
  samples.resize(loop * static_cast<size_t>(channels));
}

void Master(Mix& Out, double Peak) {
  float loudest = 0;
  for (float v : Out.Samples()) loudest = std::max(loudest, std::fabs(v));
  // A silent mix is left as it is, avoiding a division by zero.
  if (loudest <= 0) return;
  const double knee = 0.8 * Peak;
  // Scale so the loudest sample lands at the peak after the soft knee.
  const double scale = Peak / loudest;
  for (float& v : Out.Samples()) {
    double x = v * scale;
    const double magnitude = std::fabs(x);
    // Above 0.8 of Peak, tanh compresses the excess so no sample exceeds Peak; with Peak 1 a
    // sample at 0.9 becomes about 0.892.
    if (magnitude > knee) {
      const double over = (magnitude - knee) / (Peak - knee);
      x = std::copysign(knee + (Peak - knee) * std::tanh(over), x);
    }
    v = static_cast<float>(x);
  }
}

std::vector<int16_t> ToPcm(const Mix& In) {
  std::vector<int16_t> pcm;
  pcm.reserve(In.Samples().size());
  for (float v : In.Samples())
    pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
  return pcm;
}

}  // namespace sound_synth
