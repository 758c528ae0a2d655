#include "tools/lib/random_player_judge.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/GameScreens.h"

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
  JudgeTheProgress(Now);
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
  if (Now.State() != FState || Now.Leaving() || !Now.WayOutOpen(WayOut) || Now.Exiting || !FStop.empty())
    return;
  if ((WayOut == kClickAnywhere || WayOut == kTheHold) && Now.Fading()) return;
  ++FTries;
  Keep("tries " + FState, FTries);
  if (FTries > kTries)
    Fail(Now.Name, "every way out of " + FState + " is dead: " + std::to_string(FTries) +
                       " tries lead nowhere, the last " + WayOut);
}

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

void Judge::Stopping(const std::string& Stop) {
  FStop = Stop;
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
