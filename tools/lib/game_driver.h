#pragma once
// Plays the whole program headless, from its entry to its orderly stop, the way a person would:
// a scenario of steps moves the mouse in the game's virtual pixels, presses buttons, types, waits
// for screens and takes the frames the game presents. Time is the driver's own (a fixed step per
// frame), so a run is repeatable and as fast as the machine draws. The frame tool and the tests
// of the screens both play their scenarios through it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tools/lib/image_samples.h"

namespace phxTemplate {
class TPHXGameScreen;
}

namespace game_driver {

// The game's screen on top of its stack; none before the game has its screens.
phxTemplate::TPHXGameScreen* ActiveScreen();

class Driver;
// One step of a scenario: answers true once it is done; the next step runs from the next frame.
using Step = std::function<bool(Driver&)>;

struct RunOptions {
  std::string ProgramFolder;  // holds "data/"; the log is written there too
  std::string HomeFolder;     // XDG_DATA_HOME of the run (settings and saves)
  double FrameMilliseconds = 1000.0 / 30;
  int MaxFrames = 20000;             // a scenario still running then fails
  std::string Desktop = "1280x720";  // the headless desktop's size (TESSARY_DESKTOP)
  // A real window: with all three given, the driver leaves the video backend to the environment
  // and reaches the pointer and the left button (window pixels) and the shown frame through them.
  std::function<void(int32_t X, int32_t Y)> Pointer;
  std::function<void(bool Held)> Button;
  std::function<uint32_t(int32_t X, int32_t Y)> Pixel;  // 0xRRGGBB
  bool RealWindow() const { return Pointer && Button && Pixel; }
};

class Driver {
 public:
  // Runs the program through the scenario; false when it ran out of frames. The exit action
  // follows the last step.
  static bool Run(const RunOptions& Options, std::vector<Step> Scenario);

  int Frame() const { return FFrame; }
  void NextFrame() { ++FFrame; }
  // The last presented frame as RGBA (the headless window's).
  tools::SamplePicture Picture() const;
  // The newest frame the run wrote to the capture folder (TESSARY_CAPTURE), read back from its
  // PNG file; empty when the run captures nothing.
  tools::SamplePicture LastCapturedFrame() const;
  // A pixel of the last presented frame at virtual coordinates (0xRRGGBB).
  uint32_t PixelAt(int32_t VirtualX, int32_t VirtualY) const;
  // A pixel of a frame of the run's window at virtual coordinates (0xRRGGBB; 0 outside).
  static uint32_t PixelOf(const tools::SamplePicture& Frame, int32_t VirtualX, int32_t VirtualY);
  // Seconds of game time a frame lasts.
  double FrameSeconds() const;
  // The screen on top of the stack, or -1.
  int32_t TopScreen() const;
  bool TopScreenShown() const;
  // Moves the pointer to virtual coordinates; holds or lets go of the left button.
  void MoveTo(int32_t VirtualX, int32_t VirtualY);
  void SetLeftButton(bool Held);
  // The right button, which disarms a power on the board (headless runs only).
  void SetRightButton(bool Held);
  // A press and its release both reported before the next frame, as a quick tap sends them; with
  // Clicks 2 the press is the second of a double click.
  void TapLeftButton(uint8_t Clicks = 1);
  // A key pressed and let go before the next frame (headless runs only).
  void PressKey(platform::Key Key);
  // The window loses the focus and gets it back before the next frame, as when the player looks
  // at another window for a moment (headless runs only: the program sleeps while it has no focus,
  // and would not come back to the scenario).
  void LoseFocusAndComeBack();
  // The window manager asks the window to close (headless runs only).
  void AskToClose();
  // A virtual point to window pixels, through the game's own fit of its screen to the window.
  static int32_t WindowX(int32_t VirtualX);
  static int32_t WindowY(int32_t VirtualY);
  void Type(const std::string& Text);

 private:
  int FFrame = 0;
};

// Steps.
Step WaitFrames(int Count);
// Game time, counted in the run's frames.
Step WaitSeconds(double Seconds);
// Until that screen is on top and fully faded in.
Step WaitForScreen(int32_t Ident);
Step MoveTo(int32_t X, int32_t Y);
// Moves there, presses, and lets go two frames later.
std::vector<Step> Click(int32_t X, int32_t Y);
// Moves there, then presses and lets go between two frames.
std::vector<Step> Tap(int32_t X, int32_t Y);
Step Type(const std::string& Text);
// Runs a check or an action once.
Step Do(std::function<void(Driver&)> Action);
// Until the condition holds.
Step WaitUntil(std::function<bool(Driver&)> Condition);
// Clicks the middle of a visible control of the top screen's GUI, once there is one of that name.
std::vector<Step> ClickControl(const std::string& Name);

}  // namespace game_driver
