/*
 * Holds the engine's entry points. zgl_Reg routes each key to a callback slot, to the texture or
 * sound format list, or to a decoder list. zgl_Get answers its own keys first and passes the rest
 * to the getters in hooks.query. zgl_Init runs start-up through the hooks, calls app_PInit and
 * app_PLoop between deviceBeginScene and deviceEndScene, then runs zgl_Destroy, which logs and
 * frees every manager before closing the log last.
 */
#include "engine/zgl_main.h"

#include <cstdlib>
#include <cstring>

#include "engine/zgl_application.h"
#include "engine/zgl_formats.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_lib_theora.h"
#include "engine/zgl_log.h"
#include "engine/zgl_resources.h"
#include "engine/zgl_timers.h"
#include "engine/zgl_utils.h"
#include "platform/folders.h"
#include "platform/rounding.h"

namespace zgl {

namespace {

// Turns an untyped registration pointer back into the key's function-pointer type by dropping
// const and reinterpreting it; the zgl_Reg template makes the opposite cast, so the function
// passed must have the key's signature.
template <class TProc>
TProc AsProc(const void* UserData) {
  return reinterpret_cast<TProc>(const_cast<void*>(UserData));
}

// The three steps of a reader's registration: the extension opens the pending entry (again, when
// repeated), the file loader goes into it, the memory loader completes it.
enum class FormatStep { Extension, FileLoader, MemLoader };

// A loader step is dropped when List.Pending() has no entry, so each reader must be given in the
// order extension, file loader, memory loader.
template <class TFormat>
void RegFormat(zglTFormatList<TFormat>& List, FormatStep Step, const void* UserData) {
  if (Step == FormatStep::Extension) {
    // A null extension is ignored. Any other extension is stored upper-cased.
    if (UserData) List.Begin(u_StrUp(static_cast<const char*>(UserData)));
    return;
  }
  TFormat* entry = List.Pending();
  if (!entry) return;
  if (Step == FormatStep::FileLoader) {
    entry->FileLoader = AsProc<decltype(entry->FileLoader)>(UserData);
  } else {
    entry->MemLoader = AsProc<decltype(entry->MemLoader)>(UserData);
    // The memory loader is the last step, so only it completes the entry.
    List.Complete();
  }
}

// Key 275: the decoder goes to every complete sound format whose extension equals its own.
void RegSoundDecoder(const void* UserData) {
  // A null decoder is ignored. Only formats already in sndFormats get the decoder, and every one
  // whose extension matches does. A later decoder for the same extension replaces the earlier one.
  auto* decoder = static_cast<zglTSoundDecoder*>(const_cast<void*>(UserData));
  if (!decoder) return;
  for (int32_t i = 0; i < sndFormats.Count; ++i)
    if (sndFormats.Formats[i].Extension == decoder->Ext) sndFormats.Formats[i].Decoder = decoder;
}

// The values the engine answers itself; false for keys that other modules answer.
bool OwnQuery(uint32_t What, uintptr_t& Result) {
  switch (What) {
    case ENGINE_VERSION:
      Result = ENGINE_VERSION_NUMBER;
      return true;
    case ENGINE_VERSION_STRING:
      Result = reinterpret_cast<uintptr_t>(ENGINE_VERSION_TEXT);
      return true;
    case ENGINE_VERSION_DATE:
      Result = reinterpret_cast<uintptr_t>(ENGINE_DATE_TEXT);
      return true;
    case DIRECTORY_APPLICATION:
      // Both folders are read again on each query, so the returned pointer is into strings that
      // the next zgl_GetSysDir call overwrites.
      zgl_GetSysDir();
      Result = reinterpret_cast<uintptr_t>(appWorkDir.c_str());
      return true;
    case DIRECTORY_HOME:
      zgl_GetSysDir();
      Result = reinterpret_cast<uintptr_t>(appHomeDir.c_str());
      return true;
    case LOG_FILENAME:
      // Gives the address of logFile only while appWork is false, so a program can store a name
      // before the log opens; once the main loop has started the answer is 0.
      Result = appWork ? 0 : reinterpret_cast<uintptr_t>(&logFile);
      return true;
    case RENDER_FPS:
      Result = appFPS;
      return true;
    case MANAGER_TIMER:
      Result = reinterpret_cast<uintptr_t>(&managerTimer);
      return true;
  }
  return false;
}

// Zero counts write no line.
void LogCount(const char* What, int32_t Count) {
  if (Count != 0) log_Add(std::string(What) + u_IntToStr(Count));
}

// Logs the count line of a manager and empties it.
void FreeManager(const char* What, const zglTManagerHook& Manager) {
  // The count is taken before FreeAll, since the manager is empty afterwards.
  LogCount(What, Manager.Count());
  Manager.FreeAll();
}

// A library that fails to load is only logged; start-up goes on without it.
void InitSoundVideo() {
  if (hooks.oggLoad())
    log_Add("Ogg: Initialized");
  else
    log_Add(std::string("Ogg: Error while loading libraries: ") + LIB_OGG + ", " + LIB_VORBIS + ", " +
            LIB_VORBISFILE);
  if (hooks.theoraLoad())
    log_Add("Theora: Initialized");
  else
    log_Add(std::string("Theora: Error while loading library: ") + LIB_THEORA);
}

}  // namespace

bool zgl_Init(uint8_t FSAA, uint8_t StencilBits) {
  hooks.deviceRequest(FSAA, StencilBits);
  zgl_GetSysDir();
  // The log opens before any screen, window or device step, so those steps can log why they
  // failed.
  log_Init((appFlags & APP_USE_LOG) != 0);
  if (!hooks.screenCreate()) return false;
  appInitialized = true;
  const auto windowHeight = static_cast<int32_t>(zgl_Get(WINDOW_HEIGHT));
  const auto desktopHeight = static_cast<int32_t>(zgl_Get(DESKTOP_HEIGHT));
  // A window as tall as the desktop or taller is switched to full screen before the window is
  // created.
  if (windowHeight >= desktopHeight) hooks.windowSetFullScreen();
  if (!hooks.windowCreate()) return false;
  if (!hooks.deviceCreate()) return false;
  InitSoundVideo();
  hooks.windowShowCursor(appShowCursor);
  hooks.windowApplyCaption();

  // Set before the callbacks run, so from here on LOG_FILENAME answers 0.
  appWork = true;
  hooks.deviceBeginScene();
  if (app_PInit) app_PInit();
  if (app_PLoop) app_PLoop();
  hooks.deviceEndScene();
  // Shutdown runs after the loop returns, and the result is true whatever the callbacks did.
  zgl_Destroy();
  return true;
}

void zgl_Destroy() {
  // A zero work time would divide by zero, so no average line is written then.
  if (appWorkTime != 0) {
    const double average = static_cast<double>(appFPSAll) / appWorkTime;
    log_Add("Average FPS: " + u_IntToStr(platform::RoundToInt(average)));
  }
  // The exit callback runs before res_Free, while the program's resources still exist.
  if (app_PExit) app_PExit();
  res_Free();

  LogCount("Timers to free: ", managerTimer.Count);
  // Stops once the count reaches zero or the list has no first node.
  while (managerTimer.Count > 0 && managerTimer.First.next) {
    zglPTimer first = managerTimer.First.next;
    timer_Del(first);
  }

  FreeManager("Fonts to free: ", hooks.fontManager);
  FreeManager("Render Targets to free: ", hooks.renderTargetManager);
  hooks.textureForgetZero();
  FreeManager("Textures to free: ", hooks.textureManager);
  hooks.spriteEngineClearAll();
  FreeManager("Emitters2D to free: ", hooks.emitterManager);
  hooks.particleEngineClearAll();
  hooks.soundFree();
  FreeManager("Videos to free: ", hooks.videoManager);
  hooks.screenDestroy();
  hooks.windowDestroy();
  hooks.deviceDestroy();
  hooks.oggUnload();
  hooks.theoraUnload();

  appInitialized = false;
  log_Add("End");
  // The log closes last, so every step above can still write to it.
  log_Close();
}

// Only clears the flag; the loop ends when it next checks appWork.
void zgl_Exit() { appWork = false; }

void zgl_Reg(uint32_t What, const void* UserData) {
  switch (What) {
    case SYS_APP_INIT:
      // Only the init, loop and close-query keys fall back to a default when given null; the other
      // keys store null and so unregister their callback.
      app_PInit = UserData ? AsProc<zglTProc>(UserData) : app_Init;
      break;
    case SYS_APP_LOOP:
      app_PLoop = UserData ? AsProc<zglTProc>(UserData) : app_MainLoop;
      break;
    case SYS_LOAD:
      app_PLoad = AsProc<zglTProc>(UserData);
      break;
    case SYS_DRAW:
      app_PDraw = AsProc<zglTProc>(UserData);
      break;
    case SYS_UPDATE:
      app_PUpdate = AsProc<zglTUpdateProc>(UserData);
      break;
    case SYS_EXIT:
      app_PExit = AsProc<zglTProc>(UserData);
      break;
    case SYS_ACTIVATE:
      app_PActivate = AsProc<zglTActivateProc>(UserData);
      break;
    case SYS_CLOSE_QUERY:
      app_PCloseQuery = UserData ? AsProc<zglTCloseQueryProc>(UserData) : app_CloseQuery;
      break;
    case SYS_FULL_SCREEN:
      app_PFullScreen = AsProc<zglTFullScreenProc>(UserData);
      break;
    case INPUT_MOUSE_MOVE:
      mouse_PMove = AsProc<zglTMouseMoveProc>(UserData);
      break;
    case INPUT_MOUSE_PRESS:
      mouse_PPress = AsProc<zglTMouseButtonProc>(UserData);
      break;
    case INPUT_MOUSE_RELEASE:
      mouse_PRelease = AsProc<zglTMouseButtonProc>(UserData);
      break;
    case INPUT_MOUSE_WHEEL:
      mouse_PWheel = AsProc<zglTMouseWheelProc>(UserData);
      break;
    case INPUT_KEY_PRESS:
      key_PPress = AsProc<zglTKeyProc>(UserData);
      break;
    case INPUT_KEY_RELEASE:
      key_PRelease = AsProc<zglTKeyProc>(UserData);
      break;
    case INPUT_KEY_CHAR:
      key_PInputChar = AsProc<zglTKeyCharProc>(UserData);
      break;
    case TEX_FORMAT_EXTENSION:
      RegFormat(texFormats, FormatStep::Extension, UserData);
      break;
    case TEX_FORMAT_FILE_LOADER:
      RegFormat(texFormats, FormatStep::FileLoader, UserData);
      break;
    case TEX_FORMAT_MEM_LOADER:
      RegFormat(texFormats, FormatStep::MemLoader, UserData);
      break;
    case TEX_CURRENT_EFFECT:
      tex_CalcCustomEffect = AsProc<zglTTextureEffect>(UserData);
      break;
    case SND_FORMAT_EXTENSION:
      RegFormat(sndFormats, FormatStep::Extension, UserData);
      break;
    case SND_FORMAT_FILE_LOADER:
      RegFormat(sndFormats, FormatStep::FileLoader, UserData);
      break;
    case SND_FORMAT_MEM_LOADER:
      RegFormat(sndFormats, FormatStep::MemLoader, UserData);
      break;
    case SND_FORMAT_DECODER:
      RegSoundDecoder(UserData);
      break;
    case VIDEO_FORMAT_DECODER:
      // Each call appends, so the same decoder registered twice appears twice.
      videoDecoders.push_back(static_cast<zglTVideoDecoder*>(const_cast<void*>(UserData)));
      break;
  }
}

uintptr_t zgl_Get(uint32_t What) {
  uintptr_t result = 0;
  if (OwnQuery(What, result)) return result;
  auto getter = hooks.query.find(What);
  // A key with no getter, or with an empty one, gives 0.
  return getter != hooks.query.end() && getter->second ? getter->second() : 0;
}

void zgl_Enable(uint32_t What) {
  appFlags |= What;
  if (What & DEPTH_BUFFER) hooks.deviceDepthTest(true);
  if (What & DEPTH_MASK) hooks.deviceDepthMask(true);
  // Enabling CORRECT_RESOLUTION also sets CORRECT_WIDTH and CORRECT_HEIGHT. zgl_Disable clears
  // those two bits only if they are passed themselves.
  if (What & CORRECT_RESOLUTION) appFlags |= CORRECT_WIDTH | CORRECT_HEIGHT;
  if (What & APP_USE_AUTOPAUSE) appAutoPause = true;
  // Only sets appLog; the file is opened by log_Init.
  if (What & APP_USE_LOG) appLog = true;
  if (What & SND_CAN_PLAY) hooks.soundCanPlay(true);
  if (What & SND_CAN_PLAY_FILE) hooks.soundCanPlayFile(true);
  if (What & CLIP_INVISIBLE) hooks.render2dSetClip(true);
}

void zgl_Disable(uint32_t What) {
  appFlags &= ~What;
  if (What & DEPTH_BUFFER) hooks.deviceDepthTest(false);
  if (What & DEPTH_MASK) hooks.deviceDepthMask(false);
  if (What & CORRECT_RESOLUTION) hooks.screenResetCorrection();
  if (What & APP_USE_AUTOPAUSE) appAutoPause = false;
  if (What & APP_USE_LOG) appLog = false;
  if (What & SND_CAN_PLAY) hooks.soundCanPlay(false);
  if (What & SND_CAN_PLAY_FILE) hooks.soundCanPlayFile(false);
  if (What & CLIP_INVISIBLE) hooks.render2dSetClip(false);
}

// std::calloc returns zero-filled memory, which is what makes engine records start at zero.
void zgl_GetMem(void*& Mem, uint32_t Size) { Mem = Size == 0 ? nullptr : std::calloc(Size, 1); }

void zgl_FreeMem(void*& Mem) {
  std::free(Mem);
  // Clearing the pointer means a second call frees nullptr, which std::free ignores.
  Mem = nullptr;
}

void zgl_GetSysDir() {
  appWorkDir = platform::ProgramFolder();
  appHomeDir = platform::AppDataFolder();
}

}  // namespace zgl
