/*
 * Plays the game's music tracks, sound effects and ambient sounds through a replaceable sound
 * interface; TEngineSound forwards each call to the engine. TMusicSFXEngine owns all three lists.
 * Streams are held as TStreamRef, a slot ID plus that slot's start count, so a slot that has since
 * been reused is left alone. Update must run every frame: it drives the track fades, ramps ambient
 * volumes and removes silent ones, and advances the clock that throttles repeated effects.
 */
#include "DevuredLib/MusicSFX.h"

#include <algorithm>
#include <exception>

#include "engine/zgl_file.h"
#include "engine/zgl_log.h"
#include "platform/files.h"

namespace MusicSFX {

namespace {

// Only ASCII A-Z are lowered; effect names are stored and compared in this form.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// Fading out still counts as sounding, so getTocando includes tracks that are on their way out.
bool IsSounding(TMusicStatus status) {
  return status == msPlay || status == msFadingOut || status == msFadingIn;
}

bool IsPlayingOrFadingIn(TMusicStatus status) { return status == msPlay || status == msFadingIn; }

class TEngineSound : public TMusicSound {
 public:
  bool FileExists(const std::string& FileName) override { return zgl::file_Exists(FileName); }
  zglPSound LoadFromFile(const std::string& FileName, int32_t SourceCount) override {
    return zgl::snd_LoadFromFile(FileName, SourceCount);
  }
  int32_t Play(zglPSound Sound, bool Loop, float X, float Y, float Z, float Volume) override {
    return zgl::snd_Play(Sound, Loop, X, Y, Z, Volume);
  }
  void Stop(zglPSound Sound, int32_t ID) override { zgl::snd_Stop(Sound, ID); }
  void SetVolume(zglPSound Sound, int32_t ID, float Volume) override {
    zgl::snd_SetVolume(Sound, ID, Volume);
  }
  int32_t Get(zglPSound Sound, int32_t ID, int32_t What) override { return zgl::snd_Get(Sound, ID, What); }
  int32_t PlayFile(const std::string& FileName, bool Loop, float Volume) override {
    return zgl::snd_PlayFile(FileName, Loop, Volume);
  }
  void StopStream(int32_t ID) override { zgl::snd_StopStream(ID); }
  uint32_t StreamStarts(int32_t ID) override { return zgl::snd_StreamStarts(ID); }
};

}  // namespace

TMusicSound& EngineSound() {
  static TEngineSound sound;
  return sound;
}

// ---- TGameMusic

TGameMusic::TGameMusic(TMusicSFXEngine* AMusicSFX) : FMusicSfx(AMusicSFX) {}

void TGameMusic::StartStream(bool Loop, float Volume) {
  // MusicIndex mirrors the slot ID that the other checks test.
  FStream = FMusicSfx->StartStream(FFileName, Loop, Volume);
  MusicIndex = FStream.ID;
}

void TGameMusic::StopStream() { FMusicSfx->StopStream(FStream); }

void TGameMusic::Play() {
  // The stream starts unlooped at the default volume and is then set to the track's own volume.
  StartStream(false, SND_VOLUME_DEFAULT);
  FMusicSfx->SetStreamVolume(FStream, FVolumeMusica);
  FStatus = msPlay;
}

void TGameMusic::Stop() {
  if (MusicIndex >= 0) StopStream();
  FStatus = msStop;
}

void TGameMusic::FadeIn(float AVolumeFinal, bool ALooped, float AFadeInSpeed) {
  // The fade begins from silence, and with JaCarregou cleared, Update starts the stream once the
  // other tracks have stopped.
  SetVolumeMusica(0);
  FStatus = msFadingIn;
  JaCarregou = false;
  FLooped = ALooped;
  FadeInSpeed = AFadeInSpeed;
  FVolumeFinal = AVolumeFinal;
}

void TGameMusic::FadeOut(float AFadeOutSpeed) {
  FStatus = msFadingOut;
  FadeOutSpeed = AFadeOutSpeed;
}

void TGameMusic::SetVolumeFinal(float Value) {
  while (Value > 1) Value /= 100;
  FVolumeFinal = Value;
}

void TGameMusic::SetVolumeMusica(float Value) {
  FVolumeMusica = Value;
  // The volume is applied only while playing or fading in, and then to every stream and looped
  // stream, not to this track's slot alone.
  if (!IsPlayingOrFadingIn(FStatus)) return;
  FMusicSfx->Sound().SetVolume(nullptr, SND_ALL_STREAMS, Value);
  FMusicSfx->Sound().SetVolume(nullptr, SND_ALL_STREAMS_LOOPED, Value);
}

void TGameMusic::Update(float AFrameTime) {
  switch (FStatus) {
    case msStop:
      break;
    case msPlay:
      // A stream whose slot went on to another sound has ended too: that sound is left alone.
      if (!FMusicSfx->IsCurrent(FStream) ||
          FMusicSfx->Sound().Get(nullptr, MusicIndex, SND_STATE_PLAYING) == 0) {
        StopStream();
        FStatus = msStop;
      }
      break;
    case msFadingOut:
      // At speed 1 the volume falls by a quarter of the frame time per update, so from 1.0 it
      // reaches the 0.1 cut-off after 3.6 units of frame time.
      FVolumeMusica = std::max(0.0f, FVolumeMusica - AFrameTime / 4 * FadeOutSpeed);
      FMusicSfx->SetStreamVolume(FStream, FVolumeMusica);
      if (FVolumeMusica <= 0.1f) {
        // Slot IDs start at 1. The speed goes back to 1 for the next fade.
        if (MusicIndex > 0) StopStream();
        FStatus = msStop;
        FadeOutSpeed = 1.0f;
      }
      break;
    case msFadingIn:
      if (FVolumeFinal > 1) FVolumeFinal /= 100;
      // A new track waits until the old one has faded out.
      if (FMusicSfx->getTocando() != 1) break;
      // getTocando counts this track too, so 1 means it is alone. The first such update only
      // starts the stream, at the current volume (0 after FadeIn), and the ramp begins on the next
      // update.
      if (!JaCarregou) {
        if (MusicIndex != -1) StopStream();
        StartStream(FLooped, FVolumeMusica);
        JaCarregou = true;
        break;
      }
      // At speed 1 the volume rises by half the frame time per update, so toward 0.8 it ends after
      // about 1.5 units, once within 0.05; SetVolumeMusica then sets exactly 0.8.
      FVolumeMusica = std::min(FVolumeFinal, FVolumeMusica + AFrameTime / 2 * FadeInSpeed);
      FMusicSfx->SetStreamVolume(FStream, FVolumeMusica);
      if (!(FVolumeMusica < FVolumeFinal - 0.05f)) {
        FStatus = msPlay;
        FadeInSpeed = 1.0f;
        SetVolumeMusica(FVolumeFinal);
      }
      break;
  }
}

// ---- TSomAmbiente

TSomAmbiente::TSomAmbiente(TMusicSFXEngine* AMusicSFX, const std::string& AFileName, float AVolume,
                           bool ALooped)
    : FMusicSfx(AMusicSFX), FVolumeEsperado(VolumeAmbiente * AVolume), FFileName(AFileName) {
  // The stream starts silent, and Update ramps it toward FVolumeEsperado.
  FStream = FMusicSfx->StartStream(AFileName, ALooped, 0);
}

// Removing an ambient sound from the engine's list stops its stream.
TSomAmbiente::~TSomAmbiente() { FMusicSfx->StopStream(FStream); }

void TSomAmbiente::Update(float AFrameTime) {
  if (FVolume < FVolumeEsperado) {
    // FVolume moves 100 per unit of frame time and reaches the stream divided by 100, so it is
    // kept on a percent scale; the clamp stops it at the target, so at most one branch acts.
    FVolume = std::min(FVolumeEsperado, FVolume + AFrameTime * 100);
    FMusicSfx->SetStreamVolume(FStream, FVolume / 100);
  }
  if (FVolume > FVolumeEsperado) {
    FVolume = std::max(FVolumeEsperado, FVolume - AFrameTime * 100);
    FMusicSfx->SetStreamVolume(FStream, FVolume / 100);
  }
}

// ---- TMusicSFXEngine

TMusicSFXEngine::TMusicSFXEngine(TMusicSound& Sound) : FSound(Sound) {}

TMusicSFXEngine::~TMusicSFXEngine() {
  // Clearing here runs each TSomAmbiente destructor, which stops its stream through FSound while
  // the engine is still whole.
  FMusicList.clear();
  FSFXList.clear();
  FSonsAmbiente.clear();
}

TStreamRef TMusicSFXEngine::StartStream(const std::string& FileName, bool Loop, float Volume) {
  TStreamRef stream;
  stream.ID = FSound.PlayFile(FileName, Loop, Volume);
  // Start counts are read only for IDs inside 1..SND_MAX; any other ID leaves the reference never
  // current.
  if (stream.ID >= 1 && stream.ID <= SND_MAX) stream.Starts = FSound.StreamStarts(stream.ID);
  return stream;
}

bool TMusicSFXEngine::IsCurrent(const TStreamRef& Stream) {
  // A start count that differs from the recorded one means the slot has been started since, so
  // StopStream and SetStreamVolume ignore the stale reference.
  return Stream.ID >= 1 && Stream.ID <= SND_MAX && FSound.StreamStarts(Stream.ID) == Stream.Starts;
}

void TMusicSFXEngine::StopStream(TStreamRef& Stream) {
  if (IsCurrent(Stream)) FSound.StopStream(Stream.ID);
}

void TMusicSFXEngine::SetStreamVolume(const TStreamRef& Stream, float Volume) {
  if (IsCurrent(Stream)) FSound.SetVolume(nullptr, Stream.ID, Volume);
}

TGameMusic* TMusicSFXEngine::LoadMusic(const std::string& AName, const std::string& AFileName) {
  // Names are not checked for duplicates. The list owns the track, and the returned pointer lives
  // as long as the engine.
  auto music = std::make_unique<TGameMusic>(this);
  music->SetName(AName);
  music->SetFileName(AFileName);
  FMusicList.push_back(std::move(music));
  return FMusicList.back().get();
}

bool TMusicSFXEngine::MusicLoaded(const std::string& AName) const {
  return std::any_of(FMusicList.begin(), FMusicList.end(),
                     [&](const auto& m) { return m->GetName() == AName; });
}

TGameMusic* TMusicSFXEngine::PlayMusic(const std::string& AName, float AVolume, bool AFazFadeIn, bool ALooped,
                                       float AFadeInSpeed, float AFadeOutSpeed) {
  // A named track that is already sounding, even one fading out, is returned as it is.
  for (const auto& music : FMusicList)
    if (music->GetName() == AName && music->MusicIndex != -1 && IsSounding(music->GetStatus()))
      return music.get();
  for (const auto& music : FMusicList)
    if (IsPlayingOrFadingIn(music->GetStatus())) music->FadeOut(AFadeOutSpeed);
  TGameMusic* played = nullptr;
  // Tracks just sent to fade out qualify again here. Every entry with the name is started, and the
  // last one is returned, or nullptr if none matches.
  for (const auto& music : FMusicList) {
    if (music->GetName() != AName || IsPlayingOrFadingIn(music->GetStatus())) continue;
    music->SetVolumeFinal(AVolume);
    if (AFazFadeIn) {
      music->FadeIn(AVolume, ALooped, AFadeInSpeed);
    } else {
      music->SetVolumeMusica(AVolume);
      music->SetVolumeFinal(AVolume);
      music->SetStatus(msPlay);
      // Without a fade the new stream starts at once, alongside the tracks that are still fading
      // out.
      music->Play();
    }
    played = music.get();
  }
  return played;
}

bool TMusicSFXEngine::PlayingMusic() const { return getTocando() > 0; }

int32_t TMusicSFXEngine::getTocando() const {
  return static_cast<int32_t>(std::count_if(FMusicList.begin(), FMusicList.end(),
                                            [](const auto& m) { return IsSounding(m->GetStatus()); }));
}

void TMusicSFXEngine::FadeOutMusicas(float ASpeed) {
  for (const auto& music : FMusicList) {
    try {
      if (IsPlayingOrFadingIn(music->GetStatus())) music->FadeOut(ASpeed);
    } catch (const std::exception& error) {
      // one track's trouble does not keep the others playing
      zgl::log_Add("Music " + music->GetName() + " could not fade out: " + error.what());
    }
  }
}

void TMusicSFXEngine::FadeInMusicas(float ASpeed) {}

void TMusicSFXEngine::SetMusicVolume(float AVolume) {
  // Takes a percent: 50 gives 0.5 to each track.
  for (auto it = FMusicList.rbegin(); it != FMusicList.rend(); ++it) (*it)->SetVolumeMusica(AVolume / 100);
}

void TMusicSFXEngine::StopAll(bool FadeOut) {
  for (auto it = FMusicList.rbegin(); it != FMusicList.rend(); ++it) {
    // Tracks already fading out are left to finish; a new fade uses speed 1.
    if (!IsPlayingOrFadingIn((*it)->GetStatus())) continue;
    if (FadeOut)
      (*it)->FadeOut(1.0f);
    else
      (*it)->Stop();
  }
}

void TMusicSFXEngine::LoadSfx(const std::string& AName, const std::string& AFileName) {
  // Names match case-insensitively, so a second load under any case is ignored.
  if (SfxLoaded(AName)) return;
  // The effect plays nothing then: the log says which file it lacked, as it does of a track, once
  // for all the names that share the file.
  if (!FSound.FileExists(AFileName)) {
    const std::string file = platform::ResolveName(AFileName);
    if (FToldMissing.insert(file).second) zgl::log_Add("Cannot read \"" + file + "\"");
    return;
  }
  auto sfx = std::make_unique<TGameSfx>(this);
  sfx->FSound = FSound.LoadFromFile(AFileName, 8);
  sfx->FName = LowerAscii(AName);
  FSFXList.push_back(std::move(sfx));
}

bool TMusicSFXEngine::SfxLoaded(const std::string& AName) const {
  std::string name = LowerAscii(AName);
  return std::any_of(FSFXList.begin(), FSFXList.end(), [&](const auto& s) { return s->FName == name; });
}

int32_t TMusicSFXEngine::PlaySfx(const std::string& AName, float AVolume, float AX, float AY, bool ALooped) {
  // The throttle compares the name as given, before lowering it: the same name again within 0.05
  // of frame time returns -1 without playing.
  if (AName == LastSoundPlayed && LastSoundPlayedTickCount <= 0.05f) return -1;
  std::string name = LowerAscii(AName);
  for (const auto& sfx : FSFXList) {
    if (sfx->FName != name) continue;
    // A sound that failed to load plays nothing (the engine would take it for "every sound").
    int32_t channel = sfx->FSound ? FSound.Play(sfx->FSound, ALooped, AX, AY, 0, SND_VOLUME_DEFAULT) : -1;
    // The clock and the name reset even when nothing played.
    LastSoundPlayedTickCount = 0;
    LastSoundPlayed = AName;
    // Recording the owner lets StopSfx(int) stop this channel; a later play on the same channel
    // replaces the entry.
    if (channel >= 0) FChannelOwners[channel] = sfx.get();
    return channel;
  }
  return -1;
}

void TMusicSFXEngine::StopSfx(const std::string& AName) {
  std::string name = LowerAscii(AName);
  for (const auto& sfx : FSFXList)
    if (sfx->FName == name && sfx->FSound) FSound.Stop(sfx->FSound, SND_ALL_SOURCES);
}

void TMusicSFXEngine::StopSfx(int32_t ASoundIndex) {
  // Only channels recorded by PlaySfx are stopped, and the entry is dropped afterwards.
  auto owner = FChannelOwners.find(ASoundIndex);
  if (owner == FChannelOwners.end()) return;
  if (owner->second->FSound) FSound.Stop(owner->second->FSound, ASoundIndex);
  FChannelOwners.erase(owner);
}

void TMusicSFXEngine::StopAllSfx(bool AOnlyLooped) {
  try {
    for (const auto& sfx : FSFXList)
      if (sfx->FSound) FSound.Stop(sfx->FSound, SND_ALL_SOURCES);
  } catch (const std::exception& error) {
    // the walk ends at the first trouble
    zgl::log_Add(std::string("Sound effects could not all be stopped: ") + error.what());
  }
}

int32_t TMusicSFXEngine::PlayStream(const std::string& FileName, float VolumeSFX, bool ALooped) {
  // A volume that is not above 0, NaN included, starts nothing.
  if (!(VolumeSFX > 0)) return -1;
  TStreamRef stream = StartStream(FileName, ALooped, VolumeSFX);
  // Recorded so that StopStream(int) can check the slot still holds this stream.
  if (stream.ID >= 1) FPlayedStreams[stream.ID] = stream;
  return stream.ID;
}

void TMusicSFXEngine::StopStream(int32_t ASoundIndex) {
  try {
    auto played = FPlayedStreams.find(ASoundIndex);
    // An ID that was never recorded is stopped directly, without the start-count check.
    if (played == FPlayedStreams.end()) {
      FSound.StopStream(ASoundIndex);
      return;
    }
    StopStream(played->second);
    FPlayedStreams.erase(played);
  } catch (const std::exception& error) {
    // stopping is best effort
    zgl::log_Add("Stream " + std::to_string(ASoundIndex) + " could not be stopped: " + error.what());
  }
}

void TMusicSFXEngine::StopAllStream() {
  // Every slot is stopped, music and ambient streams included, but the track and ambient records
  // keep their state.
  for (int32_t id = 1; id <= SND_MAX; ++id) FSound.StopStream(id);
  FPlayedStreams.clear();
}

int32_t TMusicSFXEngine::PlaySomAmbiente(const std::string& FileName, float AVolume, bool ALooped) {
  if (VolumeAmbiente <= 0) return -1;
  for (const auto& ambient : FSonsAmbiente) {
    // An existing sound for the file is retargeted rather than started again, and it keeps its
    // first looping flag. A target of 0 lets Update fade it out and remove it.
    if (ambient->GetFileName() == FileName) {
      ambient->SetVolumeEsperado(AVolume * VolumeAmbiente);
      return ambient->GetStreamId();
    }
  }
  FSonsAmbiente.push_back(std::make_unique<TSomAmbiente>(this, FileName, AVolume, ALooped));
  return FSonsAmbiente.back()->GetStreamId();
}

void TMusicSFXEngine::Update(float AFrameTime) {
  for (auto it = FMusicList.rbegin(); it != FMusicList.rend(); ++it) (*it)->Update(AFrameTime);
  for (auto it = FSFXList.rbegin(); it != FSFXList.rend(); ++it) (*it)->Update();
  // Counting down lets erase run without skipping an entry. A sound is removed, and its stream
  // stopped, only when both its volume and its target are exactly 0.
  for (size_t i = FSonsAmbiente.size(); i-- > 0;) {
    TSomAmbiente& ambient = *FSonsAmbiente[i];
    ambient.Update(AFrameTime);
    if (ambient.GetVolume() == 0 && ambient.GetVolumeEsperado() == 0)
      FSonsAmbiente.erase(FSonsAmbiente.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Feeds the repeat throttle in PlaySfx.
  LastSoundPlayedTickCount += AFrameTime;
}

}  // namespace MusicSFX
