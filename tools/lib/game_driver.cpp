/*
 * Plays the game program through a scripted scenario. Driver::Run prepares the environment and
 * folders, installs a clock that reads the run's own time, and registers DriverUpdate as the
 * engine's per-frame update before starting the engine. Each update advances that clock by a fixed
 * step, counts a frame and runs scenario steps. The file-level pointer `current` is the state
 * everything shares: it is set only while Run is active, and the clock, the update and the input
 * and pixel methods read it to choose between a real window's callbacks and the headless window.
 * The step factories return closures that scenarios chain together.
 */
#include "tools/lib/game_driver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "DevuredLib/phxTemplate.h"
#include "engine/zgl_application.h"
#include "engine/zgl_main.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_textures_png.h"
#include "engine/zgl_timers.h"
#include "engine/zgl_window.h"
#include "game/Game.h"
#include "game/GameEntry.h"
#include "game/GameScreenEX.h"
#include "game/GameStartUp.h"
#include "platform/frame_capture.h"
#include "platform/headless_window.h"
#include "scene/phxHiddenObject_engine.h"

namespace game_driver {

namespace {

// State of one run, living on Run's stack. It holds the steps, the index of the step still
// waiting, the run's clock in milliseconds and whether every step has completed.
struct Run {
  Driver driver;
  std::vector<Step> steps;
  size_t next = 0;
  double now = 0;
  RunOptions options;
  bool finished = false;
};
// Non-null only between the start of Run and the destructor of its clock guard.
Run* current = nullptr;

platform::HeadlessWindow* Window() { return dynamic_cast<platform::HeadlessWindow*>(&zgl::wnd_Backend()); }

// The engine's per-frame update. The game updates first, then the clock moves by FrameMilliseconds
// whatever dt says, so timing depends only on frame count.
void DriverUpdate(double dt) {
  GameEntry::Update(dt);
  Run& run = *current;
  run.now += run.options.FrameMilliseconds;
  run.driver.NextFrame();
  while (run.next < run.steps.size() && run.steps[run.next](run.driver)) ++run.next;
  if (run.next == run.steps.size()) run.finished = true;
  // Once all steps are done, or MaxFrames is reached, the game is told to quit. Run then reports
  // `finished`, which stays false in the frame-limit case.
  if (Game_Main::Game && (run.finished || run.driver.Frame() >= run.options.MaxFrames)) {
    Game_Main::Game->SetSaiDoJogo(true);
  }
}

}  // namespace

bool Driver::Run(const RunOptions& Options, std::vector<Step> Scenario) {
  // The keyword `struct` is needed because the member function Run hides the type of the same name
  // here.
  struct Run run;
  run.steps = std::move(Scenario);
  run.options = Options;
  // Paths are made absolute before the working folder changes; otherwise relative ones would
  // resolve against the new folder.
  run.options.ProgramFolder = std::filesystem::absolute(Options.ProgramFolder).string();
  run.options.HomeFolder = std::filesystem::absolute(Options.HomeFolder).string();
  current = &run;
  // A start that fails raises past this frame, and its error is logged with the time: the clock
  // must not outlive the run it reads.
  struct ClockOfTheRun {
    ~ClockOfTheRun() {
      zgl::timer_SetClock({});
      current = nullptr;
    }
  } clockOfTheRun;
  if (!Options.RealWindow()) {
    setenv("TESSARY_VIDEO", "headless", 1);
    setenv("TESSARY_DESKTOP", run.options.Desktop.c_str(), 1);
  }
  setenv("XDG_DATA_HOME", run.options.HomeFolder.c_str(), 1);
  std::filesystem::create_directories(run.options.HomeFolder);
  std::error_code noFolder;
  // The error code keeps an unreadable working folder from throwing. `before` is then empty and is
  // not restored.
  const std::filesystem::path before = std::filesystem::current_path(noFolder);
  std::filesystem::current_path(run.options.ProgramFolder);
  // From here on, engine time is `now`, which only DriverUpdate advances.
  zgl::timer_SetClock([] { return current->now; });

  GameStartUp::StartUnits();
  GameEntry::RegisterGame();
  Game_Main::DirApp = run.options.ProgramFolder;
  // Adds the trailing slash that DirApp-based paths rely on. For example, "/tmp/prog" becomes
  // "/tmp/prog/".
  if (!Game_Main::DirApp.empty() && Game_Main::DirApp.back() != '/') Game_Main::DirApp += '/';
  // Registered before the game is created and the engine starts, so the very first update already
  // drives the scenario.
  zgl::zgl_Reg(zgl::SYS_UPDATE, &DriverUpdate);
  GameEntry::CreateGame();
  zgl::zgl_Init(0, 0);

  if (!before.empty()) std::filesystem::current_path(before, noFolder);
  // Read after zgl_Init returns, by which time the update loop has finished its frames.
  return run.finished;
}

// The inverse of the game's mouse mapping. Without a game, the mapping of full screen on a 1280 x 720
// desktop, where the game fits its screen at a zoom of 1.01 and maps the mouse back with offsets
// of 6.4 and 3.6 pixels.
int32_t Driver::WindowX(int32_t VirtualX) {
  // Worked example with no game: VirtualX 640 gives (640 - 6.4) * 1.01 = 639.936, which rounds to
  // 640.
  if (!Game_Main::Game) return static_cast<int32_t>(std::lround((VirtualX - 6.4) * 1.01));
  // With a game, the camera offset and the game's own offset are removed first, then the result is
  // scaled by the camera zoom.
  double x = (VirtualX - Game_Main::Camera.X - Game_Main::Off) * Game_Main::Camera.Zoom.X;
  // Only when the engine corrects the resolution is the screen scale and border applied on top.
  if (zgl::appFlags & zgl::CORRECT_RESOLUTION) x = x * zgl::scrResCX + zgl::scrAddCX;
  return static_cast<int32_t>(std::lround(x));
}

int32_t Driver::WindowY(int32_t VirtualY) {
  if (!Game_Main::Game) return static_cast<int32_t>(std::lround((VirtualY - 3.6) * 1.01));
  double y = (VirtualY - Game_Main::Camera.Y - Game_Main::OffY) * Game_Main::Camera.Zoom.Y;
  if (zgl::appFlags & zgl::CORRECT_RESOLUTION) y = y * zgl::scrResCY + zgl::scrAddCY;
  return static_cast<int32_t>(std::lround(y));
}

tools::SamplePicture Driver::Picture() const {
  tools::SamplePicture picture;
  platform::HeadlessWindow* window = Window();
  // With no headless window, such as a real-window run, the picture is empty.
  if (!window) return picture;
  picture.width = window->FrameWidth();
  picture.height = window->FrameHeight();
  picture.rgba.reserve(size_t(picture.width) * picture.height * 4);
  // Turns ARGB into RGBA and forces full opacity. For example, 0x80FF2010 becomes the bytes FF,
  // 20, 10, FF.
  for (uint32_t argb : window->Frame()) {
    picture.rgba.push_back(uint8_t(argb >> 16));
    picture.rgba.push_back(uint8_t(argb >> 8));
    picture.rgba.push_back(uint8_t(argb));
    picture.rgba.push_back(255);
  }
  return picture;
}

tools::SamplePicture Driver::LastCapturedFrame() const {
  tools::SamplePicture picture;
  const char* folder = std::getenv("TESSARY_CAPTURE");
  if (!folder || !*folder) return picture;
  const platform::FrameCapture names{std::string(folder)};
  // Frames are numbered from 1 in the order they were presented; the newest is the last that exists.
  uint32_t newest = 0;
  while (std::filesystem::exists(names.FileName(newest + 1))) ++newest;
  if (newest == 0) return picture;
  void* data = nullptr;
  uint16_t width = 0, height = 0, format = 0;
  zgl::png_LoadFromFile(names.FileName(newest), data, width, height, format);
  if (!data) return picture;
  picture.width = width;
  picture.height = height;
  // The engine's reader delivers the rows bottom first.
  const auto* bytes = static_cast<const uint8_t*>(data);
  const size_t rowBytes = size_t(width) * 4;
  picture.rgba.reserve(rowBytes * height);
  // Copies the rows from last to first so that row 0 of the result is the top of the frame.
  for (size_t row = height; row-- > 0;)
    picture.rgba.insert(picture.rgba.end(), bytes + row * rowBytes, bytes + (row + 1) * rowBytes);
  // The buffer belongs to the engine's loader and is released through the engine's allocator.
  zgl::zgl_FreeMem(data);
  return picture;
}

uint32_t Driver::PixelOf(const tools::SamplePicture& Frame, int32_t VirtualX, int32_t VirtualY) {
  const int32_t x = WindowX(VirtualX), y = WindowY(VirtualY);
  // Points outside the frame read as 0, which is the same value as a black pixel.
  if (x < 0 || y < 0 || x >= Frame.width || y >= Frame.height) return 0;
  const uint8_t* p = &Frame.rgba[(size_t(y) * Frame.width + x) * 4];
  // Reassembles 0xRRGGBB from the RGBA bytes and drops alpha.
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

uint32_t Driver::PixelAt(int32_t VirtualX, int32_t VirtualY) const {
  if (current && current->options.RealWindow())
    return current->options.Pixel(WindowX(VirtualX), WindowY(VirtualY));
  platform::HeadlessWindow* window = Window();
  if (!window) return 0;
  const int32_t x = WindowX(VirtualX), y = WindowY(VirtualY);
  if (x < 0 || y < 0 || x >= window->FrameWidth() || y >= window->FrameHeight()) return 0;
  // The headless frame is ARGB, row-major, FrameWidth pixels per row. The mask removes alpha.
  return window->Frame()[size_t(y) * window->FrameWidth() + x] & 0xFFFFFF;
}

// Outside a run it falls back to 1/30 s, the default frame length.
double Driver::FrameSeconds() const { return current ? current->options.FrameMilliseconds / 1000 : 1.0 / 30; }

phxTemplate::TPHXGameScreen* ActiveScreen() {
  phxTemplate::TPHXScreenManager* manager = Game_Main::Game ? Game_Main::Game->GetScreenManager() : nullptr;
  // nullptr when there is no game yet, or when the game has no screen manager.
  return manager ? manager->GetActive() : nullptr;
}

int32_t Driver::TopScreen() const {
  phxTemplate::TPHXGameScreen* top = ActiveScreen();
  return top ? static_cast<int32_t>(top->GetIdent()) : -1;
}

bool Driver::TopScreenShown() const {
  phxTemplate::TPHXGameScreen* top = ActiveScreen();
  return top && top->GetState() == phxTemplate::scActive;
}

void Driver::MoveTo(int32_t VirtualX, int32_t VirtualY) {
  // The pointer is placed on the desktop: a window that does not cover it stands somewhere on it.
  const platform::WindowPlacement at = zgl::wnd_Backend().Placement();
  // The placement offset turns window pixels into desktop pixels.
  const int32_t x = at.x + WindowX(VirtualX), y = at.y + WindowY(VirtualY);
  if (current && current->options.RealWindow()) {
    current->options.Pointer(x, y);
  } else if (platform::HeadlessWindow* window = Window()) {
    window->SetPointer(x, y);
  }
}

namespace {

// A real button both changes its state and sends the window its press or release, which the game
// reads as a click or a let-go (an armed power fires on the let-go).
void SetHeadlessButton(platform::HeadlessWindow& Window, platform::Button Button, bool Held) {
  // An event is sent only on an actual change, so holding an already-held button sends nothing.
  // The event is queued before the state is updated.
  if (Window.ButtonHeld(Button) != Held) {
    platform::WindowEvent event;
    event.kind = Held ? platform::WindowEventKind::ButtonDown : platform::WindowEventKind::ButtonUp;
    event.button = Button;
    Window.PushEvent(event);
  }
  Window.SetButton(Button, Held);
}

void PushHeadlessEvent(platform::WindowEventKind Kind) {
  platform::WindowEvent event;
  event.kind = Kind;
  if (platform::HeadlessWindow* window = Window()) window->PushEvent(event);
}

}  // namespace

void Driver::SetLeftButton(bool Held) {
  if (current && current->options.RealWindow()) {
    current->options.Button(Held);
  } else if (platform::HeadlessWindow* window = Window()) {
    SetHeadlessButton(*window, platform::Button::Left, Held);
  }
}

void Driver::SetRightButton(bool Held) {
  // There is no real-window path: with a real window this does nothing.
  if (platform::HeadlessWindow* window = Window()) SetHeadlessButton(*window, platform::Button::Right, Held);
}

void Driver::LoseFocusAndComeBack() {
  PushHeadlessEvent(platform::WindowEventKind::FocusLost);
  PushHeadlessEvent(platform::WindowEventKind::FocusGained);
}

void Driver::AskToClose() { PushHeadlessEvent(platform::WindowEventKind::Close); }

// A real window gets a plain press and release through its callback, and Clicks is not passed on.
void Driver::TapLeftButton(uint8_t Clicks) {
  if (current && current->options.RealWindow()) {
    current->options.Button(true);
    current->options.Button(false);
  } else if (platform::HeadlessWindow* window = Window()) {
    // Both events carry the click count, but the window's held state is left as it is.
    for (platform::WindowEventKind kind :
         {platform::WindowEventKind::ButtonDown, platform::WindowEventKind::ButtonUp}) {
      platform::WindowEvent event;
      event.kind = kind;
      event.button = platform::Button::Left;
      event.clicks = Clicks;
      window->PushEvent(event);
    }
  }
}

void Driver::PressKey(platform::Key Key) {
  platform::HeadlessWindow* window = Window();
  if (!window) return;
  for (platform::WindowEventKind kind :
       {platform::WindowEventKind::KeyDown, platform::WindowEventKind::KeyUp}) {
    platform::WindowEvent event;
    event.kind = kind;
    event.key = Key;
    window->PushEvent(event);
  }
}

void Driver::Type(const std::string& Text) {
  platform::WindowEvent event;
  event.kind = platform::WindowEventKind::Text;
  event.text = Text;
  if (platform::HeadlessWindow* window = Window()) window->PushEvent(event);
}

Step WaitFrames(int Count) {
  // Shared so that the closure can count down inside a const call. Copies of the same Step share
  // the count, so reusing one Step object finds it already spent.
  auto left = std::make_shared<int>(Count);
  // Done on the call after Count others. With Count 1, the first call sees 1 and answers false;
  // the second call answers true.
  return [left](Driver&) { return (*left)-- <= 0; };
}

Step WaitSeconds(double Seconds) {
  auto left = std::make_shared<double>(Seconds);
  return [left](Driver& D) {
    // Counts down by frame length and answers true on the call after the time is used up. With
    // Seconds 0.05 and 1/30 s frames: 0.05 becomes about 0.017 (false), then about -0.017 (false),
    // and the third call answers true.
    if (*left <= 0) return true;
    *left -= D.FrameSeconds();
    return false;
  };
}

Step WaitForScreen(int32_t Ident) {
  return [Ident](Driver& D) { return D.TopScreen() == Ident && D.TopScreenShown(); };
}

Step MoveTo(int32_t X, int32_t Y) {
  return [X, Y](Driver& D) {
    D.MoveTo(X, Y);
    return true;
  };
}

namespace {

// Traced with the update loop: in frame n the move completes and the first wait answers false. In
// n+1 that wait completes, the press happens and WaitFrames(2) answers false. In n+3 the release
// happens. In n+4 the last wait completes.
std::vector<Step> PressAndRelease(Step Move) {
  return {std::move(Move),
          WaitFrames(1),
          [](Driver& D) {
            D.SetLeftButton(true);
            return true;
          },
          WaitFrames(2),
          [](Driver& D) {
            D.SetLeftButton(false);
            return true;
          },
          WaitFrames(1)};
}

}  // namespace

std::vector<Step> Click(int32_t X, int32_t Y) { return PressAndRelease(MoveTo(X, Y)); }

std::vector<Step> Tap(int32_t X, int32_t Y) {
  return {MoveTo(X, Y), WaitFrames(1), Do([](Driver& D) { D.TapLeftButton(); }), WaitFrames(1)};
}

std::vector<Step> ClickControl(const std::string& Name) {
  // The move keeps answering false, and so is retried every frame, until the top screen has a
  // visible control of that name.
  return PressAndRelease([Name](Driver& D) {
    auto* screen = dynamic_cast<GameScreenEX::TPHXGameScreenEX*>(ActiveScreen());
    phxGuiEngine::TPHXControl* control =
        screen && screen->GetGuiEngine() ? screen->GetGuiEngine()->ComponentByName(Name) : nullptr;
    if (!control || !control->GetVisible()) return false;
    const phxTypes::TRectf r = control->GetClientRect();
    // Aims at the rectangle's rounded centre. For example, Left 100 and Right 301 give 200.5,
    // which rounds to 201.
    D.MoveTo(int32_t(std::lround((r.Left + r.Right) / 2)), int32_t(std::lround((r.Top + r.Bottom) / 2)));
    return true;
  });
}

Step Type(const std::string& Text) {
  return [Text](Driver& D) {
    D.Type(Text);
    return true;
  };
}

Step Do(std::function<void(Driver&)> Action) {
  return [Action](Driver& D) {
    Action(D);
    return true;
  };
}

// The condition itself is the step: it is checked again each frame until it answers true.
Step WaitUntil(std::function<bool(Driver&)> Condition) { return Condition; }

}  // namespace game_driver
