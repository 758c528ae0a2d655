#include "engine/zgl_application.h"

#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_resources.h"
#include "engine/zgl_timers.h"
#include "platform/stop_signals.h"

namespace zgl {

uint32_t appFlags = APP_DEFAULT_FLAGS;
bool appWork = false;
bool appInitialized = false;
bool appPause = false;
bool appFocus = true;
bool appAutoPause = true;
bool appShowCursor = false;
double appdt = 0;
uint32_t appFPS = 0;
uint32_t appFPSCount = 0;
uint32_t appFPSAll = 0;
uint32_t appWorkTime = 0;
std::string appWorkDir;
std::string appHomeDir;

zglTProc app_PInit = app_Init;
zglTProc app_PLoop = app_MainLoop;
zglTProc app_PLoad = nullptr;
zglTProc app_PDraw = nullptr;
zglTUpdateProc app_PUpdate = nullptr;
zglTProc app_PExit = nullptr;
zglTActivateProc app_PActivate = nullptr;
zglTCloseQueryProc app_PCloseQuery = app_CloseQuery;
zglTFullScreenProc app_PFullScreen = nullptr;
zglTMouseMoveProc mouse_PMove = nullptr;
zglTMouseButtonProc mouse_PPress = nullptr;
zglTMouseButtonProc mouse_PRelease = nullptr;
zglTMouseWheelProc mouse_PWheel = nullptr;
zglTKeyProc key_PPress = nullptr;
zglTKeyProc key_PRelease = nullptr;
zglTKeyCharProc key_PInputChar = nullptr;

namespace {
// How long a paused pass sleeps (milliseconds).
constexpr uint32_t PAUSE_SLEEP = 10;
}  // namespace

void app_ResetState() {
  appFlags = APP_DEFAULT_FLAGS;
  appWork = false;
  appInitialized = false;
  appPause = false;
  appFocus = true;
  appAutoPause = true;
  appShowCursor = false;
  appdt = 0;
  appFPS = appFPSCount = appFPSAll = appWorkTime = 0;
  appWorkDir.clear();
  appHomeDir.clear();
  app_PInit = app_Init;
  app_PLoop = app_MainLoop;
  app_PLoad = nullptr;
  app_PDraw = nullptr;
  app_PUpdate = nullptr;
  app_PExit = nullptr;
  app_PActivate = nullptr;
  app_PCloseQuery = app_CloseQuery;
  app_PFullScreen = nullptr;
  mouse_PMove = nullptr;
  mouse_PPress = mouse_PRelease = nullptr;
  mouse_PWheel = nullptr;
  key_PPress = key_PRelease = nullptr;
  key_PInputChar = nullptr;
}

void app_Init() {
  hooks.textureCreateZero();
  hooks.deviceSetCurrentMode();
  hooks.screenClear();
  if (app_PLoad) app_PLoad();
  hooks.screenFlush();
  res_Init();
  appdt = timer_GetTicks();
  timer_Reset();
  timer_Add(app_CalcFPS, 1000, false, nullptr);
}

double app_FrameTime(bool VSync, int32_t Refresh, uint32_t FPS, uint32_t Flags, double Now, double Since) {
  const bool fixedStep =
      VSync && FPS > 0 && static_cast<int64_t>(FPS) == Refresh && (Flags & APP_USE_DT_CORRECTION) != 0;
  if (fixedStep) return 1000.0f / static_cast<float>(FPS);
  return Now - Since;
}

void app_MainLoopPass() {
  // A frame only when the window can show it: a window shows one a refresh of its display, and the
  // pass waits for its turn rather than draw frames that would be thrown away. The input is read
  // after the wait, and the update takes the time it lasted.
  const bool frameWanted = hooks.windowAwaitFrame();
  hooks.windowProcessOS();
  res_Proc();
  hooks.joystickProc();
  hooks.soundMainLoop();

  // A stop asked from outside (a signal, the display or the window gone) is taken whatever the
  // focus: the pass runs on, so that the program's update sees it and stops in order.
  if (appPause && !platform::StopSignalled()) {
    timer_Reset();
    appdt = timer_GetTicks();
    hooks.clockSleep(PAUSE_SLEEP);
    return;
  }
  if (!hooks.deviceBeginScene()) return;
  // The frame before still waits to be shown (the display is held up): nothing drawn this pass.
  // A stop asked is taken all the same, by an update without a frame: the wait for the window
  // lasts a refresh at most, and a display that never takes the frame before (a hung X server)
  // must not hold the stop off.
  if (!frameWanted && !platform::StopSignalled()) return;
  timer_MainLoop();

  const double t = timer_GetTicks();
  // A reset made by the update callback (a screen shown after a long load) must hold: then the
  // time base it set stays, instead of going back to the reading taken before the update.
  const uint32_t resetsBefore = timerResets;
  if (app_PUpdate) {
    app_PUpdate(
        app_FrameTime(hooks.screenVSync(), hooks.screenRefresh(), appFPS, appFlags, timer_GetTicks(), appdt));
  }
  if (timerResets == resetsBefore) appdt = t;
  if (frameWanted) app_Draw();
}

void app_MainLoop() {
  while (appWork) app_MainLoopPass();
}

void app_Draw() {
  hooks.deviceSetCurrentMode();
  hooks.screenClear();
  if (app_PDraw) app_PDraw();
  hooks.screenFlush();
  if (!appPause) ++appFPSCount;
}

void app_CalcFPS() {
  appFPS = appFPSCount;
  appFPSAll += appFPSCount;
  appFPSCount = 0;
  ++appWorkTime;
}

bool app_CloseQuery() { return true; }

}  // namespace zgl
