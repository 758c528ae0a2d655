#pragma once
// Ogg Vorbis files from 16-bit PCM, through libvorbisenc: the one place the project writes them (the
// game's music and effects, and the sound tests' media).
#include <cstdint>
#include <string>
#include <vector>

namespace vorbis_writer {

// Ogg Vorbis bytes of interleaved 16-bit PCM at Rate, with Channels channels. Quality is libvorbis's
// variable-bit-rate scale (-0.1 to 1.0). The stream's serial number is fixed (Serial), so the same PCM
// always gives the same bytes; the links of a chained file (files written one after another) each
// need a serial number of their own.
std::string Encode(const std::vector<int16_t>& Pcm, int Channels, int Rate, float Quality = 0.5f,
                   int Serial = 1234);

}  // namespace vorbis_writer
