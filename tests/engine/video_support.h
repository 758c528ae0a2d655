#pragma once
// Theora clips made with the real encoder for the video tests (the tools' media writer).
#include "tools/lib/media_writer.h"

namespace video_testing {

using Clip = tools::TheoraClip;
using tools::EncodeTheora;

}  // namespace video_testing
