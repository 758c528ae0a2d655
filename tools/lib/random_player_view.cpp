#include "tools/lib/random_player_view.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "DevuredLib/phxGuiControls.h"
#include "game/BoardObject.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/LevelScreen.h"
#include "game/Match3Engine.h"
#include "game/achievements.h"
#include "platform/content_key.h"
#include "tools/lib/game_driver.h"

namespace random_play {

using phxGuiEngine::TPHXContainer;
using phxGuiEngine::TPHXControl;
using phxGuiEngine::TPHXGuiEngine;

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

namespace {

// The windows worth counting when they open, by the name the player would give them.
const std::pair<const char*, const char*> kWindows[] = {
    {"formSelectPlayer", "player list"}, {"formCreatePlayer", "name box"},
    {"formOptions", "options"},          {"formGameMode", "mode window"},
    {"formLevelMenu", "pause menu"},     {"fmTimeOver", "time over"},
    {"formLevelCompleted", "level won"}, {"formHelp", "tutorial"},
    {"formErrorDialog", "message"},      {"formConfirmation", "delete question"},
    {"formPlayer", "greeting"},          {"fmUnlockPower", "power unlocked"},
    {"fmHintPower", "power hint"}};

// The control and every container above it are visible.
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

bool IsButton(const TPHXControl& Control) {
  return dynamic_cast<const phxGuiControls::TPHXButton*>(&Control);
}

// A control that does something when clicked: a button, a check box, an edit, a list, a slider.
// Labels and pictures only show.
bool ActsOnAClick(const TPHXControl& Control) {
  return IsButton(Control) || dynamic_cast<const phxGuiControls::TPHXCheckbox*>(&Control) ||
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

// Whether a click reaches the control at one of its points.
std::optional<Point> WhereAClickReaches(TPHXGuiEngine& Gui, const TPHXControl& Control) {
  if (Control.GetUseCamera() || !OnScreen(Control)) return std::nullopt;
  for (const Point at : PointsOf(Control))
    if (ClickReaches(Gui, Control, at)) return at;
  return std::nullopt;
}

bool Reachable(TPHXGuiEngine& Gui, const TPHXControl& Control) {
  return WhereAClickReaches(Gui, Control).has_value();
}

void CollectAnswering(TPHXGuiEngine& Gui, TPHXControl* From, size_t Enough, std::vector<Target>& Out) {
  if (Out.size() >= Enough || !From->GetVisible() || !From->GetEnabled()) return;
  if (ActsOnAClick(*From))
    if (const std::optional<Point> at = WhereAClickReaches(Gui, *From)) Out.push_back({From, *at});
  if (const auto* container = dynamic_cast<const TPHXContainer*>(From))
    for (TPHXControl* child : container->GetControls()->GetList()) CollectAnswering(Gui, child, Enough, Out);
}

// The buttons under From shown with all their parents and lying on the screen, enabled or not.
void CollectButtons(TPHXControl* From, std::vector<TPHXControl*>& Out) {
  if (!From->GetVisible()) return;
  if (IsButton(*From) && !From->GetUseCamera() && OnScreen(*From)) Out.push_back(From);
  if (const auto* container = dynamic_cast<const TPHXContainer*>(From))
    for (TPHXControl* child : container->GetControls()->GetList()) CollectButtons(child, Out);
}

std::string Names(const std::vector<TPHXControl*>& Controls) {
  std::string names;
  for (const TPHXControl* control : Controls) names += (names.empty() ? "" : ", ") + control->GetName();
  return names;
}

// The ways out of the window or screen under From that answer, into the view; or why none does.
// Its buttons lead out; a window without any is left by whatever answers in it.
void WaysOutOf(TPHXGuiEngine& Gui, TPHXControl* From, const std::string& What, View& Out) {
  std::vector<TPHXControl*> buttons;
  CollectButtons(From, buttons);
  // The buttons alone are looked up first: most frames one of them answers.
  if (Gui.GetTravaGuiTickCont() <= 0)
    for (TPHXControl* button : buttons)
      if (ShownAndEnabled(button) && Reachable(Gui, *button)) Out.OpenWaysOut.push_back(button->GetName());
  if (!Out.OpenWaysOut.empty()) return;
  const std::vector<Target> answering = Answering(Gui, From, buttons.empty() ? SIZE_MAX : 1);
  if (buttons.empty())
    for (const Target& target : answering) Out.OpenWaysOut.push_back(target.Control->GetName());
  if (!Out.OpenWaysOut.empty()) return;
  if (answering.empty()) {
    Out.WhyNoWayOut = What + " has no control a click reaches" +
                      (Gui.GetTravaGuiTickCont() > 0 ? " (the GUI's input lock is held)" : "");
  } else {
    Out.WhyNoWayOut = What + " has no way out a click reaches (" + Names(buttons) + ") while " +
                      answering.front().Control->GetName() + " takes one";
  }
}

// A modal window or game dialog that cannot be answered at all, whatever its controls: why.
std::string WhyTheWindowIsUnanswerable(const TPHXControl& Window, const TPHXContainer& Root) {
  const std::string window = "the modal window " + Window.GetName();
  if (!InTree(&Window, &Root)) return window + " is not on the screen's GUI";
  if (!Shown(&Window)) return window + " is hidden";
  if (Window.GetFinalAlpha() < 0.1f) return window + " is transparent";
  if (!OnScreen(Window)) return window + " lies off the screen";
  return "";
}

// What the player sees, folded into one key: texts by their bytes, places and opacities to a
// thousandth.
class Fingerprint {
 public:
  void Add(uint64_t Value) { FKey.Add(Value); }
  void Add(const std::string& Text) { FKey.AddBytes(Text.data(), Text.size()); }
  void Add(const std::u16string& Text) { FKey.AddBytes(Text.data(), Text.size() * sizeof(char16_t)); }
  void Add(float Value) { FKey.Add(uint64_t(std::llround(double(Value) * 1000))); }
  uint64_t Value() const { return FKey.Value(); }

 private:
  platform::ContentKey FKey;
};

// The board as it lies: cell by cell, whether it is part of the board and its golden layers, and
// what lies on it: the object's kind, its gem's colour and its locks.
uint64_t BoardKey(const Board::TBoard& Board) {
  Fingerprint key;
  for (const auto& column : Board.GetTabs())
    for (const Board::TBoardTab* tab : column) {
      if (!tab) {
        key.Add(uint64_t(0));
        continue;
      }
      key.Add(uint64_t(tab->GetVisible()) + 2 * uint64_t(tab->GetTokenSpecial()) + 16);
      const Board::TBoardObject* object = tab->GetBoardToken();
      if (!object) continue;
      key.Add(uint64_t(object->GetKind()) << 32 | uint32_t(object->GetTipoToken()));
      key.Add(uint64_t(object->GetIce()) | uint64_t(object->GetRoot()) << 16 |
              uint64_t(object->GetCage()) << 32 | uint64_t(object->GetForceField()) << 48);
    }
  return key.Value();
}

// The cells of the playing area (holes in the board's shape are none) that hold nothing.
int32_t EmptyCells(const Board::TBoard& Board) {
  int32_t empty = 0;
  for (const auto& column : Board.GetTabs())
    for (const Board::TBoardTab* tab : column)
      if (tab && tab->GetVisible() && !tab->GetBoardToken()) ++empty;
  return empty;
}

// The cells with golden layers, and those whose gem is matched away (the layer it broke may have
// been their last).
GoldenCells GoldenCellsOf(const Board::TBoard& Board) {
  GoldenCells cells;
  for (const auto& column : Board.GetTabs())
    for (const Board::TBoardTab* tab : column) {
      if (!tab) continue;
      const Board::TBoardObject* gem = tab->GetBoardToken();
      // A gem breaks the layers of the cell it is attached to, and only a gem does.
      if (gem && (!gem->IsToken() || gem->GetAnexadoEm() != tab)) gem = nullptr;
      const bool matched = gem && gem->GetMorrendo();
      if (tab->GetTokenSpecial() <= 0 && !matched) continue;
      GoldenCell& cell = cells[{tab->GetColuna(), tab->GetLinha()}];
      cell.Layers = tab->GetTokenSpecial();
      cell.Gem = gem;
      cell.GemMatched = matched;
      if (gem) cell.GemLocks = gem->GetIce() + gem->GetRoot() + gem->GetCage() + gem->GetForceField();
    }
  return cells;
}

// What the controls under From show: those shown, their names, whether they are enabled, the
// captions of labels, buttons and check boxes and the check marks; an edit's text is left out.
void AddWhatShows(const TPHXControl* From, Fingerprint& Out) {
  if (!From->GetVisible()) return;
  Out.Add(From->GetName());
  Out.Add(uint64_t(From->GetEnabled()));
  if (const auto* label = dynamic_cast<const phxGuiControls::TPHXLabel*>(From)) {
    Out.Add(label->GetCaption());
    Out.Add(label->GetCaptionLocalized());
  } else if (const auto* button = dynamic_cast<const phxGuiControls::TPHXButton*>(From)) {
    Out.Add(button->GetCaption());
  } else if (const auto* box = dynamic_cast<const phxGuiControls::TPHXCheckbox*>(From)) {
    Out.Add(box->GetCaption());
    Out.Add(uint64_t(box->GetChecked()));
  }
  if (const auto* container = dynamic_cast<const TPHXContainer*>(From))
    for (const TPHXControl* child : container->GetControls()->GetList()) AddWhatShows(child, Out);
}

// What the top window (or the screen) shows, where it lies and how opaque it is, with the
// screen's fade, the board and who plays with what progress.
uint64_t WhatShows(const View& Seen, const TPHXControl* Window, const TPHXControl* Root) {
  Fingerprint shows;
  shows.Add(Seen.State());
  shows.Add(uint64_t(Seen.Fade));
  shows.Add(Seen.FadePosition);
  shows.Add(Seen.Board);
  if (const TPHXControl* top = Window ? Window : Root) {
    AddWhatShows(top, shows);
    const phxTypes::TRectf r = top->GetClientRect();
    for (const float edge : {r.Left, r.Top, r.Right, r.Bottom, top->GetFinalAlpha()}) shows.Add(edge);
  }
  if (const std::optional<Progress> progress = ProgressNow()) {
    shows.Add(progress->Profile);
    shows.Add(uint64_t(progress->Level));
  }
  return shows.Value();
}

// The ways out of the top screen with no window open.
void WaysOutOfTheScreen(phxHiddenObject::TPHXGuiEngineEX* Gui, View& Out) {
  switch (Out.Ident) {
    case GameScreens::ScreenSplash:  // it leaves on its own time
    case GameScreens::ScreenLoading:
    case GameScreens::ScreenCredits:
      Out.OpenWaysOut.push_back(kClickAnywhere);
      return;
    case GameScreens::ScreenMap:
      Out.OpenWaysOut.push_back(kTheHold);  // a screen fading in may take the hold already
      break;
    default:
      break;
  }
  if (Out.BoardPlays) Out.OpenWaysOut.push_back("the board");
  if (!Gui) return;
  std::vector<std::string> ways = std::move(Out.OpenWaysOut);
  Out.OpenWaysOut.clear();
  WaysOutOf(*Gui, Gui->GetRoot(), "the screen", Out);
  if (ways.empty()) return;
  Out.OpenWaysOut.insert(Out.OpenWaysOut.end(), ways.begin(), ways.end());
  Out.WhyNoWayOut.clear();
}

// The window's name as the player would give it (its control's name otherwise).
std::string WindowLabel(const std::string& Name) {
  for (const auto& [name, label] : kWindows)
    if (Name == name) return label;
  return Name;
}

// Whether the window of that control name is open on the top screen: shown and not transparent.
bool WindowOpen(const std::string& Name) {
  phxHiddenObject::TPHXGuiEngineEX* gui = GuiOf(game_driver::ActiveScreen());
  TPHXControl* window = gui ? gui->GetRoot()->ComponentByName(Name) : nullptr;
  return window && Shown(window) && window->GetFinalAlpha() > 0.1f;
}

}  // namespace

std::vector<Target> Answering(TPHXGuiEngine& Gui, TPHXControl* From, size_t Enough) {
  std::vector<Target> out;
  if (Gui.GetTravaGuiTickCont() > 0) return out;
  if (From && ShownAndEnabled(From)) CollectAnswering(Gui, From, Enough, out);
  return out;
}

std::string View::State() const {
  std::string state = Name;
  if (!Window.empty()) state += " / " + WindowLabel(Window);
  if (Leaving()) state += " (leaving)";
  return state;
}

bool View::WayOutOpen(const std::string& Way) const {
  return std::find(OpenWaysOut.begin(), OpenWaysOut.end(), Way) != OpenWaysOut.end();
}

View Look() {
  View view;
  view.Exiting = Game_Main::Game && Game_Main::Game->GetSaiDoJogo();
  phxTemplate::TPHXGameScreen* top = game_driver::ActiveScreen();
  if (!top) {
    view.Name = "none";
    view.WhyNoWayOut = "no screen is shown";
    return view;
  }
  view.Screen = top;
  view.Ident = int32_t(top->GetIdent());
  view.Name = ScreenName(view.Ident);
  view.Fade = top->GetState();
  view.FadePosition = top->GetTransitionPosition();
  phxHiddenObject::TPHXGuiEngineEX* gui = GuiOf(top);
  TPHXControl* window = nullptr;
  if (gui) window = gui->GetModal() ? gui->GetModal() : gui->GetGameDialog();
  if (window) view.Window = window->GetName();
  if (Board::TBoard* board = view.Ident == int32_t(GameScreens::ScreenLevel) ? LevelBoard() : nullptr) {
    view.Board = BoardKey(*board);
    view.BoardPlays = !window && board->GetLevelStatus() == Board::lsPlaying && board->TaTudoParado();
    view.Level = board->GetNumeroDoLevel();
    const Player::TPlayer* player = ThePlayer();
    view.Timed = player && player->GetTipoJogo() == Player::tjTimed;
    view.GoalsLeft = board->GetSpecialTokenAEncontrar();
    view.EmptyCells = EmptyCells(*board);
    view.Golden = GoldenCellsOf(*board);
    view.Won = board->GetLevelCompleted();
  }
  view.Shows = WhatShows(view, window, gui ? gui->GetRoot() : nullptr);
  if (!window) {
    WaysOutOfTheScreen(gui, view);
    return view;
  }
  view.WhyNoWayOut = WhyTheWindowIsUnanswerable(*window, *gui->GetRoot());
  if (view.WhyNoWayOut.empty()) WaysOutOf(*gui, window, "the modal window " + window->GetName(), view);
  return view;
}

std::optional<float> SinceItsLastClick(const std::string& Button) {
  phxHiddenObject::TPHXGuiEngineEX* gui = GuiOf(game_driver::ActiveScreen());
  const auto* button =
      gui ? dynamic_cast<const phxGuiControls::TPHXButton*>(gui->GetRoot()->ComponentByName(Button))
          : nullptr;
  if (!button) return std::nullopt;
  return button->GetTickCountClick();
}

bool Tally::Observe(const View& Now, Report& Out) {
  const bool entered = Now.Ident != FScreen && Now.Ident == int32_t(GameScreens::ScreenLevel);
  if (Now.Ident != FScreen && Now.Screen) Out.Count(Now.Name);
  FScreen = Now.Ident;
  for (const auto& [name, label] : kWindows) {
    const bool open = WindowOpen(name);
    bool& was = FWindowsOpen[name];
    if (open && !was) Out.Count(label);
    was = open;
  }
  const TPHXControl* achievement = Game_Main::FAchievements ? Game_Main::FAchievements->GetForm() : nullptr;
  const bool shown = achievement && Shown(achievement) && achievement->GetFinalAlpha() > 0.1f;
  if (shown && !FAchievementShown) Out.Count("achievement");
  FAchievementShown = shown;
  ObservePowers(Out);
  return entered;
}

// A power armed, then released on the board (its gauge empties) or disarmed (it stays full).
void Tally::ObservePowers(Report& Out) {
  Board::TBoard* board = LevelBoard();
  const Board::TTipoPoder armed = board ? board->GetPoderAtivo() : Board::tpNone;
  if (armed != Board::tpNone && FArmed == Board::tpNone) Out.Count("power armed");
  if (armed == Board::tpNone && FArmed != Board::tpNone) {
    Player::TPlayer* player = ThePlayer();
    const Player::TElemento element = Elements::ElementoDoPoder(FArmed);
    const bool spent = player && player->GetPowers()->GetManaNow(element) == 0;
    Out.Count(spent ? "power released" : "power disarmed");
  }
  FArmed = armed;
}

std::optional<Progress> ProgressNow() {
  Player::TPlayer* player = ThePlayer();
  if (!player || player->GetFileName().empty()) return std::nullopt;
  Progress now;
  now.Profile = player->GetFileName();
  now.Name = player->GetName();
  now.Level = player->GetActiveLevel();
  now.Score = player->GetScore() + player->GetPontosAContar();
  if (const Player::TAchievementsSave* achievements = player->GetAchievementsSave())
    now.Achievements = achievements->Flags;
  return now;
}

std::string WhatWentBack(const Progress& Before, const std::optional<Progress>& After) {
  const std::string profile = "the profile of \"" + Before.Name + "\" (" + Before.Profile + ")";
  if (!After) return profile + " did not come back: the game has no player";
  if (After->Profile != Before.Profile)
    return profile + " did not come back: the player is \"" + After->Name + "\" (" + After->Profile + ")";
  if (After->Name != Before.Name) return profile + " was replaced by one of \"" + After->Name + "\"";
  std::ostringstream what;
  if (After->Level < Before.Level)
    what << "the level reached went back from " << Before.Level << " to " << After->Level << "; ";
  if (After->Score < Before.Score - 0.5f)
    what << "the score went back from " << Before.Score << " to " << After->Score << "; ";
  for (size_t i = 0; i < Before.Achievements.size(); ++i)
    if (Before.Achievements[i] && !After->Achievements[i]) what << "achievement " << i << " was lost; ";
  std::string text = what.str();
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

}  // namespace random_play
