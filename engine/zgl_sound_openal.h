#pragma once
// OpenAL loaded by name at run time, the device and context, the listener, and the pool of
// sources that serves the channels of every loaded sound. The entry points live in a table that
// the sound code calls through, so a test can put a recording fake behind them.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zgl {

constexpr const char* LIB_OPENAL = "libopenal.so.1";
// The device opened first; the default device is the fallback.
constexpr const char* OAL_PREFERRED_DEVICE = "Generic Software";
// The pool's first try; each failure tries this many fewer, down to this many.
constexpr int32_t OAL_POOL_MAX = 64;
constexpr int32_t OAL_POOL_STEP = 8;

struct zglTOpenALApi {
  decltype(&::alcGetString) alcGetString = nullptr;
  decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
  decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
  decltype(&::alcCreateContext) alcCreateContext = nullptr;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
  decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
  decltype(&::alGetError) alGetError = nullptr;
  decltype(&::alListenerfv) alListenerfv = nullptr;
  decltype(&::alGenSources) alGenSources = nullptr;
  decltype(&::alDeleteSources) alDeleteSources = nullptr;
  decltype(&::alSourcei) alSourcei = nullptr;
  decltype(&::alSourcef) alSourcef = nullptr;
  decltype(&::alSourcefv) alSourcefv = nullptr;
  decltype(&::alGetSourcei) alGetSourcei = nullptr;
  decltype(&::alSourcePlay) alSourcePlay = nullptr;
  decltype(&::alSourcePause) alSourcePause = nullptr;
  decltype(&::alSourceStop) alSourceStop = nullptr;
  decltype(&::alSourceRewind) alSourceRewind = nullptr;
  decltype(&::alSourceQueueBuffers) alSourceQueueBuffers = nullptr;
  decltype(&::alSourceUnqueueBuffers) alSourceUnqueueBuffers = nullptr;
  decltype(&::alGenBuffers) alGenBuffers = nullptr;
  decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
  decltype(&::alBufferData) alBufferData = nullptr;
};

// The entry points in use. InitOpenAL fills them from the library; a test may fill them itself.
extern zglTOpenALApi oal;

extern ALCdevice* oalDevice;
extern ALCcontext* oalContext;
extern float oalPosition[3];
extern float oalVelocity[3];
extern float oalOrientation[6];

// The source pool: the source names, for each the channel field that holds it (or nil), and the
// state each had when sound was auto-paused.
extern std::vector<uint32_t> oalSources;
extern std::vector<uint32_t*> oalSrcPtrs;
extern std::vector<int32_t> oalSrcState;

// How the entry points are had: by default the library is loaded by name and `oal` filled from it.
// A test may put its own pair here (a recording fake, or a load that fails).
struct zglTOpenALLoader {
  bool (*Load)(zglTOpenALApi& Api);
  void (*Release)();
};
extern zglTOpenALLoader oalLoader;
// The library loaded by name (LIB_OPENAL); false when it does not load. While it is loaded, ALSA
// reports to the engine and OpenAL's own log is off, unless the user set its level or log file.
bool oal_LoadLibrary(zglTOpenALApi& Api);
void oal_ReleaseLibrary();

// Fills `oal` through oalLoader; false when that fails.
bool InitOpenAL();
// Releases what InitOpenAL took (the table keeps its last entries).
void FreeOpenAL();
// The first message ALSA reported while the library was loaded (it goes to no stream of its own),
// "" when none; the next call answers only what came after.
std::string oal_TakeAlsaError();

// Generates the pool: OAL_POOL_MAX sources, or OAL_POOL_STEP fewer each time OpenAL refuses, down
// to OAL_POOL_STEP; an empty pool when even that fails. Sizes the holder and state arrays alike.
void oal_CreatePool();
// Deletes the pool's sources and empties the arrays.
void oal_FreePool();
// A pool source for the channel whose Source field is at `Holder`: the first that is not playing;
// its previous holder loses it (its field becomes 0). 0 when every pool source plays.
uint32_t oal_GetSource(uint32_t* Holder);
// Forgets a holder field: its channel is going away, so nothing may write to it again.
void oal_ForgetHolder(const uint32_t* Holder);

// The state of a source (AL_PLAYING, AL_PAUSED, ...).
int32_t oal_SourceState(uint32_t Source);

}  // namespace zgl
