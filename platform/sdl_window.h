#pragma once
// The real window, through SDL2.
#include <SDL.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "platform/frame_pacing.h"
#include "platform/window.h"
#include "platform/x11_display.h"

namespace platform {

// How the window shows a frame.
enum class SdlPresentPath : uint8_t {
  // Decided when the window opens: Texture where SDL's accelerated renderer draws on a GPU, else
  // SharedMemory where the X server takes it, else Surface.
  Choose,
  // SDL's own window surface, copied to the display as it is (X11's shared memory image). SDL
  // would otherwise put it through a texture of its accelerated renderer, which without a GPU
  // is drawn by a software GL driver at many times the cost.
  Surface,
  // Images in memory shared with the X server, lent to the device that draws the frames
  // (X11SharedFrames): a frame is drawn where the server reads it, and is put on the window by a
  // thread of its own while the next frames are drawn, the newest once a refresh. A frame of
  // another size than the window goes through the surface.
  SharedMemory,
  // A streaming texture of the accelerated renderer, drawn over the window.
  Texture,
};

class SdlWindow : public Window {
 public:
  // Starts SDL's video; nullptr when no display can be used. The present path is chosen when the
  // window opens unless it is given.
  static std::unique_ptr<SdlWindow> Create(SdlPresentPath path = SdlPresentPath::Choose);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  DisplayMode DesktopMode() override;
  DesktopFrames FramesOnDesktop() override;
  std::vector<DisplayMode> DisplayModes() override;
  // The window is shown once the server has mapped it; a window not mapped within the time
  // ShowWithin sets (5 seconds unless set) is not made: no window manager let it show.
  bool Open(const std::string& caption, const WindowPlacement& placement) override;
  std::string OpenFailure() const override { return openFailure_; }
  void ShowWithin(std::chrono::milliseconds Within) { showWithin_ = Within; }
  void Close() override;
  bool IsOpen() const override { return window_ != nullptr; }
  void SetCaption(const std::string& caption) override;
  void Place(const WindowPlacement& placement) override;
  WindowPlacement Placement() const override;
  void Raise() override;
  void Minimize() override;
  void Restore() override;
  bool HasFocus() const override;
  void SetCursor(CursorShape shape) override;
  void StartMoveTimer(uint32_t intervalMs) override;
  void StopMoveTimer() override;
  bool PollEvent(WindowEvent& event) override;
  void GlobalPointer(int32_t& x, int32_t& y) override;
  bool ButtonHeld(Button button) override;
  bool ButtonsSwapped() override { return false; }  // X11 swaps in its pointer mapping already
  void Present(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) override;
  void Present(const SharedFrame& frame) override;
  std::shared_ptr<Pixels32> FrameMemory(uint32_t width, uint32_t height) override;
  bool WithdrawFrame(const Pixels32& pixels) override;
  // One frame a refresh of the window's display (unless TESSARY_PACING is "off"): through the
  // shared images, until they take the next; else until the refresh after the frame before.
  bool WaitForFrameSlot() override;
  // Returns once the display shows every frame presented.
  void Settle();
  // The time between two refreshes of the window's display, as the frames are paced (while open).
  std::chrono::steady_clock::duration Refresh() const { return refresh_; }
  // Frames presented while a window was open, and how many of them were copied on their way to the
  // display (none is for a frame drawn in memory the window lent).
  uint64_t PresentCount() const { return presents_; }
  uint64_t CopiedFrames() const { return copies_; }
  // Frames the shared images put on the window: fewer than presented when frames come faster than
  // the display shows them.
  uint64_t SharedFramesPut() const { return shared_ ? shared_->Shown() : 0; }

  // Shows a modal message box (an error or a warning) owned by the window, above it; without an
  // owner once the window is closed or lost.
  void ShowOwnedBox(bool warning, const std::string& title, const std::string& text);

  SDL_Window* Handle() const { return window_; }
  // The path frames take while the window is open (Choose while it is closed).
  SdlPresentPath PresentPath() const { return window_ ? path_ : SdlPresentPath::Choose; }
  // The name of the SDL video driver in use ("x11", "dummy", ...).
  static std::string DriverName();
  // Whether the connection to the display broke (its X server ended) while a window was open.
  static bool DisplayLost();
  // Whether the open window went away under the program (another client destroyed it, or the
  // server dropped SDL's connection); from then on nothing is asked about it.
  bool WindowLost() const { return loss_ && loss_->Lost(); }

 private:
  SdlWindow();
  enum class Showing : uint8_t { Shown, NotMapped, Stopped };
  // Shows the window just created, waiting for the server to map it for the time given at most; a
  // stop asked meanwhile ends the wait and leaves the window to be shown when it is mapped.
  Showing Show();
  bool Translate(const SDL_Event& sdl, WindowEvent& event) const;
  bool TranslateWindowEvent(const SDL_WindowEvent& sdl, WindowEvent& event) const;
  void DestroyRenderer();
  // An event watch: at each of the server's pointer events on the window, notes where on the
  // desktop the pointer stood.
  static int NotePointer(void* self, SDL_Event* event);
  // Shows the frame through the streaming texture; false when the texture cannot be had.
  bool PresentTexture(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch);
  // Shows the frame through the window surface, stretched when its size differs.
  void PresentSurface(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch);
  // Whether a frame of that size goes through the shared images.
  bool SharedFits(uint32_t width, uint32_t height) const;
  // Waits until the server has the focus on the window again (for that long at most), then reads
  // its events.
  void AwaitFocusBack(uint32_t milliseconds);
  // A change of the state the window manager keeps of the window: FullScreenAsked when the manager
  // made it full screen or a window of its own accord, not as the program asked.
  bool ManagerStateChanged(WindowEvent& event);
  // The focus was lost: a full-screen window minimises itself when the player switched to another
  // program's window, so that the window chosen shows.
  void GetOutOfTheWay();
  // Nothing is asked of the server about the window: it or its display went away.
  bool Gone() const { return DisplayLost() || WindowLost(); }

  SDL_Window* window_ = nullptr;
  std::chrono::milliseconds showWithin_{5000};
  std::string openFailure_ = "Cannot create window";
  SdlPresentPath asked_ = SdlPresentPath::Choose, path_ = SdlPresentPath::Surface;
  int rendererIndex_ = -1;  // the accelerated render driver the texture path uses (-1: SDL's choice)
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  std::unique_ptr<X11SharedFrames> shared_;
  bool paced_ = true;
  std::chrono::steady_clock::duration refresh_{};
  RefreshBeat beat_{refresh_};  // the frames that do not go through the shared images
  bool sharedLast_ = false;     // the frame presented last went through them
  // The desktop format FramesOnDesktop last tried a window on, and its answer.
  bool tried_ = false;
  uint32_t triedFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  DesktopFrames framesOnTried_ = DesktopFrames::NotTaken;
  std::shared_ptr<WindowLoss> loss_;  // the open window's
  ErrorWatchId lossWatch_ = 0;        // the watch that tells loss_ of errors about the window
  bool abandoned_ = false;            // a window lost was left to the process's end
  uint64_t presents_ = 0, copies_ = 0;
  uint32_t timerEvent_ = 0;
  SDL_TimerID moveTimer_ = 0;
  uint32_t moveTimerMs_ = 0;
  // The program asked the window manager for full screen (or a window) and the manager has not
  // yet shown it so: its state until then tells nothing of the player's wish.
  bool awaitingManager_ = false;
  std::array<SDL_Cursor*, 13> cursors_{};
  int currentCursor_ = -1;
  // Where on the desktop the pointer stood at the server's last pointer event on the window. SDL
  // keeps the pointer's place in the window as that event gave it, relative to where the window
  // stood then, and the window may have moved since: under a still pointer (a change of screen mode
  // without a window manager) it gets no event, and where the manager moves it SDL warps the
  // pointer to keep its place in the window. The event's own place on the desktop is right in both.
  int pointerX_ = 0, pointerY_ = 0;
  bool pointerNoted_ = false;
  // The server's events were read since polling last found none waiting. Reading them costs a
  // call into the system each time, which a game at a thousand frames a second feels: a frame's
  // pointer and its events come from one read.
  bool eventsRead_ = false;
};

// Shows a modal message box (an error or a warning), owned by the window open now, if any.
void ShowSdlMessageBox(bool warning, const std::string& title, const std::string& text);

}  // namespace platform
