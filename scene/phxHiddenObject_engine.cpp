/*
 * The extended GUI engine of the hidden-object scenes. It wraps the base engine's update, render
 * and input with timed jobs (delayed hint-bar text, delayed sounds and streams, stream fade-outs),
 * three particle managers, a list of controls freed only after events, and window show and hide
 * animations. It also changes levels: it saves the current scene and the global state, loads the
 * next GUI file and restores that scene's save. A global pointer names the live engine so jobs and
 * script code can reach it. LoadLevel's order matters: SalvaCena runs before the project load,
 * then CarregaCena, then Init.
 */
#include "scene/phxHiddenObject_engine.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "engine/zgl_log.h"
#include "engine/zgl_sound.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_utils.h"
#include "platform/files.h"
#include "scene/phxHiddenObject_ambience.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_paths.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "scene/phxHiddenObject_scripts.h"

namespace phxHiddenObject {

using zgl::file_Exists;
using zgl::GetDir;

// The live engine. The constructor sets it; the destructor clears it only while it still points at
// that engine. Delayed hint jobs reach the scene through it.
TPHXGuiEngineEX* GlobalGuiEngineEX = nullptr;
// Id of the last stream started, written both by PlayStream and by delayed stream jobs.
int32_t StreamId = 0;
// Cleared at the start of every Render.
bool AlreadyRenderedOverlay = false;

namespace {

// Runs every job from the last to the first; a job that answers true is removed and freed. Jobs
// appended during the walk lie past its start and wait for the next frame.
template <class TJob>
void RunJobs(std::vector<std::unique_ptr<TJob>>& Jobs, float FrameTime) {
  // The post-decrement test starts at the size: a size of 3 visits 2, 1, 0, and an empty list
  // fails the test at once without wrapping. Erasing index i shifts only entries already visited,
  // so none is skipped.
  for (size_t i = Jobs.size(); i-- > 0;) {
    TJob* job = Jobs[i].get();
    // Erasing the unique_ptr destroys the job.
    if (job->Update(FrameTime)) Jobs.erase(Jobs.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The name of a level's GUI file without its folders (whichever separators the path uses) and
// its extension: the name its scene container carries.
std::string LevelNameOf(const std::string& AFileName) {
  // find_last_of catches both separators. For example, "data/levels\park.gui" leaves "park.gui",
  // which file_GetName then strips to the bare name.
  const size_t slash = AFileName.find_last_of("/\\");
  return zgl::file_GetName(slash == std::string::npos ? AFileName : AFileName.substr(slash + 1));
}

}  // namespace

// ---- timed jobs -------------------------------------------------------------------------------

bool TDelayedBlackBar::Update(float FrameTime) {
  // The text shows on the first frame the delay falls below zero. With a delay of 0.5 and frames
  // of 0.2 the delay goes 0.3, 0.1, -0.1, so it fires on the third frame.
  FDelay -= FrameTime;
  if (FDelay >= 0) return false;
  // Without a live engine the job still ends, and the text is dropped.
  if (GlobalGuiEngineEX) TScenePlay(GlobalGuiEngineEX).BlackHint(FText, -1);
  return true;
}

bool TSomATocar::Update(float FrameTime) {
  FDelay -= FrameTime;
  // Unlike the hint job, this fires once the delay reaches zero, not only below it.
  if (FDelay > 0) return false;
  // FVolume is a percentage of the SFX volume: the 100 that PlaySfx queues gives the SFX volume
  // unchanged.
  if (TMusicSFXEngine* sound = Engine->GetSoundEngine())
    sound->PlaySfx(FName, FVolume / 100 * Engine->GetSFXVolume(), 0, 0, FLooped);
  return true;
}

bool TStreamATocar::Update(float FrameTime) {
  FDelay -= FrameTime;
  if (FDelay > 0) return false;
  if (TMusicSFXEngine* sound = Engine->GetSoundEngine())
    StreamId = sound->PlayStream(FName, Engine->GetSFXVolume(), false);
  return true;
}

// The music volume is captured once, so the fade scales from the level at the moment the fade was
// made.
TStreamAFadeOut::TStreamAFadeOut(TPHXGuiEngineEX* AEngineEX, int32_t AStreamID)
    : Engine(AEngineEX), FVolumeInicial(AEngineEX->GetMusicVolume()), FStreamId(AStreamID) {}

bool TStreamAFadeOut::Update(float FrameTime) {
  // An id below 1 names no stream, so the job ends at once.
  if (FStreamId < 1) return true;
  // Delay is the remaining fraction of the level. For example, Delay 1 with FSpeed 0.5 and a 0.5
  // frame leaves 0.75, i.e. three quarters of the starting volume.
  Delay -= FrameTime * FSpeed;
  const bool done = !(Delay > 0);
  // The clamp makes the last volume set exactly zero before the stream is stopped.
  if (done) Delay = 0;
  // The level falls from the music volume (a fraction) to silence.
  const float volume = FVolumeInicial * Delay;
  TMusicSFXEngine* sound = Engine->GetSoundEngine();
  // The sound engine's own wrapper is used when there is one; otherwise the low-level calls are
  // used directly.
  if (sound)
    sound->Sound().SetVolume(nullptr, FStreamId, volume);
  else
    zgl::snd_SetVolume(nullptr, FStreamId, volume);
  if (done) {
    if (sound)
      sound->StopStream(FStreamId);
    else
      zgl::snd_StopStream(FStreamId);
  }
  return done;
}

// ---- construction -----------------------------------------------------------------------------

TPHXGuiEngineEX::TPHXGuiEngineEX(void* Device, TPHXHiddenObjectGame* AHOGame, bool CriaHOGame)
    : TPHXGuiEngine(Device) {
  // The global is set before RegisterEvents runs and before the optional game is created.
  GlobalGuiEngineEX = this;
  FAutoLoadImages = true;
  FHOGame = AHOGame;
  FLoading = false;
  FDesignMode = false;
  FLevelToLoad.clear();
  GlobalVersion = 2;
  RegisterEvents();
  FItemInventarioNaMao.clear();
  FLevelAtual.clear();
  // General systems render after the GUI, camera systems are not rendered in design mode, and
  // manual systems are updated with zero time.
  FParticles = std::make_unique<TPHXParticleManager>(Device, 100);
  FParticlesCamera = std::make_unique<TPHXParticleManager>(Device, 100);
  FParticlesManuais = std::make_unique<TPHXParticleManager>(Device, 100);
  // With CriaHOGame the engine makes and owns a game of its own and uses it in place of AHOGame;
  // the destructor frees it.
  if (CriaHOGame) {
    FOwnHOGame = std::make_unique<TPHXHiddenObjectGame>("", "", this);
    FHOGame = FOwnHOGame.get();
  }
  FRenderInvisible = false;
  FPrecisaSalvar = true;
}

bool TPHXGuiEngineEX::CarregaAnimacao(const std::string& AName) {
  // False when there is no game.
  return FHOGame && FHOGame->CarregaAnimacao(AName);
}

bool TPHXGuiEngineEX::CarregaImagem(const std::string& AName) {
  return FHOGame && FHOGame->CarregaImagem(AName);
}

TPHXGuiEngineEX::~TPHXGuiEngineEX() {
  // The scene's controls hold systems of this engine's particle managers: the tree goes first.
  SetProject(nullptr);
  // The jobs and the tree may still reach the global while they go.
  FSonsATocar.clear();
  FSonsAFadeOut.clear();
  FDelayedEvents.clear();
  FOwnHOGame.reset();
  // A later engine that has already taken the global keeps it.
  if (GlobalGuiEngineEX == this) GlobalGuiEngineEX = nullptr;
}

// Runs at construction and again after every ClearScript, so scene script functions are registered
// again after the base engine clears the script.
void TPHXGuiEngineEX::RegisterEvents() { RegisterSceneScriptFunctions(*this); }

// ---- the GUI engine's virtual operations -------------------------------------------------------

void TPHXGuiEngineEX::PreLoading() {
  TPHXGuiEngine::PreLoading();
  // Live systems of the manual and general managers die before a load; camera systems are left
  // running.
  FParticlesManuais->KillAlive();
  FParticles->KillAlive();
}

void TPHXGuiEngineEX::ClearScript() {
  TPHXGuiEngine::ClearScript();
  RegisterEvents();
}

void TPHXGuiEngineEX::Init(bool ACallLoaded) {
  TPHXGuiEngine::Init(ACallLoaded);
  // After the base init, the restore flag, both mouse-button flags and the camera zoom start
  // fresh.
  FCarregaSaveGame = false;
  FMouseLeftDown = false;
  FMouseRightDown = false;
  Camera.Zoom = {1, 1};
}

void TPHXGuiEngineEX::Update(float FrameTime) {
  // Controls released during earlier events are freed before anything in the tree updates.
  FreeReleasedControls();
  // While a level loads, the tree's update is skipped, but jobs, cursor and particles keep
  // running.
  if (!FLoading) TPHXGuiEngine::Update(FrameTime);
  RunJobs(FDelayedEvents, FrameTime);
  // Grows every frame; SetLevelToLoad accepts a new level only once this passes 0.5.
  FLevelToLoadTickCount += FrameTime;
  RunJobs(FSonsATocar, FrameTime);
  RunJobs(FSonsAFadeOut, FrameTime);
  if (FCursor) FCursor->Update(FrameTime);
  FParticles->Update(FrameTime);
  FParticlesCamera->Update(FrameTime);
  // Manual systems get zero frame time here.
  FParticlesManuais->Update(0);
}

void TPHXGuiEngineEX::Render() {
  AlreadyRenderedOverlay = false;
  TPHXGuiEngine::Render();
  FParticles->Render();
  if (!FDesignMode) FParticlesCamera->Render();
}

void TPHXGuiEngineEX::HandleEvent(const phxEvents::TPHXEvent& Event) {
  // The event is copied before it is forwarded, and the mouse position is read from the copy.
  const phxEvents::TPHXEvent event = Event;
  TPHXGuiEngine::HandleEvent(event);
  if (event.Event == phxEvents::PHX_MOUSE_MOVED) FMouse = {event.Mouse.X, event.Mouse.Y};
}

void TPHXGuiEngineEX::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  // A control may leave the tree inside its handler (the item-found dialog does); it is freed
  // once the press has been handled, even when the handler raised.
  struct FreeAfterPress {
    TPHXGuiEngineEX* Engine;
    ~FreeAfterPress() { Engine->FreeReleasedControls(); }
  } freeAfterPress{this};
  TPHXGuiEngine::mousePressed(Event);
  // Button 0 is the left button, 1 the right.
  if (Event.Button == 0) FMouseLeftDown = true;
  if (Event.Button == 1) FMouseRightDown = true;
}

void TPHXGuiEngineEX::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TPHXGuiEngine::mouseReleased(Event);
  if (Event.Button == 0) FMouseLeftDown = false;
  if (Event.Button == 1) {
    FMouseRightDown = false;
    // Releasing the right button puts back the inventory item held in the hand.
    ReturnItemInHand();
  }
}

// ---- sound ------------------------------------------------------------------------------------

void TPHXGuiEngineEX::PlaySfx(const std::string& AName, bool ALooped, float ADelay, float AVolume) {
  // With no sound engine, or an SFX volume that is not above zero (NaN included), nothing is
  // played or queued.
  if (!FSoundEngine || !(FSFXVolume > 0)) return;
  // Without a delay the sound plays at once at the SFX volume times AVolume. Otherwise it is
  // queued as a job with volume 100, which the job scales to the SFX volume.
  if (ADelay == 0)
    FSoundEngine->PlaySfx(AName, FSFXVolume * AVolume, 0, 0, ALooped);
  else
    FSonsATocar.push_back(std::make_unique<TSomATocar>(this, AName, ADelay, ALooped, 100.0f));
}

void TPHXGuiEngineEX::LoadSfx(const std::string& AName) {
  // Loads only outside design mode, only with a game and a sound engine, and only once per name.
  if (FDesignMode || !FHOGame || !FSoundEngine || FSoundEngine->SfxLoaded(AName)) return;
  if (!AcceptFolderName(AName)) return;
  // A name "door" becomes the data folder + "musicsfx/sfx/door.ogg"; a file that does not exist
  // loads nothing.
  const std::string file = GetDir(GetDataFolder()) + "musicsfx/sfx/" + AName + ".ogg";
  if (file_Exists(file)) FSoundEngine->LoadSfx(AName, file);
}

void TPHXGuiEngineEX::PlayMusic(const std::string& AName, bool ALooped) {
  if (!FSoundEngine || !FHOGame || !AcceptFolderName(AName)) return;
  const std::string folder = FHOGame->GetDataPath() + "musicsfx/music/";
  std::string name = AName;
  // The name is tried as given, then lower-cased: "Theme" tries "Theme.ogg", then "theme.ogg".
  // When neither exists, nothing plays.
  if (!file_Exists(folder + name + ".ogg")) {
    name = zgl::u_StrDown(name);
    if (!file_Exists(folder + name + ".ogg")) return;
  }
  const std::string file = folder + name + ".ogg";
  // The track key is always lower case, so both spellings share one loaded track.
  const std::string track = zgl::u_StrDown(name);
  if (!FSoundEngine->MusicLoaded(track)) FSoundEngine->LoadMusic(track, file);
  FSoundEngine->PlayMusic(track, FMusicVolume, true, ALooped, 2.0f, 2.0f);
}

std::string TPHXGuiEngineEX::FindSoundFile(const std::string& AName, bool AWithVideos) {
  if (!AcceptFolderName(AName)) return std::string();
  const std::string folder = GetDir(GetDataFolder());
  // The first file that exists wins, searched in this order: sfx, music, voice over, then videos
  // when asked. When none exists, an empty string is returned.
  std::vector<std::string> candidates = {
      folder + "musicsfx/sfx/" + AName + ".ogg",
      folder + "musicsfx/music/" + AName + ".ogg",
      folder + "musicsfx/voice over/" + AName + ".ogg",
  };
  if (AWithVideos) candidates.push_back(folder + "videos/" + AName + ".ogg");
  for (const std::string& candidate : candidates)
    if (file_Exists(candidate)) return candidate;
  return std::string();
}

// Returns 0 when there is no engine, no file, no SFX volume, or when the stream is delayed; only
// an immediate stream returns its id.
int32_t TPHXGuiEngineEX::PlayStream(const std::string& AName, float ADelay, float AVolume, bool ALooped) {
  if (!FSoundEngine) return 0;
  const std::string file = FindSoundFile(AName, true);
  if (file.empty() || !(FSFXVolume > 0)) return 0;
  if (ADelay != 0) {
    FSonsATocar.push_back(std::make_unique<TStreamATocar>(this, file, ADelay, ALooped, AVolume));
    return 0;
  }
  // AVolume is a percentage here: 100 gives the full SFX volume.
  StreamId = FSoundEngine->PlayStream(file, FSFXVolume * AVolume / 100, ALooped);
  return StreamId;
}

// The delay argument is ignored, videos are not searched, and AVolume is a percentage.
int32_t TPHXGuiEngineEX::PlaySomAmbiente(const std::string& AName, float, float AVolume, bool ALooped) {
  if (!FSoundEngine) return 0;
  const std::string file = FindSoundFile(AName, false);
  if (file.empty()) return 0;
  return FSoundEngine->PlaySomAmbiente(file, AVolume / 100, ALooped);
}

void TPHXGuiEngineEX::ParaSonsAmbientes() {
  TPHXContainer* root = GetRoot();
  if (!root) return;
  std::vector<TPHXControl*> ambiences;
  // Ambiences are found by class name, and dynamic_cast skips any control that is not one.
  root->ComponentsByType(TPHXSFXAmbience::StaticClassName(), ambiences);
  for (TPHXControl* control : ambiences)
    if (auto* ambience = dynamic_cast<TPHXSFXAmbience*>(control)) ambience->Stop(true);
}

// ---- windows ----------------------------------------------------------------------------------

float TPHXGuiEngineEX::ProjectWidth() const {
  // Without a project the screen counts as 1024 x 768.
  return GetProject() ? static_cast<float>(GetProject()->GetWidth()) : 1024.0f;
}

float TPHXGuiEngineEX::ProjectHeight() const {
  return GetProject() ? static_cast<float>(GetProject()->GetHeight()) : 768.0f;
}

void TPHXGuiEngineEX::PlayDialogMove() {
  if (FSoundEngine) FSoundEngine->PlaySfx("sfx_dialogmove", FSFXVolume, 0, 0, false);
}

namespace {

// Where a window slides in from or out to: 1 above, 2 below, 3 left, 4 right of a screen of
// ScreenWidth x ScreenHeight.
TVector2f OffScreen(int32_t Direction, const TPHXControl& Window, float ScreenWidth, float ScreenHeight) {
  // A window 200 tall at top 100 starts at top -200 for direction 1 (just above the screen), or at
  // 968 for direction 2 on a 768-high screen.
  const float x = Window.GetLeft(), y = Window.GetTop();
  switch (Direction) {
    case 1:
      return {x, -Window.GetHeight()};
    case 2:
      return {x, ScreenHeight + Window.GetHeight()};
    case 3:
      return {-Window.GetWidth(), y};
    // Covers direction 4 and any other value.
    default:
      return {ScreenWidth + Window.GetWidth(), y};
  }
}

int32_t RandomDirection() { return SceneRandom(4) + 1; }

// Slides (with anMove) from off screen to the window's place, fades it in and brings it to the
// front.
void AnimateShow(TPHXControl& Window, int32_t Direction, float AShowTime, TShowHideWindowAnimation Animation,
                 float ScreenWidth, float ScreenHeight) {
  // Only anMove slides; every animation fades alpha from 0 to 1.
  if (Animation == anMove)
    Window.GetAnimation().AnimatePosition(OffScreen(Direction, Window, ScreenWidth, ScreenHeight),
                                          Window.GetPosition(), 0, AShowTime, false);
  Window.GetAnimation().AnimateAlpha(0, 1, 0, AShowTime, true);
  Window.MoveToFront();
}

}  // namespace

void TPHXGuiEngineEX::CenterWindow(const std::string& AName, bool AShow, float AShowTime,
                                   TShowHideWindowAnimation Animation, bool ACenter) {
  // Even when the window is not found, dragging is cancelled and focus is set to the null result.
  TPHXControl* window = GetRoot() ? GetRoot()->ComponentByName(AName) : nullptr;
  if (window) CenterWindow(window, AShow, AShowTime, Animation, ACenter);
  if (GetDragged()) SetDragged(nullptr);
  SetFocused(window);
}

void TPHXGuiEngineEX::CenterWindow(TPHXControl* AWindow, bool AShow, float AShowTime,
                                   TShowHideWindowAnimation Animation, bool ACenter) {
  // The direction is drawn first, and centring uses the project size: a 300-wide window on a 1024
  // project gets left 362.
  const int32_t direction = RandomDirection();
  if (ACenter) {
    AWindow->SetLeft(ProjectWidth() / 2 - AWindow->GetWidth() / 2);
    AWindow->SetTop(ProjectHeight() / 2 - AWindow->GetHeight() / 2);
  }
  PlayDialogMove();
  if (AShow) AnimateShow(*AWindow, direction, AShowTime, Animation, ProjectWidth(), ProjectHeight());
  SetFocused(AWindow);
}

void TPHXGuiEngineEX::ShowWindow(const std::string& AName, const TVector2f& APosition, bool AShow,
                                 float AShowTime, TShowHideWindowAnimation Animation) {
  TPHXControl* window = GetRoot() ? GetRoot()->ComponentByName(AName) : nullptr;
  if (window) ShowWindow(window, APosition, AShow, AShowTime, Animation);
}

void TPHXGuiEngineEX::ShowWindow(TPHXControl* AWindow, const TVector2f& APosition, bool AShow,
                                 float AShowTime, TShowHideWindowAnimation Animation) {
  const int32_t direction = RandomDirection();
  PlayDialogMove();
  // -1 on an axis centres the window on that axis. The slide-in below uses a fixed 1024 x 768
  // screen, not the project size.
  AWindow->SetLeft(APosition.X == -1 ? ProjectWidth() / 2 - AWindow->GetWidth() / 2 : APosition.X);
  AWindow->SetTop(APosition.Y == -1 ? ProjectHeight() / 2 - AWindow->GetHeight() / 2 : APosition.Y);
  if (AShow) AnimateShow(*AWindow, direction, AShowTime, Animation, 1024, 768);
}

void TPHXGuiEngineEX::HideWindow(const std::string& AWindowName, float AShowTime,
                                 TShowHideWindowAnimation Animation) {
  TPHXControl* window = GetRoot() ? GetRoot()->ComponentByName(AWindowName) : nullptr;
  if (window) HideWindow(window, AShowTime, Animation);
}

void TPHXGuiEngineEX::HideWindow(TPHXControl* AWindow, float AShowTime, TShowHideWindowAnimation Animation) {
  const int32_t direction = RandomDirection();
  // Only anMove slides from the window's place to off screen; every animation fades alpha from 1
  // to 0.
  if (Animation == anMove)
    AWindow->GetAnimation().AnimatePosition(AWindow->GetPosition(), OffScreen(direction, *AWindow, 1024, 768),
                                            0, AShowTime, false);
  PlayDialogMove();
  AWindow->GetAnimation().AnimateAlpha(1, 0, 0, AShowTime, true);
}

void TPHXGuiEngineEX::ShowWindowNew(const std::string& AName, int32_t AStyle, float ATime, bool ACenter) {
  TPHXControl* control = GetRoot() ? GetRoot()->ComponentByName(AName) : nullptr;
  if (!control) return;
  if (ACenter) {
    control->SetLeft(ProjectWidth() / 2 - control->GetWidth() / 2);
    control->SetTop(ProjectHeight() / 2 - control->GetHeight() / 2);
  }
  // Any style other than 1 only centres; style 1 grows from zero scale, turns from -360 degrees
  // and fades in, all over ATime.
  if (AStyle != 1) return;
  control->GetAnimation().AnimateScale(0, 1, 0, ATime);
  control->GetAnimation().AnimateRotation(-360, 0, 0, ATime);
  control->GetAnimation().AnimateAlpha(0, 1, 0, ATime, true);
}

void TPHXGuiEngineEX::HideWindowNew(const std::string& AName, int32_t AStyle, float ATime) {
  TPHXControl* control = GetRoot() ? GetRoot()->ComponentByName(AName) : nullptr;
  // Only style 1 animates the hide, the reverse of ShowWindowNew's style 1.
  if (!control || AStyle != 1) return;
  control->GetAnimation().AnimateScale(1, 0, 0, ATime);
  control->GetAnimation().AnimateRotation(0, -360, 0, ATime);
  control->GetAnimation().AnimateAlpha(1, 0, 0, ATime, false);
}

void TPHXGuiEngineEX::ShowPopUp(const std::string& AName) {
  TPHXControl* control = GetRoot() ? GetRoot()->ComponentByName(AName) : nullptr;
  if (control) control->GetAnimation().AnimateAlpha(0, 1, 0, 0.5f, true);
}

void TPHXGuiEngineEX::ClosePopUp(const std::string& AName) {
  TPHXControl* control = GetRoot() ? GetRoot()->ComponentByName(AName) : nullptr;
  if (control) control->GetAnimation().AnimateAlpha(1, 0, 0, 0.5f, true);
}

// A Lua function. The window name comes from a string or number first argument, otherwise from the
// modal, otherwise from the game dialog. The "closemenu" sound always plays, and no results are
// returned to Lua.
int TPHXGuiEngineEX::CloseModal(lua_State* L) {
  std::string name;
  // With no Lua state, the argument check is skipped and the modal or game dialog is used.
  const phxScripting::TLuaApi* lua = L ? &phxScripting::Lua() : nullptr;
  const bool named = lua && (lua->lua_type(L, 1) == LUA_TSTRING || lua->lua_type(L, 1) == LUA_TNUMBER);
  if (named) {
    name = phxClasses::AnsiToUtf8(lua->toText(L, 1));  // scripts hold Windows-1252
  } else if (TPHXControl* modal = GetModal()) {
    name = modal->GetName();
  } else if (TPHXControl* dialog = GetGameDialog()) {
    name = dialog->GetName();
  }
  TPHXControl* control = GetRoot() ? GetRoot()->ComponentByName(name) : nullptr;
  if (control) control->SetVisible(false);
  PlaySfx("closemenu", false, 0, 1);
  return 0;
}

// Null is ignored; the engine owns the control until FreeReleasedControls.
void TPHXGuiEngineEX::ReleaseAfterEvent(std::unique_ptr<TPHXControl> AControl) {
  if (AControl) FReleased.push_back(std::move(AControl));
}

void TPHXGuiEngineEX::FreeReleasedControls() {
  while (!FReleased.empty()) {
    // Each control taken off the list stays alive until the end of its iteration, so the engine's
    // pointers and lists are cleared of it and its children before it is destroyed.
    std::unique_ptr<TPHXControl> control = std::move(FReleased.back());
    FReleased.pop_back();
    // The control or one of its children.
    auto inside = [c = control.get()](const TPHXControl* X) { return X && X->IsChildOf(c); };
    for (TPHXControl** pointer : {&FHover, &FFocused, &FPressed, &FDragged, &FSourceControl})
      if (inside(*pointer)) *pointer = nullptr;
    for (std::vector<TPHXControl*>* list : {&FModals, &FPopups, &FListeners, &GetGamesDialog()})
      list->erase(std::remove_if(list->begin(), list->end(), inside), list->end());
  }
}

// ---- particles --------------------------------------------------------------------------------

std::string ParticleImageName(const phxParticle::TPHXParticleEffect& Effect) {
  // "smoke.png" has the extension "png", so size minus 3 minus 1 leaves "smoke"; a name with no
  // extension is returned unchanged.
  const std::string& textureName = Effect.GetTextureName();
  const std::string extension = zgl::file_GetExtension(textureName);
  return extension.empty() ? textureName : textureName.substr(0, textureName.size() - extension.size() - 1);
}

void TPHXGuiEngineEX::loadParticleEffect(const std::string& AName) {
  // An effect is loaded once. The general manager is checked, and the file is added to all three
  // managers so each can find it.
  if (FParticles->GetEffects()->Find(AName) || !FHOGame || !AcceptFolderName(AName)) return;
  const std::string file = FHOGame->GetDataPath() + "particles/" + AName + ".phxpar";
  if (!file_Exists(file)) return;
  for (TPHXParticleManager* manager : {FParticles.get(), FParticlesManuais.get(), FParticlesCamera.get()})
    manager->GetEffects()->Add()->LoadFromFile(file);
}

TPHXParticleSystem* TPHXGuiEngineEX::StartParticleSystem(TPHXParticleManager& Manager,
                                                         const std::string& AName, float ALeft, float ATop) {
  loadParticleEffect(AName);
  phxParticle::TPHXParticleEffect* effect = Manager.GetEffects()->Find(AName);
  // Null when the effect cannot be loaded or found in this manager, or when no system can be
  // added.
  if (!effect) return nullptr;
  TPHXParticleSystem* system = nullptr;
  if (!Manager.AddSystem(effect, system) || !system) return nullptr;
  system->SetPosition({ALeft, ATop, 1});
  if (phxImage::TPHXImage* image = SelectOrLoadImage(ParticleImageName(*effect))) {
    zgl::zglPTexture texture = image->GetTexture();
    // The image named "particles" is cut into 32 x 32 frames.
    if (image->GetName() == "particles" && texture) zgl::tex_SetFrameSize(texture, 32, 32);
    system->SetTexture(texture);
  }
  return system;
}

TPHXParticleSystem* TPHXGuiEngineEX::AdicionaParticula(const std::string& AName, float ALeft, float ATop) {
  return StartParticleSystem(*FParticles, AName, ALeft, ATop);
}

TPHXParticleSystem* TPHXGuiEngineEX::AdicionaParticulaCamera(const std::string& AName, float ALeft,
                                                             float ATop) {
  return StartParticleSystem(*FParticlesCamera, AName, ALeft, ATop);
}

TPHXParticleSystem* TPHXGuiEngineEX::AdicionaParticulaManual(const std::string& AName, float ALeft,
                                                             float ATop) {
  return StartParticleSystem(*FParticlesManuais, AName, ALeft, ATop);
}

void TPHXGuiEngineEX::StopAllParticles() {
  // Every alive system in the three managers is deactivated rather than killed.
  for (TPHXParticleManager* manager : {FParticles.get(), FParticlesCamera.get(), FParticlesManuais.get()})
    for (int32_t i = 0; i < manager->GetSystemsAliveCount(); ++i)
      manager->GetSystemAlive(i)->setActive(false);
}

// ---- inventory, level change and saves ---------------------------------------------------------

void TPHXGuiEngineEX::PegouItemInventario(int32_t AIndex) {
  TakeItemIntoHand(AIndex);
  // Cleared after taking the item, so the press does not go on as a left-button hold.
  FMouseLeftDown = false;
}

void TPHXGuiEngineEX::SetLevelToLoad(const std::string& Value) {
  // An empty value clears the pending level at once and leaves ambiences playing.
  if (Value.empty()) {
    FLevelToLoad.clear();
    return;
  }
  // A new level is accepted only after more than 0.5 has passed since the last one, and acceptance
  // resets the count: a second call 0.3 later is ignored, though ambiences still stop.
  if (FLevelToLoadTickCount > 0.5f) {
    FLevelToLoad = Value;
    FLevelToLoadTickCount = 0;
  }
  ParaSonsAmbientes();
}

std::string TPHXGuiEngineEX::SceneSaveFileName(const std::string& ALevelName) const {
  // "player1" and level "park" give "player1_park.sav". Needs a game; callers check FHOGame first.
  return FHOGame->getPlayerFileName() + "_" + ALevelName + ".sav";
}

void TPHXGuiEngineEX::LoadLevel(const std::string& AFileName) {
  // FLoading keeps Update off the tree for the whole load.
  FLoading = true;
  FMouseLeftDown = false;
  FMouseRightDown = false;
  try {
    // The current scene is saved under the old FLevelAtual before it changes; CarregaCena then
    // restores the new level's save, and Init runs last on the restored tree.
    SalvaCena();
    ForgetInteraction();
    FLevelAtual = AFileName;
    GetProject()->LoadFromFile(AFileName, true, false);
    CarregaCena();
    Init(true);
  } catch (const std::exception& e) {
    // A scene left loading would stand still for good.
    FLoading = false;
    zgl::log_Add("LoadLevel - " + AFileName + ": " + e.what());
    throw;
  }
  FLoading = false;
}

void TPHXGuiEngineEX::SalvaCena() {
  ReturnItemInHand();
  TPHXContainer* root = GetRoot();
  if (FHOGame && root) {
    // The scene is saved under its GUI file's name without folder and extension, the name its
    // scene container carries, so that the restore finds it.
    const std::string file = SceneSaveFileName(LevelNameOf(FLevelAtual));
    // For each game container at the root, the whole project is saved to a temporary file and
    // renamed over the save. When the rename fails, the temporary file is removed and EFOpenError
    // is thrown, which LoadLevel logs and rethrows.
    for (TPHXControl* child : root->GetControls()->GetList()) {
      if (!dynamic_cast<TPHXGameContainer*>(child)) continue;
      const std::string temporary = file + "~";
      GetProject()->SaveToFile(temporary, false);
      if (!platform::RenameFile(temporary, file)) {
        platform::RemoveTree(temporary);
        throw phxStreams::EFOpenError("Cannot create file \"" + file + "\".");
      }
    }
  }
  // The container's own save and the global save follow. The flag tells CarregaCena to restore the
  // scene's save after the next load.
  if (TPHXGameContainerEX* container = TScenePlay(this).GetContainer()) container->SalvaCena();
  SalvaGlobal();
  FCarregaSaveGame = true;
}

void TPHXGuiEngineEX::CarregaCena() {
  // Restores only after a SalvaCena. Each game container's save is found by its level name, or by
  // its own name when that is empty, and is loaded over the fresh project.
  if (FCarregaSaveGame && FHOGame) {
    for (int32_t i = 0; GetRoot() && i < GetRoot()->GetControls()->GetCount(); ++i) {
      auto* container = dynamic_cast<TPHXGameContainer*>(GetRoot()->GetControls()->GetItem(i));
      if (!container) continue;
      const std::string level =
          container->GetLevelName().empty() ? container->GetName() : container->GetLevelName();
      const std::string file = SceneSaveFileName(level);
      if (file_Exists(file)) GetProject()->LoadFromFile(file, true, false);
    }
  }
  // The global state is loaded in every case, and the restore flag ends here.
  CarregaGlobal();
  FCarregaSaveGame = false;
}

void TPHXGuiEngineEX::SalvaGlobal() {
  if (FHOGame) SaveGlobalToFile(FHOGame->getGlobalFileName());
}

void TPHXGuiEngineEX::CarregaGlobal() {
  if (FHOGame) LoadGlobalFromFile(FHOGame->getGlobalFileName());
}

TPHXGameContainerEX* TPHXGuiEngineEX::GetContainerEX() const {
  TPHXContainer* root = GetRoot();
  if (!root) return nullptr;
  // The first root child that is an extended container; null when there is none or no root.
  for (TPHXControl* child : root->GetControls()->GetList())
    if (auto* container = dynamic_cast<TPHXGameContainerEX*>(child)) return container;
  return nullptr;
}

}  // namespace phxHiddenObject
