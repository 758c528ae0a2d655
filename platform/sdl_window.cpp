#include "platform/sdl_window.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/stop_ends_children.h"
#include "platform/stop_signals.h"

namespace platform {

static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A);
static_assert(static_cast<int>(Key::Return) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(Key::CapsLock) == SDL_SCANCODE_CAPSLOCK);
static_assert(static_cast<int>(Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(Key::Up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(Key::KpPeriod) == SDL_SCANCODE_KP_PERIOD);
static_assert(static_cast<int>(Key::Application) == SDL_SCANCODE_APPLICATION);
static_assert(static_cast<int>(Key::F24) == SDL_SCANCODE_F24);
static_assert(static_cast<int>(Key::RGui) == SDL_SCANCODE_RGUI);
static_assert(static_cast<int>(CursorShape::Hand) - 1 == SDL_SYSTEM_CURSOR_HAND);

namespace {

// The display went away under the program (its X server ended). Every call that reaches the server
// would then fail or, waiting for a reply that never comes, spin for ever; the window stops making
// them, and the program is asked to stop as a stop signal asks it, saving what it must.
std::atomic<bool> displayLost{false};

void LoseDisplay() {
  displayLost = true;
  RequestStop(StopCause::DisplayLost);
}

// The window went away under the program (another client destroyed it, or the server dropped the
// connection that made it): the program is asked to stop, saving what it must.
void LoseWindow() { RequestStop(StopCause::WindowLost); }

// The window open now, which owns the message boxes (main thread only).
SdlWindow* openWindow = nullptr;

Uint32 PushTimerEvent(Uint32 interval, void* param) {
  SDL_Event event{};
  event.type = static_cast<Uint32>(reinterpret_cast<uintptr_t>(param));
  SDL_PushEvent(&event);
  return interval;
}

DisplayMode FromSdl(const SDL_DisplayMode& sdl) {
  DisplayMode mode;
  mode.width = sdl.w;
  mode.height = sdl.h;
  mode.bitsPerPixel = static_cast<int32_t>(SDL_BITSPERPIXEL(sdl.format));
  mode.bytesPerPixel = static_cast<int32_t>(SDL_BYTESPERPIXEL(sdl.format));
  mode.refresh = sdl.refresh_rate;
  return mode;
}

// Whether the current GL context is drawn by the processor (Mesa's llvmpipe, softpipe or swrast,
// SwiftShader): its renderer string names it.
bool GlRasterizesInSoftware() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name =
      getString && SDL_GL_GetCurrentContext() ? getString(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return true;
  std::string lower(reinterpret_cast<const char*>(name));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

// Whether the accelerated renderer SDL would put its window surface through draws on a GPU: SDL
// takes the first render driver but its software one that starts, which is tried here on a hidden
// window of its own. index: that driver's.
bool AcceleratedRendererOnGpu(int& index) {
  const std::string driver = SdlWindow::DriverName();
  if (driver == "dummy" || driver == "offscreen" || driver == "evdev") return false;
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) return false;
  bool gpu = false;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || std::strcmp(info.name, "software") == 0) continue;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, i, SDL_RENDERER_ACCELERATED);
    if (!renderer) continue;
    gpu = std::strncmp(info.name, "opengl", 6) != 0 || !GlRasterizesInSoftware();
    index = i;
    SDL_DestroyRenderer(renderer);
    break;
  }
  SDL_DestroyWindow(probe);
  return gpu;
}

// The time between two refreshes of the window's display.
std::chrono::steady_clock::duration RefreshOf(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  return RefreshPeriod(SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

}  // namespace

SdlWindow::SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::Create(SdlPresentPath path) {
  // The program asks itself whether to close.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A full-screen window is minimised when the player switches away from it (GetOutOfTheWay), not
  // at every loss of the focus, as SDL would.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return nullptr;
  if (SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->timerEvent_ = SDL_RegisterEvents(1);
  window->asked_ = path;
  window->paced_ = PacingFromEnvironment() != PacingAsked::Off;
  return window;
}

SdlWindow::~SdlWindow() {
  Close();
  // A window left to the process would be destroyed by SDL's end, asking about it.
  if (displayLost || abandoned_) return;
  for (SDL_Cursor*& cursor : cursors_) {
    if (cursor) SDL_FreeCursor(cursor);
    cursor = nullptr;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

std::string SdlWindow::DriverName() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

DisplayMode SdlWindow::DesktopMode() {
  SDL_DisplayMode sdl{};
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display < 0) display = 0;
  if (SDL_GetDesktopDisplayMode(display, &sdl) != 0) return DisplayMode{};
  return FromSdl(sdl);
}

DesktopFrames SdlWindow::FramesOnDesktop() {
  SDL_DisplayMode sdl{};
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display < 0) display = 0;
  if (SDL_GetDesktopDisplayMode(display, &sdl) != 0) return DesktopFrames::NotTaken;
  // SDL's surface converts the frames to any format of colour in fields that it tells.
  if (ModeTakesFrames(FromSdl(sdl)) && !SDL_ISPIXELFORMAT_FOURCC(sdl.format)) return DesktopFrames::Shown;
  // One it does not tell (X11's depth of 30 bits) only the window's own shared images convert to:
  // tried once on a hidden window.
  if (!tried_ || triedFormat_ != sdl.format) {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    bool noSharedMemory = false;
    framesOnTried_ = probe && X11SharedFrames::Create(probe, RefreshOf(probe), nullptr, &noSharedMemory)
                         ? DesktopFrames::Shown
                     : noSharedMemory ? DesktopFrames::NoSharedMemory
                                      : DesktopFrames::NotTaken;
    if (probe) SDL_DestroyWindow(probe);
    tried_ = true;
    triedFormat_ = sdl.format;
  }
  return framesOnTried_;
}

std::vector<DisplayMode> SdlWindow::DisplayModes() {
  std::vector<DisplayMode> modes;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode sdl{};
    if (SDL_GetDisplayMode(0, i, &sdl) != 0) break;
    modes.push_back(FromSdl(sdl));
  }
  return modes;
}

bool SdlWindow::Open(const std::string& caption, const WindowPlacement& placement) {
  if (window_) return true;
  path_ = asked_;
  if (path_ == SdlPresentPath::Choose)
    path_ = AcceleratedRendererOnGpu(rendererIndex_) ? SdlPresentPath::Texture : SdlPresentPath::SharedMemory;
  // The window surface is shown as it is (the environment's SDL_FRAMEBUFFER_ACCELERATION still
  // wins: SDL's hints from the environment come first).
  if (path_ != SdlPresentPath::Texture) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Made hidden, and shown once made (Show).
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (placement.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (placement.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  openFailure_ = "Cannot create window";
  window_ =
      SDL_CreateWindow(caption.c_str(), placement.x, placement.y, placement.width, placement.height, flags);
  if (!window_) return false;
  if (Show() == Showing::NotMapped) {
    // Never shown to SDL, it is destroyed without waiting for it to be hidden.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // A desktop that shows none of the program's windows would not show its error box either, which
    // would wait for an answer for ever: from now on the player is told on standard error alone.
    SetMessageBoxHook(nullptr);
    openFailure_ = "Cannot create window: the desktop did not show it within " +
                   std::to_string((showWithin_.count() + 999) / 1000) +
                   " seconds (its window manager is still starting, or hangs).";
    return false;
  }
  // A window made full screen asks the manager as it maps the window.
  awaitingManager_ = placement.fullScreen && !X11ManagerHoldsFullScreen(window_);
  loss_ = std::make_shared<WindowLoss>(LoseWindow);
  lossWatch_ = WatchX11Connection(window_, LoseDisplay, loss_);
  // The server's own events tell when it destroys the window.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  refresh_ = RefreshOf(window_);
  beat_ = RefreshBeat(refresh_);
  if (path_ == SdlPresentPath::SharedMemory) {
    shared_ = X11SharedFrames::Create(window_, refresh_, loss_);
    if (!shared_) path_ = SdlPresentPath::Surface;
  }
  openWindow = this;
  pointerNoted_ = false;
  SDL_AddEventWatch(NotePointer, this);
  if (path_ == SdlPresentPath::Texture) {
    renderer_ = SDL_CreateRenderer(window_, rendererIndex_, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
      path_ = SdlPresentPath::Surface;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  SDL_StartTextInput();
  return true;
}

SdlWindow::Showing SdlWindow::Show() {
  // SDL shows a window on X11 by asking the server to map it and then waiting, for as long as it
  // takes, for the word that it is mapped: a window manager that takes the request and never maps
  // the window (one still starting, or one that hangs) would hold the start for ever, deaf to a
  // stop. The window is mapped here and waited for a bounded time; SDL then finds it mapped and
  // waits no more.
  if (X11MapWindow(window_)) {
    const Uint64 giveUp = SDL_GetTicks64() + static_cast<Uint64>(showWithin_.count());
    while (!X11WindowMapped(window_)) {
      if (StopSignalled()) return Showing::Stopped;
      if (SDL_GetTicks64() >= giveUp) return Showing::NotMapped;
      SDL_Delay(10);
    }
  }
  SDL_ShowWindow(window_);
  return Showing::Shown;
}

bool SdlWindow::DisplayLost() { return displayLost; }

void SdlWindow::DestroyRenderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

void SdlWindow::Close() {
  StopMoveTimer();
  if (!window_) return;
  if (openWindow == this) openWindow = nullptr;
  SDL_DelEventWatch(NotePointer, this);
  if (Gone()) {
    // Destroying it would wait for the server's answer, or ask about a window that is no more
    // (SDL waits for it to be hidden): it goes with the process, as do its renderer and texture.
    window_ = nullptr;
    renderer_ = nullptr;
    texture_ = nullptr;
    // The frames' own connection outlives a window destroyed under it, and lets go of what it
    // made there; a display lost takes it along.
    if (shared_ && displayLost) shared_->Abandon();
    shared_.reset();
    abandoned_ = true;
    return;
  }
  UnwatchX11Window(lossWatch_);
  lossWatch_ = 0;
  SDL_StopTextInput();
  shared_.reset();
  DestroyRenderer();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlWindow::SetCaption(const std::string& caption) {
  if (window_ && !Gone()) SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlWindow::Place(const WindowPlacement& placement) {
  if (!window_ || Gone()) return;
  bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (placement.fullScreen != isFull) {
    // The manager's state changes once it grants the request (where one runs); the changes to its
    // state in between are not the player's.
    awaitingManager_ = X11ManagerHoldsFullScreen(window_) != placement.fullScreen;
    SDL_SetWindowFullscreen(window_, placement.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (placement.fullScreen) CoverDisplayWithoutWindowManager(window_);
  }
  if (!placement.fullScreen) {
    SDL_SetWindowSize(window_, placement.width, placement.height);
    SDL_SetWindowPosition(window_, placement.x, placement.y);
  }
  SDL_SetWindowAlwaysOnTop(window_, placement.topmost ? SDL_TRUE : SDL_FALSE);
}

WindowPlacement SdlWindow::Placement() const {
  WindowPlacement placement;
  if (!window_) return placement;
  Uint32 flags = SDL_GetWindowFlags(window_);
  SDL_GetWindowPosition(window_, &placement.x, &placement.y);
  SDL_GetWindowSize(window_, &placement.width, &placement.height);
  placement.fullScreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  placement.topmost = (flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
  return placement;
}

void SdlWindow::Raise() {
  if (window_ && !Gone()) SDL_RaiseWindow(window_);
}

void SdlWindow::Minimize() {
  if (window_ && !Gone()) SDL_MinimizeWindow(window_);
}

void SdlWindow::Restore() {
  if (window_ && !Gone()) SDL_RestoreWindow(window_);
}

bool SdlWindow::HasFocus() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlWindow::AwaitFocusBack(uint32_t milliseconds) {
  const Uint32 until = SDL_GetTicks() + milliseconds;
  while (!X11WindowHasFocus(window_) && !Gone() && !SDL_TICKS_PASSED(SDL_GetTicks(), until)) SDL_Delay(5);
  SDL_PumpEvents();
}

void SdlWindow::SetCursor(CursorShape shape) {
  if (Gone()) return;
  int index = static_cast<int>(shape);
  if (index == currentCursor_) return;
  currentCursor_ = index;
  if (shape == CursorShape::Hidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor*& cursor = cursors_[static_cast<size_t>(index)];
  if (!cursor) cursor = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(index - 1));
  if (cursor) SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlWindow::StartMoveTimer(uint32_t intervalMs) {
  if (moveTimer_ || timerEvent_ == static_cast<uint32_t>(-1) || intervalMs == 0) return;
  moveTimerMs_ = intervalMs;
  moveTimer_ =
      SDL_AddTimer(intervalMs, PushTimerEvent, reinterpret_cast<void*>(static_cast<uintptr_t>(timerEvent_)));
}

void SdlWindow::StopMoveTimer() {
  if (!moveTimer_) return;
  SDL_RemoveTimer(moveTimer_);
  moveTimer_ = 0;
}

bool SdlWindow::PollEvent(WindowEvent& event) {
  if (displayLost) return false;
  SDL_Event sdl;
  for (;;) {
    if (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
      // None waits: the events are read once in each round of polling, unless the pointer's
      // reading just read them.
      if (eventsRead_) {
        eventsRead_ = false;
        return false;
      }
      SDL_PumpEvents();
      eventsRead_ = true;
      continue;
    }
    if (sdl.type == SDL_SYSWMEVENT) {
      if (window_ && loss_ && X11WindowDestroyed(window_, sdl)) loss_->Lose();
      if (window_ && !Gone() && X11WindowStateChanged(window_, sdl) && ManagerStateChanged(event))
        return true;
      continue;
    }
    event = WindowEvent{};
    if (!Translate(sdl, event)) continue;
    if (event.kind == WindowEventKind::FocusLost) GetOutOfTheWay();
    return true;
  }
}

void SdlWindow::GetOutOfTheWay() {
  // Kept full screen and above the others, the window would hide the one the player chose behind a
  // still game. SDL asks the window manager to leave full screen as it minimises the window, and
  // for full screen again once the player switches back to it (ManagerStateChanged takes neither
  // for the player's). A focus gone nowhere is no switch: a click on the desktop sends it to the
  // manager's own window (and a manager may read a click made just before the window showed only
  // after giving the window the focus); the game then waits, paused, to be clicked. Nor is a focus
  // already back on the window when its loss is read.
  if (!window_ || Gone() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return;
  if (X11FocusOnAnotherWindow(window_)) SDL_MinimizeWindow(window_);
}

bool SdlWindow::ManagerStateChanged(WindowEvent& event) {
  const bool managerFull = X11ManagerHoldsFullScreen(window_);
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (awaitingManager_) {
    awaitingManager_ = managerFull != full;
    return false;
  }
  if (managerFull == full) return false;
  // The player's switch is made on the window in front, which has the focus. A change while the
  // window is behind another is SDL's own: a full-screen window that lost the focus is taken out of
  // full screen and minimised, and asked back into full screen as it is shown again; its state in
  // between tells nothing of the player's wish, up to the moment it is as the program asked again.
  if (!X11WindowHasFocus(window_)) {
    awaitingManager_ = true;
    return false;
  }
  event = WindowEvent{};
  event.kind = WindowEventKind::FullScreenAsked;
  event.fullScreen = managerFull;
  return true;
}

bool SdlWindow::TranslateWindowEvent(const SDL_WindowEvent& sdl, WindowEvent& event) const {
  switch (sdl.event) {
    case SDL_WINDOWEVENT_CLOSE:
      event.kind = WindowEventKind::Close;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      event.kind = WindowEventKind::Paint;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      event.kind = WindowEventKind::FocusGained;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      event.kind = WindowEventKind::FocusLost;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      event.kind = WindowEventKind::Minimized;
      return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      event.kind = WindowEventKind::Restored;
      return true;
    case SDL_WINDOWEVENT_SHOWN:
      event.kind = WindowEventKind::Shown;
      return true;
    case SDL_WINDOWEVENT_HIDDEN:
      event.kind = WindowEventKind::Hidden;
      return true;
    case SDL_WINDOWEVENT_MOVED:
      event.kind = WindowEventKind::Moved;
      event.x = sdl.data1;
      event.y = sdl.data2;
      return true;
    default:
      return false;
  }
}

bool SdlWindow::Translate(const SDL_Event& sdl, WindowEvent& event) const {
  switch (sdl.type) {
    case SDL_QUIT:
      event.kind = WindowEventKind::Close;
      return true;
    case SDL_WINDOWEVENT:
      if (!window_ || sdl.window.windowID != SDL_GetWindowID(window_)) return false;
      return TranslateWindowEvent(sdl.window, event);
    case SDL_DISPLAYEVENT:
      event.kind = WindowEventKind::DisplayChange;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (sdl.button.button == SDL_BUTTON_LEFT)
        event.button = Button::Left;
      else if (sdl.button.button == SDL_BUTTON_MIDDLE)
        event.button = Button::Middle;
      else if (sdl.button.button == SDL_BUTTON_RIGHT)
        event.button = Button::Right;
      else
        return false;
      event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::ButtonDown : WindowEventKind::ButtonUp;
      event.clicks = sdl.button.clicks;
      return true;
    case SDL_MOUSEWHEEL: {
      int32_t y = sdl.wheel.y;
      if (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      if (y == 0) return false;
      event.kind = WindowEventKind::Wheel;
      event.wheel = y;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.kind = sdl.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
      event.key = static_cast<Key>(sdl.key.keysym.scancode);
      event.repeat = sdl.key.repeat != 0;
      event.alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
      return true;
    case SDL_TEXTINPUT:
      event.kind = WindowEventKind::Text;
      event.text = sdl.text.text;
      return true;
    default:
      if (sdl.type == timerEvent_) {
        event.kind = WindowEventKind::Timer;
        return true;
      }
      return false;
  }
}

void SdlWindow::GlobalPointer(int32_t& x, int32_t& y) {
  if (displayLost) return;
  // Over the window its own pointer events tell where the pointer is. The desktop's pointer state
  // is asked of the server again only after an input device's events: on X11 a pointer the server
  // warps, as input tools and remote desktops move it, leaves it where it was.
  SDL_PumpEvents();
  eventsRead_ = true;
  if (window_ && SDL_GetMouseFocus() == window_) {
    if (pointerNoted_) {
      x = pointerX_;
      y = pointerY_;
      return;
    }
    // A system whose events tell no place on the desktop: the place in the window, from where the
    // window stands now.
    int left = 0, top = 0;
    SDL_GetWindowPosition(window_, &left, &top);
    SDL_GetMouseState(&x, &y);
    x += left;
    y += top;
    return;
  }
  SDL_GetGlobalMouseState(&x, &y);
}

int SdlWindow::NotePointer(void* self, SDL_Event* event) {
  // The server's events are pushed by the main thread as SDL reads them (a timer's events come
  // from another thread and are only looked at).
  auto* window = static_cast<SdlWindow*>(self);
  if (event->type != SDL_SYSWMEVENT || !window->window_) return 1;
  if (X11PointerOnScreen(window->window_, *event, window->pointerX_, window->pointerY_))
    window->pointerNoted_ = true;
  return 1;
}

bool SdlWindow::ButtonHeld(Button button) {
  if (displayLost) return false;
  Uint32 state = SDL_GetGlobalMouseState(nullptr, nullptr);
  switch (button) {
    case Button::Left:
      return (state & SDL_BUTTON_LMASK) != 0;
    case Button::Middle:
      return (state & SDL_BUTTON_MMASK) != 0;
    case Button::Right:
      return (state & SDL_BUTTON_RMASK) != 0;
  }
  return false;
}

namespace {

// A window surface of the frame's size whose pixels hold red, green and blue where the frame does:
// the frame goes in row by row, without converting each pixel.
bool CopyRows(SDL_Surface* target, const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) {
  const SDL_PixelFormat* f = target->format;
  if (target->w != width || target->h != height || f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u ||
      f->Gmask != 0x0000FF00u || f->Bmask != 0x000000FFu)
    return false;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  const auto* from = reinterpret_cast<const uint8_t*>(argb);
  auto* to = static_cast<uint8_t*>(target->pixels);
  for (int32_t y = 0; y < height; ++y, from += pitch, to += target->pitch)
    std::memcpy(to, from, static_cast<size_t>(width) * sizeof(uint32_t));
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

}  // namespace

bool SdlWindow::PresentTexture(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) {
  if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    textureWidth_ = width;
    textureHeight_ = height;
    // The frame's alpha is not a coverage; a frame of another size is stretched as the surface is.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  // The frame's one copy: into the texture.
  if (SDL_UpdateTexture(texture_, nullptr, argb, pitch) != 0) return false;
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  return true;
}

bool SdlWindow::SharedFits(uint32_t width, uint32_t height) const {
  if (!shared_) return false;
  int32_t w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return uint32_t(w) == width && uint32_t(h) == height;
}

std::shared_ptr<Pixels32> SdlWindow::FrameMemory(uint32_t width, uint32_t height) {
  if (!window_ || Gone() || !SharedFits(width, height)) return nullptr;
  return shared_->Lend(width, height);
}

bool SdlWindow::WithdrawFrame(const Pixels32& pixels) {
  return window_ && !Gone() && shared_ && shared_->Withdraw(pixels);
}

bool SdlWindow::WaitForFrameSlot() {
  if (!window_ || Gone() || !paced_) return true;
  if (shared_ && sharedLast_) return shared_->WaitForSlot();
  beat_.WaitUntilDue();
  return true;
}

void SdlWindow::Settle() {
  if (window_ && !Gone() && shared_) shared_->Settle();
}

void SdlWindow::Present(const SharedFrame& frame) {
  if (!window_ || Gone() || !frame.Data() || frame.width == 0 || frame.height == 0) return;
  if (SharedFits(frame.width, frame.height)) {
    // Drawn in memory the window lent, the frame goes as it is; else it is copied on its way.
    const uint64_t copied = shared_->Copied();
    if (shared_->Show(frame)) {
      sharedLast_ = true;
      ++presents_;
      copies_ += shared_->Copied() - copied;
      return;
    }
  }
  Window::Present(frame);
}

void SdlWindow::Present(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) {
  if (!window_ || Gone() || !argb || width <= 0 || height <= 0) return;
  ++presents_;
  ++copies_;
  sharedLast_ = false;
  // The texture and the surface show the frame before this returns: the next is due a refresh on.
  beat_.Shown(RefreshBeat::Clock::now());
  if (renderer_) {
    if (PresentTexture(argb, width, height, pitch)) return;
    // Without its texture the window falls back to its surface, shown as it is.
    DestroyRenderer();
    path_ = SdlPresentPath::Surface;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SharedFits(uint32_t(width), uint32_t(height)) && shared_->Show(argb, width, height, pitch)) {
    sharedLast_ = true;
    return;
  }
  PresentSurface(argb, width, height, pitch);
}

void SdlWindow::PresentSurface(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  // The frame's one copy: into the window surface (straight, or stretched when its size differs).
  if (CopyRows(target, argb, width, height, pitch)) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                          pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!frame) return;
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  if (frame->w == target->w && frame->h == target->h)
    SDL_BlitSurface(frame, nullptr, target, nullptr);
  else
    SDL_BlitScaled(frame, nullptr, target, nullptr);
  SDL_FreeSurface(frame);
  SDL_UpdateWindowSurface(window_);
}

namespace {

// The box's colours, as SDL draws it on a desktop of 8 bits a channel: light text on dark grey.
constexpr SDL_MessageBoxColorScheme kBoxColours{{
    {56, 54, 53},     // background
    {209, 207, 205},  // text
    {140, 135, 129},  // button border
    {105, 102, 99},   // button background
    {205, 202, 53},   // button selected
}};

// The most characters of a line of the box's text: SDL draws each line whole, however long, and
// a box wider than the desktop hides the end of its message (the file a damaged start names).
// Sixty-four of its font's characters and its margins take 600 pixels, within a desktop of 640.
constexpr size_t kBoxLineCharacters = 64;

// Where a line longer than the box's lines is broken: at its last space within them, else after
// the last '/' of a long file name, else where the line is full, never inside a character of
// several bytes. Returns the length kept and the length dropped at the break (the space).
std::pair<size_t, size_t> BoxLineBreak(std::string_view Line) {
  const size_t space = Line.rfind(' ', kBoxLineCharacters);
  if (space != std::string_view::npos && space > 0) return {space, 1};
  const size_t slash = Line.rfind('/', kBoxLineCharacters - 1);
  if (slash != std::string_view::npos && slash > 0) return {slash + 1, 0};
  size_t full = kBoxLineCharacters;
  while (full > 1 && (static_cast<unsigned char>(Line[full]) & 0xC0) == 0x80) --full;
  return {full, 0};
}

// The box's text broken into lines that fit a small desktop; the log and standard error keep it
// as it stands.
std::string BoxLines(std::string_view Text) {
  std::string lines;
  while (!Text.empty()) {
    const size_t end = std::min(Text.find('\n'), Text.size());
    std::string_view line = Text.substr(0, end);
    while (line.size() > kBoxLineCharacters) {
      const auto [kept, dropped] = BoxLineBreak(line);
      lines.append(line.substr(0, kept)).push_back('\n');
      line.remove_prefix(kept + dropped);
    }
    lines.append(line);
    if (end < Text.size()) lines.push_back('\n');
    Text.remove_prefix(std::min(end + 1, Text.size()));
  }
  return lines;
}

// A box with only an OK button, which Enter and Escape answer too, owned by Owner (nullptr for
// none), in the box's colours as the desktop shows them. A stop asked closes it, or keeps it from
// showing.
void ShowBoxWithOk(bool warning, const std::string& title, const std::string& text, SDL_Window* Owner) {
  if (StopSignalled()) return;
  SDL_MessageBoxButtonData ok{};
  ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  ok.text = "OK";
  const X11BoxColours colours(kBoxColours);
  SDL_MessageBoxData box{};
  box.flags = warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR;
  box.window = Owner;
  box.title = title.c_str();
  const std::string message = BoxLines(text);
  box.message = message.c_str();
  box.numbuttons = 1;
  box.buttons = &ok;
  box.colorScheme = &colours.Scheme();
  int answered = 0;
  // SDL shows the box on X11 from a process of its own and waits for it, deaf to a stop signal: a
  // stop asked while the box shows ends that process, and with it the box, as an answer would.
  const StopEndsChildren givesWay;
  SDL_ShowMessageBox(&box, &answered);
}

}  // namespace

void SdlWindow::ShowOwnedBox(bool warning, const std::string& title, const std::string& text) {
  if (!window_ || Gone()) {
    ShowBoxWithOk(warning, title, text, nullptr);
    return;
  }
  // A full-screen window, kept above the others, covers a box of its own: the player would see
  // the game stand still and nothing to answer. It leaves full screen while the box shows, and the
  // box is the window's own, which the window manager keeps above it.
  const Uint32 flags = SDL_GetWindowFlags(window_);
  const bool fullScreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  const bool topmost = (flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
  const bool focused = HasFocus();
  if (fullScreen) SDL_SetWindowFullscreen(window_, 0);
  if (topmost) SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
  ShowBoxWithOk(warning, title, text, window_);
  if (!window_ || Gone()) return;
  // The box took the window's focus, and the window manager gives it back as the box goes. SDL
  // reads both changes once the server has the focus back (a second at most), so that the loss is
  // judged with the focus on the window again: no switch away, which would minimise it.
  if (fullScreen && focused && !StopSignalled()) AwaitFocusBack(1000);
  if (fullScreen) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The manager's state left full screen for the box, and takes it again: neither is the player's.
    awaitingManager_ = !X11ManagerHoldsFullScreen(window_);
    CoverDisplayWithoutWindowManager(window_);
  }
  if (topmost) SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
}

void ShowSdlMessageBox(bool warning, const std::string& title, const std::string& text) {
  if (openWindow) {
    openWindow->ShowOwnedBox(warning, title, text);
    return;
  }
  ShowBoxWithOk(warning, title, text, nullptr);
}

}  // namespace platform
