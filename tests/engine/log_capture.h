#pragma once
// Collects the engine's log lines written while it lives, in a folder of its own.
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> Lines() const;  // without time stamps
  // Whether some line holds Text.
  bool Has(const std::string& Text) const;

 private:
  struct State;
  State* state_;
};

}  // namespace testing_support
