#pragma once
// The application state, the registered callbacks and the default procedures: the load step
// (app_Init), the main loop (app_MainLoop), one frame (app_Draw) and the frame-rate count.
#include <cstdint>
#include <string>

namespace zgl {

// Callback signatures of the zgl_Reg keys.
using zglTProc = void (*)();
using zglTUpdateProc = void (*)(double dt);  // milliseconds since the previous frame
using zglTActivateProc = void (*)(bool Activate);
using zglTCloseQueryProc = bool (*)();
using zglTFullScreenProc = void (*)(bool FullScreen);
using zglTMouseMoveProc = void (*)(int32_t X, int32_t Y);
using zglTMouseButtonProc = void (*)(uint8_t Button);
using zglTMouseWheelProc = void (*)(uint8_t Axis);
using zglTKeyProc = void (*)(uint8_t KeyCode);
using zglTKeyCharProc = void (*)(const std::string& Symbol);

extern uint32_t appFlags;       // the engine flag word, 0x9B01 at start
extern bool appWork;            // the main loop runs while it is true
extern bool appInitialized;     // from a successful screen set-up until the end of zgl_Destroy
extern bool appPause;           // the window lost the focus with auto-pause on
extern bool appFocus;           // the window has the focus
extern bool appAutoPause;       // switch of APP_USE_AUTOPAUSE
extern bool appShowCursor;      // the system cursor shows over the window
extern double appdt;            // clock reading the next frame's elapsed time is measured from
extern uint32_t appFPS;         // frames drawn in the last complete second
extern uint32_t appFPSCount;    // frames drawn so far in the current second
extern uint32_t appFPSAll;      // sum of the counts of all complete seconds
extern uint32_t appWorkTime;    // complete seconds counted
extern std::string appWorkDir;  // the program's folder, ending with "/"
extern std::string appHomeDir;  // the user's application-data folder, ending with "/"

// The application callbacks.
extern zglTProc app_PInit;  // default app_Init
extern zglTProc app_PLoop;  // default app_MainLoop
extern zglTProc app_PLoad;
extern zglTProc app_PDraw;
extern zglTUpdateProc app_PUpdate;
extern zglTProc app_PExit;
extern zglTActivateProc app_PActivate;
extern zglTCloseQueryProc app_PCloseQuery;  // default app_CloseQuery
// The window manager made the window full screen or a window on its own; without the callback the
// window stays as the manager left it.
extern zglTFullScreenProc app_PFullScreen;
// The input callbacks, called by the window procedure as messages arrive.
extern zglTMouseMoveProc mouse_PMove;
extern zglTMouseButtonProc mouse_PPress;
extern zglTMouseButtonProc mouse_PRelease;
extern zglTMouseWheelProc mouse_PWheel;
extern zglTKeyProc key_PPress;
extern zglTKeyProc key_PRelease;
extern zglTKeyCharProc key_PInputChar;

// Puts the state, the flag word and the callbacks back to their program-start values.
void app_ResetState();

void app_Init();
void app_MainLoop();
void app_Draw();
void app_CalcFPS();
bool app_CloseQuery();

// One pass of the main loop (app_MainLoop runs it while appWork is true).
void app_MainLoopPass();

// The elapsed time the update callback receives (milliseconds): exactly 1000 / FPS when vertical
// sync is on, the measured rate equals the refresh rate and the dt correction is set; else the
// clock reading minus appdt.
double app_FrameTime(bool VSync, int32_t Refresh, uint32_t FPS, uint32_t Flags, double Now, double Since);

}  // namespace zgl
