/*
 * Drives OpenAL along two paths. Sounds are whole buffers in a linked list headed by the sentinel
 * managerSound.First, and their channels borrow sources from the shared pool when played. Streams
 * live in slots 1 to SND_MAX, each with its own source, two buffers, lock, event and worker
 * thread. snd_PlayFile picks a free slot and opens a decoder; snd_PlayStream queues the first
 * buffers and starts the worker, which refills played buffers, serves seeks and counts out the
 * end. Calls that check sndInitialized do nothing until snd_Init has succeeded, and snd_Free tears
 * everything down in reverse.
 */
#include "engine/zgl_sound.h"

#include "engine/zgl_application.h"
#include "engine/zgl_file.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_lib_ogg.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sound_openal.h"
#include "engine/zgl_timers.h"
#include "engine/zgl_utils.h"
#include "platform/rounding.h"
#include "platform/threads.h"

namespace zgl {

zglTSoundManager managerSound;
std::atomic<bool> sndInitialized{false};
bool sndCanPlay = true;
bool sndCanPlayFile = true;
float sndVolume = 1;
float sfVolume = 1;
bool sndAutoPaused = false;

// Stream arrays are indexed by slot ID from 1 to SND_MAX, and entry 0 is never used.
zglTSoundStream sfStream[SND_MAX + 1];
float sfVolumes[SND_MAX + 1];
// The seek the slot's worker should serve. A value of 0 or less means none is pending.
std::atomic<double> sfSeek[SND_MAX + 1];
uint32_t sfSource[SND_MAX + 1];
uint32_t sfBuffers[SND_MAX + 1][2];
zglTThread sfThread[SND_MAX + 1];
zglTCriticalSection sfCS[SND_MAX + 1];
zglTEvent sfEvent[SND_MAX + 1];
// How many times each slot has been started, as snd_StreamStarts reports.
uint32_t sfStarts[SND_MAX + 1];

namespace {

// The worker of a slot has returned from its body (it no longer touches the slot).
std::atomic<bool> sfEnded[SND_MAX + 1];

std::string Quoted(const std::string& Text) { return "\"" + Text + "\""; }

bool IsStreamID(int32_t ID) { return ID >= 1 && ID <= SND_MAX; }

// An unknown format maps to 0, which snd_LoadFromFile treats as a failed load.
ALenum AlFormat(uint32_t Format) {
  switch (Format) {
    case SND_FORMAT_MONO8:
      return AL_FORMAT_MONO8;
    case SND_FORMAT_MONO16:
      return AL_FORMAT_MONO16;
    case SND_FORMAT_STEREO8:
      return AL_FORMAT_STEREO8;
    case SND_FORMAT_STEREO16:
      return AL_FORMAT_STEREO16;
    default:
      return 0;
  }
}

// Channels times bytes per sample. An unknown format gives 0, which makes snd_Create skip the
// duration.
uint32_t BytesPerFrame(uint32_t Format) {
  switch (Format) {
    case SND_FORMAT_MONO8:
      return 1;
    case SND_FORMAT_MONO16:
    case SND_FORMAT_STEREO8:
      return 2;
    case SND_FORMAT_STEREO16:
      return 4;
    default:
      return 0;
  }
}

// Streams are always 16-bit.
ALenum StreamFormat(uint32_t Channels) { return Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

bool SourcePlaying(uint32_t Source) { return Source != 0 && oal_SourceState(Source) == AL_PLAYING; }

bool SourceLooping(uint32_t Source) {
  if (Source == 0) return false;
  ALint looping = 0;
  oal.alGetSourcei(Source, AL_LOOPING, &looping);
  return looping == AL_TRUE;
}

// ---- sounds ----

void StopChannel(zglTSoundChannel& Channel) {
  // A channel that never got a source has nothing to stop.
  if (Channel.Source == 0) return;
  oal.alSourceStop(Channel.Source);
  oal.alSourceRewind(Channel.Source);
  // Detaching the buffer leaves the source free for reuse and lets the sound's buffer be deleted,
  // since OpenAL refuses to delete a buffer still attached to a source.
  oal.alSourcei(Channel.Source, AL_BUFFER, 0);
}

void SetChannelVolume(zglTSoundChannel& Channel, float Volume) {
  Channel.Volume = Volume;
  if (Channel.Source != 0) oal.alSourcef(Channel.Source, AL_GAIN, Volume);
}

// Applies Action to channel ID of Sound, to all its channels (-1) or to its looping ones (-2).
template <class TAction>
void ForChannels(zglTSound& Sound, int32_t ID, TAction Action) {
  // A valid channel index wins. Otherwise ID is read as a selector, and any other value, such as 5
  // on a 3-channel sound, touches nothing.
  if (ID >= 0 && ID < Sound.SourceCount) {
    Action(Sound.Channel[ID]);
    return;
  }
  for (zglTSoundChannel& channel : Sound.Channel)
    if (ID == SND_ALL_SOURCES || (ID == SND_ALL_SOURCES_LOOPED && SourceLooping(channel.Source)))
      Action(channel);
}

template <class TAction>
void ForAllSounds(int32_t ID, TAction Action) {
  for (zglTSound* sound = managerSound.First.next; sound; sound = sound->next)
    ForChannels(*sound, ID, Action);
}

// ---- streams ----

// Reads a full decode buffer. A looping stream that reaches its end starts over once and goes on
// reading into the same buffer, so the loop point has no gap. Ended is set when a stream that does
// not loop (or an empty one) has no more data.
uint32_t FillStreamBuffer(zglTSoundStream& Stream, bool& Ended) {
  auto* buffer = static_cast<uint8_t*>(Stream.Buffer);
  uint32_t total = 0;
  bool justLooped = false;
  Ended = false;
  // Example: BufferSize 8192 with 3000 bytes left in a looping stream. The decoder restarts and
  // the next read fills the other 5192, so total is 8192.
  while (total < Stream.BufferSize) {
    bool end = false;
    const uint32_t read = Stream._decoder->Read(Stream, buffer + total, Stream.BufferSize - total, end);
    total += read;
    if (read > 0) justLooped = false;
    // A read that brings data without reaching the end keeps filling.
    if (!end && read > 0) continue;
    // The end of the data: start over unless the stream does not loop or holds nothing at all.
    if (!Stream.Loop || justLooped) {
      Ended = true;
      break;
    }
    Stream._decoder->Loop(Stream);
    justLooped = true;
  }
  return total;
}

// Fills the slot's two buffers and queues them on its source; a read that delivers nothing ends
// the filling. Ended as for FillStreamBuffer.
void QueueFirstBuffers(int32_t ID, bool& Ended) {
  zglTSoundStream& stream = sfStream[ID];
  Ended = false;
  for (uint32_t& buffer : sfBuffers[ID]) {
    // The second buffer is queued only if the first read left the stream going and it delivers
    // data itself. Once Ended is set, the rest stay unqueued.
    const uint32_t read = Ended ? 0 : FillStreamBuffer(stream, Ended);
    if (read == 0) break;
    oal.alBufferData(buffer, StreamFormat(stream.Channels), stream.Buffer, static_cast<ALsizei>(read),
                     static_cast<ALsizei>(stream.Frequency));
    oal.alSourceQueueBuffers(sfSource[ID], 1, &buffer);
  }
}

void EmptySource(uint32_t Source) {
  oal.alSourceStop(Source);
  oal.alSourceRewind(Source);
  oal.alSourcei(Source, AL_BUFFER, 0);
}

// Closes the slot's decoder and frees its buffer and private data; the slot keeps nothing.
void ReleaseStreamDecoder(zglTSoundStream& Stream) {
  if (Stream._decoder) Stream._decoder->Close(Stream);
  zgl_FreeMem(Stream.Buffer);
  zgl_FreeMem(Stream._data);
  // Clearing the decoder makes pause, resume and stop treat the slot as idle.
  Stream._decoder = nullptr;
}

// Waits for the slot's worker to end and gives up its thread and event.
void JoinStreamWorker(int32_t ID) {
  // A slot with no thread has nothing to join. snd_GetStreamID also needs the slot's event to be
  // null before it reuses the slot.
  if (sfThread[ID].Handle == 0) return;
  platform::ThreadJoin(sfThread[ID].Handle);
  sfThread[ID] = zglTThread{};
  thread_EventDestroy(sfEvent[ID]);
}

// The slot's worker, if any, has ended by itself: join it so the slot can be used again.
void ReapStreamWorker(int32_t ID) {
  // sfEnded is the worker's last step, so joining here does not wait on a worker body that is
  // still running.
  if (sfThread[ID].Handle != 0 && sfEnded[ID].load()) JoinStreamWorker(ID);
}

void SetStreamVolume(int32_t ID, float Volume) {
  sfVolumes[ID] = Volume;
  if (sfSource[ID] != 0) oal.alSourcef(sfSource[ID], AL_GAIN, Volume);
}

// The pending seek of a slot, under its lock: the decoder moves, the source starts over with
// freshly filled buffers and the play time jumps to the seek position.
void ServeStreamSeek(int32_t ID, bool& Ended) {
  // The caller holds the slot's lock.
  const double seek = sfSeek[ID].load();
  if (seek <= 0) return;
  zglTSoundStream& stream = sfStream[ID];
  stream._decoder->Seek(stream, seek);
  EmptySource(sfSource[ID]);
  QueueFirstBuffers(ID, Ended);
  oal.alSourcePlay(sfSource[ID]);
  stream._complete = seek;
  stream._lastTime = timer_GetTicks();
  // Clearing the request after serving it keeps the next pass from seeking again.
  sfSeek[ID] = 0;
}

// A source that ran dry stops by itself; while its stream still plays and nobody paused it, it
// is started again once refilled, so a stream never falls silent for good.
void RestartStarvedSource(int32_t ID) {
  const zglTSoundStream& stream = sfStream[ID];
  thread_CSEnter(sfCS[ID]);
  // _waiting marks an auto-pause, so a source held back for lost focus is not restarted here.
  if (stream._playing && !stream._paused && !stream._waiting && oal_SourceState(sfSource[ID]) == AL_STOPPED)
    oal.alSourcePlay(sfSource[ID]);
  thread_CSLeave(sfCS[ID]);
}

// Refills and requeues every buffer the source has played. Answers whether all of them went back
// into the queue (none is left played and waiting).
bool RefillPlayedBuffers(int32_t ID, bool& Ended) {
  zglTSoundStream& stream = sfStream[ID];
  ALint processed = 0;
  oal.alGetSourcei(sfSource[ID], AL_BUFFERS_PROCESSED, &processed);
  // Example: 2 buffers processed, both refilled and requeued, brings processed to 0 and answers
  // true. If the stream ends after the first refill, the next pass returns false with one buffer
  // left out. With nothing processed the answer is false.
  bool requeued = processed > 0;
  for (; processed > 0 && stream._playing; --processed) {
    if (Ended) return false;
    ALuint buffer = 0;
    oal.alSourceUnqueueBuffers(sfSource[ID], 1, &buffer);
    const uint32_t read = FillStreamBuffer(stream, Ended);
    if (read == 0) return false;
    oal.alBufferData(buffer, StreamFormat(stream.Channels), stream.Buffer, static_cast<ALsizei>(read),
                     static_cast<ALsizei>(stream.Frequency));
    oal.alSourceQueueBuffers(sfSource[ID], 1, &buffer);
  }
  return requeued && processed == 0;
}

// A stream without more data ends once its last buffers have had time to play out; paused time
// does not count.
void CountOutStream(int32_t ID) {
  zglTSoundStream& stream = sfStream[ID];
  thread_CSEnter(sfCS[ID]);
  // The lock is dropped around each 10 ms wait so pause, resume and stop can get in. Example:
  // Duration 5000 with _complete at 4200 when the data ends waits about 800 ms of unpaused time.
  while (stream._playing && stream._complete < stream.Duration) {
    const double now = timer_GetTicks();
    if (!stream._paused) stream._complete += now - stream._lastTime;
    stream._lastTime = now;
    thread_CSLeave(sfCS[ID]);
    thread_EventWait(sfEvent[ID], 10);
    thread_CSEnter(sfCS[ID]);
  }
  // Clamped so a status query never reports a time past the duration.
  if (stream._complete > stream.Duration) stream._complete = stream.Duration;
  stream._playing = false;
  thread_CSLeave(sfCS[ID]);
}

// Time keeping of one slot: play time advances in steps of at least 10 ms while its source plays.
void KeepStreamTime(int32_t ID) {
  zglTSoundStream& stream = sfStream[ID];
  thread_CSEnter(sfCS[ID]);
  const double now = timer_GetTicks();
  // While the source is not playing, the clock only moves up, so that time is never counted.
  if (!SourcePlaying(sfSource[ID])) {
    stream._lastTime = now;
  } else if (now - stream._lastTime >= 10) {
    stream._complete += now - stream._lastTime;
    // Example: Duration 3000 and _complete 3050. A looping stream wraps to 50, and any other stays
    // at 3000.
    if (stream._complete > stream.Duration)
      stream._complete = stream.Loop ? stream._complete - stream.Duration : stream.Duration;
    stream._lastTime = now;
  }
  thread_CSLeave(sfCS[ID]);
}

int32_t GetStreamStatus(int32_t ID, int32_t What) {
  if (!IsStreamID(ID)) return 0;
  const zglTSoundStream& stream = sfStream[ID];
  thread_CSEnter(sfCS[ID]);
  int32_t result = 0;
  switch (What) {
    case SND_STATE_PLAYING:
      result = SourcePlaying(sfSource[ID]) ? 1 : 0;
      break;
    case SND_STATE_LOOPED:
      result = stream.Loop ? 1 : 0;
      break;
    case SND_STATE_PERCENT:
      // Example: Duration 4000 and _complete 1000 give round(100 / 4000 * 1000) = 25.
      result = stream.Duration > 0 ? platform::RoundToInt(100 / stream.Duration * stream._complete) : 0;
      break;
    case SND_STATE_TIME:
      result = platform::RoundToInt(stream._complete);
      break;
    case SND_INFO_DURATION:
      result = platform::RoundToInt(stream.Duration);
      break;
    default:
      break;
  }
  thread_CSLeave(sfCS[ID]);
  return result;
}

void AutoPauseSounds(bool Focused) {
  // Losing focus pauses only what is playing and remembers every pool source's state. Regaining
  // focus replays exactly those sources, so sounds the program paused stay paused.
  if (!Focused && !sndAutoPaused) {
    sndAutoPaused = true;
    for (size_t i = 0; i < oalSources.size(); ++i) {
      oalSrcState[i] = oal_SourceState(oalSources[i]);
      if (oalSrcState[i] == AL_PLAYING) oal.alSourcePause(oalSources[i]);
    }
    for (int32_t id = 1; id <= SND_MAX; ++id) {
      zglTSoundStream& stream = sfStream[id];
      // Streams the program paused itself are skipped, and _waiting marks the ones paused here so
      // only they resume.
      if (!stream._playing || stream._paused || stream._waiting) continue;
      // The pause must come before _waiting is set, because snd_PauseStream refuses a waiting
      // stream.
      snd_PauseStream(id);
      stream._waiting = true;
    }
  } else if (Focused && sndAutoPaused) {
    sndAutoPaused = false;
    for (size_t i = 0; i < oalSources.size(); ++i)
      if (oalSrcState[i] == AL_PLAYING) oal.alSourcePlay(oalSources[i]);
    for (int32_t id = 1; id <= SND_MAX; ++id) {
      zglTSoundStream& stream = sfStream[id];
      if (!stream._playing || !stream._waiting) continue;
      // _waiting is cleared first, because snd_ResumeStream refuses a waiting stream.
      stream._waiting = false;
      snd_ResumeStream(id);
    }
  }
}

// Releases what a failed start-up had opened.
void AbandonOpenAL() {
  // Each handle is closed only if it was opened, so this serves a failure at either step.
  if (oalContext) {
    oal.alcMakeContextCurrent(nullptr);
    oal.alcDestroyContext(oalContext);
  }
  if (oalDevice) oal.alcCloseDevice(oalDevice);
  oalContext = nullptr;
  oalDevice = nullptr;
  FreeOpenAL();
}

bool OpenDevice() {
  log_Add("OpenAL: opening " + Quoted(OAL_PREFERRED_DEVICE));
  oalDevice = oal.alcOpenDevice(OAL_PREFERRED_DEVICE);
  if (!oalDevice) {
    // Falls back to the system default device when the preferred one will not open.
    oalDevice = oal.alcOpenDevice(nullptr);
    const char* name = oal.alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    log_Add("OpenAL: opening default device - " + Quoted(name ? name : ""));
  }
  // Any ALSA message is logged whether or not a device opened.
  const std::string alsa = oal_TakeAlsaError();
  if (!alsa.empty()) log_Add("OpenAL: ALSA reported - " + alsa);
  if (oalDevice) return true;
  log_Add("Cannot open sound device");
  return false;
}

bool CreateContext() {
  log_Add("OpenAL: creating context");
  oalContext = oal.alcCreateContext(oalDevice, nullptr);
  if (!oalContext) {
    log_Add("Cannot create sound context");
    return false;
  }
  // A context that cannot be made current also counts as a failure, and AbandonOpenAL then
  // destroys it.
  if (!oal.alcMakeContextCurrent(oalContext)) {
    log_Add("OpenAL: cannot set current context");
    return false;
  }
  log_Add("OpenAL: sound system initialized");
  return true;
}

}  // namespace

// ---- start-up and shutdown ----

bool snd_Init() {
  // A second call while running answers false and changes nothing.
  if (sndInitialized) return false;
  log_Add(std::string("OpenAL: load ") + LIB_OPENAL);
  if (!InitOpenAL()) {
    log_Add(std::string("Error while loading ") + LIB_OPENAL);
    return false;
  }
  // No context is made when the device failed. Either failure undoes the library load and both
  // handles.
  if (!OpenDevice() || !CreateContext()) {
    AbandonOpenAL();
    return false;
  }
  oal.alListenerfv(AL_POSITION, oalPosition);
  oal.alListenerfv(AL_VELOCITY, oalVelocity);
  oal.alListenerfv(AL_ORIENTATION, oalOrientation);
  // Each stream slot gets its own source and two buffers, apart from the pool that sounds draw on.
  for (int32_t id = 1; id <= SND_MAX; ++id) {
    oal.alGenSources(1, &sfSource[id]);
    oal.alGenBuffers(2, sfBuffers[id]);
  }
  oal_CreatePool();
  log_Add("OpenAL: generated " + u_IntToStr(static_cast<int32_t>(oalSources.size())) + " source");
  for (int32_t id = 1; id <= SND_MAX; ++id) thread_CSInit(sfCS[id]);
  sndAutoPaused = false;
  // Set last, so the calls that check it do nothing until the sources, pool and locks exist.
  sndInitialized = true;
  return true;
}

void snd_Free() {
  if (!sndInitialized) return;
  if (managerSound.Count.Items != 0) log_Add("Sounds to free: " + u_IntToStr(managerSound.Count.Items));
  // snd_Del unlinks the head each time, so the loop ends when the list is empty.
  while (managerSound.First.next) {
    zglTSound* sound = managerSound.First.next;
    snd_Del(sound);
  }
  // Each stream is stopped and its worker joined before its lock is destroyed, because the worker
  // takes that lock.
  for (int32_t id = 1; id <= SND_MAX; ++id) {
    snd_StopStream(id);
    JoinStreamWorker(id);
    thread_CSDone(sfCS[id]);
  }
  // Decoders and OpenAL objects go only after every worker has been joined.
  for (int32_t id = 1; id <= SND_MAX; ++id) {
    ReleaseStreamDecoder(sfStream[id]);
    oal.alDeleteSources(1, &sfSource[id]);
    oal.alDeleteBuffers(2, sfBuffers[id]);
    sfSource[id] = 0;
    sfBuffers[id][0] = sfBuffers[id][1] = 0;
  }
  // The pool and the context go before the device they belong to.
  oal_FreePool();
  log_Add("OpenAL: destroying current sound context");
  oal.alcMakeContextCurrent(nullptr);
  oal.alcDestroyContext(oalContext);
  oalContext = nullptr;
  log_Add("OpenAL: closing sound device");
  oal.alcCloseDevice(oalDevice);
  oalDevice = nullptr;
  log_Add("OpenAL: sound system finalized");
  FreeOpenAL();
  sndInitialized = false;
}

// ---- sounds ----

zglTSound* snd_Add(int32_t SourceCount) {
  if (!sndInitialized) return nullptr;
  auto* sound = new zglTSound;
  // New sounds go at the tail, found by walking from the sentinel.
  zglTSound* last = &managerSound.First;
  while (last->next) last = last->next;
  last->next = sound;
  sound->prev = last;
  ++managerSound.Count.Items;
  oal.alGenBuffers(1, &sound->Buffer);
  // A negative count becomes 0. Such a sound has no channels, so snd_Play always answers -1 for
  // it.
  sound->SourceCount = SourceCount > 0 ? SourceCount : 0;
  sound->Channel.resize(static_cast<size_t>(sound->SourceCount));
  return sound;
}

void snd_Del(zglTSound*& Sound) {
  if (!Sound) return;
  for (zglTSoundChannel& channel : Sound->Channel) {
    if (sndInitialized) StopChannel(channel);
    // oal_ForgetHolder is given the same Source address that snd_Play handed to oal_GetSource,
    // before the channel is freed.
    oal_ForgetHolder(&channel.Source);
  }
  if (sndInitialized) oal.alDeleteBuffers(1, &Sound->Buffer);
  zgl_FreeMem(Sound->Data);
  // prev is never null, because the head's prev is the sentinel managerSound.First.
  Sound->prev->next = Sound->next;
  if (Sound->next) Sound->next->prev = Sound->prev;
  --managerSound.Count.Items;
  delete Sound;
  Sound = nullptr;
}

void snd_Create(zglTSound& Sound, uint32_t Format) {
  oal.alBufferData(Sound.Buffer, AlFormat(Format), Sound.Data, static_cast<ALsizei>(Sound.Size),
                   static_cast<ALsizei>(Sound.Frequency));
  // Example: 88200 bytes of STEREO16 at 22050 Hz is 22050 frames, so Duration = 22050 / 22050 *
  // 1000 = 1000 ms. The PCM data is freed once OpenAL holds the buffer.
  const uint32_t frame = BytesPerFrame(Format);
  if (frame != 0 && Sound.Frequency != 0)
    Sound.Duration = static_cast<double>(Sound.Size / frame) / Sound.Frequency * 1000;
  zgl_FreeMem(Sound.Data);
}

zglTSound* snd_LoadFromFile(const std::string& FileName, int32_t SourceCount) {
  if (!sndInitialized) return nullptr;
  if (!file_Exists(FileName)) {
    log_Add("Cannot read " + Quoted(FileName));
    return nullptr;
  }
  zglTSound* sound = snd_Add(SourceCount);
  const std::string extension = u_StrUp(file_GetExtension(FileName));
  uint32_t format = 0;
  // Formats are scanned from last to first and every match loads again, so the data kept comes
  // from the lowest-indexed matching loader.
  for (int32_t i = sndFormats.Count - 1; i >= 0; --i) {
    const zglTSoundFormat& entry = sndFormats.Formats[i];
    if (entry.Extension != extension || !entry.FileLoader) continue;
    zgl_FreeMem(sound->Data);  // an earlier match's data gives way to this one's
    entry.FileLoader(FileName, sound->Data, sound->Size, format, sound->Frequency);
  }
  if (!sound->Data || AlFormat(format) == 0) {
    log_Add("Unable to load sound: " + Quoted(FileName));
    snd_Del(sound);
    return nullptr;
  }
  snd_Create(*sound, format);
  log_Add("Sound loaded: " + Quoted(FileName));
  return sound;
}

int32_t snd_Play(zglTSound* Sound, bool Loop, float X, float Y, float Z, float Volume) {
  if (!Sound || !sndInitialized || !sndCanPlay) return -1;
  if (Volume == SND_VOLUME_DEFAULT) Volume = sndVolume;
  // The first channel that is not playing takes the sound, so SourceCount caps how many copies
  // play at once. With every channel busy, the answer is -1.
  for (int32_t i = 0; i < Sound->SourceCount; ++i) {
    zglTSoundChannel& channel = Sound->Channel[i];
    if (channel.Source == 0) channel.Source = oal_GetSource(&channel.Source);
    if (channel.Source == 0) continue;  // the pool had nothing free: this channel cannot sound
    const int32_t state = oal_SourceState(channel.Source);
    if (state == AL_PLAYING) continue;
    // A paused source refuses a new buffer; it is stopped first.
    if (state == AL_PAUSED) oal.alSourceStop(channel.Source);
    channel.Position.X = X;
    channel.Position.Y = Y;
    channel.Position.Z = Z;
    channel.Volume = Volume;
    const float position[3] = {X, Y, Z};
    const float velocity[3] = {0, 0, 0};
    oal.alSourcei(channel.Source, AL_BUFFER, static_cast<ALint>(Sound->Buffer));
    oal.alSourcefv(channel.Source, AL_POSITION, position);
    oal.alSourcefv(channel.Source, AL_VELOCITY, velocity);
    oal.alSourcef(channel.Source, AL_GAIN, Volume);
    oal.alSourcei(channel.Source, AL_LOOPING, Loop ? AL_TRUE : AL_FALSE);
    oal.alSourcePlay(channel.Source);
    return i;
  }
  return -1;
}

void snd_Stop(zglTSound* Sound, int32_t ID) {
  if (!sndInitialized) return;
  // With no sound, only the two all-sources selectors act, across every sound in the list.
  if (Sound)
    ForChannels(*Sound, ID, StopChannel);
  else if (ID == SND_ALL_SOURCES || ID == SND_ALL_SOURCES_LOOPED)
    ForAllSounds(ID, StopChannel);
}

void snd_SetVolume(zglTSound* Sound, int32_t ID, float Volume) {
  if (!sndInitialized) return;
  // A default volume means sndVolume for a sound and sfVolume otherwise. An explicit volume with a
  // global selector also becomes the new default.
  if (Volume == SND_VOLUME_DEFAULT) {
    Volume = Sound ? sndVolume : sfVolume;
  } else if (!Sound) {
    if (ID == SND_ALL_SOURCES) sndVolume = Volume;
    if (ID == SND_ALL_STREAMS) sfVolume = Volume;
  }
  auto setVolume = [Volume](zglTSoundChannel& channel) { SetChannelVolume(channel, Volume); };
  if (Sound) {
    ForChannels(*Sound, ID, setVolume);
  } else if (ID == SND_ALL_SOURCES || ID == SND_ALL_SOURCES_LOOPED) {
    ForAllSounds(ID, setVolume);
  } else if (IsStreamID(ID)) {
    SetStreamVolume(ID, Volume);
  } else if (ID == SND_ALL_STREAMS || ID == SND_ALL_STREAMS_LOOPED) {
    // The looped selector picks the slots whose Loop flag is set.
    for (int32_t id = 1; id <= SND_MAX; ++id)
      if (ID == SND_ALL_STREAMS || GetStreamStatus(id, SND_STATE_LOOPED) == 1) SetStreamVolume(id, Volume);
  }
}

int32_t snd_Get(zglTSound* Sound, int32_t ID, int32_t What) {
  if (!sndInitialized) return 0;
  // Without a sound, ID is a stream slot and What is read as a stream query.
  if (!Sound) return GetStreamStatus(ID, What);
  if (ID < 0 || ID >= Sound->SourceCount) return 0;
  const zglTSoundChannel& channel = Sound->Channel[ID];
  switch (What) {
    case SND_STATE_PLAYING:
      return SourcePlaying(channel.Source) ? 1 : 0;
    case SND_STATE_LOOPED:
      return SourceLooping(channel.Source) ? 1 : 0;
    case SND_INFO_DURATION:
      return platform::RoundToInt(Sound->Duration);
    default:
      return 0;
  }
}

void snd_MainLoop() {
  if (!sndInitialized) return;
  // Every slot's play clock advances here on each pass, idle slots included.
  for (int32_t id = 1; id <= SND_MAX; ++id) KeepStreamTime(id);
  if (appAutoPause) snd_AutoPause(appFocus);
}

void snd_AutoPause(bool Focused) {
  if (!sndInitialized) return;
  AutoPauseSounds(Focused);
}

// ---- streams ----

int32_t snd_GetStreamID() {
  for (int32_t id = 1; id <= SND_MAX; ++id) {
    // Ended workers are joined first so their slots can count as free. A free slot needs both
    // _playing false and a null event.
    ReapStreamWorker(id);
    if (!sfStream[id]._playing && sfEvent[id] == nullptr) return id;
  }
  return -1;
}

int32_t snd_PlayFile(const std::string& FileName, bool Loop, float Volume) {
  if (!sndInitialized || !sndCanPlayFile) return -1;
  const int32_t id = snd_GetStreamID();
  if (id < 0) return -1;
  zglTSoundStream& stream = sfStream[id];
  // What the slot's last stream left behind is released before anything else, even if the file
  // then turns out to be missing.
  ReleaseStreamDecoder(stream);
  if (!file_Exists(FileName)) {
    log_Add("Cannot read " + Quoted(FileName));
    return -1;
  }
  const std::string extension = u_StrUp(file_GetExtension(FileName));
  // Scanned from last to first, so the lowest-indexed matching format chooses the decoder.
  for (int32_t i = sndFormats.Count - 1; i >= 0; --i)
    if (sndFormats.Formats[i].Extension == extension) stream._decoder = sndFormats.Formats[i].Decoder;
  if (!stream._decoder || !stream._decoder->Open(stream, FileName)) {
    // A failed open has released what it took; the slot keeps nothing of it.
    stream._decoder = nullptr;
    zgl_FreeMem(stream.Buffer);
    zgl_FreeMem(stream._data);
    log_Add("Cannot play: " + Quoted(FileName));
    return -1;
  }
  snd_PlayStream(id, Loop, Volume);
  return id;
}

void snd_PlayStream(int32_t ID, bool Loop, float Volume) {
  if (!IsStreamID(ID)) return;
  zglTSoundStream& stream = sfStream[ID];
  stream.Loop = Loop;
  if (Volume == SND_VOLUME_DEFAULT) Volume = sfVolume;
  // Emptied first, so no buffer from the slot's last stream stays queued.
  EmptySource(sfSource[ID]);
  bool ended = false;
  QueueFirstBuffers(ID, ended);
  oal.alSourcei(sfSource[ID], AL_LOOPING, AL_FALSE);  // the worker does the looping
  oal.alSourcePlay(sfSource[ID]);
  oal.alSourcef(sfSource[ID], AL_GAIN, Volume);
  stream.ID = ID;
  stream._playing = true;
  stream._paused = false;
  stream._waiting = false;
  stream._complete = 0;
  stream._lastTime = timer_GetTicks();
  sfSeek[ID] = 0;
  // Cleared before the thread starts, so ReapStreamWorker cannot join the new worker early.
  sfEnded[ID] = false;
  ++sfStarts[ID];
  thread_EventCreate(sfEvent[ID]);
  // The worker gets a pointer to the slot's ID field, set just above, and reads from it which slot
  // it serves.
  thread_Create(sfThread[ID], snd_ProcStream, &stream.ID);
}

uint32_t snd_StreamStarts(int32_t ID) { return IsStreamID(ID) ? sfStarts[ID] : 0; }

void snd_ProcStream(void* Data) {
  const int32_t id = *static_cast<const int32_t*>(Data);
  zglTSoundStream& stream = sfStream[id];
  // Each pass waits up to 100 ms or until the event is set, stays put while paused, serves any
  // seek under the lock and then refills played buffers.
  while (stream._playing) {
    if (!sndInitialized) break;
    thread_EventWait(sfEvent[id], 100);
    while (stream._playing && stream._paused) thread_EventWait(sfEvent[id], 10);

    bool ended = false;
    thread_CSEnter(sfCS[id]);
    thread_EventReset(sfEvent[id]);
    ServeStreamSeek(id, ended);
    thread_CSLeave(sfCS[id]);

    // A starved source is restarted only once every played buffer has gone back into the queue.
    if (!ended && RefillPlayedBuffers(id, ended)) RestartStarvedSource(id);
    if (ended) {
      CountOutStream(id);
      break;
    }
  }
  // The worker closes the decoder itself. sfEnded is set after that, as its last touch of the
  // slot.
  stream._decoder->Close(stream);
  sfEnded[id] = true;
}

void snd_PauseStream(int32_t ID) {
  if (!sndInitialized || !IsStreamID(ID)) return;
  zglTSoundStream& stream = sfStream[ID];
  // Only a playing stream with a decoder that is neither paused nor auto-paused can be paused.
  if (!stream._decoder || !stream._playing || stream._paused || stream._waiting) return;
  thread_CSEnter(sfCS[ID]);
  stream._paused = true;
  const double now = timer_GetTicks();
  // The time since the last tick is banked at the pause, so the paused span is never counted.
  stream._complete += now - stream._lastTime;
  stream._lastTime = now;
  oal.alSourcePause(sfSource[ID]);
  thread_CSLeave(sfCS[ID]);
}

void snd_ResumeStream(int32_t ID) {
  if (!sndInitialized || !IsStreamID(ID)) return;
  zglTSoundStream& stream = sfStream[ID];
  if (!stream._decoder || !stream._playing || !stream._paused || stream._waiting) return;
  thread_CSEnter(sfCS[ID]);
  stream._paused = false;
  // Resetting _lastTime skips over the paused span.
  stream._lastTime = timer_GetTicks();
  oal.alSourcePlay(sfSource[ID]);
  thread_CSLeave(sfCS[ID]);
}

void snd_StopStream(int32_t ID) {
  if (!sndInitialized || !IsStreamID(ID)) return;
  zglTSoundStream& stream = sfStream[ID];
  // Clearing _playing and setting the event wakes the worker so it leaves its loop. The join then
  // waits for it, and on an idle slot it still reaps a worker that has ended.
  if (stream._decoder && stream._playing) {
    stream._playing = false;
    oal.alSourceStop(sfSource[ID]);
    thread_EventSet(sfEvent[ID]);
  }
  JoinStreamWorker(ID);
}

// ---- hooks ----

void snd_StartUp() {
  // The core reaches this module only through these hooks.
  hooks.oggLoad = InitVorbis;
  hooks.oggUnload = FreeVorbis;
  hooks.soundMainLoop = snd_MainLoop;
  hooks.soundFree = snd_Free;
  hooks.soundCanPlay = [](bool On) { sndCanPlay = On; };
  hooks.soundCanPlayFile = [](bool On) { sndCanPlayFile = On; };
}

}  // namespace zgl
