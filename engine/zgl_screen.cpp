/*
 * Reads the desktop mode from the window backend, builds a list of the available resolutions with
 * no repeats, and applies the screen options, logging what changed. scr_SetOptions runs scr_Init
 * itself if it has not run yet. For a logical resolution, scr_CorrectResolution works out a scale
 * and bar offsets from the window size and hands the device a drawing size. scr_SetViewPort then
 * places the viewport inside the bars. All device and 2D-batch work goes through the hooks table.
 */
#include "engine/zgl_screen.h"

#include "engine/zgl_application.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_utils.h"
#include "engine/zgl_window.h"
#include "platform/rounding.h"

namespace zgl {

int32_t scrWidth = 800, scrHeight = 600;
int32_t scrRefresh = 0;
bool scrVSync = false;
zglTDisplayMode scrDesktop;
zglTResolutionList scrResList;
bool scrInitialized = false;
int32_t scrViewportX, scrViewportY, scrViewportW, scrViewportH;
int32_t scrResW, scrResH;
float scrResCX = 1.0f, scrResCY = 1.0f;
int32_t scrAddCX, scrAddCY;
int32_t scrSubCX, scrSubCY;

void scr_ResetState() {
  scrWidth = 800;
  scrHeight = 600;
  scrRefresh = 0;
  scrVSync = false;
  scrDesktop = zglTDisplayMode{};
  scrResList = zglTResolutionList{};
  scrInitialized = false;
  scrViewportX = scrViewportY = scrViewportW = scrViewportH = 0;
  scrResW = scrResH = 0;
  scrResCX = scrResCY = 1.0f;
  scrAddCX = scrAddCY = scrSubCX = scrSubCY = 0;
}

void scr_Init() {
  platform::DisplayMode mode = wnd_Backend().DesktopMode();
  // Only a running, windowed application takes the desktop size as its screen size. Before
  // start-up, or in full screen, the size set by the options stays.
  if (appInitialized && !wndFullScreen) {
    scrWidth = mode.width;
    scrHeight = mode.height;
  }
  scrDesktop.Width = mode.width;
  scrDesktop.Height = mode.height;
  scrDesktop.BitsPerPixel = mode.bitsPerPixel;
  scrDesktop.BytesPerPixel = mode.bytesPerPixel;
  scrDesktop.Frequency = mode.refresh;
  scrInitialized = true;
}

bool scr_Create() {
  scr_Init();
  // A desktop of 4-byte pixels counts as 32-bit (X11 reports its 24-bit depth that way). Another
  // desktop is not switched to 32 bits: the device draws 32-bit frames wherever it runs, and the
  // window converts them to the desktop's pixels as it shows them. The program ends only on a
  // desktop the window cannot show them on, saying why.
  const platform::DesktopFrames frames =
      scrDesktop.BytesPerPixel == 4 ? platform::DesktopFrames::Shown : wnd_Backend().FramesOnDesktop();
  if (frames != platform::DesktopFrames::Shown) {
    u_Error(frames == platform::DesktopFrames::NoSharedMemory
                ? "Desktop's color format needs memory shared with the X server (MIT-SHM), which this "
                  "server does not share."
                : "Desktop doesn't support 32-bit color mode.");
    zgl_Exit();
    return false;
  }
  log_Add("Current mode: " + u_IntToStr(scrDesktop.Width) + " x " + u_IntToStr(scrDesktop.Height));
  scr_GetResList();
  return true;
}

void scr_GetResList() {
  scrResList = zglTResolutionList{};
  for (const platform::DisplayMode& mode : wnd_Backend().DisplayModes()) {
    bool already = false;
    // Modes that differ only in depth or refresh repeat a size. This scan keeps the first of each
    // width and height pair, so Count always equals the length of the vectors.
    for (int32_t i = 0; i < scrResList.Count && !already; ++i)
      already = scrResList.Width[static_cast<size_t>(i)] == mode.width &&
                scrResList.Height[static_cast<size_t>(i)] == mode.height;
    if (already) continue;
    scrResList.Width.push_back(mode.width);
    scrResList.Height.push_back(mode.height);
    ++scrResList.Count;
  }
}

void scr_Reset() {}

void scr_Destroy() {
  scr_Reset();
  scrInitialized = false;
}

void scr_Clear() {
  hooks.render2dFlush();
  hooks.deviceClear(appFlags & (COLOR_BUFFER_CLEAR | DEPTH_BUFFER_CLEAR | STENCIL_BUFFER_CLEAR));
}

void scr_Flush() {
  hooks.render2dFlush();
  hooks.devicePresent();
}

bool scr_SetOptions(uint16_t Width, uint16_t Height, uint16_t Refresh, bool FullScreen, bool VSync) {
  if (!scrInitialized) scr_Init();
  wndWidth = Width;
  wndHeight = Height;
  scrRefresh = Refresh;
  wndFullScreen = FullScreen;
  scrVSync = VSync;
  // A window as tall as the desktop, or taller, becomes full screen whatever the FullScreen
  // argument says.
  if (Height >= scrDesktop.Height) wndFullScreen = true;
  if (wndFullScreen) {
    scrWidth = wndWidth;
    scrHeight = wndHeight;
  } else {
    scrWidth = scrDesktop.Width;
    scrHeight = scrDesktop.Height;
  }
  // Before the application is up, only the device's sizes are recorded. There is no vsync, clear,
  // log or window update.
  if (!appInitialized) {
    hooks.deviceSetDrawingSize(Width, Height);
    hooks.deviceSetTargetSize(Width, Height);
    return true;
  }
  scr_SetVSync(scrVSync);
  if (hooks.deviceExists()) hooks.deviceClear(COLOR_BUFFER_CLEAR);
  if (wndFullScreen)
    log_Add("Screen options changed to: " + u_IntToStr(scrWidth) + " x " + u_IntToStr(scrHeight) +
            " fullscreen");
  else
    log_Add("Screen options changed to: " + u_IntToStr(wndWidth) + " x " + u_IntToStr(wndHeight) +
            " windowed");
  // The window is rebuilt only while the main loop is working. The refresh rate then follows the
  // desktop and replaces the Refresh argument.
  if (appWork) {
    wnd_Update();
    scrRefresh = scrDesktop.Frequency;
  }
  return true;
}

void scr_SetVSync(bool VSync) {
  scrVSync = VSync;
  if (wnd_Backend().IsOpen()) wnd_Update();
}

void scr_CorrectResolution(uint16_t Width, uint16_t Height) {
  scrResW = Width;
  scrResH = Height;
  scrResCX = static_cast<float>(wndWidth / static_cast<double>(Width));
  scrResCY = static_cast<float>(wndHeight / static_cast<double>(Height));
  hooks.render2dSetClipSize(Width, Height);

  // The smaller scale wins for both axes. Example: a 1280x720 window with 800x600 gives CX 1.6 and
  // CY 1.2. Both become 1.2, and scrAddCX = round((1280 - 800*1.2)/2) = 160, so there are
  // 160-pixel bars on the left and right.
  if (scrResCX < scrResCY) {
    scrAddCX = 0;
    scrAddCY = platform::RoundToInt((wndHeight - Height * static_cast<double>(scrResCX)) / 2);
    scrResCY = scrResCX;
  } else {
    scrAddCX = platform::RoundToInt((wndWidth - Width * static_cast<double>(scrResCY)) / 2);
    scrAddCY = 0;
    scrResCX = scrResCY;
  }
  // An axis whose CORRECT flag is off drops its bars and stretches to fill the window on its own.
  // The aspect ratio holds only when both flags are set.
  if (!(appFlags & CORRECT_HEIGHT)) {
    scrResCY = static_cast<float>(wndHeight / static_cast<double>(Height));
    scrAddCY = 0;
  }
  if (!(appFlags & CORRECT_WIDTH)) {
    scrResCX = static_cast<float>(wndWidth / static_cast<double>(Width));
    scrAddCX = 0;
  }

  // The device draws the window divided by the scale. In the 1280x720 example that is 1280/1.2 =
  // 1067 by 600, so scrSubCX = 267 logical pixels lie under the bars.
  int32_t drawWidth = platform::RoundToInt(wndWidth / static_cast<double>(scrResCX));
  int32_t drawHeight = platform::RoundToInt(wndHeight / static_cast<double>(scrResCY));
  hooks.deviceSetDrawingSize(drawWidth, drawHeight);
  scrSubCX = drawWidth - Width;
  scrSubCY = drawHeight - Height;
  hooks.deviceSetCurrentMode();
}

void scr_SetViewPort() {
  // A render target takes its whole surface. Corrected 2D mode keeps the viewport between the
  // bars. Otherwise the viewport is the whole window.
  if (hooks.deviceDrawingToTarget()) {
    scrViewportX = 0;
    scrViewportY = 0;
    scrViewportW = hooks.deviceTargetWidth();
    scrViewportH = hooks.deviceTargetHeight();
  } else if (hooks.deviceMode2D() && (appFlags & CORRECT_RESOLUTION)) {
    scrViewportX = scrAddCX;
    scrViewportY = scrAddCY;
    scrViewportW = wndWidth - scrAddCX * 2;
    scrViewportH = wndHeight - scrAddCY * 2;
  } else {
    scrViewportX = 0;
    scrViewportY = 0;
    scrViewportW = wndWidth;
    scrViewportH = wndHeight;
  }
  // With correction on, 2D clipping works in logical pixels whichever viewport branch ran.
  if (appFlags & CORRECT_RESOLUTION)
    hooks.render2dSetClipSize(scrResW, scrResH);
  else
    hooks.render2dSetClipSize(scrViewportW, scrViewportH);
  hooks.deviceSetViewport(scrViewportX, scrViewportY, scrViewportW, scrViewportH);
}

}  // namespace zgl
