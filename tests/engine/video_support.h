#pragma once
// Theora clips made with the real encoder for the video tests (the tools' media writer).
#include <array>
#include <cstdint>

#include "tools/lib/media_writer.h"

namespace video_testing {

using Clip = tools::TheoraClip;
using tools::EncodeTheora;

// The clips' frame colours, as Y, Cb and Cr.
inline constexpr std::array<uint8_t, 3> RED = {81, 90, 240};
inline constexpr std::array<uint8_t, 3> GREEN = {145, 54, 34};
inline constexpr std::array<uint8_t, 3> BLUE = {41, 240, 110};

}  // namespace video_testing
