#pragma once
// The game's named music tracks (one at a time, with fades), named sound effects and ambient
// streams that fade to a target volume and remove themselves once silent.
//
// The manager reaches sound only through TMusicSound, whose engine form calls the engine's snd_*
// operations; tests put a recording fake behind it. Every stream the manager starts is recorded
// with the slot's start count, so a stream that has ended and whose slot now plays another sound
// is never stopped or faded in its place.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/zgl_sound.h"

namespace MusicSFX {

using zgl::SND_ALL_SOURCES;
using zgl::SND_ALL_STREAMS;
using zgl::SND_ALL_STREAMS_LOOPED;
using zgl::SND_MAX;
using zgl::SND_STATE_PLAYING;
using zgl::SND_VOLUME_DEFAULT;
using zgl::zglPSound;

// The engine's sound operations the manager uses (sound nullptr: streams, or every sound).
class TMusicSound {
 public:
  virtual ~TMusicSound() = default;
  virtual bool FileExists(const std::string& FileName) = 0;
  virtual zglPSound LoadFromFile(const std::string& FileName, int32_t SourceCount) = 0;
  virtual int32_t Play(zglPSound Sound, bool Loop, float X, float Y, float Z, float Volume) = 0;
  virtual void Stop(zglPSound Sound, int32_t ID) = 0;
  virtual void SetVolume(zglPSound Sound, int32_t ID, float Volume) = 0;
  virtual int32_t Get(zglPSound Sound, int32_t ID, int32_t What) = 0;
  // A stream ID 1..8, or -1.
  virtual int32_t PlayFile(const std::string& FileName, bool Loop, float Volume) = 0;
  virtual void StopStream(int32_t ID) = 0;
  // How many streams the slot has started so far.
  virtual uint32_t StreamStarts(int32_t ID) = 0;
};

// The engine's own sound: the snd_* operations.
TMusicSound& EngineSound();

// A stream the manager started: the engine's ID (1..8, or -1) and the slot's start count then.
struct TStreamRef {
  int32_t ID = -1;
  uint32_t Starts = 0;
};

enum TMusicStatus : uint8_t { msStop = 0, msPlay = 1, msFadingOut = 2, msFadingIn = 3 };

// The scale of ambient volumes: an ambient sound asked for at 1.0 targets 75 of 100.
inline constexpr float VolumeAmbiente = 75;

class TMusicSFXEngine;

class TGameMusic {
 public:
  explicit TGameMusic(TMusicSFXEngine* AMusicSFX);
  virtual ~TGameMusic() = default;

  void Play();
  void Stop();
  void FadeIn(float AVolumeFinal, bool ALooped, float AFadeInSpeed);
  void FadeOut(float AFadeOutSpeed);
  void Update(float AFrameTime);

  TMusicStatus GetStatus() const { return FStatus; }
  void SetStatus(TMusicStatus Value) { FStatus = Value; }
  float GetVolumeMusica() const { return FVolumeMusica; }
  void SetVolumeMusica(float Value);
  float GetVolumeFinal() const { return FVolumeFinal; }
  // A value above 1 is a percentage.
  void SetVolumeFinal(float Value);
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  bool GetLooped() const { return FLooped; }

  int32_t MusicIndex = -1;
  bool JaCarregou = false;
  float FadeOutSpeed = 1.0f;
  float FadeInSpeed = 1.0f;

 private:
  void StartStream(bool Loop, float Volume);
  void StopStream();

  TMusicStatus FStatus = msStop;
  TMusicSFXEngine* FMusicSfx;
  float FVolumeMusica = 0;
  TStreamRef FStream;
  std::string FFileName;
  std::string FName;
  float FVolumeFinal = 0;
  bool FLooped = false;
};

class TGameSfx {
 public:
  explicit TGameSfx(TMusicSFXEngine* AMusicSFX) : FMusicSfx(AMusicSFX) {}
  virtual ~TGameSfx() = default;
  void Update() {}
  zglPSound GetSound() const { return FSound; }
  const std::string& GetName() const { return FName; }
  TMusicSFXEngine* GetMusicSfx() const { return FMusicSfx; }

 private:
  friend class TMusicSFXEngine;
  zglPSound FSound = nullptr;
  TMusicSFXEngine* FMusicSfx;
  std::string FName;
};

class TSomAmbiente {
 public:
  // Starts streaming the file at volume 0 towards VolumeAmbiente x AVolume.
  TSomAmbiente(TMusicSFXEngine* AMusicSFX, const std::string& AFileName, float AVolume, bool ALooped);
  // Stops its stream.
  virtual ~TSomAmbiente();
  void Update(float AFrameTime);

  int32_t GetStreamId() const { return FStream.ID; }
  float GetVolume() const { return FVolume; }
  float GetVolumeEsperado() const { return FVolumeEsperado; }
  void SetVolumeEsperado(float Value) { FVolumeEsperado = Value; }
  const std::string& GetFileName() const { return FFileName; }

 private:
  TMusicSFXEngine* FMusicSfx;
  TStreamRef FStream;
  float FVolume = 0;
  float FVolumeEsperado = 0;
  std::string FFileName;
};

class TMusicSFXEngine {
 public:
  explicit TMusicSFXEngine(TMusicSound& Sound = EngineSound());
  virtual ~TMusicSFXEngine();
  TMusicSFXEngine(const TMusicSFXEngine&) = delete;
  TMusicSFXEngine& operator=(const TMusicSFXEngine&) = delete;

  TGameMusic* LoadMusic(const std::string& AName, const std::string& AFileName);
  bool MusicLoaded(const std::string& AName) const;
  TGameMusic* PlayMusic(const std::string& AName, float AVolume, bool AFazFadeIn, bool ALooped,
                        float AFadeInSpeed = 1.0f, float AFadeOutSpeed = 1.0f);
  bool PlayingMusic() const;
  int32_t getTocando() const;
  void FadeOutMusicas(float ASpeed);
  void FadeInMusicas(float ASpeed);
  // AVolume in percent.
  void SetMusicVolume(float AVolume);
  void StopAll(bool FadeOut);

  void LoadSfx(const std::string& AName, const std::string& AFileName);
  bool SfxLoaded(const std::string& AName) const;
  // The channel index played, or -1 when nothing played (unknown name, or the same name again
  // within a twentieth of a second).
  int32_t PlaySfx(const std::string& AName, float AVolume, float AX, float AY, bool ALooped);
  void StopSfx(const std::string& AName);
  // Stops the channel that PlaySfx last answered with this index.
  void StopSfx(int32_t ASoundIndex);
  void StopAllSfx(bool AOnlyLooped);

  int32_t PlayStream(const std::string& FileName, float VolumeSFX, bool ALooped);
  void StopStream(int32_t ASoundIndex);
  void StopAllStream();
  int32_t PlaySomAmbiente(const std::string& FileName, float AVolume, bool ALooped);

  void Update(float AFrameTime);

  int32_t GetTocando() const { return getTocando(); }
  const std::vector<std::unique_ptr<TGameMusic>>& Musics() const { return FMusicList; }
  const std::vector<std::unique_ptr<TGameSfx>>& Effects() const { return FSFXList; }
  const std::vector<std::unique_ptr<TSomAmbiente>>& Ambients() const { return FSonsAmbiente; }

  std::string LastSoundPlayed;
  float LastSoundPlayedTickCount = 0;

  // The stream operations tracks and ambient sounds go through: a stream is stopped or given a
  // volume only while its slot still plays the stream that was started.
  TStreamRef StartStream(const std::string& FileName, bool Loop, float Volume);
  bool IsCurrent(const TStreamRef& Stream);
  void StopStream(TStreamRef& Stream);
  void SetStreamVolume(const TStreamRef& Stream, float Volume);
  TMusicSound& Sound() { return FSound; }

 private:
  TMusicSound& FSound;
  std::vector<std::unique_ptr<TGameMusic>> FMusicList;
  std::vector<std::unique_ptr<TGameSfx>> FSFXList;
  std::vector<std::unique_ptr<TSomAmbiente>> FSonsAmbiente;
  // The streams PlayStream started, by ID.
  std::map<int32_t, TStreamRef> FPlayedStreams;
  // The effect whose channel PlaySfx last answered, by channel index.
  std::map<int32_t, TGameSfx*> FChannelOwners;
  // The effects' files the log has told missing.
  std::set<std::string> FToldMissing;
};

}  // namespace MusicSFX
