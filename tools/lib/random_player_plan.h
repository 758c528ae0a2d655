#pragma once
// The random player's plans: what it does next, as steps of input for the game driver, one a
// frame. It clicks, double-clicks, holds and drags, presses Escape and Enter, types names, loses
// the focus for a moment, swaps on the board and arms powers, at random moments, leaning towards
// what leads deeper. Each step that lets go of a way out (random_player_view.h) or makes a swap
// says so, for the judge.
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tools/lib/game_driver.h"
#include "tools/lib/random_player.h"
#include "tools/lib/random_player_view.h"

namespace random_play {

// The run's random numbers: a seed plays the same game.
class Dice {
 public:
  explicit Dice(uint64_t Seed) : FEngine(Seed) {}
  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(FEngine); }
  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FEngine); }
  template <class T>
  const T& OneOf(const std::vector<T>& Items) {
    return Items[size_t(Between(0, int(Items.size()) - 1))];
  }
  uint64_t Draw() { return FEngine(); }
  std::mt19937_64& Engine() { return FEngine; }

 private:
  std::mt19937_64 FEngine;
};

// One frame's input.
struct Step {
  std::function<void(game_driver::Driver&)> Do;
  std::string WayOut;    // the way out it lets go of, if any
  bool Swap = false;     // it ends a swap on a board that plays
  bool Idle = false;     // the player stares at the board on purpose
  bool Answers = false;  // a key a window may take for its answer (Enter, Escape)
};

// Writes the action into the report's trace, with the frame and the top screen.
void Trace(Report& Out, const std::string& What);

class Planner {
 public:
  Planner(Dice& Dice, Report& Out) : FDice(Dice), FReport(Out) {}

  // The step of this frame: the next of the plan, planned from what the player sees when none is
  // left.
  Step Next(const View& Now);
  // The plan is dropped (a stop, a new start).
  void Clear() { FSteps.clear(); }
  // A level is entered: how the player behaves at its board this time.
  void EnterLevel();

 private:
  // How a player at the board behaves for one visit of a level.
  enum class Mood { Solver, Fiddler, Dawdler };

  void Plan(const View& Now);
  bool PlanOnTheBoard(phxHiddenObject::TPHXGuiEngineEX* Gui);
  bool PlanAPower(Board::TBoard& Board);
  void PlanASwap(Board::TBoard& Board, const Board::TMovimentoValido& Move);
  void TypeAName();
  void LoseTheFocus();
  std::optional<Target> PickControl(phxHiddenObject::TPHXGuiEngineEX& Gui);
  int PickWait();
  Point RandomPoint();

  void Do(std::function<void(game_driver::Driver&)> Action);
  void Wait(int Frames, bool Idle = false);
  void Gesture(Point At, const std::string& What, const std::string& WayOut);
  void MoveTo(Point At);
  void Press(bool Held);
  void Release(const std::string& WayOut, bool Swap = false);
  void Click(Point At, int HeldFrames, const std::string& WayOut = "", bool Swap = false);
  void DoubleClick(Point At, const std::string& WayOut);
  void HoldAt(Point At, int Frames, const std::string& What, const std::string& WayOut);
  // A drag lets go away from where it pressed: it leads out of nothing.
  void DragFrom(Point From, Point To, const std::string& What, bool Swap = false);
  void PressKey(platform::Key Key, const std::string& What);

  Dice& FDice;
  Report& FReport;
  std::deque<Step> FSteps;
  Mood FMood = Mood::Solver;
};

}  // namespace random_play
