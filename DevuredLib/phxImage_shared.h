#pragma once
// What the image unit's files share; only those files include it.
#include <string>

#include "DevuredLib/phxMath.h"

namespace phxImage {

// The bytes of a file, out of the engine's open archive when one is open. A missing file raises the
// file-open error.
std::string ReadWholeFile(const std::string& FileName);

// Places and sizes a file gives (patterns, tags, the image's size) are kept within a far bound.
using phxMath::KeptCoordinate;

}  // namespace phxImage
