#include "engine/zgl_sound_openal.h"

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
  oalLibrary = platform::LibraryLoad(LIB_OPENAL);
  if (!oalLibrary) return false;
  TakeOpenALEntries(oalLibrary, Api);
  return true;
}

void oal_ReleaseLibrary() {
  platform::LibraryFree(oalLibrary);
  oalLibrary = nullptr;
}

bool InitOpenAL() { return oalLoader.Load(oal); }

void FreeOpenAL() { oalLoader.Release(); }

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
