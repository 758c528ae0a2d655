#include "engine/zgl_sound_openal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "engine/zgl_lib_loader.h"

namespace zgl {

zglTOpenALApi oal;
ALCdevice* oalDevice = nullptr;
ALCcontext* oalContext = nullptr;
float oalPosition[3] = {0, 0, 0};
float oalVelocity[3] = {0, 0, 0};
float oalOrientation[6] = {0, 0, -1, 0, 1, 0};
std::vector<uint32_t> oalSources;
std::vector<uint32_t*> oalSrcPtrs;
std::vector<int32_t> oalSrcState;

namespace {

platform::LibraryHandle oalLibrary = nullptr;

// OpenAL's ALSA output reports every failed step of opening a device through libasound's error
// handler, which prints a line of its own to standard error for each: a machine without a sound
// device got eight of them at every start. While OpenAL is loaded, ALSA's messages come here
// instead; the first is kept for the log and the rest are dropped. libasound is the one OpenAL
// loads itself, so its handler is the one it reports through; without it nothing changes.
constexpr const char* LIB_ALSA = "libasound.so.2";
using AlsaErrorHandler = void (*)(const char* File, int Line, const char* Function, int Error,
                                  const char* Format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler Handler);

platform::LibraryHandle alsaLibrary = nullptr;
AlsaSetErrorHandler alsaSetErrorHandler = nullptr;
std::mutex alsaErrorLock;  // OpenAL's mixing thread may report too
std::string alsaError;

void KeepAlsaError(const char*, int, const char*, int, const char* Format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, Format);
  std::vsnprintf(text, sizeof text, Format, arguments);
  va_end(arguments);
  std::lock_guard<std::mutex> hold(alsaErrorLock);
  if (alsaError.empty()) alsaError = text;
}

void CatchAlsaErrors() {
  alsaLibrary = platform::LibraryLoad(LIB_ALSA);
  alsaSetErrorHandler = reinterpret_cast<AlsaSetErrorHandler>(
      platform::LibrarySymbol(alsaLibrary, "snd_lib_error_set_handler"));
  if (alsaSetErrorHandler) alsaSetErrorHandler(KeepAlsaError);
}

// ALSA's own handler again, for whoever else in the process uses it.
void ReleaseAlsaErrors() {
  if (alsaSetErrorHandler) alsaSetErrorHandler(nullptr);
  alsaSetErrorHandler = nullptr;
  platform::LibraryFree(alsaLibrary);
  alsaLibrary = nullptr;
  std::lock_guard<std::mutex> hold(alsaErrorLock);
  alsaError.clear();
}

// OpenAL Soft also writes an error line of its own to standard error for each output it fails to
// open, which the log already tells (ALSA's report and the start-up's "Cannot open sound device").
// So while the engine holds the library, OpenAL logs nothing, unless the user asked for its log by
// a level or a log file of their own. OpenAL reads its level from the environment when it is first
// used, so it is set before the library is loaded, and taken back once the library is released.
constexpr const char* OAL_LOG_LEVEL = "ALSOFT_LOGLEVEL";
constexpr const char* OAL_LOG_FILE = "ALSOFT_LOGFILE";
bool oalLogSilenced = false;

void SilenceOpenALLog() {
  oalLogSilenced = !std::getenv(OAL_LOG_FILE) && platform::LibrarySettingDefault(OAL_LOG_LEVEL, "0");
}

void RestoreOpenALLog() {
  if (oalLogSilenced) platform::LibrarySettingClear(OAL_LOG_LEVEL);
  oalLogSilenced = false;
}

void TakeOpenALEntries(platform::LibraryHandle lib, zglTOpenALApi& api) {
  lib_Take(lib, api.alcGetString, "alcGetString");
  lib_Take(lib, api.alcOpenDevice, "alcOpenDevice");
  lib_Take(lib, api.alcCloseDevice, "alcCloseDevice");
  lib_Take(lib, api.alcCreateContext, "alcCreateContext");
  lib_Take(lib, api.alcMakeContextCurrent, "alcMakeContextCurrent");
  lib_Take(lib, api.alcDestroyContext, "alcDestroyContext");
  lib_Take(lib, api.alGetError, "alGetError");
  lib_Take(lib, api.alListenerfv, "alListenerfv");
  lib_Take(lib, api.alGenSources, "alGenSources");
  lib_Take(lib, api.alDeleteSources, "alDeleteSources");
  lib_Take(lib, api.alSourcei, "alSourcei");
  lib_Take(lib, api.alSourcef, "alSourcef");
  lib_Take(lib, api.alSourcefv, "alSourcefv");
  lib_Take(lib, api.alGetSourcei, "alGetSourcei");
  lib_Take(lib, api.alSourcePlay, "alSourcePlay");
  lib_Take(lib, api.alSourcePause, "alSourcePause");
  lib_Take(lib, api.alSourceStop, "alSourceStop");
  lib_Take(lib, api.alSourceRewind, "alSourceRewind");
  lib_Take(lib, api.alSourceQueueBuffers, "alSourceQueueBuffers");
  lib_Take(lib, api.alSourceUnqueueBuffers, "alSourceUnqueueBuffers");
  lib_Take(lib, api.alGenBuffers, "alGenBuffers");
  lib_Take(lib, api.alDeleteBuffers, "alDeleteBuffers");
  lib_Take(lib, api.alBufferData, "alBufferData");
}

}  // namespace

zglTOpenALLoader oalLoader{oal_LoadLibrary, oal_ReleaseLibrary};

bool oal_LoadLibrary(zglTOpenALApi& Api) {
  SilenceOpenALLog();
  oalLibrary = platform::LibraryLoad(LIB_OPENAL);
  if (!oalLibrary) {
    RestoreOpenALLog();
    return false;
  }
  CatchAlsaErrors();
  TakeOpenALEntries(oalLibrary, Api);
  return true;
}

void oal_ReleaseLibrary() {
  platform::LibraryFree(oalLibrary);
  oalLibrary = nullptr;
  ReleaseAlsaErrors();
  RestoreOpenALLog();
}

bool InitOpenAL() { return oalLoader.Load(oal); }

void FreeOpenAL() { oalLoader.Release(); }

std::string oal_TakeAlsaError() {
  std::lock_guard<std::mutex> hold(alsaErrorLock);
  return std::exchange(alsaError, std::string());
}

void oal_CreatePool() {
  oalSources.clear();
  for (int32_t count = OAL_POOL_MAX; count >= OAL_POOL_STEP; count -= OAL_POOL_STEP) {
    oal.alGetError();
    std::vector<uint32_t> sources(static_cast<size_t>(count));
    oal.alGenSources(count, sources.data());
    if (oal.alGetError() == AL_NO_ERROR) {
      oalSources = std::move(sources);
      break;
    }
  }
  oalSrcPtrs.assign(oalSources.size(), nullptr);
  oalSrcState.assign(oalSources.size(), 0);
}

void oal_FreePool() {
  if (!oalSources.empty()) oal.alDeleteSources(static_cast<ALsizei>(oalSources.size()), oalSources.data());
  oalSources.clear();
  oalSrcPtrs.clear();
  oalSrcState.clear();
}

int32_t oal_SourceState(uint32_t Source) {
  ALint state = 0;
  oal.alGetSourcei(Source, AL_SOURCE_STATE, &state);
  return state;
}

uint32_t oal_GetSource(uint32_t* Holder) {
  for (size_t i = 0; i < oalSources.size(); ++i) {
    if (oal_SourceState(oalSources[i]) == AL_PLAYING) continue;
    if (oalSrcPtrs[i] && oalSrcPtrs[i] != Holder) *oalSrcPtrs[i] = 0;
    oalSrcPtrs[i] = Holder;
    return oalSources[i];
  }
  return 0;
}

void oal_ForgetHolder(const uint32_t* Holder) {
  for (auto& holder : oalSrcPtrs)
    if (holder == Holder) holder = nullptr;
}

}  // namespace zgl
