#pragma once
// The random player's judge of faults: what it sees in each frame (random_player_view.h), the ways
// out it tried and what they changed, the swaps it made, the levels it played and won and the
// stops it asked for, against bounds above what clean play shows: liveness (a stay, tries, a lock,
// a fade, a stop) and progress (a press that changes nothing, a round with no way back, a win
// that does not count, a level that cannot be won, a golden cell a match leaves whole, a game that
// never gets to play, a board with holes). Each bound stands above every figure of its kind clean play
// showed; the judge also keeps the longest of each kind a game showed (Report::Longest), so that the bounds
// can be measured again.
#include <chrono>
#include <climits>
#include <cstdint>
#include <deque>
#include <limits>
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
  // Whether it changed anything is judged the frame after its click ran.
  void Tried(const std::string& WayOut, const View& Now);
  // The player pressed a key a window may take for its answer (Enter, Escape), wherever the
  // keyboard's focus lies (a window opening may have it already): a press of a button within a
  // second after it is a repeat.
  void Answered();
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
  void JudgeTheWin(const View& Now, double Seconds);
  void JudgeTheLevel(const View& Now, double Seconds, bool Idle);
  void JudgeTheRound(const View& Now, double Seconds);
  void JudgeTheGame(const View& Now, double Seconds, bool Idle);
  void JudgeTheBoard(const View& Now, double Seconds);
  void JudgeTheGoldenCells(const View& Now);
  void JudgeThePress(const View& Now);
  bool ClickRan();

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
  // The level won last (the player's level must rise past it), the seconds since, and whether it
  // counted.
  int32_t FWonLevel = 0;
  double FWonSeconds = 0;
  bool FWinCounted = true;
  // The last level of the map won: the map must not come before the ending.
  bool FLastLevelWon = false;
  // Each level a player plays, by kind: the seconds played (the board playing, the player acting)
  // over its visits until its goals are met, the fewest golden cells left it showed over them,
  // and the seconds played at that fewest since it last fell.
  struct LevelPlayed {
    double Seconds = 0, Unchanged = 0;
    int32_t FewestGoals = INT32_MAX;
  };
  std::map<std::string, LevelPlayed> FLevels;
  // The round since the player was last where the game leads on from (the menu or the map with
  // no window, the board playing): its seconds, its returns to a state it went through, how often
  // it entered each, and the state it is in.
  struct Round {
    double Seconds = 0;
    int Returns = 0;
    std::map<std::string, int> Entered;
    std::string State;
  };
  Round FRound;
  // The game's seconds, over its starts, since a board last played while the player acted.
  double FWithoutPlay = 0;
  // The seconds the board has rested with cells of its playing area holding nothing, since it last
  // rested whole.
  double FHoleSeconds = 0;
  // The board's golden cells as last seen (none without a board: the view lists none then), and
  // the matches on them over the run: all, and those that broke no layer.
  GoldenCells FGolden;
  int FGoldenMatches = 0, FUnbrokenMatches = 0;
  // Presses of a way out that changed nothing, by window (or screen) and control, over the whole
  // run; and the press being watched, until the next: what was shown when it let go, and once its
  // click ran, the frame it is judged in.
  std::map<std::string, int> FDeadPresses;
  std::string FPress, FPressed;  // the state and way out; the button
  // The game's seconds since the player last pressed a key that answers a window.
  double FSinceAnswer = std::numeric_limits<double>::infinity();
  uint64_t FPressShows = 0;
  float FPressClock = 0;  // the button's seconds since its last click, as last seen
  bool FPressTaken = false;
  int FPressUntil = 0;
};

}  // namespace random_play
