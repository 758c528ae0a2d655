#include "tools/lib/random_player_plan.h"

#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "game/Elements.h"
#include "game/GameScreens.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/level_player.h"

namespace random_play {

using game_driver::Driver;
using phxGuiEngine::TPHXControl;

namespace {

// How many of the last actions a report keeps.
constexpr size_t kTraceLength = 60;

// How much more often the player picks a control than the rest: onwards more, away now and then.
double Weight(const std::string& Name) {
  static const std::map<std::string, double> weights = {
      // Onwards.
      {"btPlay", 8},
      {"btGameModeStart", 8},
      {"btStoryContinue", 8},
      {"btContinue", 8},
      {"btGameOverMenu", 8},
      {"btcpOk", 5},
      {"btspOk", 5},
      {"btErrorOk", 5},
      {"btCloseHelp", 5},
      {"btTryAgain", 5},
      {"cbTimed", 8},
      {"cbRelaxed", 1},
      {"btLevelResume", 3},
      {"btLevelMenu", 2},
      {"btChangePlayer", 2},
      {"btOptionsOk", 3},
      {"btOptionsCancel", 3},
      // Away, now and then.
      {"btLevelQuit", 1},
      {"btTimeOverQuit", 1},
      {"btLevelRestart", 1.5},
      {"btspDelete", 0.4},
      {"btConfirmYes", 0.6},
      // The exit ends the program.
      {"btExit", 0.03},
  };
  const auto found = weights.find(Name);
  return found != weights.end() ? found->second : 1;
}

// Names are typed when the name box is the top window.
const std::string kNameBox = "formCreatePlayer";

}  // namespace

void Trace(Report& Out, const std::string& What) {
  phxTemplate::TPHXGameScreen* top = game_driver::ActiveScreen();
  std::ostringstream line;
  line << "frame " << Out.Frames << ", " << (top ? ScreenName(int32_t(top->GetIdent())) : "none");
  if (top && top->GetState() != phxTemplate::scActive) line << " (fading)";
  line << ": " << What;
  Out.LastActions.push_back(line.str());
  if (Out.LastActions.size() > kTraceLength) Out.LastActions.pop_front();
}

Step Planner::Next(const View& Now) {
  if (FSteps.empty()) Plan(Now);
  if (FSteps.empty()) return {};
  Step next = std::move(FSteps.front());
  FSteps.pop_front();
  return next;
}

// A timed player dawdles more often, so that clocks run out and lives run short.
void Planner::EnterLevel() {
  Player::TPlayer* player = ThePlayer();
  const bool timed = player && player->GetTipoJogo() == Player::tjTimed;
  const double pick = FDice.Uniform();
  const double dawdles = timed ? 0.45 : 0.1;
  FMood = pick < dawdles ? Mood::Dawdler : pick < dawdles + 0.25 ? Mood::Fiddler : Mood::Solver;
}

void Planner::Plan(const View& Now) {
  Wait(PickWait());
  if (FDice.Uniform() < 0.004) {
    LoseTheFocus();
    return;
  }
  phxTemplate::TPHXGameScreen* top = game_driver::ActiveScreen();
  phxHiddenObject::TPHXGuiEngineEX* gui = top ? GuiOf(top) : nullptr;
  const uint32_t ident = top ? top->GetIdent() : 0;
  if (ident == GameScreens::ScreenLevel && PlanOnTheBoard(gui)) return;
  // Past the levels the data holds the held button leads back to the map: the menu then leads on.
  Player::TPlayer* player = ThePlayer();
  const double holds = player && player->GetActiveLevel() > kDataLevels ? 0.1 : 0.6;
  if (ident == GameScreens::ScreenMap && !(gui && gui->GetModal()) && FDice.Uniform() < holds) {
    const Point at = RandomPoint();
    const int frames = FDice.Between(2, 40);
    HoldAt(at, frames, "hold on the map", kTheHold);
    return;
  }
  if (Now.Window == kNameBox && FDice.Uniform() < 0.5) {
    TypeAName();
    return;
  }
  // A click anywhere is the way out of the screens that leave on one.
  const std::string anywhere = Now.WayOutOpen(kClickAnywhere) ? kClickAnywhere : "";
  const double pick = FDice.Uniform();
  if (pick < 0.06) {
    PressKey(platform::Key::Escape, "Escape");
  } else if (pick < 0.12) {
    PressKey(platform::Key::Return, "Enter");
  } else if (pick < 0.3 || !gui) {
    Gesture(RandomPoint(), "somewhere", anywhere);
  } else if (const std::optional<Target> target = PickControl(*gui)) {
    const std::string& name = target->Control->GetName();
    Gesture(target->At, name, Now.WayOutOpen(name) ? name : "");
  } else {
    Gesture(RandomPoint(), "somewhere", anywhere);
  }
}

// Swaps on a resting board, as often as the mood says, or a dawdler's long stare at it; false
// leaves the turn to the rest.
bool Planner::PlanOnTheBoard(phxHiddenObject::TPHXGuiEngineEX* Gui) {
  Board::TBoard* board = LevelBoard();
  // A window over the board is answered as any other.
  if (!board || (Gui && (Gui->GetModal() || Gui->GetGameDialog()))) return false;
  if (board->GetLevelStatus() == Board::lsPlaying && FDice.Uniform() < 0.25 && PlanAPower(*board))
    return true;
  if (FMood == Mood::Dawdler && FDice.Uniform() < 0.8) {
    Wait(FDice.Between(30, 300), true);
    return true;
  }
  const double swaps = FMood == Mood::Solver ? 0.85 : FMood == Mood::Fiddler ? 0.4 : 0.1;
  if (FDice.Uniform() >= swaps) return false;
  if (board->GetLevelStatus() != Board::lsPlaying || !board->TaTudoParado()) {
    Wait(FDice.Between(1, 4));
    return true;
  }
  std::optional<Board::TMovimentoValido> move;
  if (FDice.Uniform() < 0.7) {
    move = tools::ChooseMove(*board);
  } else if (std::vector<Board::TMovimentoValido> moves = board->MovimentosValidos(); !moves.empty()) {
    move = FDice.OneOf(moves);
  }
  if (!move) return false;
  PlanASwap(*board, *move);
  return true;
}

void Planner::PlanASwap(Board::TBoard& Board, const Board::TMovimentoValido& Move) {
  auto cell = [&Board](const phxTypes::TVector2i& Cell) {
    return Point{Board.BoardXToX(Cell.X) + Board.Info.TabWidth / 2,
                 Board.BoardYToY(Cell.Y) + Board.Info.TabHeight / 2};
  };
  const Point a = cell(Move.A), b = cell(Move.B);
  if (FDice.Uniform() < 0.25) {
    DragFrom(a, b, "swap by drag", true);
  } else {
    Trace(FReport, "swap");
    Click(a, FDice.Between(0, 2));
    Wait(FDice.Between(0, 3));
    Click(b, FDice.Between(0, 2), "", true);
  }
}

// A name typed in pieces, now and then with Backspace in between: short, long (longer than the
// box shows), blank, or in letters beyond ASCII.
void Planner::TypeAName() {
  static const std::vector<std::string> names = {
      "Ana",
      "Bo",
      "Cy",
      "Dee",
      "Ed",
      "Flo",
      " ",
      "Ana Li",
      "Zoë",
      "Łukasz",
      "Ærøskøbing",
      "东京",
      "Ωmega 😀",
      "Maximiliana Wolkenstein-Hohenberg",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"};
  const std::string name = FDice.OneOf(names);
  Trace(FReport, "types \"" + name + "\"");
  Do([name](Driver& D) { D.Type(name); });
  if (FDice.Uniform() < 0.4) {
    const int back = FDice.Between(1, 6);
    Trace(FReport, "Backspace x" + std::to_string(back));
    for (int i = 0; i < back; ++i) Do([](Driver& D) { D.PressKey(platform::Key::Backspace); });
    if (FDice.Uniform() < 0.5) {
      const std::string more = FDice.OneOf(names);
      Trace(FReport, "types \"" + more + "\"");
      Do([more](Driver& D) { D.Type(more); });
    }
  }
}

// The focus goes to another window and comes back, now and then while the button is held.
void Planner::LoseTheFocus() {
  const bool held = FDice.Uniform() < 0.3;
  Trace(FReport, held ? "loses the focus holding the button" : "loses the focus");
  FReport.Count("focus lost");
  if (held) Press(true);
  Do([](Driver& D) { D.LoseFocusAndComeBack(); });
  if (held) Press(false);
}

// A power with its gauge full: armed on its gauge, then released on the board, disarmed with the
// right button, or left armed. False when no power is ready.
bool Planner::PlanAPower(Board::TBoard& Board) {
  Player::TPlayer* player = ThePlayer();
  if (!player) return false;
  std::vector<Player::TElemento> ready;
  for (const Player::TElemento element : Elements::Todos) {
    const Elements::TElementoInfo& info = Elements::Elemento(element);
    if (!player->GetPowers()->GetLocked(element) && player->GetPowers()->GetManaNow(element) >= info.Custo)
      ready.push_back(element);
  }
  if (ready.empty()) return false;
  const Elements::TElementoInfo& info = Elements::Elemento(FDice.OneOf(ready));
  Trace(FReport, "arms a power");
  Click({(info.HoverLeft + info.HoverRight) / 2, (info.HoverTop + info.HoverBottom) / 2},
        FDice.Between(0, 2));
  Wait(FDice.Between(0, 10));
  const double pick = FDice.Uniform();
  if (pick < 0.6) {
    const int32_t column = FDice.Between(0, Board.Info.TotalColunas - 1);
    const int32_t row = FDice.Between(0, Board.Info.TotalLinhas - 1);
    const Point cell{Board.BoardXToX(column) + Board.Info.TabWidth / 2,
                     Board.BoardYToY(row) + Board.Info.TabHeight / 2};
    Trace(FReport, "releases it on the board");
    Click(cell, FDice.Between(0, 3));
  } else if (pick < 0.9) {
    Trace(FReport, "disarms it with the right button");
    Do([](Driver& D) { D.SetRightButton(true); });
    Wait(FDice.Between(0, 3));
    Do([](Driver& D) { D.SetRightButton(false); });
  }
  return true;
}

// A control a click reaches, those that lead deeper more often than the rest.
std::optional<Target> Planner::PickControl(phxHiddenObject::TPHXGuiEngineEX& Gui) {
  TPHXControl* from = Gui.GetModal() ? Gui.GetModal() : Gui.GetRoot();
  const std::vector<Target> targets = Answering(Gui, from);
  if (targets.empty()) return std::nullopt;
  std::vector<double> weights;
  for (const Target& target : targets) weights.push_back(Weight(target.Control->GetName()));
  return targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(FDice.Engine())];
}

// A pause before the next action: often none, so that actions fall into fades and screen changes;
// sometimes long, so that clocks run out.
int Planner::PickWait() {
  const double pick = FDice.Uniform();
  if (pick < 0.35) return 0;
  if (pick < 0.7) return FDice.Between(1, 5);
  if (pick < 0.92) return FDice.Between(6, 30);
  return FDice.Between(31, 120);
}

Point Planner::RandomPoint() {
  const int32_t x = FDice.Between(0, kScreenWidth - 1);
  const int32_t y = FDice.Between(0, kScreenHeight - 1);
  return {x, y};
}

void Planner::Do(std::function<void(Driver&)> Action) {
  FSteps.push_back({std::move(Action), "", false, false});
}

void Planner::Wait(int Frames, bool Idle) {
  for (int i = 0; i < Frames; ++i) FSteps.push_back({[](Driver&) {}, "", false, Idle});
}

// A click, a quick tap, a double click, a hold or a drag at the point.
void Planner::Gesture(Point At, const std::string& What, const std::string& WayOut) {
  const double pick = FDice.Uniform();
  if (pick < 0.45) {
    Trace(FReport, "click " + What);
    Click(At, FDice.Between(0, 3), WayOut);
  } else if (pick < 0.6) {
    Trace(FReport, "tap " + What);
    MoveTo(At);
    FSteps.push_back({[](Driver& D) { D.TapLeftButton(); }, WayOut});
  } else if (pick < 0.78) {
    Trace(FReport, "double click " + What);
    DoubleClick(At, WayOut);
  } else if (pick < 0.9) {
    HoldAt(At, FDice.Between(10, 60), "hold " + What, WayOut);
  } else {
    DragFrom(At, RandomPoint(), "drag from " + What);
  }
}

void Planner::MoveTo(Point At) {
  Do([At](Driver& D) { D.MoveTo(At.X, At.Y); });
}

void Planner::Press(bool Held) {
  Do([Held](Driver& D) { D.SetLeftButton(Held); });
}

void Planner::Release(const std::string& WayOut, bool Swap) {
  FSteps.push_back({[](Driver& D) { D.SetLeftButton(false); }, WayOut, Swap});
}

// Moves there, presses (on the same frame now and then) and lets go after HeldFrames.
void Planner::Click(Point At, int HeldFrames, const std::string& WayOut, bool Swap) {
  if (FDice.Uniform() < 0.2) {
    Do([At](Driver& D) {
      D.MoveTo(At.X, At.Y);
      D.SetLeftButton(true);
    });
  } else {
    MoveTo(At);
    Press(true);
  }
  Wait(HeldFrames);
  Release(WayOut, Swap);
}

void Planner::DoubleClick(Point At, const std::string& WayOut) {
  MoveTo(At);
  const bool sameFrame = FDice.Uniform() < 0.5;
  FSteps.push_back({[sameFrame](Driver& D) {
                      D.TapLeftButton(1);
                      if (sameFrame) D.TapLeftButton(2);
                    },
                    sameFrame ? WayOut : ""});
  if (!sameFrame) FSteps.push_back({[](Driver& D) { D.TapLeftButton(2); }, WayOut});
}

void Planner::HoldAt(Point At, int Frames, const std::string& What, const std::string& WayOut) {
  Trace(FReport, What);
  Click(At, Frames, WayOut);
}

void Planner::DragFrom(Point From, Point To, const std::string& What, bool Swap) {
  Trace(FReport, What);
  MoveTo(From);
  Press(true);
  const int steps = FDice.Between(1, 8);
  for (int i = 1; i <= steps; ++i)
    MoveTo({From.X + (To.X - From.X) * i / steps, From.Y + (To.Y - From.Y) * i / steps});
  Release("", Swap);
}

void Planner::PressKey(platform::Key Key, const std::string& What) {
  Trace(FReport, What);
  Do([Key](Driver& D) { D.PressKey(Key); });
  FSteps.back().Answers = true;
}

}  // namespace random_play
