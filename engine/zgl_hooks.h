#pragma once
// The one table of hooks through which a module reaches the modules built above it: the
// application core reaches the window, screen, device, textures, fonts, render targets, 2D
// engines, sound and video; the screen reaches the device, and the device its render targets.
// The callers run the hooks in their own fixed order at start-up, on every pass of the main loop
// and at shutdown; a module fills its hooks from its start-up step (see zgl_startup.h) and never
// reorders anything. Every hook starts as a no-op: steps that answer a bool answer true, counts
// answer 0, so the engine runs headless and in tests with nothing filled in.
//
// Naming: a hook is the module that answers it followed by what it does, in lower camel case:
// `<module><Verb>` for a step (deviceCreate, screenClear), `<module><Noun>` for a question
// (deviceExists, screenVSync), `<module>Manager` for a list the shutdown empties (fontManager).
// The modules are window, screen, joystick, device, render2d, texture, font, renderTarget,
// spriteEngine, particleEngine, emitter, sound, ogg, theora, video and clock. The zgl_Get answers
// are the one keyed table, query, where each module sets the keys whose values it owns.
#include <cstdint>
#include <functional>
#include <map>

namespace zgl {

// A list of resources the shutdown empties: the core logs "<name> to free: N" from Count and then
// calls FreeAll, which deletes the first entry until none is left.
struct zglTManagerHook {
  std::function<int32_t()> Count = [] { return 0; };
  std::function<void()> FreeAll = [] {};
};

// The real sleep (the platform clock's, as u_Sleep).
void hook_Sleep(uint32_t Milliseconds);

struct zglTHooks {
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
  // Window: waits, at most about a refresh of its display, until a frame drawn now would be shown
  // (the window has taken the one before); false when it has not.
  std::function<bool()> windowAwaitFrame = [] { return true; };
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
  std::function<void(bool On)> render2dSetClip = [](bool) {};

  // ---- a device reset (d3d_Restore) ----
  // Render targets live in default-pool textures, which a reset loses: their module releases them
  // before the reset and makes them again, with their saved contents, after it.
  std::function<void()> renderTargetRelease = [] {};
  std::function<void()> renderTargetRecreate = [] {};

  // ---- what the screen and the window need of the drawing device ----
  // Until the device fills these they do nothing, so the screen runs without a device.
  std::function<bool()> deviceExists = [] { return false; };
  // 2D render: flush the 2D batch.
  std::function<void()> render2dFlush = [] {};
  // Clear the buffers the flags choose (COLOR_BUFFER_CLEAR, DEPTH_BUFFER_CLEAR,
  // STENCIL_BUFFER_CLEAR) through the immediate-mode clear.
  std::function<void(uint32_t Flags)> deviceClear = [](uint32_t) {};
  // End and present the scene, begin the next.
  std::function<void()> devicePresent = [] {};
  // Reset with the window's new size.
  std::function<bool()> deviceRestore = [] { return true; };
  std::function<void(int32_t Width, int32_t Height)> deviceSetDrawingSize = [](int32_t, int32_t) {};
  std::function<void(int32_t Width, int32_t Height)> deviceSetTargetSize = [](int32_t, int32_t) {};
  // 2D render: the clip rectangle's width and height (its right and bottom edges follow).
  std::function<void(int32_t Width, int32_t Height)> render2dSetClipSize = [](int32_t, int32_t) {};
  std::function<void(int32_t X, int32_t Y, int32_t W, int32_t H)> deviceSetViewport = [](int32_t, int32_t,
                                                                                         int32_t, int32_t) {};
  std::function<bool()> deviceDrawingToTarget = [] { return false; };
  std::function<int32_t()> deviceTargetWidth = [] { return 0; };
  std::function<int32_t()> deviceTargetHeight = [] { return 0; };
  std::function<bool()> deviceMode2D = [] { return true; };

  // ---- zgl_Get: values owned by other modules, by query key (absent keys answer 0) ----
  // A getter may do work first (the screen's getters run scr_Init when it has not run).
  std::map<uint32_t, std::function<uintptr_t()>> query;

  // ---- zgl_Destroy, in call order ----
  zglTManagerHook fontManager;          // "Fonts to free: ", font_Del of the first
  zglTManagerHook renderTargetManager;  // "Render Targets to free: ", rtarget_Del of the first
  // Textures: forget managerZeroTexture, so the zero texture is freed with the rest.
  std::function<void()> textureForgetZero = [] {};
  zglTManagerHook textureManager;  // "Textures to free: ", tex_Del of the first
  // 2D sprite engine: sengine2d_Set(nil), sengine2d_ClearAll.
  std::function<void()> spriteEngineClearAll = [] {};
  zglTManagerHook emitterManager;  // "Emitters2D to free: ", emitter2d_Free in list order
  // 2D particle engine: pengine2d_Set(nil), pengine2d_ClearAll.
  std::function<void()> particleEngineClearAll = [] {};
  // Sound: snd_Free (sounds, streams, OpenAL).
  std::function<void()> soundFree = [] {};
  zglTManagerHook videoManager;                 // "Videos to free: ", video_Del of the first
  std::function<void()> screenDestroy = [] {};  // scr_Destroy
  std::function<void()> windowDestroy = [] {};  // wnd_Destroy
  std::function<void()> deviceDestroy = [] {};  // d3d_Destroy
  std::function<void()> oggUnload = [] {};      // free the Ogg/Vorbis libraries
  std::function<void()> theoraUnload = [] {};   // free the Theora library

  // ---- waiting ----
  // Sleep of the paused main loop (u_Sleep by default); tests put a fake clock step here.
  std::function<void(uint32_t Milliseconds)> clockSleep = hook_Sleep;
};

// The hooks in use. zgl_StartUp puts fresh defaults here before the modules fill them.
extern zglTHooks hooks;

}  // namespace zgl
