#include "tools/lib/random_player.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxTemplate.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/LevelFile.h"
#include "game/LevelScreen.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "platform/stop_signals.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_random.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/level_player.h"

namespace random_play {

namespace {

using game_driver::Driver;
using phxGuiEngine::TPHXContainer;
using phxGuiEngine::TPHXControl;
using phxGuiEngine::TPHXGuiEngine;

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
// Longer than any fade of a window: a player kept from acting this long is locked out.
constexpr double kLockSeconds = 5;
// Longer than any fade of a screen.
constexpr double kStuckFadeSeconds = 10;
// How many of the last actions a report keeps.
constexpr size_t kTraceLength = 60;

// ---- what the game shows ------------------------------------------------------------------------

std::string ScreenName(int32_t Ident) {
  switch (Ident) {
    case GameScreens::ScreenSplash:
      return "splash";
    case GameScreens::ScreenLoading:
      return "loading";
    case GameScreens::ScreenMainMenu:
      return "menu";
    case GameScreens::ScreenLevel:
      return "level";
    case GameScreens::ScreenMap:
      return "map";
    case GameScreens::ScreenCredits:
      return "credits";
    case GameScreens::ScreenEnding:
      return "ending";
    case GameScreens::ScreenHistory:
      return "story";
    case GameScreens::ScreenGameOver:
      return "game over";
    default:
      return "screen " + std::to_string(Ident);
  }
}

// The windows worth counting when they open, by the name the player would give them.
const std::pair<const char*, const char*> kWindows[] = {
    {"formSelectPlayer", "player list"},    {"formCreatePlayer", "name box"}, {"formOptions", "options"},
    {"formGameMode", "mode window"},        {"formLevelMenu", "pause menu"},  {"fmTimeOver", "time over"},
    {"formLevelCompleted", "level won"},    {"formHelp", "tutorial"},         {"formErrorDialog", "message"},
    {"formConfirmation", "delete question"}};

phxTemplate::TPHXGameScreen* TopScreen() {
  phxTemplate::TPHXScreenManager* manager = Game_Main::Game ? Game_Main::Game->GetScreenManager() : nullptr;
  return manager ? manager->GetActive() : nullptr;
}

phxHiddenObject::TPHXGuiEngineEX* GuiOf(phxTemplate::TPHXGameScreen* Screen) {
  auto* screen = dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(Screen);
  phxHiddenObject::TPHXGuiEngineEX* gui = screen ? screen->GetGuiEngine() : nullptr;
  return gui && gui->GetRoot() ? gui : nullptr;
}

Board::TBoard* LevelBoard() {
  LevelScreen::TGameScreen_Level* level = LevelScreen::FLevel;
  return level && level->GetLevelCarregado() ? level->GetMatch3Engine()->GetBoard() : nullptr;
}

Player::TPlayer* ThePlayer() { return Game_Main::Game ? Game_Main::Game->GetPlayer() : nullptr; }

// The control and every container above it are visible.
bool Shown(const TPHXControl* Control) {
  for (const TPHXControl* c = Control; c; c = c->GetParent())
    if (!c->GetVisible()) return false;
  return true;
}

bool InTree(const TPHXControl* Control, const TPHXContainer* Root) {
  for (const TPHXControl* c = Control; c; c = c->GetParent())
    if (c == Root) return true;
  return false;
}

// Some of the control lies on the screen.
bool OnScreen(const TPHXControl& Control) {
  const phxTypes::TRectf r = Control.GetClientRect();
  constexpr float margin = 8;
  return r.Right > margin && r.Bottom > margin && r.Left < kScreenWidth - margin &&
         r.Top < kScreenHeight - margin && r.Right - r.Left > 1 && r.Bottom - r.Top > 1;
}

// The controls under From (itself included) that a click reaches now: shown, enabled, on the
// screen, taken by the engine, holding no controls of their own.
void CollectClickable(const TPHXGuiEngine& Gui, TPHXControl* From, std::vector<TPHXControl*>& Out) {
  if (!From->GetVisible() || !From->GetEnabled()) return;
  const auto* container = dynamic_cast<const TPHXContainer*>(From);
  const bool hasChildren = container && container->GetControls()->GetCount() > 0;
  if (!hasChildren) {
    if (!From->GetUseCamera() && OnScreen(*From) && Gui.Accepts(From)) Out.push_back(From);
    return;
  }
  for (TPHXControl* child : container->GetControls()->GetList()) CollectClickable(Gui, child, Out);
}

std::vector<TPHXControl*> Clickable(const TPHXGuiEngine& Gui, TPHXControl* From) {
  std::vector<TPHXControl*> out;
  if (From && Shown(From)) CollectClickable(Gui, From, out);
  return out;
}

// Why the player cannot act on the top screen, faded in, now; empty when they can.
std::string WhyThePlayerCannotAct(phxTemplate::TPHXGameScreen& Screen) {
  phxHiddenObject::TPHXGuiEngineEX* gui = GuiOf(&Screen);
  if (!gui) return "";
  TPHXContainer* root = gui->GetRoot();
  if (TPHXControl* modal = gui->GetModal()) {
    const std::string window = "the modal window " + modal->GetName();
    if (!InTree(modal, root)) return window + " is not on the screen's GUI";
    if (!Shown(modal)) return window + " is hidden";
    if (modal->GetFinalAlpha() < 0.1f) return window + " is transparent";
    if (!OnScreen(*modal)) return window + " lies off the screen";
    if (Clickable(*gui, modal).empty()) return window + " has no control to answer with";
    return "";
  }
  switch (Screen.GetIdent()) {
    case GameScreens::ScreenSplash:
    case GameScreens::ScreenLoading:
    case GameScreens::ScreenCredits:
    case GameScreens::ScreenMap:
      return "";  // a click (held, on the map) anywhere leads on
    default:
      break;
  }
  if (Clickable(*gui, root).empty()) return "no control of the screen takes the mouse";
  return "";
}

// ---- the player ---------------------------------------------------------------------------------

using Action = std::function<void(Driver&)>;

struct Point {
  int32_t X = 0, Y = 0;
};

// How a player at the board behaves for one visit of a level.
enum class Mood { Solver, Fiddler, Dawdler };

class RandomPlayer {
 public:
  RandomPlayer(uint64_t Seed, int Frames, Report& Out) : FRandom(Seed), FFramesLeft(Frames), FReport(Out) {}

  // One frame of the run: checks, then the next piece of the current action. True once the run
  // is over (its frames played, or a fault found).
  bool Frame(Driver& D) {
    if (!FSeeded) SeedTheGame();
    ++FReport.Frames;
    --FFramesLeft;
    Observe();
    Check(D);
    if (FReport.Fault || FFramesLeft <= 0) return true;
    if (FQueue.empty()) Plan();
    if (!FQueue.empty()) {
      Action next = std::move(FQueue.front());
      FQueue.pop_front();
      next(D);
    }
    return false;
  }

  int FramesLeft() const { return FFramesLeft; }
  void Restarted() {
    FQueue.clear();
    FSeeded = false;
    FLastScreen = -1;
    FLeaving = false;
    FCannotActFor = FFadingFor = 0;
  }

 private:
  // The game's own random numbers follow the seed too, so that a seed plays the same game.
  void SeedTheGame() {
    FSeeded = true;
    const auto seed = static_cast<uint32_t>(FRandom());
    std::srand(seed);
    Board::BoardLink().Randomize(seed);
    phxHiddenObject::SceneRandomize(seed);
  }

  // ---- observing ----

  void Count(const std::string& What) { ++FReport.Reached[What]; }

  void Observe() {
    phxTemplate::TPHXGameScreen* top = TopScreen();
    const int32_t ident = top ? static_cast<int32_t>(top->GetIdent()) : -1;
    if (ident != FLastScreen) {
      FLastScreen = ident;
      if (top) Count(ScreenName(ident));
      if (ident == int32_t(GameScreens::ScreenLevel)) EnterLevel();
    }
    phxHiddenObject::TPHXGuiEngineEX* gui = top ? GuiOf(top) : nullptr;
    for (const auto& [name, label] : kWindows) {
      TPHXControl* window = gui ? gui->GetRoot()->ComponentByName(name) : nullptr;
      const bool open = window && Shown(window);
      bool& was = FWindowsOpen[name];
      if (open && !was) Count(label);
      was = open;
    }
  }

  // A timed player dawdles more often, so that clocks run out and lives run short.
  void EnterLevel() {
    Player::TPlayer* player = ThePlayer();
    const bool timed = player && player->GetTipoJogo() == Player::tjTimed;
    const double pick = Uniform();
    const double dawdles = timed ? 0.45 : 0.1;
    FMood = pick < dawdles ? Mood::Dawdler : pick < dawdles + 0.25 ? Mood::Fiddler : Mood::Solver;
    if (!player) return;
    FReport.HighestLevel = std::max(FReport.HighestLevel, player->GetActiveLevel());
    if (timed) Count("timed level");
  }

  void Check(Driver& D) {
    // The menu's Exit: the program closes its screens on its way out, and starts again.
    if (Game_Main::Game && Game_Main::Game->GetSaiDoJogo()) {
      if (!FLeaving) Count("exit");
      FLeaving = true;
      return;
    }
    phxTemplate::TPHXGameScreen* top = TopScreen();
    if (!top) {
      Fail("no screen is shown");
      return;
    }
    if (top->GetState() != phxTemplate::scActive) {
      FCannotActFor = 0;
      FFadingFor += D.FrameSeconds();
      if (FFadingFor > kStuckFadeSeconds) Fail("the screen stays in its fade");
      return;
    }
    FFadingFor = 0;
    const std::string why = WhyThePlayerCannotAct(*top);
    if (why.empty()) {
      FCannotActFor = 0;
      return;
    }
    FCannotActFor += D.FrameSeconds();
    if (FCannotActFor > kLockSeconds) Fail("the player cannot act: " + why);
  }

  void Fail(const std::string& What) {
    phxTemplate::TPHXGameScreen* top = TopScreen();
    FReport.Fault = TFault{FReport.Frames, top ? ScreenName(int32_t(top->GetIdent())) : "none", What};
  }

  // ---- random numbers ----

  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(FRandom); }
  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
  template <class T>
  const T& OneOf(const std::vector<T>& Items) {
    return Items[size_t(Between(0, int(Items.size()) - 1))];
  }

  // ---- planning ----

  void Trace(const std::string& What) {
    phxTemplate::TPHXGameScreen* top = TopScreen();
    std::ostringstream line;
    line << "frame " << FReport.Frames << ", " << (top ? ScreenName(int32_t(top->GetIdent())) : "none");
    if (top && top->GetState() != phxTemplate::scActive) line << " (fading)";
    line << ": " << What;
    FReport.LastActions.push_back(line.str());
    if (FReport.LastActions.size() > kTraceLength) FReport.LastActions.pop_front();
  }

  void Wait(int Frames) {
    for (int i = 0; i < Frames; ++i) FQueue.push_back([](Driver&) {});
  }

  // A pause before the next action: often none, so that actions fall into fades and screen
  // changes; sometimes long, so that clocks run out.
  int PickWait() {
    const double pick = Uniform();
    if (pick < 0.35) return 0;
    if (pick < 0.7) return Between(1, 5);
    if (pick < 0.92) return Between(6, 30);
    return Between(31, 120);
  }

  void Plan() {
    Wait(PickWait());
    phxTemplate::TPHXGameScreen* top = TopScreen();
    phxHiddenObject::TPHXGuiEngineEX* gui = top ? GuiOf(top) : nullptr;
    const uint32_t ident = top ? top->GetIdent() : 0;
    if (ident == GameScreens::ScreenLevel && PlanOnTheBoard(gui)) return;
    // Past the levels the data holds the held button leads back to the map: the menu then leads on.
    Player::TPlayer* player = ThePlayer();
    const double holds = player && player->GetActiveLevel() > kDataLevels ? 0.1 : 0.6;
    if (ident == GameScreens::ScreenMap && !(gui && gui->GetModal()) && Uniform() < holds) {
      HoldAt(RandomPoint(), Between(2, 40), "hold on the map");
      return;
    }
    if (gui && NameBoxOpen(*gui) && Uniform() < 0.5) {
      TypeAName();
      return;
    }
    const double pick = Uniform();
    if (pick < 0.06) {
      PressKey(platform::Key::Escape, "Escape");
    } else if (pick < 0.12) {
      PressKey(platform::Key::Return, "Enter");
    } else if (pick < 0.3 || !gui) {
      Gesture(RandomPoint(), "somewhere");
    } else if (TPHXControl* control = PickControl(*gui)) {
      Gesture(PointIn(*control), control->GetName());
    } else {
      Gesture(RandomPoint(), "somewhere");
    }
  }

  // Swaps on a resting board, as often as the mood says, or a dawdler's long stare at it; false
  // leaves the turn to the rest.
  bool PlanOnTheBoard(phxHiddenObject::TPHXGuiEngineEX* Gui) {
    Board::TBoard* board = LevelBoard();
    // A window over the board is answered as any other.
    if (!board || (Gui && (Gui->GetModal() || Gui->GetGameDialog()))) return false;
    if (FMood == Mood::Dawdler && Uniform() < 0.8) {
      Wait(Between(30, 300));
      return true;
    }
    const double swaps = FMood == Mood::Solver ? 0.85 : FMood == Mood::Fiddler ? 0.4 : 0.1;
    if (Uniform() >= swaps) return false;
    if (board->GetLevelStatus() != Board::lsPlaying || !board->TaTudoParado()) {
      Wait(Between(1, 4));
      return true;
    }
    std::optional<Board::TMovimentoValido> move;
    if (Uniform() < 0.7) {
      move = tools::ChooseMove(*board);
    } else if (std::vector<Board::TMovimentoValido> moves = board->MovimentosValidos(); !moves.empty()) {
      move = OneOf(moves);
    }
    if (!move) return false;
    auto cell = [board](const phxTypes::TVector2i& Cell) {
      return Point{board->BoardXToX(Cell.X) + board->Info.TabWidth / 2,
                   board->BoardYToY(Cell.Y) + board->Info.TabHeight / 2};
    };
    const Point a = cell(move->A), b = cell(move->B);
    if (Uniform() < 0.25) {
      DragFrom(a, b, "swap by drag");
    } else {
      Trace("swap");
      Click(a, Between(0, 2));
      Wait(Between(0, 3));
      Click(b, Between(0, 2));
    }
    return true;
  }

  static bool NameBoxOpen(phxHiddenObject::TPHXGuiEngineEX& Gui) {
    TPHXControl* box = Gui.GetRoot()->ComponentByName("formCreatePlayer");
    return box && Shown(box);
  }

  void TypeAName() {
    static const std::vector<std::string> names = {"Ana", "Bo", "Cy", "Dee", "Ed", "Flo", " ", "Ana Li"};
    const std::string name = OneOf(names);
    Trace("types \"" + name + "\"");
    FQueue.push_back([name](Driver& D) { D.Type(name); });
  }

  // A visible control that takes the mouse, those that lead deeper more often than the rest.
  TPHXControl* PickControl(phxHiddenObject::TPHXGuiEngineEX& Gui) {
    TPHXControl* from = Gui.GetModal() ? Gui.GetModal() : Gui.GetRoot();
    const std::vector<TPHXControl*> controls = Clickable(Gui, from);
    if (controls.empty()) return nullptr;
    std::vector<double> weights;
    for (TPHXControl* control : controls) weights.push_back(Weight(control->GetName()));
    return controls[std::discrete_distribution<size_t>(weights.begin(), weights.end())(FRandom)];
  }

  static double Weight(const std::string& Name) {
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
        // Full screen and back costs nothing headless, but the exit ends the program.
        {"btExit", 0.03},
    };
    const auto found = weights.find(Name);
    return found != weights.end() ? found->second : 1;
  }

  Point RandomPoint() { return {Between(0, kScreenWidth - 1), Between(0, kScreenHeight - 1)}; }

  Point PointIn(const TPHXControl& Control) {
    const phxTypes::TRectf r = Control.GetClientRect();
    const float w = r.Right - r.Left, h = r.Bottom - r.Top;
    const float x = r.Left + w * float(0.2 + 0.6 * Uniform()), y = r.Top + h * float(0.2 + 0.6 * Uniform());
    return {std::clamp(int32_t(x), 0, kScreenWidth - 1), std::clamp(int32_t(y), 0, kScreenHeight - 1)};
  }

  // A click, a quick tap, a double click, a hold or a drag at the point.
  void Gesture(Point At, const std::string& What) {
    const double pick = Uniform();
    if (pick < 0.45) {
      Trace("click " + What);
      Click(At, Between(0, 3));
    } else if (pick < 0.6) {
      Trace("tap " + What);
      MoveTo(At);
      FQueue.push_back([](Driver& D) { D.TapLeftButton(); });
    } else if (pick < 0.78) {
      Trace("double click " + What);
      DoubleClick(At);
    } else if (pick < 0.9) {
      HoldAt(At, Between(10, 60), "hold " + What);
    } else {
      DragFrom(At, RandomPoint(), "drag from " + What);
    }
  }

  void MoveTo(Point At) {
    FQueue.push_back([At](Driver& D) { D.MoveTo(At.X, At.Y); });
  }

  void Press(bool Held) {
    FQueue.push_back([Held](Driver& D) { D.SetLeftButton(Held); });
  }

  // Moves there, presses (on the same frame now and then) and lets go after HeldFrames.
  void Click(Point At, int HeldFrames) {
    if (Uniform() < 0.2) {
      FQueue.push_back([At](Driver& D) {
        D.MoveTo(At.X, At.Y);
        D.SetLeftButton(true);
      });
    } else {
      MoveTo(At);
      Press(true);
    }
    Wait(HeldFrames);
    Press(false);
  }

  void DoubleClick(Point At) {
    MoveTo(At);
    const bool sameFrame = Uniform() < 0.5;
    FQueue.push_back([sameFrame](Driver& D) {
      D.TapLeftButton(1);
      if (sameFrame) D.TapLeftButton(2);
    });
    if (!sameFrame) FQueue.push_back([](Driver& D) { D.TapLeftButton(2); });
  }

  void HoldAt(Point At, int Frames, const std::string& What) {
    Trace(What);
    Click(At, Frames);
  }

  void DragFrom(Point From, Point To, const std::string& What) {
    Trace(What);
    MoveTo(From);
    Press(true);
    const int steps = Between(1, 8);
    for (int i = 1; i <= steps; ++i) {
      const Point at{From.X + (To.X - From.X) * i / steps, From.Y + (To.Y - From.Y) * i / steps};
      MoveTo(at);
    }
    Press(false);
  }

  void PressKey(platform::Key Key, const std::string& What) {
    Trace(What);
    FQueue.push_back([Key](Driver& D) { D.PressKey(Key); });
  }

  std::mt19937_64 FRandom;
  int FFramesLeft;
  Report& FReport;
  std::deque<Action> FQueue;
  bool FSeeded = false;
  bool FLeaving = false;
  int32_t FLastScreen = -1;
  std::map<std::string, bool> FWindowsOpen;
  Mood FMood = Mood::Solver;
  double FCannotActFor = 0;
  double FFadingFor = 0;
};

// The game's step of a frame, in milliseconds: each seed plays at one of the rates a machine may
// run at.
double FrameMillisecondsFor(uint64_t Seed) {
  constexpr double rates[] = {1000.0 / 60, 1000.0 / 30, 50, 100};
  return rates[Seed % 4];
}

}  // namespace

void WriteData(const std::string& ProgramFolder) {
  game_data::DataParts parts;
  parts.Sounds = false;
  parts.Levels = kDataLevels;
  game_data::WriteDataFolderAlone(ProgramFolder + "/data", parts);
  for (int32_t level = 1; level <= kDataLevels; ++level) {
    const std::string file = ProgramFolder + "/data/levels/" + LevelFile::MapLevelFileName(level);
    LevelFile::TLevelFile written = LevelFile::LoadLevelFile(file);
    written.LevelTime = std::min(written.LevelTime, kDataLevelSeconds);
    LevelFile::SaveLevelFile(file, written);
  }
}

Report Play(const Options& O) {
  Report report;
  report.Seed = O.Seed;
  report.FrameMilliseconds = FrameMillisecondsFor(O.Seed);
  RandomPlayer player(O.Seed, O.Frames, report);
  game_driver::RunOptions run;
  run.ProgramFolder = O.ProgramFolder;
  run.HomeFolder = O.HomeFolder;
  run.FrameMilliseconds = report.FrameMilliseconds;
  // Each start plays until the frames are spent or the player leaves by the menu's Exit.
  while (player.FramesLeft() > 0 && !report.Fault) {
    ++report.Starts;
    player.Restarted();
    run.MaxFrames = player.FramesLeft() + 2;
    try {
      Driver::Run(run, {[&player](Driver& D) { return player.Frame(D); }});
    } catch (const std::exception& error) {
      report.Fault = TFault{report.Frames, "", std::string("the program raised: ") + error.what()};
    }
    // Asked to stop (SIGINT, SIGTERM): the game stopped in order, and the player with it.
    if (platform::StopSignalled()) break;
  }
  return report;
}

std::string Summary(const Report& R) {
  std::ostringstream line;
  line << "seed " << R.Seed << ": " << R.Frames << " frames of " << R.FrameMilliseconds << " ms, " << R.Starts
       << (R.Starts == 1 ? " start" : " starts") << ", highest level " << R.HighestLevel;
  line << "; reached";
  for (const auto& [what, times] : R.Reached) line << " " << what << " x" << times << ",";
  line << (R.Fault ? " FAULT at frame " + std::to_string(R.Fault->Frame) + " (" + R.Fault->Screen +
                         "): " + R.Fault->What
                   : " no fault");
  return line.str();
}

std::string Details(const Report& R) {
  std::ostringstream text;
  text << Summary(R) << "\n";
  for (const std::string& action : R.LastActions) text << "  " << action << "\n";
  return text.str();
}

}  // namespace random_play
