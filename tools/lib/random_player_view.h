#pragma once
// What the random player sees of the game in a frame: the top screen and its window, the board,
// the player's progress, and whether the player can act there. The player can act when a way out
// of what is on top answers: the engine's word for a window the player can answer, kept by its
// own guard of modal windows. A way out is a button shown in the top window (or on the screen
// when no window is open), the board while a level is played (a swap changes the board), the
// map's hold, or a click anywhere on the screens that leave on one; a window without buttons is
// left by any control that answers. A control answers when it is enabled and shown with all its
// parents, lies on the screen and a click on it reaches it: no window covers it, the modal window
// or game dialog lets it through (the engine's own look-up and rule), the GUI's input lock is open.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxTemplate.h"
#include "game/Board.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_engine.h"
#include "tools/lib/random_player.h"

namespace random_play {

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;

struct Point {
  int32_t X = 0, Y = 0;
};

// A cell of the board with golden layers, as it lies in a frame: a gem matched away on it breaks
// one of them, unless the match broke one of the gem's locks instead.
struct GoldenCell {
  int32_t Layers = 0;
  const void* Gem = nullptr;  // the gem it holds, if any
  bool GemMatched = false;    // the gem is being matched away (it shrinks)
  int32_t GemLocks = 0;       // the gem's ice, roots, cage and force field
};
// By column and row.
using GoldenCells = std::map<std::pair<int32_t, int32_t>, GoldenCell>;

std::string ScreenName(int32_t Ident);
// The screen's GUI, when it has one with a root.
phxHiddenObject::TPHXGuiEngineEX* GuiOf(phxTemplate::TPHXGameScreen* Screen);
// The board of the level loaded, if any.
Board::TBoard* LevelBoard();
Player::TPlayer* ThePlayer();

// A control a click reaches, and where.
struct Target {
  phxGuiEngine::TPHXControl* Control = nullptr;
  Point At;
};

// The controls under From (itself included) that answer a click now, at most Enough of them.
std::vector<Target> Answering(phxGuiEngine::TPHXGuiEngine& Gui, phxGuiEngine::TPHXControl* From,
                              size_t Enough = SIZE_MAX);

// The ways out the player tries that are not controls.
inline const std::string kClickAnywhere = "a click";
inline const std::string kTheHold = "the hold";

// The state the player is in and whether a way out of it answers.
struct View {
  const phxTemplate::TPHXGameScreen* Screen = nullptr;
  int32_t Ident = -1;
  std::string Name;    // the screen's, as a player would say it ("menu", "pause menu" is a window)
  std::string Window;  // the top window: the modal one, else the game dialog; empty for none
  phxTemplate::TPHXScreenState Fade = phxTemplate::scActive;
  float FadePosition = 0;
  // The board as it lies: each cell's gem (its colour), whatever else lies on it (a box, a rock,
  // its locks) and its golden layers; 0 without a board. A swap that changes the board changes it.
  uint64_t Board = 0;
  bool BoardPlays = false;  // a level is played, its board at rest with no window over it
  int32_t Level = 0;        // the map's level the board plays; 0 without a board
  bool Timed = false;       // the level is played on a clock
  int32_t GoalsLeft = 0;    // its golden cells left to break
  int32_t EmptyCells = 0;   // cells of its playing area that hold nothing: no gem, no object
  // Its cells with golden layers, and those holding a gem matched away whose last layer broke.
  GoldenCells Golden;
  bool Won = false;  // the board has declared the level won
  // What the top window (the screen when none is open) shows: its controls shown and enabled,
  // their captions and check marks, where the window lies and how opaque it is, the screen's
  // fade, the board and the player. Typed text is left out: typing is no answer to a press.
  uint64_t Shows = 0;
  bool Exiting = false;                  // the program closes (a stop, the menu's Exit, the run's end)
  std::vector<std::string> OpenWaysOut;  // the ways out that answer now
  std::string WhyNoWayOut;               // why none answers; empty when one does

  // The player can act: a way out of the state answers.
  bool Answerable() const { return WhyNoWayOut.empty(); }
  bool Fading() const { return Fade != phxTemplate::scActive; }
  bool Leaving() const { return Fade == phxTemplate::scTransitionOff; }
  // The screen, the top window and whether the screen is on its way out.
  std::string State() const;
  bool WayOutOpen(const std::string& Name) const;
};

View Look();

// The seconds the named button of the top screen has counted since it last ran its click (or
// since it was made); none without such a button. It falls back to nothing in the frame a click
// reaches its event, so that a click that never got there is told from one that did.
std::optional<float> SinceItsLastClick(const std::string& Button);

// Counts into the report what the player reaches: screens, windows, achievements, powers armed,
// released and disarmed. Its first frame of a level, true.
class Tally {
 public:
  bool Observe(const View& Now, Report& Out);
  // A new start: every window is counted afresh.
  void Restarted() { *this = {}; }

 private:
  void ObservePowers(Report& Out);

  int32_t FScreen = -1;
  std::map<std::string, bool> FWindowsOpen;
  bool FAchievementShown = false;
  Board::TTipoPoder FArmed = Board::tpNone;
};

// What the current player has won and keeps across a stop of the program.
struct Progress {
  std::string Profile;  // the profile's file
  std::string Name;     // the player's
  int32_t Level = 0;
  float Score = 0;  // with the points still being counted up on the screen
  std::array<bool, 9> Achievements{};
};

std::optional<Progress> ProgressNow();
// What went back from Before to After, or was lost; empty when nothing was.
std::string WhatWentBack(const Progress& Before, const std::optional<Progress>& After);

}  // namespace random_play
