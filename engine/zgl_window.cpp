/*
 * Keeps the one window's state in shared globals and drives a platform window backend that is made
 * lazily and can be swapped. wnd_StartUp must run first: it fills the application core's hooks,
 * and the core then calls back through them to create the window, run the per-pass input step and
 * read window and screen values. Each pass, app_ProcessOS turns the pointer position into client
 * coordinates, sets the cursor and feeds every waiting event to app_ProcessMessages. That
 * procedure updates appFocus, appPause, wndX/wndY, wndMinimized and the key and mouse state, and
 * calls the program's callbacks.
 */
#include "engine/zgl_window.h"

#include "engine/zgl_application.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_joystick.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_main.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_timers.h"
#include "engine/zgl_utils.h"

namespace zgl {

// wnd_ResetState writes these same start values again, so a new default must be changed in both
// places.
int32_t wndX = 0, wndY = 0;
int32_t wndWidth = 800, wndHeight = 600;
bool wndFullScreen = false;
// wnd_ResetState repeats this literal, so the two must change together.
std::string wndCaption = "Tessary 0.3.4";
bool wndMinimized = false;
uint32_t ActiveCursor = 0;

namespace {

// Null until wnd_Backend makes it or wnd_SetBackend installs one; wnd_ResetState closes the window
// but keeps this object.
std::unique_ptr<platform::Window> backend;

// Without a close query callback closing is allowed; once appWork is false, app_ProcessMessages
// ignores every event but focus changes.
void CloseQuery() { appWork = !(app_PCloseQuery ? app_PCloseQuery() : true); }

// A desktop of 1920x1080 and a window of 800x600 give (560, 240); a window larger than the desktop
// gets a negative position.
void CenterOnDesktop() {
  wndX = (scrDesktop.Width - wndWidth) / 2;
  wndY = (scrDesktop.Height - wndHeight) / 2;
}

// A full-screen window is placed full-screen only while it has focus; unfocused, it is placed as a
// plain window at wndX/wndY.
platform::WindowPlacement CurrentPlacement() {
  platform::WindowPlacement placement;
  if (wndFullScreen && appFocus) {
    placement.fullScreen = true;
    placement.topmost = true;
  } else {
    placement.x = wndX;
    placement.y = wndY;
  }
  placement.width = wndWidth;
  placement.height = wndHeight;
  return placement;
}

// Application activation: focus gained or lost.
void Activate(bool activated) {
  // Minimized calls this before setting wndMinimized and Restored clears it before calling this,
  // so both transitions still take effect.
  if (wndMinimized) return;
  // Keys and buttons are cleared on regaining focus so that one released while another window had
  // focus does not stay down.
  if (activated && !appFocus) {
    appPause = false;
    if (appWork && app_PActivate) app_PActivate(true);
    std::fill(std::begin(keysDown), std::end(keysDown), false);
    key_ClearState();
    std::fill(std::begin(mouseDown), std::end(mouseDown), false);
    mouse_ClearState();
  } else if (!activated && appFocus) {
    if (appAutoPause) appPause = true;
    if (appWork && app_PActivate) app_PActivate(false);
  }
  appFocus = activated;
}

void OnKeyDown(const platform::WindowEvent& event) {
  // Alt+F4 is tested against the code key_OnDown answers, not against the raw scancode.
  uint8_t code = winkey_to_scancode(event.key);
  uint8_t merged = key_OnDown(code);
  // Text editing keys reach the typed text from key events, repeats included; with Alt held the
  // key is a system key and types nothing.
  if (!event.alt) key_OnEditKey(code);
  if (event.alt && merged == K_F4) CloseQuery();
}

// Whether a point of the client area lies on the program's picture: with the resolution corrected
// the picture leaves black bars at two sides (scrAddCX, scrAddCY), which are no part of it.
bool OverPicture(int32_t x, int32_t y) {
  // With an 800-wide window and scrAddCX of 100, x from 100 to 699 lies on the picture.
  return x >= scrAddCX && y >= scrAddCY && x < wndWidth - scrAddCX && y < wndHeight - scrAddCY;
}

}  // namespace

platform::Window& wnd_Backend() {
  if (!backend) backend = platform::CreateWindowBackend();
  return *backend;
}

platform::Window* wnd_BackendIfMade() { return backend.get(); }

void wnd_SetBackend(std::unique_ptr<platform::Window> Backend) { backend = std::move(Backend); }

void wnd_ResetState() {
  if (backend) backend->Close();
  wndX = wndY = 0;
  wndWidth = 800;
  wndHeight = 600;
  wndFullScreen = false;
  wndCaption = "Tessary 0.3.4";
  wndMinimized = false;
  ActiveCursor = 0;
  key_ResetState();
  mouse_ResetState();
  scr_ResetState();
}

bool wnd_Create(int32_t Width, int32_t Height) {
  platform::Window& window = wnd_Backend();
  // An open window is left as it is: the requested size is not applied and the call still
  // succeeds.
  if (window.IsOpen()) return true;
  wndWidth = Width;
  wndHeight = Height;
  wndX = 0;
  wndY = 0;
  // The position is zeroed first, so a full-screen window or one without auto-centering opens at
  // (0, 0).
  if (!wndFullScreen && (appFlags & WND_USE_AUTOCENTER)) CenterOnDesktop();
  if (!window.Open(wndCaption, CurrentPlacement())) {
    u_Error("Cannot create window");
    return false;
  }
  window.Raise();
  return true;
}

void wnd_Destroy() {
  if (backend) backend->Close();
}

void wnd_Update() {
  // The main loop is not restarted here: a zgl_Exit made earlier in the pass stands.
  wnd_SetCaption(wndCaption);
  if (!wndFullScreen && (appFlags & WND_USE_AUTOCENTER)) CenterOnDesktop();
  wnd_SetSize(wndWidth, wndHeight);
}

void wnd_SetCaption(const std::string& NewCaption) {
  wndCaption = NewCaption;
  platform::Window& window = wnd_Backend();
  if (window.IsOpen()) window.SetCaption(wndCaption);
}

void wnd_SetSize(int32_t Width, int32_t Height) {
  wndWidth = Width;
  wndHeight = Height;
  // Placement comes first, then the device is restored and given the new drawing size; with a
  // corrected resolution the bars are recomputed from scrResW/scrResH instead of setting the mode.
  wnd_SetPos(wndX, wndY);
  hooks.deviceRestore();
  hooks.deviceSetDrawingSize(Width, Height);
  if (appFlags & CORRECT_RESOLUTION)
    scr_CorrectResolution(static_cast<uint16_t>(scrResW), static_cast<uint16_t>(scrResH));
  else
    hooks.deviceSetCurrentMode();
}

void wnd_SetPos(int32_t X, int32_t Y) {
  wndX = X;
  wndY = Y;
  platform::Window& window = wnd_Backend();
  if (window.IsOpen()) window.Place(CurrentPlacement());
}

void wnd_ShowCursor(bool Show) { appShowCursor = Show; }

void wnd_Select() { wnd_Backend().Raise(); }

platform::CursorShape wnd_CursorOf(uint32_t Number) {
  using platform::CursorShape;
  // 1 arrow, 2 magnifier, 3 grab, 4-7 the four sides, 8-11 the four corners.
  static const CursorShape kTable[] = {
      CursorShape::Arrow,    CursorShape::Arrow,    CursorShape::Crosshair, CursorShape::Hand,
      CursorShape::SizeNS,   CursorShape::SizeNS,   CursorShape::SizeWE,    CursorShape::SizeWE,
      CursorShape::SizeNWSE, CursorShape::SizeNESW, CursorShape::SizeNESW,  CursorShape::SizeNWSE,
  };
  // Numbers past the twelve entries fall back to the arrow rather than reading outside the table.
  if (Number >= sizeof(kTable) / sizeof(kTable[0])) return CursorShape::Arrow;
  return kTable[Number];
}

platform::CursorShape wnd_CursorShape(bool OverPicture) {
  // All three conditions are needed; an unfocused window or the bars of a corrected resolution
  // always show the table cursor.
  if (appFocus && OverPicture && !appShowCursor) return platform::CursorShape::Hidden;
  return wnd_CursorOf(ActiveCursor);
}

void app_ProcessOS() {
  platform::Window& window = wnd_Backend();
  int32_t x = 0, y = 0;
  // The global pointer minus the window's position gives client coordinates: a pointer at x 500
  // over a window at x 200 gives 300.
  window.GlobalPointer(x, y);
  platform::WindowPlacement placement = window.Placement();
  x -= placement.x;
  y -= placement.y;
  mouse_OnPosition(x, y);
  // A program that draws its own cursor draws it on its picture only: over the bars beside it the
  // system's shows, or the player would see none there.
  if (window.IsOpen()) window.SetCursor(wnd_CursorShape(OverPicture(x, y)));

  platform::WindowEvent event;
  while (window.PollEvent(event)) app_ProcessMessages(event);
}

void app_ProcessMessages(const platform::WindowEvent& Event) {
  using Kind = platform::WindowEventKind;
  // Focus events pass even after closing was accepted, so appFocus and the pause state stay true
  // to the window.
  if (!appWork && Event.kind != Kind::FocusGained && Event.kind != Kind::FocusLost) return;
  switch (Event.kind) {
    case Kind::Close:
      CloseQuery();
      break;
    case Kind::Paint:
      app_Draw();
      break;
    case Kind::DisplayChange:
      scr_Init();
      break;
    case Kind::FocusGained:
      Activate(true);
      break;
    case Kind::FocusLost:
      Activate(false);
      break;
    case Kind::Minimized:
      Activate(false);
      wndMinimized = true;
      break;
    case Kind::Restored:
      wndMinimized = false;
      Activate(true);
      break;
    case Kind::Shown:
      if (!appFocus) wnd_Backend().Raise();
      break;
    case Kind::Hidden:
      break;
    case Kind::MoveSizeBegin:
      // Without auto-pause a timer of 1 runs for the length of a move or resize, and each Timer
      // event runs a main-loop step and draws.
      if (!appAutoPause) wnd_Backend().StartMoveTimer(1);
      break;
    case Kind::MoveSizeEnd:
      wnd_Backend().StopMoveTimer();
      break;
    case Kind::Moved:
      wndX = Event.x;
      wndY = Event.y;
      if (appAutoPause) timer_Reset();
      break;
    case Kind::Timer:
      timer_MainLoop();
      app_Draw();
      break;
    case Kind::ButtonDown:
      // An even click count is taken as a double click: 2 and 4 give true, 1 and 3 false.
      mouse_OnButtonDown(static_cast<uint8_t>(Event.button), Event.clicks % 2 == 0);
      break;
    case Kind::ButtonUp:
      mouse_OnButtonUp(static_cast<uint8_t>(Event.button));
      break;
    case Kind::Wheel:
      // Only the sign of the wheel value is kept; its size is dropped.
      mouse_OnWheel(Event.wheel > 0);
      break;
    case Kind::KeyDown:
      OnKeyDown(Event);
      break;
    case Kind::KeyUp:
      key_OnUp(winkey_to_scancode(Event.key));
      break;
    case Kind::Text:
      key_OnText(Event.text);
      break;
    case Kind::FullScreenAsked:
      if (app_PFullScreen) app_PFullScreen(Event.fullScreen);
      break;
  }
}

void wnd_StartUp() {
  hooks.screenCreate = scr_Create;
  hooks.windowSetFullScreen = [] { wndFullScreen = true; };
  hooks.windowCreate = [] { return wnd_Create(wndWidth, wndHeight); };
  hooks.windowShowCursor = wnd_ShowCursor;
  hooks.windowApplyCaption = [] { wnd_SetCaption(wndCaption); };
  hooks.screenClear = scr_Clear;
  hooks.screenFlush = scr_Flush;
  hooks.windowProcessOS = app_ProcessOS;
  // Without a backend nothing waits and a frame is always allowed.
  hooks.windowAwaitFrame = [] { return !backend || backend->WaitForFrameSlot(); };
  hooks.joystickProc = joy_Proc;
  hooks.screenVSync = [] { return scrVSync; };
  hooks.screenRefresh = [] { return scrRefresh; };
  hooks.screenResetCorrection = [] {
    scrResCX = scrResCY = 1.0f;
    scrAddCX = scrAddCY = scrSubCX = scrSubCY = 0;
  };
  // Wraps a reader so the screen is initialized before its first value is read, whichever query
  // comes first.
  auto screenValue = [](auto read) {
    return [read]() -> uintptr_t {
      if (!scrInitialized) scr_Init();
      return read();
    };
  };
  hooks.query[DESKTOP_WIDTH] = screenValue([] { return static_cast<uintptr_t>(scrDesktop.Width); });
  hooks.query[DESKTOP_HEIGHT] = screenValue([] { return static_cast<uintptr_t>(scrDesktop.Height); });
  hooks.query[RESOLUTION_LIST] = screenValue([] { return reinterpret_cast<uintptr_t>(&scrResList); });
  hooks.query[WINDOW_HANDLE] = [] { return reinterpret_cast<uintptr_t>(&wnd_Backend()); };
  // The cast through uint32_t zero-extends: a wndX of -1 is answered as 0xFFFFFFFF, not as a
  // 64-bit all-ones value.
  hooks.query[WINDOW_X] = [] { return static_cast<uintptr_t>(static_cast<uint32_t>(wndX)); };
  hooks.query[WINDOW_Y] = [] { return static_cast<uintptr_t>(static_cast<uint32_t>(wndY)); };
  hooks.query[WINDOW_WIDTH] = [] { return static_cast<uintptr_t>(static_cast<uint32_t>(wndWidth)); };
  hooks.query[WINDOW_HEIGHT] = [] { return static_cast<uintptr_t>(static_cast<uint32_t>(wndHeight)); };
  hooks.query[VIEWPORT_OFFSET_X] = [] { return static_cast<uintptr_t>(static_cast<uint32_t>(scrAddCX)); };
  hooks.query[VIEWPORT_OFFSET_Y] = [] { return static_cast<uintptr_t>(static_cast<uint32_t>(scrAddCY)); };
  hooks.screenDestroy = scr_Destroy;
  hooks.windowDestroy = wnd_Destroy;
}

}  // namespace zgl
