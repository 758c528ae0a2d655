#pragma once
// What the image unit's files share; only those files include it.
#include <algorithm>
#include <cstdint>
#include <string>

namespace phxImage {

// The bytes of a file, out of the engine's open archive when one is open. A missing file raises the
// file-open error.
std::string ReadWholeFile(const std::string& FileName);

// A place or size on a picture as a file gives it (patterns, tags, the image's size). A value far
// beyond any texture marks a damaged file and is kept at that far bound, so that the sums drawing
// makes of places and sizes (a pattern's right edge, its area) stay defined.
inline int32_t KeptCoordinate(int32_t Value) { return std::clamp(Value, -(1 << 20), 1 << 20); }

}  // namespace phxImage
