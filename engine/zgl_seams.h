#pragma once
// The hooks through which the application core reaches the modules built above it (window,
// screen, device, textures, fonts, render targets, 2D engines, sound, video). The core calls them
// in its own fixed order at start-up, on every pass of the main loop and at shutdown; a module
// fills its hooks from the engine's start-up routine (zgl_StartUp) and never reorders anything.
// Every hook starts as a no-op: steps that answer a bool answer true, counts answer 0, so the core
// runs headless and in tests with nothing filled in.
#include <cstdint>
#include <functional>
#include <map>

namespace zgl {

// A list of resources the shutdown empties: the core logs "<name> to free: N" from Count and then
// calls FreeAll, which deletes the first entry until none is left.
struct zglTManagerSeam {
  std::function<int32_t()> Count = [] { return 0; };
  std::function<void()> FreeAll = [] {};
};

// The real sleep (u_Sleep).
void seam_Sleep(uint32_t Milliseconds);

struct zglTSeams {
  // ---- zgl_Init, in call order ----
  // Device: keep the requested multisampling level and stencil depth (oglFSAA, oglStencil).
  std::function<void(uint8_t FSAA, uint8_t StencilBits)> deviceRequest = [](uint8_t, uint8_t) {};
  // Screen: scr_Create; false ends start-up at once.
  std::function<bool()> screenCreate = [] { return true; };
  // Window: switch full screen on (the requested height reached the desktop height).
  std::function<void()> windowSetFullScreen = [] {};
  // Window: wnd_Create with the requested client size; false ends start-up at once.
  std::function<bool()> windowCreate = [] { return true; };
  // Device: d3d_Create; false ends start-up at once.
  std::function<bool()> deviceCreate = [] { return true; };
  // Sound: load the Ogg/Vorbis libraries (InitVorbis); false when one failed to load.
  std::function<bool()> oggLoad = [] { return true; };
  // Video: load the Theora library; false when it failed to load.
  std::function<bool()> theoraLoad = [] { return true; };
  // Window: show or hide the system cursor (wnd_ShowCursor with appShowCursor).
  std::function<void(bool Show)> windowShowCursor = [](bool) {};
  // Window: set the caption again from the stored caption (wnd_SetCaption of wndCaption).
  std::function<void()> windowApplyCaption = [] {};
  // Device: d3d_BeginScene; false while the device is lost or was just restored.
  std::function<bool()> deviceBeginScene = [] { return true; };
  // Device: d3d_EndScene.
  std::function<void()> deviceEndScene = [] {};

  // ---- app_Init ----
  // Textures: tex_CreateZero(4, 4, 0xFFFFFFFF, TEX_DEFAULT_2D) kept as managerZeroTexture.
  std::function<void()> textureCreateZero = [] {};

  // ---- every frame (app_Draw) and every pass (app_MainLoop) ----
  // Device: SetCurrentMode, re-apply the current projection.
  std::function<void()> deviceSetCurrentMode = [] {};
  // Screen: scr_Clear (flush the batch, clear the buffers the flag word chooses).
  std::function<void()> screenClear = [] {};
  // Screen: scr_Flush (flush the batch, end and present the scene, begin the next).
  std::function<void()> screenFlush = [] {};
  // Window: app_ProcessOS, mouse position and window messages.
  std::function<void()> windowProcessOS = [] {};
  // Joystick: joy_Proc (inert poll).
  std::function<void()> joystickProc = [] {};
  // Sound: snd_MainLoop, stream upkeep and auto-pause.
  std::function<void()> soundMainLoop = [] {};
  // Screen: scrVSync, vertical sync is on.
  std::function<bool()> screenVSync = [] { return false; };
  // Screen: scrRefresh, the refresh rate.
  std::function<int32_t()> screenRefresh = [] { return 0; };

  // ---- zgl_Enable / zgl_Disable ----
  // Device: switch the depth test (DEPTH_BUFFER) on or off.
  std::function<void(bool On)> deviceDepthTest = [](bool) {};
  // Device: switch depth writes (DEPTH_MASK) on or off.
  std::function<void(bool On)> deviceDepthMask = [](bool) {};
  // Screen: disabling the correction resets scrResCX/CY to 1 and scrAddCX/CY, scrSubCX/CY to 0.
  std::function<void()> screenResetCorrection = [] {};
  // Sound: the switches sndCanPlay and sndCanPlayFile.
  std::function<void(bool On)> soundCanPlay = [](bool) {};
  std::function<void(bool On)> soundCanPlayFile = [](bool) {};
  // 2D render: the switch render2dClip (CLIP_INVISIBLE).
  std::function<void(bool On)> renderClip = [](bool) {};

  // ---- zgl_Get: values owned by other modules, by query key (absent keys answer 0) ----
  // A getter may do work first (the screen's getters run scr_Init when it has not run).
  std::map<uint32_t, std::function<uintptr_t()>> query;

  // ---- zgl_Destroy, in call order ----
  zglTManagerSeam fonts;          // "Fonts to free: ", font_Del of the first
  zglTManagerSeam renderTargets;  // "Render Targets to free: ", rtarget_Del of the first
  // Textures: forget managerZeroTexture, so the zero texture is freed with the rest.
  std::function<void()> textureForgetZero = [] {};
  zglTManagerSeam textures;  // "Textures to free: ", tex_Del of the first
  // 2D sprite engine: sengine2d_Set(nil), sengine2d_ClearAll.
  std::function<void()> spriteEngineClearAll = [] {};
  zglTManagerSeam emitters;  // "Emitters2D to free: ", emitter2d_Free in list order
  // 2D particle engine: pengine2d_Set(nil), pengine2d_ClearAll.
  std::function<void()> particleEngineClearAll = [] {};
  // Sound: snd_Free (sounds, streams, OpenAL).
  std::function<void()> soundFree = [] {};
  zglTManagerSeam videos;                       // "Videos to free: ", video_Del of the first
  std::function<void()> screenDestroy = [] {};  // scr_Destroy
  std::function<void()> windowDestroy = [] {};  // wnd_Destroy
  std::function<void()> deviceDestroy = [] {};  // d3d_Destroy
  std::function<void()> oggUnload = [] {};      // free the Ogg/Vorbis libraries
  std::function<void()> theoraUnload = [] {};   // free the Theora library

  // ---- waiting ----
  // Sleep of the paused main loop (u_Sleep by default); tests put a fake clock step here.
  std::function<void(uint32_t Milliseconds)> sleep = seam_Sleep;
};

// The hooks in use. zgl_StartUp puts fresh defaults here before the modules fill them.
extern zglTSeams seams;

}  // namespace zgl
