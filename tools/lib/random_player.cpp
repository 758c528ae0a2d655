#include "tools/lib/random_player.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxTemplate.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/LevelFile.h"
#include "game/LevelScreen.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "game/achievements.h"
#include "platform/periodic_watch.h"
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
// Longer than any fade of a screen: a fade the player cannot act in for this long is a lock.
constexpr double kStuckFadeSeconds = 10;
// A screen's fade moves on every frame; one that stands still this long never ends.
constexpr double kStillFadeSeconds = 2;
// Four times the longest fade of a screen (the splash's): a fade at a pace that takes longer
// crawls.
constexpr double kLongestFadeSeconds = 16;
// How often, on average, the player stops the game and starts it again, in frames.
constexpr int kFramesBetweenStops = 5000;
// The map's last levels a game near the end starts from, which its data holds too.
constexpr int32_t kEndLevels = 3;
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
    {"formSelectPlayer", "player list"}, {"formCreatePlayer", "name box"},
    {"formOptions", "options"},          {"formGameMode", "mode window"},
    {"formLevelMenu", "pause menu"},     {"fmTimeOver", "time over"},
    {"formLevelCompleted", "level won"}, {"formHelp", "tutorial"},
    {"formErrorDialog", "message"},      {"formConfirmation", "delete question"},
    {"formPlayer", "greeting"},          {"fmUnlockPower", "power unlocked"},
    {"fmHintPower", "power hint"}};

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

struct Point {
  int32_t X = 0, Y = 0;
};

// The control and every container above it are visible and enabled.
bool Shown(const TPHXControl* Control) {
  for (const TPHXControl* c = Control; c; c = c->GetParent())
    if (!c->GetVisible()) return false;
  return true;
}

bool ShownAndEnabled(const TPHXControl* Control) {
  for (const TPHXControl* c = Control; c; c = c->GetParent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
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

// A control that does something when clicked: a button, a check box, an edit, a list, a slider.
// Labels and pictures only show.
bool ActsOnAClick(const TPHXControl& Control) {
  return dynamic_cast<const phxGuiControls::TPHXButton*>(&Control) ||
         dynamic_cast<const phxGuiControls::TPHXCheckbox*>(&Control) ||
         dynamic_cast<const phxGuiControls::TPHXEdit*>(&Control) ||
         dynamic_cast<const phxGuiControls::TPHXListBox*>(&Control) ||
         dynamic_cast<const phxGuiControls::TPHXComboBox*>(&Control) ||
         dynamic_cast<const phxGuiControls::TPHXSlider*>(&Control) ||
         dynamic_cast<const phxGuiControls::TPHXScrollBar*>(&Control);
}

// Where a click on the control lands on it: the points of it a click may aim at, the middle first.
std::vector<Point> PointsOf(const TPHXControl& Control) {
  static constexpr std::array<std::array<float, 2>, 5> kFractions = {
      {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}};
  const phxTypes::TRectf r = Control.GetClientRect();
  std::vector<Point> points;
  for (const auto& [fx, fy] : kFractions) {
    const float x = r.Left + (r.Right - r.Left) * fx, y = r.Top + (r.Bottom - r.Top) * fy;
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
    points.push_back({int32_t(x), int32_t(y)});
  }
  return points;
}

// Whether a click at the point reaches the control (or one inside it): the engine's own lookup of
// the control under the pointer, asked with the pointer there for a moment, and the engine's rule
// of which controls a modal window or a game dialog lets the mouse reach. A window over the control
// takes the click instead.
bool ClickReaches(TPHXGuiEngine& Gui, const TPHXControl& Control, Point At) {
  const phxTypes::TVector2f mouse = Gui.GetMousePos(), camera = Gui.GetMousePosCamera();
  const phxTypes::TVector2f at{float(At.X), float(At.Y)};
  Gui.SetMousePos(at);
  Gui.SetMousePosCamera(at);
  TPHXControl* hit = Gui.ComponentAt(0, 0, nullptr, nullptr);
  Gui.SetMousePos(mouse);
  Gui.SetMousePosCamera(camera);
  return hit && (hit == &Control || hit->IsChildOf(&Control)) && Gui.Accepts(hit);
}

// A point where a click reaches the control, if any.
std::optional<Point> WhereAClickReaches(TPHXGuiEngine& Gui, const TPHXControl& Control) {
  for (const Point at : PointsOf(Control))
    if (ClickReaches(Gui, Control, at)) return at;
  return std::nullopt;
}

struct Target {
  TPHXControl* Control = nullptr;
  Point At;
};

// The controls under From (itself included) that act on a click and that a click reaches now:
// enabled and shown with all their parents, not covered, let through by the modal window, with
// the GUI's input lock open. With Enough, no more than that many.
void CollectActing(TPHXGuiEngine& Gui, TPHXControl* From, size_t Enough, std::vector<Target>& Out) {
  if (Out.size() >= Enough || !From->GetVisible() || !From->GetEnabled()) return;
  if (ActsOnAClick(*From) && !From->GetUseCamera() && OnScreen(*From)) {
    if (const std::optional<Point> at = WhereAClickReaches(Gui, *From)) Out.push_back({From, *at});
  }
  if (const auto* container = dynamic_cast<const TPHXContainer*>(From))
    for (TPHXControl* child : container->GetControls()->GetList()) CollectActing(Gui, child, Enough, Out);
}

std::vector<Target> Acting(TPHXGuiEngine& Gui, TPHXControl* From, size_t Enough = SIZE_MAX) {
  std::vector<Target> out;
  if (Gui.GetTravaGuiTickCont() > 0) return out;
  if (From && ShownAndEnabled(From)) CollectActing(Gui, From, Enough, out);
  return out;
}

// Whether the player has a control under From to act on.
bool CanActIn(TPHXGuiEngine& Gui, TPHXControl* From) { return !Acting(Gui, From, 1).empty(); }

// The board takes swaps: a level being played, no window over it.
bool BoardActs(const phxHiddenObject::TPHXGuiEngineEX& Gui) {
  Board::TBoard* board = LevelBoard();
  return board && board->GetLevelStatus() == Board::lsPlaying && !Gui.GetModal() && !Gui.GetGameDialog();
}

// Why the player cannot act on the top screen now; empty when they can. A screen fading in may
// take input already (the map takes the hold): then it is no lock either.
std::string WhyThePlayerCannotAct(phxTemplate::TPHXGameScreen& Screen) {
  phxHiddenObject::TPHXGuiEngineEX* gui = GuiOf(&Screen);
  if (!gui) return "";
  TPHXContainer* root = gui->GetRoot();
  const std::string lock = gui->GetTravaGuiTickCont() > 0 ? " (the GUI's input lock is held)" : "";
  if (TPHXControl* modal = gui->GetModal()) {
    const std::string window = "the modal window " + modal->GetName();
    if (!InTree(modal, root)) return window + " is not on the screen's GUI";
    if (!Shown(modal)) return window + " is hidden";
    if (modal->GetFinalAlpha() < 0.1f) return window + " is transparent";
    if (!OnScreen(*modal)) return window + " lies off the screen";
    if (!CanActIn(*gui, modal)) return window + " has no control a click reaches" + lock;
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
  if (Screen.GetIdent() == GameScreens::ScreenLevel && BoardActs(*gui)) return "";
  if (!CanActIn(*gui, root)) return "no control of the screen takes a click" + lock;
  return "";
}

// ---- the player ---------------------------------------------------------------------------------

using Action = std::function<void(Driver&)>;

// How a player at the board behaves for one visit of a level.
enum class Mood { Solver, Fiddler, Dawdler };

// What a player has won and keeps across a stop of the program: the level reached (a level won
// counts from its "Level completed!" on), the score and the achievements.
struct Progress {
  std::string Profile;  // the profile's file
  int32_t Level = 0;
  bool LevelWon = false;  // the level before Level was won, its "Level completed!" on the screen
  float Score = 0;
  std::array<bool, 9> Achievements{};
};

std::optional<Progress> ProgressNow() {
  Player::TPlayer* player = ThePlayer();
  if (!player || player->GetFileName().empty()) return std::nullopt;
  Progress now;
  now.Profile = player->GetFileName();
  now.Level = player->GetActiveLevel();
  Board::TBoard* board = LevelBoard();
  if (board && board->GetLevelCompletedDialog() && board->GetNumeroDoLevel() == now.Level) {
    ++now.Level;
    now.LevelWon = true;
  }
  now.Score = player->GetScore();
  if (const Player::TAchievementsSave* achievements = player->GetAchievementsSave())
    now.Achievements = achievements->Flags;
  return now;
}

// What went back from Before to After; empty when nothing did.
std::string WhatWentBack(const Progress& Before, const Progress& After) {
  std::ostringstream what;
  if (After.Level < Before.Level)
    what << "the level reached went back from " << Before.Level << " to " << After.Level
         << (Before.LevelWon
                 ? " (level " + std::to_string(Before.Level - 1) + " was won, \"Level completed!\" shown)"
                 : "")
         << "; ";
  if (After.Score < Before.Score - 0.5f)
    what << "the score went back from " << Before.Score << " to " << After.Score << "; ";
  for (size_t i = 0; i < Before.Achievements.size(); ++i)
    if (Before.Achievements[i] && !After.Achievements[i]) what << "achievement " << i << " was lost; ";
  std::string text = what.str();
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

// The ways the player stops the program from outside its menu.
enum class StopKind { CloseRequest, Terminate, Hangups };

class RandomPlayer {
 public:
  RandomPlayer(const Options& O, Report& Out)
      : FRandom(O.Seed), FFramesLeft(O.Frames), FReport(Out), FEachFrame(O.EachFrame) {
    // A third of the games start from a profile near the end of the map, with powers to unlock
    // and to use, so that the ending and the powers come within a run's frames.
    FNearTheEnd = Uniform() < 0.35;
  }

  // One frame of the run: checks, then the next piece of the current action. True once the run
  // is over (its frames played, or a fault found).
  bool Frame(Driver& D) {
    if (!FSeeded) SeedTheGame();
    ++FReport.Frames;
    FHeartbeat.fetch_add(1, std::memory_order_relaxed);
    --FFramesLeft;
    if (FEachFrame) FEachFrame();
    CheckTheProgressKept();
    if (const std::optional<Progress> now = ProgressNow()) FLastProgress = now;
    Observe();
    Check(D);
    if (FReport.Fault || FFramesLeft <= 0) return true;
    if (FStopping) return false;  // the program is on its way out
    if (Between(1, kFramesBetweenStops) == 1) {
      Stop(D);
      return false;
    }
    if (FQueue.empty()) Plan();
    if (!FQueue.empty()) {
      Action next = std::move(FQueue.front());
      FQueue.pop_front();
      next(D);
    }
    return false;
  }

  int FramesLeft() const { return FFramesLeft; }
  // Whether the player asked the program to stop (its own signal, not one from outside).
  bool AskedToStop() const { return FStopping; }
  // Frames played so far; read by the watchdog from its own thread.
  const std::atomic<int>& Heartbeat() const { return FHeartbeat; }

  void Restarted() {
    FQueue.clear();
    FSeeded = false;
    FLastScreen = -1;
    FLeaving = FStopping = false;
    FCannotActFor = 0;
    FFade = {};
    FWindowsOpen.clear();
    FAchievementShown = false;
    FArmed = Board::tpNone;
    // What the last run left is what this one must find.
    FProgressToFind = FLastProgress;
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

  // ---- stopping and starting again ----

  // A close request, SIGTERM, or several SIGHUPs at once. The first signal takes the path of a
  // stop request; the ones after it would end the process at once, by design, so the rest of the
  // burst is sent as the requests they would have been.
  void Stop(Driver& D) {
    FQueue.clear();
    FStopping = true;
    D.SetLeftButton(false);
    switch (static_cast<StopKind>(Between(0, 2))) {
      case StopKind::CloseRequest:
        Trace("the window is asked to close");
        Count("stop: close request");
        D.AskToClose();
        break;
      case StopKind::Terminate:
        Trace("SIGTERM");
        Count("stop: SIGTERM");
        ::raise(SIGTERM);
        break;
      case StopKind::Hangups:
        Trace("several SIGHUPs at once");
        Count("stop: SIGHUPs");
        ::raise(SIGHUP);
        for (int i = Between(1, 3); i > 0; --i) platform::RequestStop(platform::StopCause::Hangup);
        break;
    }
  }

  // After a start, the first profile the game loads: the one the last run played must have kept
  // what it had.
  void CheckTheProgressKept() {
    if (!FProgressToFind) return;
    const std::optional<Progress> now = ProgressNow();
    if (!now) return;
    if (now->Profile == FProgressToFind->Profile) {
      const std::string back = WhatWentBack(*FProgressToFind, *now);
      if (!back.empty()) Fail("after a new start " + back);
    }
    FProgressToFind.reset();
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
    if (ident == int32_t(GameScreens::ScreenMainMenu)) MoveNearTheEnd();
    phxHiddenObject::TPHXGuiEngineEX* gui = top ? GuiOf(top) : nullptr;
    for (const auto& [name, label] : kWindows) {
      TPHXControl* window = gui ? gui->GetRoot()->ComponentByName(name) : nullptr;
      const bool open = window && Shown(window) && window->GetFinalAlpha() > 0.1f;
      bool& was = FWindowsOpen[name];
      if (open && !was) Count(label);
      was = open;
    }
    const TPHXControl* achievement = Game_Main::FAchievements ? Game_Main::FAchievements->GetForm() : nullptr;
    const bool shown = achievement && Shown(achievement) && achievement->GetFinalAlpha() > 0.1f;
    if (shown && !FAchievementShown) Count("achievement");
    FAchievementShown = shown;
    ObservePowers();
  }

  // A power armed, then released on the board (its gauge empties) or disarmed (it stays full).
  void ObservePowers() {
    Board::TBoard* board = LevelBoard();
    const Board::TTipoPoder armed = board ? board->GetPoderAtivo() : Board::tpNone;
    if (armed != Board::tpNone && FArmed == Board::tpNone) Count("power armed");
    if (armed == Board::tpNone && FArmed != Board::tpNone) {
      Player::TPlayer* player = ThePlayer();
      const Player::TElemento element = Elements::ElementoDoPoder(FArmed);
      const bool spent = player && player->GetPowers()->GetManaNow(element) == 0;
      Count(spent ? "power released" : "power disarmed");
    }
    FArmed = armed;
  }

  // The new profile of a game that starts near the end: moved to one of the map's last levels,
  // each power either a little short of unlocking or unlocked with its gauge full.
  void MoveNearTheEnd() {
    Player::TPlayer* player = ThePlayer();
    if (!FNearTheEnd || !player || player->GetActiveLevel() != 1 || player->GetLevelsPlayed() != 0) return;
    FNearTheEnd = false;
    player->SetActiveLevel(LevelFile::MapLevelCount - Between(0, kEndLevels - 1));
    Player::TPowers& powers = *player->GetPowers();
    for (const Player::TElemento element : Elements::Todos) {
      const Elements::TElementoInfo& info = Elements::Elemento(element);
      if (Uniform() < 0.5) {
        powers.SetMana(element, info.Desbloqueio - 1);
      } else {
        powers.SetMana(element, info.Desbloqueio);
        powers.SetLocked(element, false);
        powers.SetManaNow(element, info.Custo);
      }
    }
    Trace("the profile starts at level " + std::to_string(player->GetActiveLevel()));
    Count("start near the end");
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
    // The menu's Exit or a stop: the program closes its screens on its way out, and starts again.
    if (Game_Main::Game && Game_Main::Game->GetSaiDoJogo()) {
      if (!FLeaving && !FStopping) Count("exit");
      FLeaving = true;
      return;
    }
    phxTemplate::TPHXGameScreen* top = TopScreen();
    if (!top) {
      Fail("no screen is shown");
      return;
    }
    const bool fading = top->GetState() != phxTemplate::scActive;
    if (fading && !WatchTheFade(*top, D.FrameSeconds())) return;
    if (!fading) FFade = {};
    // A screen on its way out takes no input and is no lock while its fade moves on.
    const std::string why =
        top->GetState() == phxTemplate::scTransitionOff ? std::string() : WhyThePlayerCannotAct(*top);
    if (why.empty()) {
      FCannotActFor = 0;
      return;
    }
    FCannotActFor += D.FrameSeconds();
    if (fading && FCannotActFor > kStuckFadeSeconds) Fail("the screen stays in its fade: " + why);
    if (!fading && FCannotActFor > kLockSeconds) Fail("the player cannot act: " + why);
  }

  // A screen's fade moves on with every frame at a pace that ends it within any fade's time; one
  // that stands still, or crawls, never ends, whatever the player may do meanwhile. False once
  // it failed.
  bool WatchTheFade(phxTemplate::TPHXGameScreen& Screen, double FrameSeconds) {
    const float position = Screen.GetTransitionPosition();
    if (FFade.Screen != &Screen || FFade.State != Screen.GetState()) {
      FFade = {&Screen, Screen.GetState(), position, position, 0, 0};
      return true;
    }
    FFade.Seconds += FrameSeconds;
    FFade.StillFor = position == FFade.Last ? FFade.StillFor + FrameSeconds : 0;
    FFade.Last = position;
    const std::string where = std::to_string(int(position * 100)) + "%";
    if (FFade.StillFor > kStillFadeSeconds) {
      Fail("the screen's fade stands still at " + where);
      return false;
    }
    const double moved = std::abs(position - FFade.From);
    if (FFade.Seconds > 1 && moved > 0 && FFade.Seconds / moved > kLongestFadeSeconds) {
      Fail("the screen's fade would take " + std::to_string(int(FFade.Seconds / moved)) + " s (at " + where +
           ")");
      return false;
    }
    return true;
  }

  void Fail(const std::string& What) {
    if (FReport.Fault) return;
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
    if (Uniform() < 0.004) {
      LoseTheFocus();
      return;
    }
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
    } else if (const std::optional<Target> target = PickControl(*gui)) {
      Gesture(target->At, target->Control->GetName());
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
    if (board->GetLevelStatus() == Board::lsPlaying && Uniform() < 0.25 && PlanAPower(*board)) return true;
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

  // A name typed in pieces, now and then with Backspace in between: short, long (longer than
  // the box shows), blank, or in letters beyond ASCII.
  void TypeAName() {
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
    const std::string name = OneOf(names);
    Trace("types \"" + name + "\"");
    FQueue.push_back([name](Driver& D) { D.Type(name); });
    if (Uniform() < 0.4) {
      const int back = Between(1, 6);
      Trace("Backspace x" + std::to_string(back));
      for (int i = 0; i < back; ++i)
        FQueue.push_back([](Driver& D) { D.PressKey(platform::Key::Backspace); });
      if (Uniform() < 0.5) {
        const std::string more = OneOf(names);
        Trace("types \"" + more + "\"");
        FQueue.push_back([more](Driver& D) { D.Type(more); });
      }
    }
  }

  // The focus goes to another window and comes back, now and then while the button is held.
  void LoseTheFocus() {
    const bool held = Uniform() < 0.3;
    Trace(held ? "loses the focus holding the button" : "loses the focus");
    Count("focus lost");
    if (held) Press(true);
    FQueue.push_back([](Driver& D) { D.LoseFocusAndComeBack(); });
    if (held) Press(false);
  }

  // A power with its gauge full: armed on its gauge, then released on the board, disarmed with
  // the right button, or left armed. False when no power is ready.
  bool PlanAPower(Board::TBoard& Board) {
    Player::TPlayer* player = ThePlayer();
    if (!player) return false;
    std::vector<Player::TElemento> ready;
    for (const Player::TElemento element : Elements::Todos) {
      const Elements::TElementoInfo& info = Elements::Elemento(element);
      if (!player->GetPowers()->GetLocked(element) && player->GetPowers()->GetManaNow(element) >= info.Custo)
        ready.push_back(element);
    }
    if (ready.empty()) return false;
    const Elements::TElementoInfo& info = Elements::Elemento(OneOf(ready));
    Trace("arms a power");
    Click({(info.HoverLeft + info.HoverRight) / 2, (info.HoverTop + info.HoverBottom) / 2}, Between(0, 2));
    Wait(Between(0, 10));
    const double pick = Uniform();
    if (pick < 0.6) {
      const int32_t column = Between(0, Board.Info.TotalColunas - 1),
                    row = Between(0, Board.Info.TotalLinhas - 1);
      const Point cell{Board.BoardXToX(column) + Board.Info.TabWidth / 2,
                       Board.BoardYToY(row) + Board.Info.TabHeight / 2};
      Trace("releases it on the board");
      Click(cell, Between(0, 3));
    } else if (pick < 0.9) {
      Trace("disarms it with the right button");
      FQueue.push_back([](Driver& D) { D.SetRightButton(true); });
      Wait(Between(0, 3));
      FQueue.push_back([](Driver& D) { D.SetRightButton(false); });
    }
    return true;
  }

  // A control a click reaches, those that lead deeper more often than the rest.
  std::optional<Target> PickControl(phxHiddenObject::TPHXGuiEngineEX& Gui) {
    TPHXControl* from = Gui.GetModal() ? Gui.GetModal() : Gui.GetRoot();
    const std::vector<Target> targets = Acting(Gui, from);
    if (targets.empty()) return std::nullopt;
    std::vector<double> weights;
    for (const Target& target : targets) weights.push_back(Weight(target.Control->GetName()));
    return targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(FRandom)];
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
  std::function<void()> FEachFrame;
  std::deque<Action> FQueue;
  bool FSeeded = false;
  bool FLeaving = false;
  int32_t FLastScreen = -1;
  std::map<std::string, bool> FWindowsOpen;
  Mood FMood = Mood::Solver;
  double FCannotActFor = 0;
  // The fade of the top screen under way.
  struct Fade {
    const phxTemplate::TPHXGameScreen* Screen = nullptr;
    phxTemplate::TPHXScreenState State = phxTemplate::scActive;
    float From = 0, Last = 0;
    double Seconds = 0, StillFor = 0;
  } FFade;
  bool FAchievementShown = false;
  Board::TTipoPoder FArmed = Board::tpNone;
  bool FNearTheEnd = false;
  bool FStopping = false;
  std::optional<Progress> FLastProgress;
  std::optional<Progress> FProgressToFind;
  std::atomic<int> FHeartbeat{0};
};

// The game's step of a frame, in milliseconds: each seed plays at one of the rates a machine may
// run at.
double FrameMillisecondsFor(uint64_t Seed) {
  constexpr double rates[] = {1000.0 / 60, 1000.0 / 30, 50, 100};
  return rates[Seed % 4];
}

// Watches the frames from a thread of its own: a frame that runs on for Seconds of the machine's
// time hangs, and the run ends there with the actions that led to it.
class Watchdog {
 public:
  Watchdog(const std::atomic<int>& Heartbeat, double Seconds, std::function<void()> OnHang)
      : FHeartbeat(Heartbeat),
        FSeconds(Seconds),
        FOnHang(std::move(OnHang)),
        FSeen(Heartbeat.load()),
        FWatch(std::chrono::milliseconds(200), [this] { Look(); }) {}

 private:
  using Clock = std::chrono::steady_clock;

  void Look() {
    const int now = FHeartbeat.load();
    if (now != FSeen) {
      FSeen = now;
      FSince = Clock::now();
    } else if (std::chrono::duration<double>(Clock::now() - FSince).count() > FSeconds) {
      FOnHang();
      std::_Exit(1);
    }
  }

  const std::atomic<int>& FHeartbeat;
  const double FSeconds;
  const std::function<void()> FOnHang;
  int FSeen;                                // the heartbeat at the last look
  Clock::time_point FSince = Clock::now();  // since when it has stood still
  platform::PeriodicWatch FWatch;           // last: it reads the others
};

}  // namespace

void WriteData(const std::string& ProgramFolder) {
  game_data::DataParts parts;
  parts.Sounds = false;
  parts.Levels = kDataLevels;
  game_data::WriteDataFolderAlone(ProgramFolder + "/data", parts);
  const std::string levels = ProgramFolder + "/data/levels/";
  for (int32_t level = 1; level <= kDataLevels; ++level) {
    const std::string file = levels + LevelFile::MapLevelFileName(level);
    LevelFile::TLevelFile written = LevelFile::LoadLevelFile(file);
    written.LevelTime = std::min(written.LevelTime, kDataLevelSeconds);
    LevelFile::SaveLevelFile(file, written);
  }
  // The map's last levels, for the games that start near the end: the first ones again.
  for (int32_t i = 0; i < kEndLevels; ++i) {
    const int32_t level = LevelFile::MapLevelCount - kEndLevels + 1 + i;
    LevelFile::SaveLevelFile(levels + LevelFile::MapLevelFileName(level),
                             LevelFile::LoadLevelFile(levels + LevelFile::MapLevelFileName(1 + i)));
  }
}

Report Play(const Options& O) {
  Report report;
  report.Seed = O.Seed;
  report.FrameMilliseconds = FrameMillisecondsFor(O.Seed);
  RandomPlayer player(O, report);
  game_driver::RunOptions run;
  run.ProgramFolder = O.ProgramFolder;
  run.HomeFolder = O.HomeFolder;
  run.FrameMilliseconds = report.FrameMilliseconds;
  const Watchdog watchdog(player.Heartbeat(), O.HangSeconds, [&report, &O] {
    report.Fault = TFault{report.Frames, "",
                          "a frame has run for " + std::to_string(int(O.HangSeconds)) +
                              " s of the machine's time: the game hangs"};
    if (O.OnHang) {
      O.OnHang(report);
    } else {
      std::fputs(Details(report).c_str(), stdout);
    }
    std::fflush(stdout);
  });
  // Each start plays until the frames are spent, or the player leaves by the menu's Exit or stops
  // the program.
  while (player.FramesLeft() > 0 && !report.Fault) {
    ++report.Starts;
    player.Restarted();
    run.MaxFrames = player.FramesLeft() + 2;
    try {
      Driver::Run(run, {[&player](Driver& D) { return player.Frame(D); }});
    } catch (const std::exception& error) {
      report.Fault = TFault{report.Frames, "", std::string("the program raised: ") + error.what()};
    }
    // Asked to stop from outside (SIGINT, SIGTERM): the game stopped in order, and the player with it.
    if (platform::StopSignalled() && !player.AskedToStop()) break;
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
