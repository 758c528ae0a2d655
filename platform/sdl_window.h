#pragma once
// The real window, through SDL2.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "platform/window.h"

namespace platform {

class SdlWindow : public Window {
 public:
  // Starts SDL's video; nullptr when no display can be used.
  static std::unique_ptr<SdlWindow> Create();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  DisplayMode DesktopMode() override;
  std::vector<DisplayMode> DisplayModes() override;
  bool Open(const std::string& caption, const WindowPlacement& placement) override;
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
  using Window::Present;

  SDL_Window* Handle() const { return window_; }
  // The name of the SDL video driver in use ("x11", "dummy", ...).
  static std::string DriverName();
  // Whether the connection to the display broke (its X server ended) while a window was open.
  static bool DisplayLost();

 private:
  SdlWindow();
  bool Translate(const SDL_Event& sdl, WindowEvent& event) const;
  bool TranslateWindowEvent(const SDL_WindowEvent& sdl, WindowEvent& event) const;

  SDL_Window* window_ = nullptr;
  uint32_t timerEvent_ = 0;
  SDL_TimerID moveTimer_ = 0;
  uint32_t moveTimerMs_ = 0;
  std::array<SDL_Cursor*, 13> cursors_{};
  int currentCursor_ = -1;
};

// Shows a modal message box (an error or a warning) without an owner window.
void ShowSdlMessageBox(bool warning, const std::string& title, const std::string& text);

}  // namespace platform
