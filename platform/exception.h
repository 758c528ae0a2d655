#pragma once
// The project's exception type: the library, the GUI and the game raise it with an English message.
// It derives from std::runtime_error, so code that catches the standard types catches it too.
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
