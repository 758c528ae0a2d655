#pragma once
// What the image unit's files share; only those files include it.
#include <string>

namespace phxImage {

// The bytes of a file, out of the engine's open archive when one is open. A missing file raises the
// file-open error.
std::string ReadWholeFile(const std::string& FileName);

}  // namespace phxImage
