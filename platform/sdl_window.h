#pragma once
// The real window, through SDL2.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "platform/window.h"

namespace platform {

// How the window shows a frame.
enum class SdlPresentPath : uint8_t {
  // Decided when the window opens: Texture where SDL's accelerated renderer draws on a GPU,
  // else Surface.
  Choose,
  // SDL's own window surface, copied to the display as it is (X11's shared memory image). SDL
  // would otherwise put it through a texture of its accelerated renderer, which without a GPU
  // is drawn by a software GL driver at many times the cost.
  Surface,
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
  // The path frames take while the window is open (Choose while it is closed).
  SdlPresentPath PresentPath() const { return window_ ? path_ : SdlPresentPath::Choose; }
  // The name of the SDL video driver in use ("x11", "dummy", ...).
  static std::string DriverName();
  // Whether the connection to the display broke (its X server ended) while a window was open.
  static bool DisplayLost();

 private:
  SdlWindow();
  bool Translate(const SDL_Event& sdl, WindowEvent& event) const;
  bool TranslateWindowEvent(const SDL_WindowEvent& sdl, WindowEvent& event) const;
  void DestroyRenderer();
  // Shows the frame through the streaming texture; false when the texture cannot be had.
  bool PresentTexture(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch);

  SDL_Window* window_ = nullptr;
  SdlPresentPath asked_ = SdlPresentPath::Choose, path_ = SdlPresentPath::Surface;
  int rendererIndex_ = -1;  // the accelerated render driver the texture path uses (-1: SDL's choice)
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  uint32_t timerEvent_ = 0;
  SDL_TimerID moveTimer_ = 0;
  uint32_t moveTimerMs_ = 0;
  std::array<SDL_Cursor*, 13> cursors_{};
  int currentCursor_ = -1;
};

// Shows a modal message box (an error or a warning) without an owner window.
void ShowSdlMessageBox(bool warning, const std::string& title, const std::string& text);

}  // namespace platform
