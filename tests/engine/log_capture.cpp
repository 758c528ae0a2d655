#include "tests/engine/log_capture.h"

#include <algorithm>

#include "engine/zgl_log.h"
#include "tests/common/temp_dir.h"

namespace testing_support {

struct LogCapture::State {
  TempDir folder;
  std::string name;
};

LogCapture::LogCapture() : state_(new State) {
  state_->name = state_->folder.file("log.txt");
  zgl::log_Close();
  zgl::logFile = state_->name.data();  // the log takes a copy of its own
  zgl::log_Init(true);
}

LogCapture::~LogCapture() {
  zgl::log_Close();
  delete state_;
}

std::vector<std::string> LogCapture::Lines() const {
  std::string text = state_->folder.read("log.txt");
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // The three header lines and "Begin" come first; every line after them carries a stamp.
  lines.erase(lines.begin(), lines.begin() + std::min<size_t>(4, lines.size()));
  for (std::string& line : lines)
    if (line.size() >= 13 && line[0] == '[') line.erase(0, 13);
  return lines;
}

bool LogCapture::Has(const std::string& Text) const {
  for (const std::string& line : Lines())
    if (line.find(Text) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
