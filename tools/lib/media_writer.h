#pragma once
// Sound and video for tests and fuzz seeds: tones and noise to hand the Vorbis writer
// (vorbis_writer.h), and Theora clips of flat colours made with the real encoder.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A sine tone of `Samples` frames, the same on every channel, interleaved.
std::vector<int16_t> Tone(double Hz, int Samples, int Rate, int Channels = 1, double Amplitude = 12000);
// Loud pseudo-random noise of `Samples` frames, interleaved: it compresses poorly, so even a
// short sound spreads over several Ogg pages.
std::vector<int16_t> Noise(int Samples, int Channels = 1);

struct TheoraClip {
  int frameWidth = 112, frameHeight = 64;  // coded size, multiples of 16
  int picX = 4, picY = 6, picWidth = 100, picHeight = 50;
  int fps = 25;
  int pixelFormat = 0;  // TH_PF_420
  // One Y'CbCr colour per frame for the picture; the padding around it is white.
  std::vector<std::array<uint8_t, 3>> colours;
  int serial = 4321;  // each link of a chained file needs its own
};

// The bytes of an Ogg file holding the clip as a Theora stream.
std::string EncodeTheora(const TheoraClip& C);

}  // namespace tools
