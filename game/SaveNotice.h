#pragma once
// The player's word that a save failed: one line drawn over the current screen for a few seconds,
// saying what could not be saved and why, in the system's words. A save that keeps failing in the
// same way tells it once; once a save goes through whole, the next failure is told again. The
// same line tells other failures no window shows (a level that could not be read), each time.
#include <string>
#include <vector>

namespace SaveNotice {

class TSaveNotice {
 public:
  static constexpr float ShownSeconds = 6.0f;

  // The outcome of one save: why its settings and its profile could not be written, each empty
  // when it was.
  void Report(const std::string& SettingsError, const std::string& ProfileError);
  // Shows Line in place of the one on the screen.
  void Tell(const std::string& Line);
  void Update(float MoveCount);
  // Over whatever the screens drew, in the game's virtual pixels.
  void Render() const;
  // The line on the screen now; empty when none.
  const std::string& GetLine() const { return FLine; }

 private:
  std::vector<std::string> FTold;
  std::string FLine;
  float FLeft = 0;
};

}  // namespace SaveNotice
