// The program played headless as a person's hand plays it: taps whose press and release fall
// between two frames, a press held from one screen into the next, and the game in a window of its
// own size, where the picture and the pointer must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_window.h"
#include "game/BoardGame.h"
#include "game/BoardInterface.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/MapScreen.h"
#include "game/Player.h"
#include "game/SplashScreen.h"
#include "platform/headless_window.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/game/frame_pixels.h"
#include "tests/game/level_steps.h"
#include "tests/game/play_test.h"

namespace {

using namespace game_driver;
using play_test::Append;

phxGuiEngine::TPHXControl* MenuControl(const char* Name) {
  phxTemplate::TPHXGameScreen* screen = nullptr;
  Game_Main::Game->GetScreenManager()->Find(GameScreens::ScreenMainMenu, screen);
  auto* menu = dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(screen);
  return menu && menu->GetGuiEngine() ? menu->GetGuiEngine()->ComponentByName(Name) : nullptr;
}

bool OptionsShown() {
  phxGuiEngine::TPHXControl* options = MenuControl("formOptions");
  return options && options->GetVisible();
}

// The game's Options button on the main menu, and the OK button of its window.
constexpr int32_t OptionsX = 640, OptionsY = 402;
constexpr int32_t OptionsOkX = 482, OptionsOkY = 555;

// A returning player: a profile and the settings that name it, so the menu greets her in its
// corner instead of asking for a name.
class InputPlay : public play_test::PlayFixture {
 protected:
  void ReturningPlayer(bool FullScreen) {
    std::filesystem::create_directories(SaveFolder());
    Game_Main::SaveGameFolder = SaveFolder();
    Player::TPlayer player("Ada");
    player.Save();
    dir.write("home/Orvelle/Quorin - Velkaris/config.dat",
              std::string("[ Config ]\r\nFullScreen = ") + (FullScreen ? "TRUE" : "FALSE") +
                  "\r\nCustomCursom = TRUE\r\nPlayer = " + player.GetFileName() + "\r\n");
  }
  // From the loading screen, a click away, to the menu faded in.
  static std::vector<Step> ToTheMenu() {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2)};
    Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    s.push_back(WaitSeconds(0.5));
    return s;
  }
};

// Touchpads and remote desktops send a click as a press and a release at once: each counts.
TEST_F(InputPlay, ATapBetweenTwoFramesHurriesTheSplashAndPressesEveryButton) {
  ReturningPlayer(true);
  options.FrameMilliseconds = 100;
  options.MaxFrames = 400;
  std::vector<Step> s;
  s.push_back(WaitSeconds(0.5));
  Append(s, Tap(640, 360));
  s.push_back(Do([](Driver&) {
    auto* splash =
        dynamic_cast<SplashScreen::TScreen_Splash*>(Game_Main::Game->GetScreenManager()->GetActive());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetSpeed(), 10.0f) << "the picture hurries";
  }));
  s.push_back(WaitForScreen(GameScreens::ScreenLoading));
  s.push_back(WaitFrames(2));
  // "Click to continue".
  Append(s, Tap(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitSeconds(0.5));
  Append(s, Tap(OptionsX, OptionsY));
  s.push_back(WaitFrames(2));
  s.push_back(Do([](Driver&) { EXPECT_TRUE(OptionsShown()) << "Options opens its window"; }));
  Append(s, Tap(OptionsOkX, OptionsOkY));
  s.push_back(WaitSeconds(0.7));
  s.push_back(Do([](Driver&) { EXPECT_FALSE(OptionsShown()) << "OK closes it"; }));
  EXPECT_TRUE(Driver::Run(options, std::move(s)));
}

// The press on "Click to continue" leads to the menu, whose Options button lies under the pointer:
// the press's release, however long it is held, is no click of the menu's.
TEST_F(InputPlay, AClickHeldFromTheLoadingScreenLeavesTheMenuAlone) {
  LeaveOutTheSplash();
  ReturningPlayer(true);
  options.FrameMilliseconds = 50;
  for (const double held : {0.25, 0.5, 1.0}) {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(2),
                           MoveTo(OptionsX, OptionsY), WaitFrames(1),
                           Do([](Driver& D) { D.SetLeftButton(true); })};
    s.push_back(WaitSeconds(held));
    s.push_back(Do([](Driver& D) {
      EXPECT_EQ(D.TopScreen(), int32_t(GameScreens::ScreenMainMenu));
      D.SetLeftButton(false);
    }));
    s.push_back(WaitSeconds(1.0));
    s.push_back(Do([held](Driver&) { EXPECT_FALSE(OptionsShown()) << "held " << held << " s"; }));
    // The menu's own click still opens the window.
    Append(s, Click(OptionsX, OptionsY));
    s.push_back(WaitFrames(2));
    s.push_back(Do([held](Driver&) { EXPECT_TRUE(OptionsShown()) << "held " << held << " s"; }));
    EXPECT_TRUE(Driver::Run(options, std::move(s)));
  }
}

// The game in a window: the whole virtual screen fitted to the window's width through the engine's
// resolution correction, with bars above and below, and the camera as in full screen (zoom 1.01
// about the screen's middle). The picture stands where the game's mouse mapping reads the pointer,
// no control lies outside the window, and the Options window's box brings full screen back.
struct WindowCase {
  const char* desktop;
  int32_t width, height;
  double scale;  // window pixels per virtual pixel
  int32_t bar;   // the bars' height above and below
};

class InputPlayWindow : public InputPlay, public testing::WithParamInterface<WindowCase> {
 protected:
  // The headless window is made for the desktop of the run that first asks for it and kept: each
  // case makes its own for its desktop, and leaves none behind for the tests after it.
  void SetUp() override {
    InputPlay::SetUp();
    zgl::wnd_SetBackend(nullptr);
  }
  void TearDown() override { zgl::wnd_SetBackend(nullptr); }
  // A returning player who keeps the game in a window, on that desktop, on the menu.
  std::vector<Step> ToTheMenuInAWindow(const WindowCase& C) {
    LeaveOutTheSplash();
    ReturningPlayer(false);
    options.Desktop = C.desktop;
    options.FrameMilliseconds = 100;
    std::vector<Step> s = ToTheMenu();
    s.push_back(WaitSeconds(1.0));
    return s;
  }
  // A level to play.
  game_data::DataParts Parts() const override {
    game_data::DataParts parts = InputPlay::Parts();
    parts.Levels = 1;
    return parts;
  }
};

// Where a virtual point is drawn in the window: the game's camera zooms about its centre, the
// engine's correction scales to the window and adds the bars.
double DrawnX(double VirtualX) {
  const zgl::zglTCamera2D& camera = Game_Main::Camera;
  const double x = (VirtualX - camera.X - camera.Center.X) * camera.Zoom.X + camera.Center.X;
  return x * zgl::scrResCX + zgl::scrAddCX;
}
double DrawnY(double VirtualY) {
  const zgl::zglTCamera2D& camera = Game_Main::Camera;
  const double y = (VirtualY - camera.Y - camera.Center.Y) * camera.Zoom.Y + camera.Center.Y;
  return y * zgl::scrResCY + zgl::scrAddCY;
}
int32_t WindowPixelX(double VirtualX) { return int32_t(std::lround(DrawnX(VirtualX))); }
int32_t WindowPixelY(double VirtualY) { return int32_t(std::lround(DrawnY(VirtualY))); }

platform::HeadlessWindow& Window() { return dynamic_cast<platform::HeadlessWindow&>(zgl::wnd_Backend()); }

// The pointer on a point of the window's picture (the window stands in the desktop's middle).
void PointAt(int32_t X, int32_t Y) {
  const platform::WindowPlacement at = Window().Placement();
  Window().SetPointer(at.x + X, at.y + Y);
}

uint32_t WindowPixel(int32_t X, int32_t Y) {
  platform::HeadlessWindow& window = Window();
  return window.Frame()[size_t(Y) * size_t(window.FrameWidth()) + size_t(X)];
}

bool Bluish(uint32_t P) { return int(P & 0xFF) > int((P >> 16) & 0xFF) + 40; }

game_testing::Rgb WindowMean(int32_t X, int32_t Y) {
  game_testing::Rgb sum{0, 0, 0};
  for (int32_t y = Y - 2; y <= Y + 2; ++y) {
    for (int32_t x = X - 2; x <= X + 2; ++x) {
      const uint32_t p = WindowPixel(x, y);
      sum.r += (p >> 16) & 0xFF;
      sum.g += (p >> 8) & 0xFF;
      sum.b += p & 0xFF;
    }
  }
  return {sum.r / 25, sum.g / 25, sum.b / 25};
}

TEST_P(InputPlayWindow, ThePictureAndThePointerAgreeAndFullScreenComesBack) {
  const WindowCase c = GetParam();
  std::vector<Step> s = ToTheMenuInAWindow(c);
  s.push_back(Do([c](Driver&) {
    ASSERT_EQ(Window().FrameWidth(), c.width);
    ASSERT_EQ(Window().FrameHeight(), c.height);
    // The whole virtual screen across the window's width, with bars above and below.
    EXPECT_NEAR(zgl::scrResCX, c.scale, 1e-6);
    EXPECT_NEAR(zgl::scrResCY, c.scale, 1e-6);
    EXPECT_EQ(zgl::scrAddCX, 0);
    EXPECT_EQ(zgl::scrAddCY, c.bar);
    for (const int32_t x : {c.width / 4, c.width / 2, c.width * 3 / 4}) {
      EXPECT_EQ(game_testing::Brightness(WindowMean(x, c.bar / 2)), 0) << "the bar above at " << x;
      EXPECT_EQ(game_testing::Brightness(WindowMean(x, c.height - c.bar / 2)), 0) << "the bar below at " << x;
      EXPECT_GT(game_testing::Brightness(WindowMean(x, c.bar + 6)), 12) << "the picture's top row at " << x;
    }
    // The blue Play button and its bright caption, where the game draws them.
    const game_testing::Rgb play = WindowMean(WindowPixelX(580), WindowPixelY(332));
    EXPECT_GT(play.b, play.r + 40) << "the Play button";
    const game_testing::Rgb caption = WindowMean(WindowPixelX(640), WindowPixelY(336));
    EXPECT_GT(game_testing::Brightness(caption), 130) << "its caption";
    // The button's blue picture, its glow on both sides, is centred on its rectangle's middle.
    phxGuiEngine::TPHXControl* button = MenuControl("btPlay");
    ASSERT_NE(button, nullptr);
    const phxTypes::TRectf rect = button->GetClientRect();
    const int32_t left = WindowPixelX(rect.Left), right = WindowPixelX(rect.Right);
    const int32_t row = WindowPixelY((rect.Top + rect.Bottom) / 2);
    int32_t first = -1, last = -1;
    for (int32_t x = left - 40; x <= right + 40; ++x) {
      if (!Bluish(WindowPixel(x, row))) continue;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_NEAR((first + last) / 2.0, (left + right) / 2.0, 2) << "blue from " << first << " to " << last;
  }));
  // The pointer where a point is drawn reads as that point, in the middle and near the corners
  // (the Play button's middle among them): the mapping takes off the zoom's offset on both axes.
  const struct {
    int32_t x, y;
  } points[] = {{580, 332}, {640, 360}, {24, 24}, {1256, 24}, {24, 696}, {1256, 696}};
  for (const auto& point : points) {
    s.push_back(Do([point](Driver&) { PointAt(WindowPixelX(point.x), WindowPixelY(point.y)); }));
    s.push_back(WaitFrames(2));
    s.push_back(Do([point](Driver&) {
      EXPECT_NEAR(Game_Main::GameMouse->GetMousePos().X, point.x, 1) << point.x << ", " << point.y;
      EXPECT_NEAR(Game_Main::GameMouse->GetMousePos().Y, point.y, 1) << point.x << ", " << point.y;
    }));
  }
  // Options, its full-screen box, OK: the window covers the desktop again, drawn as before.
  s.push_back(Do([](Driver&) { PointAt(WindowPixelX(OptionsX), WindowPixelY(OptionsY)); }));
  s.push_back(WaitFrames(1));
  s.push_back(Do([](Driver& D) { D.TapLeftButton(); }));
  s.push_back(WaitFrames(3));
  s.push_back(Do([](Driver&) { EXPECT_TRUE(OptionsShown()); }));
  Append(s, ClickControl("cbFullScreen"));
  Append(s, Click(OptionsOkX, OptionsOkY));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([c](Driver& D) {
    EXPECT_TRUE(Game_Main::Game->GameSave.FullScreen);
    const tools::SamplePicture frame = D.Picture();
    EXPECT_EQ(frame.width, std::stoi(c.desktop)) << "the desktop's width";
    EXPECT_TRUE(Bluish(D.PixelAt(580, 332))) << "the Play button in full screen";
    EXPECT_EQ(Game_Main::Camera.Center.X, 640.0f);
    EXPECT_EQ(Game_Main::Camera.Center.Y, 360.0f);
  }));
  EXPECT_TRUE(Driver::Run(options, std::move(s)));
}

// The drawn rectangles of a screen's visible controls, by name. A picture draws its pattern
// centred on its place. A control as large as the virtual screen on an axis (a window holding the
// screen, a backdrop) reaches the screen's edges on that axis, as in full screen, and is left out.
struct Drawn {
  std::string name;
  phxTypes::TRectf rect;
};

void VisibleControls(phxGuiEngine::TPHXContainer& Parent, std::vector<Drawn>& Found) {
  for (phxGuiEngine::TPHXControl* control : Parent.GetControls()->GetList()) {
    if (!control->GetVisible() || control->GetFinalAlpha() <= 0) continue;
    if (auto* container = dynamic_cast<phxGuiEngine::TPHXContainer*>(control)) {
      VisibleControls(*container, Found);
      continue;
    }
    phxTypes::TRectf r = control->GetClientRect();
    if (dynamic_cast<phxGuiControls::TPHXPicture*>(control)) {
      const float w = r.Right - r.Left, h = r.Bottom - r.Top;
      r = {r.Left - w / 2, r.Right - w / 2, r.Top - h / 2, r.Bottom - h / 2};
    }
    if (r.Right - r.Left >= 1280) r.Left = r.Right = 640;
    if (r.Bottom - r.Top >= 720) r.Top = r.Bottom = 360;
    Found.push_back({control->GetName(), r});
  }
}

std::vector<Drawn> ScreenControls(uint32_t Ident) {
  phxTemplate::TPHXGameScreen* screen = nullptr;
  Game_Main::Game->GetScreenManager()->Find(Ident, screen);
  auto* gui = dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(screen);
  std::vector<Drawn> found;
  if (gui && gui->GetGuiEngine()) VisibleControls(*gui->GetGuiEngine()->GetRoot(), found);
  return found;
}

// The level's display along the bottom and the clock of timed play beside it.
std::vector<Drawn> LevelDisplay() {
  std::vector<Drawn> found;
  Board::TBoard* board = game_testing::LevelBoard();
  auto* display = board ? dynamic_cast<Board::TBoardInterface*>(board->GetInterface()) : nullptr;
  if (!display || !display->GetImage()) return found;
  const auto add = [&](const char* Name, const char* Pattern, const Board::TGuiInterface* Part) {
    const int32_t index = display->GetImage()->GetPatterns().IndexOf(Pattern);
    if (!Part || index < 0) return;
    const auto& pattern = display->GetImage()->GetPatterns()[index];
    const float left = float(Part->GetLeft()), top = float(Part->GetTop());
    found.push_back({Name, {left, left + float(pattern.Width), top, top + float(pattern.Height)}});
  };
  add("the display", "gui", display->GetGuiInterface());
  add("the clock's frame", "timed_hud", display->GetTimeInterface());
  return found;
}

// Each of them lies inside the window, where the player sees and reaches it.
void ExpectInsideTheWindow(const WindowCase& C, const std::vector<Drawn>& Controls, const char* Screen) {
  for (const Drawn& control : Controls) {
    const double left = DrawnX(control.rect.Left), right = DrawnX(control.rect.Right);
    const double top = DrawnY(control.rect.Top), bottom = DrawnY(control.rect.Bottom);
    EXPECT_TRUE(left >= 0 && right <= C.width && top >= 0 && bottom <= C.height)
        << Screen << ": " << control.name << " drawn from (" << left << ", " << top << ") to (" << right
        << ", " << bottom << ") in the " << C.width << " x " << C.height << " window";
  }
}

// What the player needs on the menu (the corner's greeting among it), on the map and on a timed
// level (its Menu button, the clock's frame, the display) lies inside the window.
TEST_P(InputPlayWindow, EveryControlOfTheMenuTheMapAndTheLevelLiesInsideTheWindow) {
  const WindowCase c = GetParam();
  std::vector<Step> s = ToTheMenuInAWindow(c);
  s.push_back(Do([c](Driver&) {
    const std::vector<Drawn> menu = ScreenControls(GameScreens::ScreenMainMenu);
    const auto named = [&](const char* Name) {
      return std::any_of(menu.begin(), menu.end(), [&](const Drawn& d) { return d.name == Name; });
    };
    EXPECT_TRUE(named("lbWelcome") && named("lbPlayerName") && named("btChangePlayer") && named("btPlay"));
    ExpectInsideTheWindow(c, menu, "the menu");
  }));
  s.push_back(Do([](Driver&) {
    Player::TPlayer& player = *Game_Main::Game->GetPlayer();
    player.SetTipoJogo(Player::tjTimed);
    player.SetActiveLevel(1);
  }));
  Append(s, ClickControl("btPlay"));
  s.push_back(WaitForScreen(GameScreens::ScreenMap));
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([c](Driver&) {
    const std::vector<Drawn> map = ScreenControls(GameScreens::ScreenMap);
    EXPECT_GE(map.size(), 4u);
    ExpectInsideTheWindow(c, map, "the map");
  }));
  s.push_back(WaitSeconds(2.0));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
  s.push_back(WaitUntil([](Driver& D) { return D.TopScreen() == int32_t(GameScreens::ScreenLevel); }));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
  s.push_back(WaitForScreen(GameScreens::ScreenLevel));
  s.push_back(WaitUntil([](Driver&) { return game_testing::LevelBoard() != nullptr; }));
  s.push_back(Do([c](Driver&) {
    std::vector<Drawn> level = ScreenControls(GameScreens::ScreenLevel);
    const std::vector<Drawn> display = LevelDisplay();
    ASSERT_EQ(display.size(), 2u) << "the display and the clock";
    level.insert(level.end(), display.begin(), display.end());
    EXPECT_TRUE(
        std::any_of(level.begin(), level.end(), [](const Drawn& d) { return d.name == "btLevelMenu"; }));
    ExpectInsideTheWindow(c, level, "the level");
  }));
  EXPECT_TRUE(Driver::Run(options, std::move(s)));
}

// 800 x 600 on a desktop up to 768 high, 1024 x 768 above: the virtual screen scaled to the width,
// 1280 x 720 to 800 x 500 and 1024 x 576.
INSTANTIATE_TEST_SUITE_P(Sizes, InputPlayWindow,
                         testing::Values(WindowCase{"1280x720", 800, 600, 800 / 1280.0, 75},
                                         WindowCase{"1920x1080", 1024, 768, 1024 / 1280.0, 96}),
                         [](const testing::TestParamInfo<WindowCase>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A returning player on level 1 of the map, in relaxed play.
class ClickThrough : public InputPlay {
 protected:
  game_data::DataParts Parts() const override {
    game_data::DataParts parts = InputPlay::Parts();
    parts.Levels = 1;
    return parts;
  }
  std::vector<Step> ToLevelOne(Player::TGameType Type) {
    LeaveOutTheSplash();
    ReturningPlayer(true);
    options.FrameMilliseconds = 50;
    std::vector<Step> s = ToTheMenu();
    s.push_back(Do([Type](Driver&) {
      Player::TPlayer& player = *Game_Main::Game->GetPlayer();
      player.SetTipoJogo(Type);
      player.SetActiveLevel(1);
    }));
    Append(s, ClickControl("btPlay"));
    s.push_back(WaitForScreen(GameScreens::ScreenMap));
    s.push_back(WaitSeconds(2.0));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
    s.push_back(WaitUntil([](Driver& D) { return D.TopScreen() == int32_t(GameScreens::ScreenLevel); }));
    s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
    s.push_back(WaitUntil([](Driver&) {
      Board::TBoard* board = game_testing::LevelBoard();
      return board && board->GetLevelStatus() == Board::lsPlaying;
    }));
    return s;
  }
};

// A double click on a control: the first click may close its window; the second falls where the
// first did. While its button is held, the board must read it as up.
std::vector<Step> DoubleClickControl(const std::string& Name) {
  std::vector<Step> s = ClickControl(Name);
  s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
  s.push_back(WaitFrames(1));
  s.push_back(Do([Name](Driver&) {
    EXPECT_FALSE(Board::BoardLink().BoardLeftDown()) << "the second click on " << Name << " is no move";
  }));
  s.push_back(WaitFrames(1));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
  s.push_back(WaitFrames(3));
  return s;
}

// The board's gem under the pointer, or none.
const Board::TBoardObject* GemUnderThePointer() {
  const phxTypes::TVector2f at = Game_Main::GameMouse->GetMousePos();
  const Board::TBoardTab* tab = game_testing::LevelBoard()->BoardTabIn(int32_t(at.X), int32_t(at.Y));
  return tab ? tab->GetBoardToken() : nullptr;
}

// The board reads the mouse itself: a double click on a button that closes a window over the board
// (the first tutorial's OK, the level menu's Resume) is no move on the board, and selects no gem
// under it, while a click of the board's own, there, still does.
TEST_F(ClickThrough, AClickThatClosesAWindowOverTheBoardSelectsNoGemUnderIt) {
  std::vector<Step> s = ToLevelOne(Player::tjRelaxed);
  const auto closed = [](const char* Window) {
    return Do(
        [Window](Driver&) { EXPECT_FALSE(game_testing::LevelGui()->ComponentByName(Window)->GetVisible()); });
  };
  // The first tutorial, after three seconds of play.
  s.push_back(WaitUntil([](Driver&) { return game_testing::Visible("formHelp"); }));
  Append(s, DoubleClickControl("btCloseHelp"));
  s.push_back(closed("formHelp"));
  s.push_back(WaitSeconds(1.0));
  Append(s, ClickControl("btLevelMenu"));
  s.push_back(WaitUntil([](Driver&) { return game_testing::Visible("formLevelMenu"); }));
  Append(s, DoubleClickControl("btLevelResume"));
  s.push_back(closed("formLevelMenu"));
  s.push_back(Do([](Driver&) {
    ASSERT_NE(GemUnderThePointer(), nullptr) << "a gem lies under Resume";
    EXPECT_EQ(game_testing::LevelBoard()->GetTokenSelecionado(), nullptr);
  }));
  // Later, a click there is the board's.
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
  s.push_back(WaitFrames(2));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
  s.push_back(WaitFrames(1));
  s.push_back(Do([](Driver&) {
    EXPECT_EQ(game_testing::LevelBoard()->GetTokenSelecionado(), GemUnderThePointer()) << "the board's click";
  }));
  EXPECT_TRUE(Driver::Run(options, std::move(s)));
}

}  // namespace
