#pragma once
// The one top-level window: creation, placement, caption, cursor, the per-pass input step and the
// window procedure that turns the window's events into engine state and callbacks.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window.h"

namespace zgl {

extern int32_t wndX, wndY;           // window position on the desktop
extern int32_t wndWidth, wndHeight;  // client size
extern bool wndFullScreen;
extern std::string wndCaption;
extern bool wndMinimized;
// The number of a custom cursor in the cursor table, 0 for the standard arrow; the scene engine's
// custom cursor writes it.
extern uint32_t ActiveCursor;

bool wnd_Create(int32_t Width, int32_t Height);
void wnd_Destroy();
// Re-applies the window after a mode change: full-screen look only while focused.
void wnd_Update();
void wnd_SetCaption(const std::string& NewCaption);
void wnd_SetSize(int32_t Width, int32_t Height);
void wnd_SetPos(int32_t X, int32_t Y);
void wnd_ShowCursor(bool Show);
// Brings the window to the top.
void wnd_Select();

// The main loop's per-pass input step: pointer position, then every waiting event.
void app_ProcessOS();
// The window procedure: one event's effect on the engine.
void app_ProcessMessages(const platform::WindowEvent& Event);

// The cursor the window shows now: hidden only while focused, over the program's picture (the
// client area less the bars of a corrected resolution) and the program hides it; else the table
// entry of ActiveCursor.
platform::CursorShape wnd_CursorShape(bool OverPicture);
// The cursor table: 0 is the arrow; the scene engine's numbers 1 to 11 take the nearest system
// cursor; unknown numbers the arrow.
platform::CursorShape wnd_CursorOf(uint32_t Number);

// The window backend, made on first use (SDL2, or headless without a display).
platform::Window& wnd_Backend();
// The backend if one is made, else nullptr; asking makes none.
platform::Window* wnd_BackendIfMade();
// Replaces the backend (tests install a headless one); nullptr makes a fresh one on next use.
void wnd_SetBackend(std::unique_ptr<platform::Window> Backend);

// Puts the window, keyboard, mouse and screen state back to their program-start values.
void wnd_ResetState();

// Fills the application core's hooks with the window, screen, input and joystick steps.
void wnd_StartUp();

}  // namespace zgl
