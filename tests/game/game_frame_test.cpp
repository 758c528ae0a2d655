// One frame of the game object over a scripted headless window: the virtual mouse position and
// the mouse events posted to the top screen.
#include <gtest/gtest.h>

#include <vector>

#include "DevuredLib/phxTemplate.h"
#include "engine/zgl_screen.h"
#include "game/Game.h"
#include "game/GameObjects.h"
#include "game/GameRoutines.h"
#include "game/Player.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/window_fixture.h"

namespace {

using namespace Game_Main;
using phxEvents::TPHXEvent;

// Every event the recording screen receives, in order; SetUp empties it before each test and the
// tests empty it between frames so that only one frame's events are checked.
std::vector<TPHXEvent> posted;

// A screen that draws nothing and only records the events handed to it, so the tests can see what
// the game posts to its top screen.
class RecordingScreen : public phxTemplate::TPHXGameScreen {
 public:
  using TPHXGameScreen::TPHXGameScreen;
  void Render() override {}
  void HandleEvent(const TPHXEvent& Event) override { posted.push_back(Event); }
};

class GameFrame : public window_testing::HeadlessWindowTest {
 protected:
  // Screen 2 is added and shown so it is the top screen that receives the mouse events;
  // ScreenWidth and ScreenHeight are set to the virtual size before AdjustCorrectResolution and
  // AjustaCamera run.
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    InitGlobals();
    posted.clear();
    ASSERT_TRUE(zgl::wnd_Create(1024, 768));
    platform::WindowPlacement at = window->Placement();
    at.x = 0;
    at.y = 0;
    window->Place(at);
    game = std::make_unique<TGame>();
    game->CreateLists();
    game->GetScreenManager()->Add<RecordingScreen>(2);
    game->GetScreenManager()->ShowScreen(2);
    GameObjects().GameMouse.Make(nullptr);
    ScreenWidth = VirtualWidth;
    ScreenHeight = VirtualHeight;
    game->AdjustCorrectResolution();
    game->AjustaCamera();
  }
  void TearDown() override {
    game.reset();
    HeadlessWindowTest::TearDown();
  }
  // One game frame: the window's pointer and buttons are set, app_ProcessOS takes them into the
  // engine, then Update runs 0.02 seconds of game time.
  void Frame(int32_t x, int32_t y, bool left, bool right) {
    window->SetPointer(x, y);
    window->SetButton(platform::Button::Left, left);
    window->SetButton(platform::Button::Right, right);
    zgl::app_ProcessOS();
    game->Update(0.02f);
  }
  // Encodes each posted event as Event * 10 + button, so a left press reads PHX_MOUSE_PRESSED * 10
  // + 0 and a right press PHX_MOUSE_PRESSED * 10 + 1.
  static std::vector<int> Kinds() {
    std::vector<int> kinds;
    for (const TPHXEvent& e : posted) kinds.push_back(e.Event * 10 + e.Mouse.Button);
    return kinds;
  }

  std::unique_ptr<TGame> game;
};

// A 1024 x 768 window shows the virtual screen at 0.8 between bars of 96 pixels: its middle reads
// as the screen's middle, the picture's corners as the virtual points drawn there.
TEST_F(GameFrame, MouseMapsToVirtualPixels) {
  // Each case is a window point and the virtual point expected for it; for the middle, 512 / 0.8 =
  // 640 and (384 - 96) / 0.8 = 360.
  struct Case {
    int32_t x, y;
    float virtualX, virtualY;
  } cases[] = {{512, 384, 640, 360}, {0, 96, 6, 4}, {1024, 672, 1274, 716}};
  for (const Case& c : cases) {
    Frame(c.x, c.y, false, false);
    EXPECT_EQ(GameMouse->GetMousePos().X, c.virtualX) << c.x;
    EXPECT_EQ(GameMouse->GetMousePos().Y, c.virtualY) << c.y;
  }
  // The last frame's move is posted with the virtual X of the last case.
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back().Event, phxEvents::PHX_MOUSE_MOVED);
  EXPECT_EQ(posted.back().Mouse.X, 1274);
}

// The first frame at rest makes the next frame's press an edge; both buttons pressed in one frame
// post the left before the right.
TEST_F(GameFrame, ButtonEdgesArePostedLeftFirst) {
  Frame(0, 0, false, false);
  posted.clear();
  Frame(0, 0, true, true);
  const int pressed = phxEvents::PHX_MOUSE_PRESSED * 10, released = phxEvents::PHX_MOUSE_RELEASED * 10;
  EXPECT_EQ(Kinds(), (std::vector<int>{pressed + 0, pressed + 1}));
  EXPECT_TRUE(game->GetMouseLeftDown());
  EXPECT_FALSE(game->GetMouseLeftClicked());
  posted.clear();
  Frame(0, 0, false, false);
  EXPECT_EQ(Kinds(), (std::vector<int>{released + 0, released + 1}));
  // The click is reported only in the frame of the release and is gone again in the frame after
  // it.
  EXPECT_TRUE(game->GetMouseLeftClicked());
  posted.clear();
  Frame(0, 0, false, false);
  EXPECT_TRUE(posted.empty()) << "nothing changed, nothing posted";
  EXPECT_FALSE(game->GetMouseLeftClicked());
}

// The save folder is a temporary one, so the stop's config.dat and profile are read back from it.
TEST_F(GameFrame, ExitFlagRunsTheOrderlyStop) {
  testing_support::TempDir dir;
  SaveGameFolder = dir.path();
  game->SetPlayer(std::make_unique<Player::TPlayer>("anna"));
  game->GetPlayer()->SetPassouLevel(true);
  // The flag of a level completed before the player changed must be cleared by the stop.
  CompletouLevelMasFaltaMudarPlayer = true;
  const std::string profile = game->GetPlayer()->GetFileName();
  game->SetSaiDoJogo(true);
  Frame(0, 0, false, false);
  EXPECT_FALSE(CompletouLevelMasFaltaMudarPlayer) << "the level completed is recorded";
  EXPECT_NE(dir.read("config.dat").find("Player = " + profile), std::string::npos);
  EXPECT_FALSE(dir.read(profile).empty());
  EXPECT_EQ(game->GetImages(), nullptr);
  EXPECT_EQ(GameMouse, nullptr);
  EXPECT_EQ(GameParticles, nullptr);
  // Render runs after the stop has freed the images, mouse and particles.
  game->Render();  // draws nothing once the exit flag is set
}

// The window's size follows the desktop's height; in it, as in full screen, the engine fits the
// whole virtual screen (to the window's width, bars above and below) and the camera is the same.
TEST_F(GameFrame, WindowSizeFollowsTheDesktopHeight) {
  // The desktop's size is set by hand; each case picks the window size from the desktop height.
  zgl::appInitialized = false;
  zgl::scrInitialized = true;
  zgl::scrDesktop.Width = 1920;
  struct Case {
    int32_t desktopHeight, width, height, bar;
  } cases[] = {{1080, 1024, 768, 96}, {768, 800, 600, 75}, {601, 800, 600, 75}, {600, 640, 480, 60}};
  game->GameSave.FullScreen = false;
  for (const Case& c : cases) {
    zgl::scrDesktop.Height = c.desktopHeight;
    game->ChangeFullScreen(false);
    game->AdjustCorrectResolution();  // as start-up does once the engine runs
    EXPECT_EQ(game->GameSave.DeviceWidth, c.width) << c.desktopHeight;
    EXPECT_EQ(game->GameSave.DeviceHeight, c.height) << c.desktopHeight;
    EXPECT_EQ(ScreenWidth, 1280) << c.desktopHeight;
    EXPECT_EQ(ScreenHeight, 720) << c.desktopHeight;
    EXPECT_TRUE(zgl::appFlags & zgl::CORRECT_RESOLUTION) << c.desktopHeight;
    EXPECT_FLOAT_EQ(zgl::scrResCX, c.width / 1280.0f) << c.desktopHeight;
    EXPECT_EQ(zgl::scrAddCX, 0) << c.desktopHeight;
    EXPECT_EQ(zgl::scrAddCY, c.bar) << c.desktopHeight;
    EXPECT_FLOAT_EQ(Camera.Zoom.X, 1.01f) << c.desktopHeight;
    EXPECT_FLOAT_EQ(Camera.X, 0) << c.desktopHeight;
    EXPECT_FLOAT_EQ(Camera.Y, 0) << c.desktopHeight;
  }
  // Full screen keeps the same virtual screen, resolution flag and camera zoom.
  game->ChangeFullScreen(true);
  EXPECT_TRUE(game->GameSave.FullScreen);
  EXPECT_TRUE(zgl::appFlags & zgl::CORRECT_RESOLUTION);
  EXPECT_EQ(ScreenWidth, 1280);
  EXPECT_EQ(ScreenHeight, 720);
  EXPECT_FLOAT_EQ(Camera.Zoom.X, 1.01f);
}

}  // namespace
