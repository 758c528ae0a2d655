// The game in a real SDL2 window on an X server of its own, driven through the X server's test
// extension as a person drives it. The loading screen, a click and the main menu asking for a new
// player's name; and the whole road into play: the name typed on the server's keyboard, Play, the
// game mode, the story's page, the map (its road, the player's head on level 1, the call to hold
// the button), the button held until the level starts, and the level played by clicks on its
// board until the score grows. The screens are checked by the pixels the window shows; every frame
// of the road is written as a PNG file (into $QUORIN_FRAMES_OUT when set, else the test's folder).
// Also the game's cursor after a change from a window to full screen under a still pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_window.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/GameScreenEX.h"
#include "game/GameScreens.h"
#include "game/MapScreen.h"
#include "game/Player.h"
#include "platform/sdl_window.h"
#include "tests/common/needed_tool.h"
#include "tests/common/temp_dir.h"
#include "tests/common/window_manager.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"
#include "tests/game/frame_pixels.h"
#include "tests/game/level_steps.h"
#include "tests/game/play_test.h"
#include "tools/lib/art_worldmap.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_driver.h"

// Last: Xlib's headers define names (None, Status, ...) that the others use for their own.
#include <SDL_syswm.h>

// SDL reaches the session bus through libdbus, which keeps a buffer for the whole run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using play_test::MapPlace;

using namespace game_driver;
using game_testing::Brightness;
using game_testing::Rgb;
using play_test::Append;
using testing_support::ScopedEnv;

// What the X server shows in the game's SDL window, read from the screen once after each frame
// presented.
class ShownWindow {
 public:
  explicit ShownWindow(testing_support::XTestInput& Screen) : screen_(Screen) {}
  uint32_t Pixel(int32_t X, int32_t Y) {
    auto* window = dynamic_cast<platform::SdlWindow*>(&zgl::wnd_Backend());
    if (!window || X < 0 || Y < 0) return 0;
    if (window != window_ || window->PresentCount() != presents_) {
      window->Settle();
      at_ = window->Placement();
      shown_ = screen_.Screen(at_.x, at_.y, at_.width, at_.height);
      window_ = window;
      presents_ = window->PresentCount();
    }
    if (X >= at_.width || Y >= at_.height || shown_.empty()) return 0;
    return shown_[size_t(Y) * size_t(at_.width) + size_t(X)];
  }

 private:
  testing_support::XTestInput& screen_;
  const platform::SdlWindow* window_ = nullptr;
  uint64_t presents_ = 0;
  platform::WindowPlacement at_;
  std::vector<uint32_t> shown_;
};

int Blue(uint32_t Pixel) { return Pixel & 0xFF; }
int Red(uint32_t Pixel) { return (Pixel >> 16) & 0xFF; }

// The mean colour the window shows in a 7 x 7 box around a virtual point.
Rgb WindowMean(const Driver& D, int32_t X, int32_t Y) {
  Rgb sum{0, 0, 0};
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const uint32_t p = D.PixelAt(X + dx, Y + dy);
      sum.r += (p >> 16) & 0xFF;
      sum.g += (p >> 8) & 0xFF;
      sum.b += p & 0xFF;
    }
  }
  return {sum.r / 49, sum.g / 49, sum.b / 49};
}

// How many pixels of a row of the window, between two virtual columns, are of a pale gold.
int PalePixels(const Driver& D, int32_t Left, int32_t Right, int32_t Y) {
  int pale = 0;
  for (int32_t x = Left; x < Right; ++x) {
    const uint32_t p = D.PixelAt(x, Y);
    if (Red(p) > 215 && ((p >> 8) & 0xFF) > 180) ++pale;
  }
  return pale;
}

phxGuiEngine::TPHXControl* TopScreenControl(const char* Name) {
  phxTemplate::TPHXScreenManager* manager = Game_Main::Game ? Game_Main::Game->GetScreenManager() : nullptr;
  auto* screen = manager ? dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(manager->GetActive()) : nullptr;
  return screen && screen->GetGuiEngine() ? screen->GetGuiEngine()->ComponentByName(Name) : nullptr;
}

// Where the map's call to hold the button stands (its middle row) and its Menu button's middle.
constexpr int32_t CallLeft = 240, CallRight = 1040, CallY = 674;
constexpr int32_t MapMenuX = 1179, MapMenuY = 678;

// An X server of the test's own with its input, the environment that sends SDL to it, and a data
// folder with the map's first level; runs hold a real window.
class MenuXvfb : public play_test::PlayFixture {
 protected:
  game_data::DataParts Parts() const override {
    game_data::DataParts parts = PlayFixture::Parts();
    parts.Levels = 1;
    return parts;
  }
  void SetUp() override {
    NEED_TOOL(!server.display().empty(), "Xvfb is not available (scripts/deps installs it)");
    NEED_TOOL(input.Ready(), "the X test extension is not available");
    PlayFixture::SetUp();
    LeaveOutTheSplash();
    // A window left by an earlier run in this process goes: the run opens the environment's.
    zgl::wnd_SetBackend(nullptr);
    options.Pointer = [this](int32_t X, int32_t Y) { input.Move(X, Y); };
    options.Button = [this](bool Held) { input.Left(Held); };
    options.Pixel = [this](int32_t X, int32_t Y) { return shown.Pixel(X, Y); };
    options.MaxFrames = 3000;
  }
  void TearDown() override { zgl::wnd_SetBackend(nullptr); }

  bool Run(std::vector<Step> Scenario) {
#ifdef __SANITIZE_ADDRESS__
    // SDL loads X libraries of its own and unloads them when it quits; what they keep for the
    // process can then no longer be told from the game's. The game's own memory is checked by the
    // headless runs of the same screens.
    __lsan::ScopedDisabler realWindowLibraries;
#endif
    return Driver::Run(options, std::move(Scenario));
  }

  // From the loading screen (where AtLoading runs once it is shown), a click away, to the main menu.
  static std::vector<Step> ToTheMenu(std::function<void(Driver&)> AtLoading = [](Driver&) {}) {
    std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(3),
                           Do(std::move(AtLoading))};
    Append(s, Click(640, 600));
    s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
    return s;
  }

  // The Options opened, Full screen ticked or cleared, and OK.
  static std::vector<Step> SwitchInTheOptions() {
    std::vector<Step> s = {WaitSeconds(0.5)};
    Append(s, ClickControl("btOptions"));
    s.push_back(WaitSeconds(0.5));
    Append(s, ClickControl("cbFullScreen"));
    s.push_back(WaitFrames(2));
    Append(s, ClickControl("btOptionsOk"));
    return s;
  }

  // Runs Run once without a window manager and once under openbox, on a player Ada's settings
  // (Settings: the config file's lines after its section and before Ada's), each run with a window
  // of its own.
  void WithAndWithoutAManager(const std::string& Settings, const std::function<void()>& Run) {
    std::filesystem::create_directories(SaveFolder());
    Game_Main::SaveGameFolder = SaveFolder();
    Player::TPlayer ada("Ada");
    ada.Save();
    for (const bool managed : {false, true}) {
      SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
      // The window of the run before goes before the manager comes.
      zgl::wnd_SetBackend(nullptr);
      std::unique_ptr<testing_support::WindowManager> manager;
      if (managed) {
        manager = std::make_unique<testing_support::WindowManager>(server.display());
        NEED_TOOL(manager->Ready(),
                  "openbox is missing or did not manage the screen (scripts/deps installs it)");
      }
      dir.write("home/Orvelle/Quorin - Velkaris/config.dat",
                "[ Config ]\r\n" + Settings + "Player = " + ada.GetFileName() + "\r\n");
      Run();
    }
  }

  testing_support::XvfbServer server{"1280x720x24"};
  testing_support::XTestInput input{server.display()};
  ShownWindow shown{input};
  ScopedEnv display{"DISPLAY", server.display().c_str()};
  ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
  ScopedEnv video{"TESSARY_VIDEO", nullptr};
};

TEST_F(MenuXvfb, RealWindowShowsTheLoadingScreenAndTheMenu) {
  bool sawLoading = false, sawMenu = false;
  std::vector<Step> s = ToTheMenu([&](Driver& D) {
    const uint32_t bar = D.PixelAt(500, 402);
    EXPECT_GT(Blue(bar), Red(bar) + 60) << "the full blue loading bar";
    sawLoading = true;
  });
  s.push_back(WaitFrames(40));
  s.push_back(Do([&](Driver& D) {
    const uint32_t parchment = D.PixelAt(430, 240);
    EXPECT_GT(Red(parchment), 170) << "the parchment of the new player's window";
    const uint32_t create = D.PixelAt(500, 440);
    EXPECT_GT(Blue(create), Red(create) + 40) << "the blue Create button";
    sawMenu = true;
  }));
  EXPECT_TRUE(Run(std::move(s)));
  EXPECT_TRUE(sawLoading);
  EXPECT_TRUE(sawMenu);
}

// Back to full screen from a window, the game's cursor is drawn where the pointer is before the
// pointer moves again.
TEST_F(MenuXvfb, BackToFullScreenTheCursorIsWhereThePointerIs) {
  dir.write("home/Orvelle/Quorin - Velkaris/config.dat",
            "[ Config ]\r\nFullScreen = FALSE\r\nCustomCursom = TRUE\r\n");
  int32_t pointerX = 0, pointerY = 0;
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitFrames(10));
  s.push_back(MoveTo(900, 200));
  s.push_back(WaitFrames(5));
  s.push_back(Do([&](Driver&) {
    const auto at = Game_Main::GameMouse->GetMousePos();
    EXPECT_NEAR(at.X, 900, 2);
    EXPECT_NEAR(at.Y, 200, 2);
    const platform::WindowPlacement window = zgl::wnd_Backend().Placement();
    EXPECT_FALSE(window.fullScreen);
    pointerX = window.x + Driver::WindowX(int32_t(at.X));
    pointerY = window.y + Driver::WindowY(int32_t(at.Y));
    Game_Main::Game->ChangeFullScreen(true);
  }));
  s.push_back(WaitFrames(10));
  s.push_back(Do([&](Driver&) {
    const platform::WindowPlacement window = zgl::wnd_Backend().Placement();
    EXPECT_TRUE(window.fullScreen);
    const auto at = Game_Main::GameMouse->GetMousePos();
    EXPECT_NEAR(window.x + Driver::WindowX(int32_t(at.X)), pointerX, 2);
    EXPECT_NEAR(window.y + Driver::WindowY(int32_t(at.Y)), pointerY, 2);
  }));
  EXPECT_TRUE(Run(std::move(s)));
}

// The place of the X server's pointer in the game's window, as the server tells it; false when
// there is no window.
bool PointerInTheWindow(testing_support::XTestInput& Input, int32_t& X, int32_t& Y) {
  auto* window = dynamic_cast<platform::SdlWindow*>(&zgl::wnd_Backend());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !window->Handle() || !SDL_GetWindowWMInfo(window->Handle(), &info)) return false;
  return Input.PointerIn(info.info.x11.window, X, Y);
}

// Where in the window the game's cursor is drawn, and where a click would act: the game's mouse,
// and the place the top screen's GUI took its last mouse event at.
struct CursorPlaces {
  int32_t drawnX = -1, drawnY = -1, guiX = -1, guiY = -1;
};

CursorPlaces CursorNow() {
  CursorPlaces at;
  const auto drawn = Game_Main::GameMouse->GetMousePos();
  at.drawnX = Driver::WindowX(int32_t(drawn.X));
  at.drawnY = Driver::WindowY(int32_t(drawn.Y));
  phxTemplate::TPHXScreenManager* manager = Game_Main::Game->GetScreenManager();
  auto* screen = manager ? dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(manager->GetActive()) : nullptr;
  if (screen && screen->GetGuiEngine()) {
    const auto gui = screen->GetGuiEngine()->GetMousePos();
    at.guiX = Driver::WindowX(int32_t(gui.X));
    at.guiY = Driver::WindowY(int32_t(gui.Y));
  }
  return at;
}

// The player's way between a window and full screen, with a window manager (which moves the
// window, and SDL the pointer along with it to keep its place in the window) and without one (the
// window moves under a still pointer): Options, Full screen ticked or cleared, the pointer over OK
// and a click without moving. Right after each switch the game's cursor is drawn where the X
// server's pointer is, and a click without moving acts there.
TEST_F(MenuXvfb, AfterTheSwitchFromTheOptionsTheCursorIsWhereThePointerIs) {
  WithAndWithoutAManager("FullScreen = FALSE\r\nCustomCursom = TRUE\r\n", [this] {
    int switches = 0;
    std::vector<Step> s = ToTheMenu();
    for (const bool toFullScreen : {true, false}) {
      Append(s, SwitchInTheOptions());
      s.push_back(WaitUntil([toFullScreen](Driver&) {
        const platform::WindowPlacement window = zgl::wnd_Backend().Placement();
        return window.fullScreen == toFullScreen && window.width == (toFullScreen ? 1280 : 800);
      }));
      // Until the game's cursor has caught up with the pointer, for at most a second.
      int frames = 0;
      s.push_back(WaitUntil([this, frames](Driver&) mutable {
        int32_t x = 0, y = 0;
        const CursorPlaces at = CursorNow();
        return ++frames > 30 || (PointerInTheWindow(input, x, y) && std::abs(at.drawnX - x) <= 2 &&
                                 std::abs(at.drawnY - y) <= 2);
      }));
      auto pointer = std::make_shared<std::pair<int32_t, int32_t>>(-1, -1);
      const char* mode = toFullScreen ? "in full screen" : "back in a window";
      s.push_back(Do([this, pointer, mode](Driver&) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(PointerInTheWindow(input, pointer->first, pointer->second));
        const CursorPlaces at = CursorNow();
        EXPECT_NEAR(at.drawnX, pointer->first, 2) << "the cursor is drawn where the pointer is";
        EXPECT_NEAR(at.drawnY, pointer->second, 2) << "the cursor is drawn where the pointer is";
        input.Left(true);
      }));
      s.push_back(WaitFrames(2));
      s.push_back(Do([this, pointer, mode, &switches](Driver&) {
        SCOPED_TRACE(mode);
        const CursorPlaces at = CursorNow();
        EXPECT_NEAR(at.guiX, pointer->first, 2) << "the click acts where the pointer is";
        EXPECT_NEAR(at.guiY, pointer->second, 2) << "the click acts where the pointer is";
        input.Left(false);
        ++switches;
      }));
    }
    s.push_back(WaitFrames(2));
    EXPECT_TRUE(Run(std::move(s)));
    EXPECT_EQ(switches, 2);
  });
}

// The X window of the game's SDL window; 0 when there is none.
unsigned long GameXWindow() {
  auto* window = dynamic_cast<platform::SdlWindow*>(&zgl::wnd_Backend());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !window->Handle() || !SDL_GetWindowWMInfo(window->Handle(), &info)) return 0;
  return info.info.x11.window;
}

// Back in a window from full screen through the Options, with a window manager and without one,
// the pointer over the black bars above and below the picture (800 x 450 in the window of 800 x
// 600) shows the system's cursor, where the game draws none; over the picture the game's own.
TEST_F(MenuXvfb, OverTheBlackBarsTheSystemCursorShows) {
  WithAndWithoutAManager("FullScreen = TRUE\r\nCustomCursom = TRUE\r\n", [this] {
    struct Place {
      const char* where;
      int32_t y;  // in the window
      bool systemCursor;
    };
    const Place places[] = {{"the bar above", 20, true},
                            {"the picture", 300, false},
                            {"the bar below", 590, true},
                            {"the picture's last row", 524, false}};
    int looked = 0;
    std::vector<Step> s = ToTheMenu();
    Append(s, SwitchInTheOptions());
    s.push_back(WaitUntil([](Driver&) {
      const platform::WindowPlacement window = zgl::wnd_Backend().Placement();
      return !window.fullScreen && window.width == 800 && window.height == 600;
    }));
    for (const Place& place : places) {
      s.push_back(Do([this, place](Driver&) {
        const platform::WindowPlacement window = zgl::wnd_Backend().Placement();
        input.Move(window.x + 400, window.y + place.y);
      }));
      s.push_back(WaitFrames(3));
      s.push_back(Do([this, place, &looked](Driver&) {
        SCOPED_TRACE(place.where);
        bool shown = false;
        ASSERT_TRUE(input.CursorShown(shown)) << "the X server tells what cursor it shows";
        EXPECT_EQ(shown, place.systemCursor);
        ++looked;
      }));
    }
    EXPECT_TRUE(Run(std::move(s)));
    EXPECT_EQ(looked, int(std::size(places)));
  });
}

// The window manager's own full-screen switch (its shortcut, a pager: the _NET_WM_STATE message)
// is the Options' Full screen: the picture fills the screen, the setting follows and is saved, and
// its removal brings the game's window back, the setting with it. Made while the Options show, it
// clears their Full screen too, so that their OK keeps it.
TEST_F(MenuXvfb, TheWindowManagersFullScreenSwitchIsTheOptionsOne) {
  testing_support::WindowManager manager(server.display());
  NEED_TOOL(manager.Ready(), "openbox is missing or did not manage the screen (scripts/deps installs it)");
  std::filesystem::create_directories(SaveFolder());
  Game_Main::SaveGameFolder = SaveFolder();
  Player::TPlayer ada("Ada");
  ada.Save();
  const std::string config = "home/Orvelle/Quorin - Velkaris/config.dat";
  dir.write(config, "[ Config ]\r\nFullScreen = FALSE\r\nPlayer = " + ada.GetFileName() + "\r\n");
  // How many of 16 points down the window's right part, which a picture left at the window's size
  // leaves black, the game lights (the trees at the bottom are dark).
  const auto rightPartCovered = [this] {
    int lit = 0;
    for (int32_t y = 40; y < 680; y += 40) {
      const uint32_t p = shown.Pixel(1100, y);
      if (Brightness(Rgb{Red(p), int((p >> 8) & 0xFF), Blue(p)}) > 20) ++lit;
    }
    return lit;
  };
  int checked = 0;
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(0.5));
  for (const bool toFullScreen : {true, false}) {
    if (!toFullScreen) {
      Append(s, ClickControl("btOptions"));
      s.push_back(WaitSeconds(0.5));
    }
    s.push_back(Do([this, toFullScreen](Driver&) {
      ASSERT_NE(GameXWindow(), 0u);
      input.AskFullScreen(GameXWindow(), toFullScreen);
    }));
    s.push_back(WaitUntil([toFullScreen](Driver&) {
      const platform::WindowPlacement window = zgl::wnd_Backend().Placement();
      return Game_Main::Game->GameSave.FullScreen == toFullScreen && window.fullScreen == toFullScreen &&
             window.width == (toFullScreen ? 1280 : 800);
    }));
    s.push_back(WaitFrames(5));
    s.push_back(Do([&, toFullScreen](Driver&) {
      SCOPED_TRACE(toFullScreen ? "full screen" : "back in a window");
      EXPECT_EQ(Game_Main::Game->GameSave.FullScreen, toFullScreen);
      EXPECT_NE(dir.read(config).find(toFullScreen ? "FullScreen = TRUE" : "FullScreen = FALSE"),
                std::string::npos)
          << "the setting is saved";
      if (toFullScreen) {
        EXPECT_GT(rightPartCovered(), 8) << "the picture fills the screen";
      } else {
        auto* box = dynamic_cast<phxGuiControls::TPHXCheckbox*>(TopScreenControl("cbFullScreen"));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->GetChecked()) << "the Options show the window";
      }
      ++checked;
    }));
  }
  Append(s, ClickControl("btOptionsOk"));
  s.push_back(WaitFrames(10));
  s.push_back(Do([&](Driver&) {
    EXPECT_FALSE(Game_Main::Game->GameSave.FullScreen) << "the Options' OK keeps the window";
    EXPECT_FALSE(zgl::wnd_Backend().Placement().fullScreen);
    ++checked;
  }));
  EXPECT_TRUE(Run(std::move(s)));
  EXPECT_EQ(checked, 3);
}

// A tap on the X server's pointer, its press and release sent at once as touchpads and remote
// desktops send them, is a click: "Click to continue" leads to the menu.
TEST_F(MenuXvfb, RealWindowTakesATap) {
  options.MaxFrames = 600;
  std::vector<Step> s = {WaitForScreen(GameScreens::ScreenLoading), WaitFrames(3)};
  Append(s, Tap(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  EXPECT_TRUE(Run(std::move(s)));
}

// The road into play as a person takes it in the window: a new player typed on the keyboard, Play,
// the game mode, the story, the map with the button held, and the level played by clicks until
// the score grows.
TEST_F(MenuXvfb, RealWindowShowsTheMapAndALevelBeingPlayed) {
  const char* keep = std::getenv("QUORIN_FRAMES_OUT");
  const std::string frames = keep && *keep ? std::string(keep) : dir.path() + "frames";
  ScopedEnv capture("TESSARY_CAPTURE", frames.c_str());
  // Four frames a second keep the files few (writing each takes longer than drawing it); a road
  // that stalls ends after a minute and a half of game time.
  options.FrameMilliseconds = 250;
  options.MaxFrames = 360;
  bool typed = false, sawMap = false, sawBoard = false;

  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(1.0));
  // The name box has the focus as its window opens: typing fills it, spaces included.
  s.push_back(Do([&](Driver&) { typed = input.Type("Ada Lovelace"); }));
  s.push_back(WaitUntil([](Driver&) {
    auto* name = dynamic_cast<phxGuiControls::TPHXEdit*>(TopScreenControl("PlayerName"));
    return name && name->GetText() == "Ada Lovelace";
  }));
  Append(s, ClickControl("btcpOk"));
  s.push_back(WaitUntil([](Driver&) {
    const Player::TPlayer* player = Game_Main::Game->GetPlayer();
    return player && player->GetName() == "Ada Lovelace";
  }));
  s.push_back(WaitSeconds(1.0));
  Append(s, ClickControl("btPlay"));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btGameModeStart"));
  s.push_back(WaitForScreen(GameScreens::ScreenHistory));
  s.push_back(WaitSeconds(0.5));
  Append(s, ClickControl("btStoryContinue"));
  s.push_back(WaitForScreen(GameScreens::ScreenMap));
  // The call to hold the button fades in after two seconds: counted before and after.
  int paleBefore = 0;
  s.push_back(Do([&](Driver& D) { paleBefore = PalePixels(D, CallLeft, CallRight, CallY); }));
  s.push_back(WaitUntil([](Driver&) { return MapScreen::FMap->GetTickCount() > 2.7f; }));
  s.push_back(Do([&](Driver& D) {
    EXPECT_EQ(MapScreen::FMap->GetActiveLevel(), 1);
    const Rgb head = WindowMean(D, int32_t(MapPlace(1).X), int32_t(MapPlace(1).Y));
    EXPECT_GT(head.r, 200) << "the head shines on level 1";
    EXPECT_GT(head.g, 150) << "the head shines on level 1";
    const Rgb point = WindowMean(D, int32_t(MapPlace(3).X), int32_t(MapPlace(3).Y));
    EXPECT_GT(point.r, point.b + 60) << "level 3's gold point";
    const art::MapPoint between{(MapPlace(4).X + MapPlace(5).X) / 2, (MapPlace(4).Y + MapPlace(5).Y) / 2};
    const Rgb road = WindowMean(D, int32_t(between.X), int32_t(between.Y));
    EXPECT_GT(road.r, road.b + 40) << "the road between levels 4 and 5";
    EXPECT_GT(Brightness(road), 120) << "the road between levels 4 and 5";
    const Rgb menu = WindowMean(D, MapMenuX, MapMenuY);
    EXPECT_GT(menu.b, menu.r + 40) << "the map's blue Menu button";
    EXPECT_GT(PalePixels(D, CallLeft, CallRight, CallY), paleBefore + 40) << "the call to hold the button";
    sawMap = true;
  }));
  // Held down on the map, the button starts the level.
  s.push_back(MoveTo(1000, 400));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
  s.push_back(WaitUntil([](Driver& D) { return D.TopScreen() == int32_t(GameScreens::ScreenLevel); }));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
  s.push_back(WaitForScreen(GameScreens::ScreenLevel));
  s.push_back(WaitSeconds(1.0));
  s.push_back(Do([&](Driver& D) {
    EXPECT_EQ(game_testing::ThePlayer().GetActiveLevel(), 1);
    Board::TBoard* board = game_testing::LevelBoard();
    ASSERT_NE(board, nullptr);
    const phxTypes::TVector2i first = game_testing::FirstBoardCell(*board);
    const uint32_t cell = D.PixelAt(board->BoardXToX(first.X) + 4, board->BoardYToY(first.Y) + 4);
    EXPECT_GT(Blue(cell), Red(cell)) << "a board cell's blue";
    sawBoard = true;
  }));
  s.push_back(game_testing::PlayUntilWon([] { return game_testing::ThePlayer().GetScore() > 0; }));
  s.push_back(WaitSeconds(1.0));
  EXPECT_TRUE(Run(std::move(s)));
  EXPECT_TRUE(typed) << "the name is typed on the X server's keyboard";
  EXPECT_TRUE(sawMap);
  EXPECT_TRUE(sawBoard);
  EXPECT_GT(std::distance(std::filesystem::directory_iterator(frames), std::filesystem::directory_iterator{}),
            20)
      << "the frames are written as files";
}

// The X server goes away under the running game: the game takes the orderly stop a stop signal
// takes, the settings and the profile saved, and the program ends instead of spinning in the
// window's teardown.
TEST_F(MenuXvfb, ALostDisplayStopsTheGameAsAStopSignalDoes) {
  std::filesystem::create_directories(SaveFolder());
  Game_Main::SaveGameFolder = SaveFolder();
  Player::TPlayer ada("Ada");
  ada.Save();
  dir.write("home/Orvelle/Quorin - Velkaris/config.dat",
            "[ Config ]\r\nPlayer = " + ada.GetFileName() + "\r\n");
  int framesAfterTheLoss = -1;
  std::vector<Step> s = ToTheMenu();
  s.push_back(WaitSeconds(0.5));
  s.push_back(Do([this](Driver&) {
    ASSERT_NE(Game_Main::Game->GetPlayer(), nullptr);
    Game_Main::Game->GetPlayer()->SetActiveLevel(7);
    Game_Main::Game->GameSave.MusicVolume = 33;
    input.Abandon();
    server.Stop();
  }));
  s.push_back(WaitUntil([&framesAfterTheLoss](Driver&) { return ++framesAfterTheLoss > 100; }));
  EXPECT_FALSE(Run(std::move(s))) << "the game stops before the scenario ends";
  EXPECT_TRUE(platform::SdlWindow::DisplayLost());
  EXPECT_LT(framesAfterTheLoss, 100);
  EXPECT_NE(dir.read("home/Orvelle/Quorin - Velkaris/config.dat").find("MusicVolume = 33"),
            std::string::npos);
  Game_Main::SaveGameFolder = SaveFolder();
  Player::TPlayer saved("");
  ASSERT_TRUE(saved.Load(ada.GetFileName()));
  EXPECT_EQ(saved.GetActiveLevel(), 7);
}

}  // namespace
