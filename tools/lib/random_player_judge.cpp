#include "tools/lib/random_player_judge.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "game/GameScreens.h"
#include "game/LevelFile.h"

namespace random_play {

namespace {

// ---- the bounds, each above the longest of its kind in clean play ---------------------------------
// Measured over 40 games of 20,000 frames on new seeds (tests/game/random_player_runs.md): about
// three times the longest each showed, as a stay varies much from game to game.

// The longest the player stays in one state while acting on it, in seconds of game time, by
// state; kStaySeconds for the states not named, kLeavingSeconds for a screen on its way out.
constexpr double kStaySeconds = 90;
constexpr double kLeavingSeconds = 10;
const std::map<std::string, double> kStayByState = {
    {"splash", 40},                  // 10.7 s at most in clean play
    {"loading", 45},                 // 14.4
    {"menu", 100},                   // 34.2
    {"menu / name box", 140},        // 45.2
    {"menu / player list", 90},      // 28.8
    {"menu / options", 130},         // 41.5
    {"menu / mode window", 75},      // 35.1
    {"menu / message", 45},          // 14.2
    {"menu / delete question", 60},  // 19.2
    {"credits", 40},                 // 12.1
    {"story", 60},                   // 20.2
    {"map", 50},                     // 16.3
    {"level", 120},                  // 38.3, the board as it lies
    {"level / pause menu", 90},      // 28.4
    {"level / options", 110},        // 35.9
    {"level / tutorial", 80},        // 25.8
    {"level / level won", 60},       // 21.7
    {"level / time over", 50},       // 15.3
    {"game over", 50},               // 16.3
    {"ending", 80},                  // 26.3
};
// The ways out of one state the player tries, within one stay, with none leading out: 4 at most in
// the first measurement, 8 (in the name box) in the hour after it.
constexpr int kTries = 16;
// Seconds of the last kLockWindowSeconds in which no way out answered: a lock, however it
// flickers. 4.1 s at most in clean play (windows that fade out and in one after another), 2.0 s
// while the screen fades.
constexpr double kLockWindowSeconds = 20;
constexpr double kLockSeconds = 10;
// A screen's fade moves on every frame; one that stands still this long never ends.
constexpr double kStillFadeSeconds = 2;
// Four times the longest fade of a screen (the splash's): a fade at a pace that takes longer
// crawls.
constexpr double kLongestFadeSeconds = 16;
// The seconds a screen spends in its fades, in and out, without once coming to rest: 5.9 s at
// most in clean play.
constexpr double kFadesSeconds = 16;
// Swaps on a board that plays that change nothing on it: 6 at most in clean play.
constexpr int kSwaps = 12;
// A stop ends the program within this many seconds of game time: 0.2 s at most in clean play.
constexpr double kCloseGameSeconds = 5;
// The bounds of progress, each above every single figure of its kind in clean play (the runs
// file: 379 games of 20,000 frames, the 67 minutes on main after them and the hour on new seeds
// that measured them again), near enough that a fault is found within a run's frames (at 60
// frames a second they hold 333 s of game time, at 30 frames 667 s).
//
// A won level is the player's at once: the level rises by one in the frame the board declares the
// win (one frame, 0.1 s at most, in clean play). This many seconds of game time at most.
constexpr double kWinCountsSeconds = 1;
// A level played (the board playing, the player acting, over its visits) for longer than clean
// play ever needed to win one, with its golden cells left not falling for longer than they ever
// stayed, cannot be won. By kind: a clock ends each visit of a timed level, and its play sums
// over the visits.
struct LevelBounds {
  double Played;     // seconds played over the level's visits
  double Unchanged;  // seconds played at its fewest golden cells left since they last fell
};
// Relaxed: a level played for 243.5 s at most (over its visits, not yet won: a cell of two layers
// left, the level restarted again and again); 140.1 s of play at the fewest golden cells left
// without their falling (the same game).
constexpr LevelBounds kRelaxedLevel = {270, 160};
constexpr LevelBounds kTimedLevel = {135, 130};  // 122.7 s (over visits); 111.5 s
// A round of states that keeps coming back, away from where the game leads on (the menu or the
// map with no window open, the board playing): more than kRoundReturns returns to a state of the
// round, over a round of more than kRoundSeconds of game time. 41 returns at most in clean play,
// rounds of up to 98 s; a round with no way back comes back up to one and a half times a second.
constexpr double kRoundSeconds = 110;
constexpr int kRoundReturns = 80;
// The game's seconds, over its starts, without a board that plays while the player acts (a player
// with no level to play in the data aside): 333.3 s at most in clean play, a whole run at 60
// frames a second of a profile near the map's end that seldom holds on the map.
constexpr double kWithoutPlaySeconds = 400;
// The seconds a board rests with cells of its playing area holding nothing, summed until it rests
// whole: 1.1 s at most in clean play.
constexpr double kHoleSeconds = 5;
// Gems matched away on a golden cell that broke none of its layers, nor a lock of the gem, over the
// whole run: none in clean play. Every match on a golden cell breaks a layer of it.
constexpr int kUnbrokenMatches = 0;
// Presses of one way out of one state (a window, or a screen with none) that ran the button's
// click and changed nothing there, over the whole run: none in clean play. A press let go within
// kRepeatSeconds of the button's last click, or of a key that answers a window (Enter, Escape), is
// a repeat, which a window may ignore (the name box takes one name a second: pressed again within
// it, Create changed nothing 3 times in one clean game at 60 frames a second, once after Enter).
constexpr int kDeadPresses = 1;
constexpr float kRepeatSeconds = 1;

std::string InSeconds(double Value) {
  std::ostringstream text;
  text.precision(Value < 10 ? 2 : 4);
  text << Value << " s";
  return text.str();
}

double StayBound(const View& Now) {
  if (Now.Leaving()) return kLeavingSeconds;
  const auto found = kStayByState.find(Now.State());
  return found != kStayByState.end() ? found->second : kStaySeconds;
}

double SecondsSince(std::chrono::steady_clock::time_point Since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

}  // namespace

void Judge::Keep(const std::string& What, double Value) {
  double& longest = FReport.Longest[What];
  longest = std::max(longest, Value);
}

void Judge::Fail(const std::string& Where, const std::string& What) {
  if (!FReport.Fault) FReport.Fault = TFault{FReport.Frames, Where, What};
}

void Judge::Frame(const View& Now, double Seconds, bool Idle) {
  FSinceAnswer += Seconds;
  JudgeTheProgress(Now);
  JudgeTheGame(Now, Seconds, Idle);
  JudgeTheGoldenCells(Now);
  if (!FStop.empty()) {
    JudgeTheStop(Seconds);
    return;
  }
  if (Now.Exiting) return;  // the run's end
  if (!Now.Screen) {
    Fail(Now.Name, Now.WhyNoWayOut);
    return;
  }
  if (!JudgeTheFade(Now, Seconds)) return;
  JudgeTheLock(Now, Seconds);
  JudgeTheStay(Now, Seconds, Idle);
  JudgeTheWin(Now, Seconds);
  JudgeTheLevel(Now, Seconds, Idle);
  JudgeTheRound(Now, Seconds);
  JudgeTheBoard(Now, Seconds);
  JudgeThePress(Now);
}

// A state the player cannot leave: they stay in it while acting for longer than clean play ever
// does. In a level, a board that changes is a new state; a board that plays takes a swap.
void Judge::JudgeTheStay(const View& Now, double Seconds, bool Idle) {
  const std::string state = Now.State();
  if (state != FState || (Now.Window.empty() && Now.Board != FBoard)) {
    FState = state;
    FBoard = Now.Board;
    FStaySeconds = 0;
    FTries = FSwaps = 0;
  }
  if (Idle) return;
  FStaySeconds += Seconds;
  Keep("stay " + state, FStaySeconds);
  if (FStaySeconds > StayBound(Now))
    Fail(Now.Name, "the player stays in " + state + " for " + InSeconds(FStaySeconds) +
                       " while acting on it, longer than clean play ever does (" + InSeconds(StayBound(Now)) +
                       ")");
}

void Judge::Tried(const std::string& WayOut, const View& Now) {
  FPress.clear();  // a press is watched until the next
  if (Now.State() != FState || Now.Leaving() || !Now.WayOutOpen(WayOut) || Now.Exiting || !FStop.empty())
    return;
  if ((WayOut == kClickAnywhere || WayOut == kTheHold) && Now.Fading()) return;
  // A control's press is watched for what it changes; a click anywhere (the splash and loading
  // screens leave on their own time) or a hold on the map too short to lead on may change nothing.
  if (WayOut != kClickAnywhere && WayOut != kTheHold) {
    const bool afterAnswer = FSinceAnswer < kRepeatSeconds;
    if (const std::optional<float> clock = SinceItsLastClick(WayOut);
        clock && *clock >= kRepeatSeconds && !afterAnswer) {
      FPress = FState + ": " + WayOut;
      FPressed = WayOut;
      FPressShows = Now.Shows;
      FPressClock = *clock;
      FPressTaken = false;
    }
  }
  ++FTries;
  Keep("tries " + FState, FTries);
  if (FTries > kTries)
    Fail(Now.Name, "every way out of " + FState + " is dead: " + std::to_string(FTries) +
                       " tries lead nowhere, the last " + WayOut);
}

void Judge::Answered() { FSinceAnswer = 0; }

void Judge::Swapped() {
  ++FSwaps;
  Keep("swaps", FSwaps);
  if (FSwaps > kSwaps)
    Fail("level", "the board plays but takes no swap: " + std::to_string(FSwaps) + " swaps changed nothing");
}

// No way out answers: for longer than any fade of a window, counted over a window of time so
// that a lock that lets go for a frame now and then is one still. A screen on its way out takes
// no input and is no lock while its fade moves on.
void Judge::JudgeTheLock(const View& Now, double Seconds) {
  FLockWindow.emplace_back(Seconds, Now.Answerable() || Now.Leaving());
  double window = 0, locked = 0;
  for (const auto& [seconds, able] : FLockWindow) {
    window += seconds;
    if (!able) locked += seconds;
  }
  while (window - FLockWindow.front().first > kLockWindowSeconds) {
    window -= FLockWindow.front().first;
    if (!FLockWindow.front().second) locked -= FLockWindow.front().first;
    FLockWindow.pop_front();
  }
  if (Now.Answerable() || Now.Leaving()) return;
  Keep(Now.Fading() ? "lock in a fade" : "lock", locked);
  if (locked > kLockSeconds)
    Fail(Now.Name, "the player cannot act for " + InSeconds(locked) + " of the last " +
                       InSeconds(kLockWindowSeconds) + (Now.Fading() ? " (the screen fading): " : ": ") +
                       Now.WhyNoWayOut);
}

// A screen's fade moves on with every frame at a pace that ends it within any fade's time; one
// that stands still, or crawls, never ends, whatever the player may do meanwhile; nor does one
// that turns from fading in to fading out and back without coming to rest. False once it failed.
bool Judge::JudgeTheFade(const View& Now, double Seconds) {
  if (FFadingScreen != Now.Screen || !Now.Fading()) {
    FFadingScreen = Now.Screen;
    FFadesSeconds = 0;
    FFadeState = phxTemplate::scActive;
  }
  if (!Now.Fading()) return true;
  if (FFadeState != Now.Fade) {
    FFadeState = Now.Fade;
    FFadeFrom = FFadeLast = Now.FadePosition;
    FFadeSeconds = FStillSeconds = 0;
    return true;
  }
  FFadeSeconds += Seconds;
  FFadesSeconds += Seconds;
  Keep("fades", FFadesSeconds);
  FStillSeconds = Now.FadePosition == FFadeLast ? FStillSeconds + Seconds : 0;
  FFadeLast = Now.FadePosition;
  const std::string where = std::to_string(int(Now.FadePosition * 100)) + "%";
  if (FStillSeconds > kStillFadeSeconds) {
    Fail(Now.Name, "the screen's fade stands still at " + where);
    return false;
  }
  const double moved = std::abs(Now.FadePosition - FFadeFrom);
  if (FFadeSeconds > 1 && moved > 0 && FFadeSeconds / moved > kLongestFadeSeconds) {
    Fail(Now.Name, "the screen's fade would take " + std::to_string(int(FFadeSeconds / moved)) + " s (at " +
                       where + ")");
    return false;
  }
  if (FFadesSeconds > kFadesSeconds) {
    Fail(Now.Name, "the screen has faded for " + InSeconds(FFadesSeconds) + " without coming to rest (at " +
                       where + ")");
    return false;
  }
  return true;
}

// A level won is the player's at once: their level rises by one (past the map's last, the ending
// follows). A stop in between leaves it to the check of a new start.
void Judge::JudgeTheWin(const View& Now, double Seconds) {
  if (Now.Won && Now.Level != FWonLevel) {
    FWonLevel = Now.Level;
    FWonSeconds = 0;
    FWinCounted = false;
    FLastLevelWon = Now.Level == LevelFile::MapLevelCount;
  }
  if (!Now.Won && Now.Ident == int32_t(GameScreens::ScreenLevel)) FWonLevel = 0;
  if (!FWinCounted) {
    FWonSeconds += Seconds;
    const std::optional<Progress> progress = ProgressNow();
    if (progress && progress->Level == FWonLevel + 1) {
      FWinCounted = true;
      Keep("win counted", FWonSeconds);
    } else if (FWonSeconds > kWinCountsSeconds) {
      Fail(Now.Name, "level " + std::to_string(FWonLevel) + " was won " + InSeconds(FWonSeconds) +
                         " ago but the player's level is " +
                         (progress ? std::to_string(progress->Level) : "none") + ", not " +
                         std::to_string(FWonLevel + 1));
      return;
    }
  }
  if (!FLastLevelWon) return;
  if (Now.Ident == int32_t(GameScreens::ScreenMap)) {
    Fail(Now.Name, "the map follows the last level won, not the ending");
  } else if (Now.Ident == int32_t(GameScreens::ScreenEnding) ||
             Now.Ident == int32_t(GameScreens::ScreenMainMenu)) {
    FLastLevelWon = false;
  }
}

// A level that cannot be won: played over its visits (the board playing, the player acting) for
// longer than clean play ever needed to win one, with its fewest golden cells left not falling
// while played at that fewest for longer than clean play ever did. Its goals met forget the
// level.
void Judge::JudgeTheLevel(const View& Now, double Seconds, bool Idle) {
  if (Now.Level <= 0) return;
  const std::optional<Progress> progress = ProgressNow();
  const std::string kind = Now.Timed ? "timed" : "relaxed";
  const std::string key =
      (progress ? progress->Profile : std::string()) + " " + kind + " level " + std::to_string(Now.Level);
  LevelPlayed& level = FLevels[key];
  // No golden cell left shows the level can be won, whether the player stays for the win or
  // leaves (or restarts) while the board settles; the win forgets it too.
  if (Now.GoalsLeft == 0 || Now.Won) {
    if (Now.GoalsLeft == 0) Keep("goals met " + kind, level.Seconds);
    FLevels.erase(key);
    return;
  }
  if (Now.GoalsLeft < level.FewestGoals) {
    level.FewestGoals = Now.GoalsLeft;
    level.Unchanged = 0;
  }
  if (!Now.BoardPlays || Idle) return;
  level.Seconds += Seconds;
  // Only the play at the fewest counts: a player who restarts the level with a cell left plays
  // again the cells it broke before, which shows nothing.
  if (Now.GoalsLeft == level.FewestGoals) level.Unchanged += Seconds;
  Keep("level played " + kind, level.Seconds);
  Keep("goals unchanged " + kind, level.Unchanged);
  const LevelBounds& bounds = Now.Timed ? kTimedLevel : kRelaxedLevel;
  if (level.Seconds > bounds.Played && level.Unchanged > bounds.Unchanged)
    Fail(Now.Name, "the " + kind + " level " + std::to_string(Now.Level) + " is played for " +
                       InSeconds(level.Seconds) + " without a win, its golden cells left at " +
                       std::to_string(level.FewestGoals) + " for " + InSeconds(level.Unchanged) +
                       " of it, longer than clean play ever needed (" + InSeconds(bounds.Played) + ", " +
                       InSeconds(bounds.Unchanged) + ")");
}

// A round with no way back: states that keep coming back, however lively each is, while the
// player reaches neither the menu nor the map with no window open nor the board playing.
void Judge::JudgeTheRound(const View& Now, double Seconds) {
  const bool leadsOn =
      Now.BoardPlays ||
      (Now.Window.empty() && !Now.Leaving() &&
       (Now.Ident == int32_t(GameScreens::ScreenMainMenu) || Now.Ident == int32_t(GameScreens::ScreenMap)));
  if (leadsOn) {
    FRound = {};
    return;
  }
  FRound.Seconds += Seconds;
  const std::string state = Now.State();
  if (state != FRound.State) {
    FRound.State = state;
    if (++FRound.Entered[state] > 1) ++FRound.Returns;
  }
  Keep("round", FRound.Seconds);
  Keep("round returns", FRound.Returns);
  if (FRound.Seconds > kRoundSeconds && FRound.Returns > kRoundReturns) {
    std::string states;
    for (const auto& [name, times] : FRound.Entered)
      states += (states.empty() ? "" : ", ") + name + " x" + std::to_string(times);
    Fail(Now.Name, "a round with no way back: " + std::to_string(FRound.Returns) + " returns in " +
                       InSeconds(FRound.Seconds) + " without the menu, the map or the board (" + states +
                       ")");
  }
}

// A game that never gets to play: whatever comes between (the menu, the story, the map, a level
// that never starts, the stops and new starts), it goes on for longer than clean play ever did
// without a board that plays while the player acts. The seconds of a player with no level to
// play in the data do not count.
void Judge::JudgeTheGame(const View& Now, double Seconds, bool Idle) {
  if (Now.BoardPlays && !Idle) {
    FWithoutPlay = 0;
    return;
  }
  // A player past the levels the data holds has none to play: every hold leads back to the map.
  const std::optional<Progress> progress = ProgressNow();
  if (progress && !DataHolds(progress->Level)) return;
  FWithoutPlay += Seconds;
  Keep("game without play", FWithoutPlay);
  if (FWithoutPlay > kWithoutPlaySeconds)
    Fail(Now.Name, "the game goes on for " + InSeconds(FWithoutPlay) +
                       " without a board that plays, longer than clean play ever did (" +
                       InSeconds(kWithoutPlaySeconds) + ")");
}

// A board with holes: at rest, cells of its playing area that hold nothing, which nothing falls
// into any more. A cell emptied by a match fills before the board comes to rest, or within a few
// frames of it: the seconds at rest with a hole are summed over the swaps in between until the
// board rests whole. A spent bomb's cell takes nothing that falls, by design: the player's data
// holds no bombs (the map places them from level 60 on), and a board with one would need its cell
// left out.
void Judge::JudgeTheBoard(const View& Now, double Seconds) {
  if (Now.Board == 0 || (Now.BoardPlays && Now.EmptyCells == 0)) {
    FHoleSeconds = 0;
    return;
  }
  if (!Now.BoardPlays) return;  // the board moves, or a window lies over it
  FHoleSeconds += Seconds;
  Keep("board with a hole", FHoleSeconds);
  if (FHoleSeconds > kHoleSeconds)
    Fail(Now.Name, "the board rests with a hole: " + std::to_string(Now.EmptyCells) +
                       (Now.EmptyCells == 1 ? " cell" : " cells") +
                       " of its playing area holding nothing for " + InSeconds(FHoleSeconds) + " (" +
                       InSeconds(kHoleSeconds) + " at most)");
}

// A level that cannot be won, seen at the cell: a gem matched away on a golden cell (first seen
// shrinking there) while the cell keeps every layer it had the frame before, and the gem every
// lock (a match on a locked gem breaks the lock instead). Judged in every frame, whatever lies
// over the board, so that no frame between two looks goes unseen.
void Judge::JudgeTheGoldenCells(const View& Now) {
  const GoldenCells before = std::exchange(FGolden, Now.Golden);
  for (const auto& [at, cell] : Now.Golden) {
    const auto was = before.find(at);
    if (!cell.GemMatched || was == before.end() || was->second.Layers <= 0) continue;
    const GoldenCell& last = was->second;
    const bool newlyMatched = !last.GemMatched || last.Gem != cell.Gem;
    const bool lockBroken = last.Gem == cell.Gem && cell.GemLocks < last.GemLocks;
    if (!newlyMatched || lockBroken) continue;
    Keep("golden cell matches", ++FGoldenMatches);
    if (cell.Layers < last.Layers) continue;
    ++FUnbrokenMatches;
    Keep("golden cell matched whole", FUnbrokenMatches);
    if (FUnbrokenMatches > kUnbrokenMatches)
      Fail(Now.Name, "a match on a golden cell breaks nothing: the gem on column " +
                         std::to_string(at.first) + ", row " + std::to_string(at.second) + " of level " +
                         std::to_string(Now.Level) + " is matched away, the cell keeps its " +
                         std::to_string(cell.Layers) + (cell.Layers == 1 ? " layer" : " layers") + " (" +
                         std::to_string(FUnbrokenMatches) + " such matches over the run)");
  }
}

// A press of a way out that changed nothing: the button ran its click (in any frame before the
// next press, however late), and the frame after, the state, the window and what it shows are as
// they were when it let go. A click the button never took (too soon after its last, or pressed
// where it does not lie yet) is no press, nor is one let go within kRepeatSeconds of its last
// click or of a key that answers a window. Counted by state and way out over the whole run, so
// that typing, another control or leaving and coming back does not hide it.
void Judge::JudgeThePress(const View& Now) {
  if (FPress.empty()) return;
  if (Now.Shows != FPressShows) {
    FPress.clear();
    return;
  }
  if (!FPressTaken && !ClickRan()) return;
  if (FReport.Frames < FPressUntil) return;
  const int dead = ++FDeadPresses[FPress];
  Keep("dead press " + FPress, dead);
  if (dead > kDeadPresses)
    Fail(Now.Name,
         "a press that changes nothing: " + FPress + ", " + std::to_string(dead) + " times over the run");
  FPress.clear();
}

// Whether the watched button's click ran since the last frame: its click clock fell back. Once
// it has, the press is judged the frame after.
bool Judge::ClickRan() {
  const std::optional<float> clock = SinceItsLastClick(FPressed);
  if (!clock) {
    FPress.clear();
    return false;
  }
  FPressTaken = *clock < FPressClock;
  FPressClock = *clock;
  FPressUntil = FReport.Frames + 1;
  return FPressTaken;
}

void Judge::Stopping(const std::string& Stop) {
  FStop = Stop;
  FPress.clear();
  FStopGameSeconds = 0;
  FStopSince = std::chrono::steady_clock::now();
}

void Judge::JudgeTheStop(double GameSeconds) {
  FStopGameSeconds += GameSeconds;
  Keep("close " + FStop, FStopGameSeconds);
  if (FStopGameSeconds > kCloseGameSeconds)
    Fail("", "the stop by " + FStop + " has not ended the program in " + InSeconds(FStopGameSeconds) +
                 " of game time (" + InSeconds(kCloseGameSeconds) + " at most)");
  const double machine = SecondsSince(FStopSince);
  if (machine > kCloseMachineSeconds)
    Fail("", "the stop by " + FStop + " has not ended the program in " + InSeconds(machine) +
                 " of the machine's time (" + InSeconds(kCloseMachineSeconds) + " at most)");
}

void Judge::Ended() {
  if (FStop.empty()) return;
  const double machine = SecondsSince(FStopSince);
  Keep("close " + FStop + ", machine", machine);
  if (machine > kCloseMachineSeconds)
    Fail("", "the stop by " + FStop + " took " + InSeconds(machine) +
                 " of the machine's time to end the program (" + InSeconds(kCloseMachineSeconds) +
                 " at most)");
  FStop.clear();
}

void Judge::Restarted() {
  // A start stopped before its player came back still owes the one before.
  if (!FProgressToFind) FProgressToFind = FProgress;
  FState.clear();
  FLockWindow.clear();
  FFadingScreen = nullptr;
  FWinCounted = true;
  FWonLevel = 0;
  FLastLevelWon = false;
  FRound = {};
  FPress.clear();
}

// The player current when the program last ran must be the first the new start loads, and there
// must be one once the menu shows, with a profile that holds at least the level, score and
// achievements they had. A player that goes while
// the program runs (deleted, or a new one asked for) leaves nothing to find.
void Judge::JudgeTheProgress(const View& Now) {
  const std::optional<Progress> now = ProgressNow();
  if (FProgressToFind && (now || Now.Ident == int32_t(GameScreens::ScreenMainMenu))) {
    const std::string back = WhatWentBack(*FProgressToFind, now);
    if (!back.empty()) Fail(Now.Name, "after a new start " + back);
    FReport.Count("player back");
    FProgressToFind.reset();
  }
  if (now) {
    FProgress = now;
  } else if (!Now.Exiting && FStop.empty() && !FProgressToFind) {
    FProgress.reset();
  }
}

}  // namespace random_play
