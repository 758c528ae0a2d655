// The program played headless as a person's hand plays it: taps whose press and release fall
// between two frames, a press held from one screen into the next, and the game in a window of its
// own size, where the picture and the pointer must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_window.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "game/SplashScreen.h"
#include "platform/headless_window.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/game/frame_pixels.h"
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

// The game in a window: the virtual screen fitted to the window's height and its sides cut, as the
// game's mouse mapping reads the pointer (zoom = height / 720 + 0.01; the window's left edge shows
// the virtual column 640 - width / 2 + the mapping's offset, its top the virtual row 0). The
// picture stands where that mapping puts it, the pointer takes the controls under it, and the
// Options window's box brings full screen back.
struct WindowCase {
  const char* desktop;
  int32_t width, height;
  double zoom, left;  // the mapping's zoom and the virtual column at the window's left edge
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
};

// A virtual point to the window's pixels, by the mapping's numbers.
int32_t WindowPixelX(const WindowCase& C, double VirtualX) {
  return int32_t(std::lround((VirtualX - C.left) * C.zoom));
}
int32_t WindowPixelY(const WindowCase& C, double VirtualY) { return int32_t(std::lround(VirtualY * C.zoom)); }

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
  LeaveOutTheSplash();
  ReturningPlayer(false);
  options.Desktop = c.desktop;
  options.FrameMilliseconds = 100;
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([c](Driver&) {
    ASSERT_EQ(Window().FrameWidth(), c.width);
    ASSERT_EQ(Window().FrameHeight(), c.height);
    // The blue Play button and its bright caption, where the mapping puts them.
    const game_testing::Rgb play = WindowMean(WindowPixelX(c, 580), WindowPixelY(c, 332));
    EXPECT_GT(play.b, play.r + 40) << "the Play button";
    const game_testing::Rgb caption = WindowMean(WindowPixelX(c, 640), WindowPixelY(c, 336));
    EXPECT_GT(game_testing::Brightness(caption), 130) << "its caption";
    // The button's blue picture, its glow on both sides, is centred on the middle the mapping
    // gives its rectangle: a zoom about another centre left it 7 pixels aside at 1024 x 768, where
    // the drawn cursor stood as far from the pointer, and the colours above did not see it.
    phxGuiEngine::TPHXControl* button = MenuControl("btPlay");
    ASSERT_NE(button, nullptr);
    const phxTypes::TRectf rect = button->GetClientRect();
    const int32_t left = WindowPixelX(c, rect.Left), right = WindowPixelX(c, rect.Right);
    const int32_t row = WindowPixelY(c, (rect.Top + rect.Bottom) / 2);
    int32_t first = -1, last = -1;
    for (int32_t x = left - 40; x <= right + 40; ++x) {
      if (!Bluish(WindowPixel(x, row))) continue;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_NEAR((first + last) / 2.0, (left + right) / 2.0, 2) << "blue from " << first << " to " << last;
    // The picture reaches the window's top: no black strip above it.
    for (const int32_t x : {c.width / 4, c.width / 2, c.width * 3 / 4}) {
      EXPECT_GT(game_testing::Brightness(WindowMean(x, 2)), 12) << "the top row at " << x;
    }
  }));
  // The pointer on the Play button's middle reads as that virtual point.
  s.push_back(Do([c](Driver&) { PointAt(WindowPixelX(c, 580), WindowPixelY(c, 332)); }));
  s.push_back(WaitFrames(2));
  s.push_back(Do([](Driver&) {
    EXPECT_NEAR(Game_Main::GameMouse->GetMousePos().X, 580, 1);
    EXPECT_NEAR(Game_Main::GameMouse->GetMousePos().Y, 332, 1);
  }));
  // Options, its full-screen box, OK: the window covers the desktop again, drawn as before.
  s.push_back(Do([c](Driver&) { PointAt(WindowPixelX(c, OptionsX), WindowPixelY(c, OptionsY)); }));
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

// 800 x 600 on a desktop up to 768 high, 1024 x 768 above: zoom 600 / 720 + 0.01 with the left
// edge at 240 - 62.667, and 768 / 720 + 0.01 with it at 128 + 39.253.
INSTANTIATE_TEST_SUITE_P(Sizes, InputPlayWindow,
                         testing::Values(WindowCase{"1280x720", 800, 600, 600 / 720.0 + 0.01, 240 - 62.6667},
                                         WindowCase{"1920x1080", 1024, 768, 768 / 720.0 + 0.01,
                                                    128 + 39.2533}),
                         [](const testing::TestParamInfo<WindowCase>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
