#pragma once
// The random player's judge of faults: what it sees in each frame (random_player_view.h), the ways
// out it tried, the swaps it made and the stops it asked for, against bounds above what clean play
// shows. Each bound is the longest of its kind in clean play with room to spare; the judge also
// keeps the longest of each kind a game showed (Report::Longest), so that the bounds can be
// measured again.
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "tools/lib/random_player.h"
#include "tools/lib/random_player_view.h"

namespace random_play {

// A stop ends the program within this many seconds of the machine's time: 0.36 s at most in clean
// play in the optimised build on a loaded machine; room for the sanitizers' builds.
constexpr double kCloseMachineSeconds = 15;

class Judge {
 public:
  explicit Judge(Report& Out) : FReport(Out) {}

  // After the frame's own work: Idle when the player deliberately does nothing (stares at the
  // board), which counts for no stay.
  void Frame(const View& Now, double FrameSeconds, bool Idle);
  // The player let go of a way out (a button by its name, kClickAnywhere, kTheHold); it counts
  // when that way out answers, and the screens that leave on a click or the hold are at rest.
  void Tried(const std::string& WayOut, const View& Now);
  // The player swapped two pieces on a board that plays.
  void Swapped();
  // The player (or the menu's Exit) asked the program to stop; the program must end in time.
  void Stopping(const std::string& Stop);
  // The program's run returned.
  void Ended();
  // A new start of the program: the player who was current must come back with what they had.
  void Restarted();

  void Fail(const std::string& Where, const std::string& What);
  bool Failed() const { return FReport.Fault.has_value(); }
  bool Closing() const { return !FStop.empty(); }

 private:
  void Keep(const std::string& What, double Value);
  void JudgeTheStay(const View& Now, double Seconds, bool Idle);
  void JudgeTheLock(const View& Now, double Seconds);
  bool JudgeTheFade(const View& Now, double Seconds);
  void JudgeTheStop(double GameSeconds);
  void JudgeTheProgress(const View& Now);

  Report& FReport;
  // The stay in the state, while the player acts on it.
  std::string FState;
  uint64_t FBoard = 0;
  double FStaySeconds = 0;
  int FTries = 0;
  int FSwaps = 0;  // swaps since the board last changed
  // The frames of the last lock window: their seconds, and whether a way out answered.
  std::deque<std::pair<double, bool>> FLockWindow;
  // The top screen's fades since it was last at rest.
  const phxTemplate::TPHXGameScreen* FFadingScreen = nullptr;
  phxTemplate::TPHXScreenState FFadeState = phxTemplate::scActive;
  double FFadeSeconds = 0, FFadesSeconds = 0, FStillSeconds = 0;
  float FFadeFrom = 0, FFadeLast = 0;
  // The stop under way.
  std::string FStop;
  double FStopGameSeconds = 0;
  std::chrono::steady_clock::time_point FStopSince;
  // What the player had when the program last ran, and what they have now.
  std::optional<Progress> FProgress, FProgressToFind;
};

}  // namespace random_play
