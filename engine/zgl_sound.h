#pragma once
// Sound through OpenAL: whole sounds decoded into one buffer each and played on channels that
// borrow sources from a shared pool; streamed sound (music, long ambient loops) on eight slots,
// each with a source, two buffers that take turns and a worker thread that decodes ahead; and the
// pausing of everything while the window has lost the focus.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_formats.h"
#include "engine/zgl_threads.h"
#include "engine/zgl_types.h"

namespace zgl {

// Sample formats a reader delivers.
constexpr uint32_t SND_FORMAT_MONO8 = 1;
constexpr uint32_t SND_FORMAT_MONO16 = 2;
constexpr uint32_t SND_FORMAT_STEREO8 = 3;
constexpr uint32_t SND_FORMAT_STEREO16 = 4;

constexpr float SND_VOLUME_DEFAULT = -1;
// The nil sound argument: all sounds, or streams.
constexpr std::nullptr_t SND_SOUNDS = nullptr;
constexpr std::nullptr_t SND_STREAM = nullptr;
constexpr int32_t SND_ALL_SOURCES = -1;
constexpr int32_t SND_ALL_SOURCES_LOOPED = -2;
constexpr int32_t SND_ALL_STREAMS = -3;
constexpr int32_t SND_ALL_STREAMS_LOOPED = -4;
constexpr int32_t SND_STATE_PLAYING = 1;
constexpr int32_t SND_STATE_LOOPED = 2;
constexpr int32_t SND_STATE_PERCENT = 3;
constexpr int32_t SND_STATE_TIME = 4;
constexpr int32_t SND_INFO_DURATION = 5;
// Stream slots, numbered 1..SND_MAX.
constexpr int32_t SND_MAX = 8;

struct zglTSoundChannel {
  uint32_t Source = 0;  // pool source, 0 until the channel first plays
  float Speed = 0;
  float Volume = 0;
  struct {
    float X = 0, Y = 0, Z = 0;
  } Position;
};

struct zglTSound {
  uint32_t Buffer = 0;
  int32_t SourceCount = 0;
  std::vector<zglTSoundChannel> Channel;
  void* Data = nullptr;  // decoded PCM, freed once uploaded
  uint32_t Size = 0;
  double Duration = 0;  // milliseconds
  uint32_t Frequency = 0;
  zglTSound* prev = nullptr;
  zglTSound* next = nullptr;
};
using zglPSound = zglTSound*;

struct zglTSoundManager {
  struct {
    int32_t Items = 0;
  } Count;
  zglTSound First;  // sentinel; sounds follow it in load order
};

// One streamed sound on a slot, shared by the stream code and its decoder. The flags are read by
// the other thread without the slot's lock, so they are atomic.
struct zglTSoundStream {
  void* _data = nullptr;  // the decoder's private data (zgl_GetMem block)
  zglTFile _file = FILE_ERROR;
  zglTMemory _memory;
  zglTSoundDecoder* _decoder = nullptr;
  std::atomic<bool> _playing{false};
  std::atomic<bool> _paused{false};
  std::atomic<bool> _waiting{false};  // paused by the loss of focus
  double _complete = 0;               // milliseconds played (under the slot's lock)
  double _lastTime = 0;               // clock of the last update of _complete
  int32_t ID = 0;
  void* Buffer = nullptr;  // decode buffer (zgl_GetMem block)
  uint32_t BufferSize = 0;
  uint32_t Bits = 0;
  uint32_t Frequency = 0;
  uint32_t Channels = 0;
  double Duration = 0;  // milliseconds
  bool Loop = false;
};

extern zglTSoundManager managerSound;
extern std::atomic<bool> sndInitialized;
extern bool sndCanPlay;
extern bool sndCanPlayFile;
extern float sndVolume;  // default volume of sounds
extern float sfVolume;   // default volume of streams
extern bool sndAutoPaused;

// Stream slots, index 1..SND_MAX (index 0 unused).
extern zglTSoundStream sfStream[SND_MAX + 1];
extern float sfVolumes[SND_MAX + 1];
// A pending seek in milliseconds, served by the slot's worker; nothing in the engine sets one.
extern std::atomic<double> sfSeek[SND_MAX + 1];
extern uint32_t sfSource[SND_MAX + 1];
extern uint32_t sfBuffers[SND_MAX + 1][2];
extern zglTThread sfThread[SND_MAX + 1];
extern zglTCriticalSection sfCS[SND_MAX + 1];
extern zglTEvent sfEvent[SND_MAX + 1];
// How many streams each slot has started: a caller that keeps a stream ID keeps this count with it
// and so knows whether the slot still plays its stream or has gone on to another.
extern uint32_t sfStarts[SND_MAX + 1];

bool snd_Init();
void snd_Free();
zglTSound* snd_Add(int32_t SourceCount);
void snd_Del(zglTSound*& Sound);
void snd_Create(zglTSound& Sound, uint32_t Format);
zglTSound* snd_LoadFromFile(const std::string& FileName, int32_t SourceCount = 8);
int32_t snd_Play(zglTSound* Sound, bool Loop = false, float X = 0, float Y = 0, float Z = 0,
                 float Volume = SND_VOLUME_DEFAULT);
void snd_Stop(zglTSound* Sound, int32_t ID);
void snd_SetVolume(zglTSound* Sound, int32_t ID, float Volume);
int32_t snd_Get(zglTSound* Sound, int32_t ID, int32_t What);
// Per-pass upkeep: stream time keeping, then auto-pause by the window's focus when the engine's
// auto-pause switch is on.
void snd_MainLoop();
// The auto-pause step with the focus given (snd_MainLoop passes the window's).
void snd_AutoPause(bool Focused);

int32_t snd_PlayFile(const std::string& FileName, bool Loop = false, float Volume = SND_VOLUME_DEFAULT);
void snd_PlayStream(int32_t ID, bool Loop, float Volume);
void snd_PauseStream(int32_t ID);
void snd_ResumeStream(int32_t ID);
void snd_StopStream(int32_t ID);
int32_t snd_GetStreamID();
// The start count of a slot (0 for an ID outside 1..SND_MAX).
uint32_t snd_StreamStarts(int32_t ID);
void snd_ProcStream(void* Data);

// Fills the engine's sound hooks: the Ogg/Vorbis libraries at start-up and shutdown, the per-pass
// upkeep, snd_Free at shutdown and the two play switches.
void snd_StartUp();

}  // namespace zgl
