/*
 * Lines for the engine log wait in a kept list until zgl::appLog is set; from then on each Add
 * empties that list first, so lines reach the log in the order they came.
 */
#include "game/GameLog.h"

#include <vector>

#include "engine/zgl_log.h"

namespace GameLog {

namespace {
std::vector<std::string>& Kept() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

void Add(const std::string& Line) {
  if (!zgl::appLog) {
    Kept().push_back(Line);
    return;
  }
  Flush();
  zgl::log_Add(Line);
}

void Flush() {
  if (!zgl::appLog) return;
  std::vector<std::string> lines;
  // Swapping empties the kept list before anything is written, so each kept line goes out once.
  lines.swap(Kept());
  for (const std::string& line : lines) zgl::log_Add(line);
}

int32_t InRange(const std::string& What, int32_t Value, int32_t Min, int32_t Max, int32_t Fallback) {
  if (Value >= Min && Value <= Max) return Value;
  Add(What + " " + std::to_string(Value) + " is out of range " + std::to_string(Min) + ".." +
      std::to_string(Max) + ", " + std::to_string(Fallback) + " taken");
  return Fallback;
}

}  // namespace GameLog
