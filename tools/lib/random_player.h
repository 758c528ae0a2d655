#pragma once
// A seeded random player of the whole game, headless, through the game driver: it clicks,
// double-clicks, holds and drags, presses Escape, Enter and Backspace, types names (long ones and
// ones beyond ASCII), loses the focus for a moment, arms powers on the board and releases or
// disarms them (the right button), at random moments (also while windows fade and screens
// change), across the menu, the player list, the options, the credits, the mode window, the
// story, the map, the levels with their menu, a clock running out, the game over and, from a
// profile that starts near the map's end, the ending. It leans towards what leads deeper (the
// menu's Play, the mode window's Start, the story's Continue, a held button on the map, swaps that
// match on the board), so that it does not stay in the menu.
//
// Every frame it judges whether the player can leave what is on top (random_player_view.h,
// random_player_judge.h): a state (the screen, its top window, in a level the board as it lies, its
// gems and what lies on its cells) the player stays in while acting on it for longer than clean
// play ever shows is a fault; so is one whose every way out the player tried led nowhere, one where
// no way out takes a click (counted over a window of time, so that a lock that lets go for a frame
// is still one), a way out whose presses change nothing more often than clean play shows (counted
// over the run), a round of states that keeps coming back without the menu, the map or the board, a
// won level that does not move the player on at once, a level played longer than clean play needed
// to win one with its golden cells left not falling, a game that goes on longer than clean play
// ever did without a board that plays, a board at rest with a cell of its playing area that holds
// nothing, a board that plays but takes no swap, a screen's fade that stands still, crawls or turns
// back and forth without coming to rest, and a frame that does not end (a watchdog on the machine's
// clock). At random moments it stops the program as a player or the system would (a close request,
// SIGTERM, several SIGHUPs at once; the menu's Exit too), which must end it within a bound of game
// time and of the machine's time, starts it again on the same save folder and checks that the
// player who was current comes back with a profile that holds the level, the score (with the points
// still being counted) and the achievements they had. A fault stops the run, which tells the
// actions that led to it. A crash ends the process. The same seed plays the same game, whichever
// compiler built it: the dice are drawn in a fixed order.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace random_play {

struct TFault {
  int Frame = 0;
  std::string Screen;
  std::string What;
};

struct Report {
  uint64_t Seed = 0;
  int Frames = 0;  // frames played
  int Starts = 0;  // program starts (the player may leave by Exit and come back)
  double FrameMilliseconds = 0;
  // How often each screen or window was reached ("menu", "level", "pause menu", "time over", ...),
  // and the highest level entered ("level 3").
  std::map<std::string, int> Reached;
  int HighestLevel = 0;
  std::optional<TFault> Fault;
  std::deque<std::string> LastActions;  // the actions before the end, oldest first
  // The longest of each kind the judge bounds ("stay menu", "tries level / pause menu", "lock",
  // "fades", "swaps", "close SIGTERM", "close SIGTERM, machine", "win counted", "level played
  // timed", "goals unchanged relaxed", "round", "round returns", "dead press menu / name box:
  // btcpOk", ...): stays, closes, rounds and levels in seconds, tries, swaps, returns and presses in
  // counts.
  std::map<std::string, double> Longest;

  void Count(const std::string& What) { ++Reached[What]; }
};

struct Options {
  uint64_t Seed = 1;
  int Frames = 3000;
  std::string ProgramFolder;  // holds "data/"; the log is written there
  std::string HomeFolder;     // the settings and profiles; empty at the first start of a fresh game
  // A frame that runs this long by the machine's clock hangs: the report of the hang goes to
  // OnHang (else to the standard output) and the process ends with status 1, as nothing else can
  // end a frame that does not return.
  double HangSeconds = 30;
  std::function<void(const Report&)> OnHang;
  // For tests: runs on every frame before the checks, so that a test can put in by hand a fault
  // the checks must find.
  std::function<void()> EachFrame;
};

// The map's levels the player's data folder holds: enough for the menus, the map, the story, the
// clock and the game over, and for a player some levels on; few, as each is played to a win when
// it is written.
constexpr int kDataLevels = 6;

// The map's last levels the data holds too (its first ones again), for the games that start near
// the end.
constexpr int kEndLevels = 3;

// Whether the data folder holds the map's level. A player at one it does not hold (past the first
// kDataLevels, before the last kEndLevels, or past the map's end) has no level to play: the map's
// hold leads back to the map, the menu's Play to the ending.
bool DataHolds(int32_t Level);

// The clock of a timed game on those levels, in seconds: shorter than the map's own, so that clocks
// run out and games end in the game over within the frames a run affords.
constexpr int kDataLevelSeconds = 40;

// The data folder the player plays over: the game's data without the sounds (which take long to
// make), with the map's first kDataLevels levels on kDataLevelSeconds clocks. The folder is
// ProgramFolder + "/data". A seed plays the same game over the same data.
void WriteData(const std::string& ProgramFolder);

// Plays Options.Frames frames from the start of the program, or until the first fault.
Report Play(const Options& Options);

// One line: the seed, the frames, the screens reached and the fault, if any.
std::string Summary(const Report& Report);
// The fault and the actions that led to it, one a line.
std::string Details(const Report& Report);
// One line of the longest of each kind the judge bounds: "longest: what=value; ...".
std::string Longest(const Report& Report);

}  // namespace random_play
