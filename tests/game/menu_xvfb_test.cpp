// The game in a real SDL2 window on an X server of its own: the loading screen, a click through
// the X server's test extension, and the main menu asking for a new player's name, each checked
// by the pixels the window shows; then a level played in the window by clicks on its board, with
// every frame written as a PNG file (into $QUORIN_FRAMES_OUT when set, else the test's own
// folder).
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_window.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "platform/sdl_window.h"
#include "tests/common/temp_dir.h"
#include "tests/common/xvfb_server.h"
#include "tests/game/level_steps.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_driver.h"

// SDL reaches the session bus through libdbus, which keeps a buffer for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using namespace game_driver;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// The pointer and the buttons of an X server, moved and pressed through its test extension.
class FakeInput {
 public:
  explicit FakeInput(const std::string& Display) {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
    sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
    motion_ =
        reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst_, "XTestFakeMotionEvent"));
    button_ =
        reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeButtonEvent"));
    if (open_ && close_ && sync_ && motion_ && button_) display_ = open_(Display.c_str());
  }
  // The libraries stay loaded: what Xlib keeps for the process must be traceable to it.
  ~FakeInput() {
    if (display_) close_(display_);
  }
  bool Ready() const { return display_ != nullptr; }
  void Move(int32_t X, int32_t Y) {
    motion_(display_, -1, X, Y, 0);
    sync_(display_, 0);
  }
  void Left(bool Held) {
    button_(display_, 1, Held ? 1 : 0, 0);
    sync_(display_, 0);
  }

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  int (*sync_)(void*, int) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
  int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};

// A pixel of what the game's SDL window shows.
uint32_t WindowPixel(int32_t X, int32_t Y) {
  auto* window = dynamic_cast<platform::SdlWindow*>(&zgl::wnd_Backend());
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window->Handle()) : nullptr;
  if (!surface || X < 0 || Y < 0 || X >= surface->w || Y >= surface->h) return 0;
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(Y) * surface->pitch;
  uint32_t value = 0;
  std::memcpy(&value, row + size_t(X) * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  uint8_t r, g, b;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

int Blue(uint32_t Pixel) { return Pixel & 0xFF; }
int Red(uint32_t Pixel) { return (Pixel >> 16) & 0xFF; }

TEST(MenuXvfb, RealWindowShowsTheLoadingScreenAndTheMenu) {
  testing_support::XvfbServer server("1280x720x24");
  if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available (scripts/deps installs it)";
  FakeInput input(server.display());
  if (!input.Ready()) GTEST_SKIP() << "the X test extension is not available";
  ScopedEnv display("DISPLAY", server.display().c_str());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  ScopedEnv video("TESSARY_VIDEO", nullptr);
  zgl::wnd_SetBackend(nullptr);

  TempDir dir;
  game_data::DataParts parts;
  parts.Sounds = false;
  game_data::WriteDataFolderAlone(dir.path() + "program/data", parts);
  std::filesystem::remove_all(dir.path() + "program/data/logos");

  RunOptions options;
  options.ProgramFolder = dir.path() + "program";
  options.HomeFolder = dir.path() + "home";
  options.Pointer = [&input](int32_t X, int32_t Y) { input.Move(X, Y); };
  options.Button = [&input](bool Held) { input.Left(Held); };
  options.Pixel = WindowPixel;
  options.MaxFrames = 3000;
  bool sawLoading = false, sawMenu = false;
  std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(3), Do([&](Driver& D) {
                           const uint32_t bar = D.PixelAt(500, 402);
                           EXPECT_GT(Blue(bar), Red(bar) + 60) << "the full blue loading bar";
                           sawLoading = true;
                         })};
  for (Step& step : Click(640, 600)) s.push_back(std::move(step));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitFrames(40));
  s.push_back(Do([&](Driver& D) {
    const uint32_t parchment = D.PixelAt(430, 240);
    EXPECT_GT(Red(parchment), 170) << "the parchment of the new player's window";
    const uint32_t create = D.PixelAt(500, 440);
    EXPECT_GT(Blue(create), Red(create) + 40) << "the blue Create button";
    sawMenu = true;
  }));
  {
#ifdef __SANITIZE_ADDRESS__
    // SDL loads X libraries of its own and unloads them when it quits; what they keep for the
    // process can then no longer be told from the game's. The game's own memory is checked by the
    // headless runs of the same screens.
    __lsan::ScopedDisabler realWindowLibraries;
#endif
    EXPECT_TRUE(Driver::Run(options, std::move(s)));
  }
  EXPECT_TRUE(sawLoading);
  EXPECT_TRUE(sawMenu);
  zgl::wnd_SetBackend(nullptr);
}

// The map and a level in the real window: the board's cells and the display are shown, and clicks
// through the X server swap gems until the score grows.
TEST(MenuXvfb, RealWindowShowsALevelBeingPlayed) {
  testing_support::XvfbServer server("1280x720x24");
  if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available (scripts/deps installs it)";
  FakeInput input(server.display());
  if (!input.Ready()) GTEST_SKIP() << "the X test extension is not available";
  TempDir dir;
  const char* keep = std::getenv("QUORIN_FRAMES_OUT");
  const std::string frames = keep && *keep ? std::string(keep) : dir.path() + "frames";
  ScopedEnv display("DISPLAY", server.display().c_str());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  ScopedEnv video("TESSARY_VIDEO", nullptr);
  ScopedEnv capture("TESSARY_CAPTURE", frames.c_str());
  zgl::wnd_SetBackend(nullptr);

  game_data::DataParts parts;
  parts.Sounds = false;
  parts.Levels = 1;
  game_data::WriteDataFolderAlone(dir.path() + "program/data", parts);
  std::filesystem::remove_all(dir.path() + "program/data/logos");

  RunOptions options;
  options.ProgramFolder = dir.path() + "program";
  options.HomeFolder = dir.path() + "home";
  options.Pointer = [&input](int32_t X, int32_t Y) { input.Move(X, Y); };
  options.Button = [&input](bool Held) { input.Left(Held); };
  options.Pixel = WindowPixel;
  options.FrameMilliseconds = 100;
  options.MaxFrames = 3000;
  bool sawBoard = false;
  std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(3)};
  for (Step& step : Click(640, 600)) s.push_back(std::move(step));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitFrames(10));
  for (Step& step : Click(640, 361)) s.push_back(std::move(step));
  s.push_back(Do([](Driver&) {
    // The X server's keyboard is not driven: the player is made as the name window would.
    Game_Main::Game->SetPlayer(std::make_unique<Player::TPlayer>("Xena"));
    Game_Main::Game->GetPlayer()->SetTipoJogo(Player::tjRelaxed);
  }));
  s.push_back(game_testing::StartLevelFromHere());
  s.push_back(WaitForScreen(GameScreens::ScreenLevel));
  s.push_back(WaitFrames(20));
  s.push_back(Do([&](Driver& D) {
    Board::TBoard* board = game_testing::LevelBoard();
    ASSERT_NE(board, nullptr);
    const uint32_t cell = D.PixelAt(board->BoardXToX(1) + 4, board->BoardYToY(1) + 4);
    EXPECT_GT(Blue(cell), Red(cell)) << "a board cell's blue";
    sawBoard = true;
  }));
  s.push_back(game_testing::PlayUntilWon([] { return game_testing::ThePlayer().GetScore() > 0; }));
  s.push_back(WaitFrames(10));
  {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler realWindowLibraries;
#endif
    EXPECT_TRUE(Driver::Run(options, std::move(s)));
  }
  EXPECT_TRUE(sawBoard);
  EXPECT_GT(std::distance(std::filesystem::directory_iterator(frames), std::filesystem::directory_iterator{}),
            20)
      << "the frames are written as files";
  zgl::wnd_SetBackend(nullptr);
}

}  // namespace
