#pragma once
// The extended GUI engine of game screens and scenes: sounds, music, streams and ambience found by
// name in the data folder at the screen's volumes, timed jobs (delayed sounds and streams, stream
// fade-outs, delayed hint bars), three particle managers, animated showing and hiding of windows,
// the mouse state, the game variables and inventory, and the scene and global saves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiSceneHooks.h"
#include "DevuredLib/phxParticle.h"
#include "scene/phxHiddenObject_variables.h"

namespace phxGuiEngine {

// The scene interface an object implements, or nullptr: the scene's own cross-cast between its
// classes and the hooks of phxGuiSceneHooks.h (the GUI itself asks questions and never casts).
template <class TInterface, class TObject>
TInterface* SceneAs(TObject* Object) {
  return dynamic_cast<TInterface*>(Object);
}

}  // namespace phxGuiEngine

namespace phxHiddenObject {

using namespace phxGuiEngine;
using MusicSFX::TMusicSFXEngine;
using phxParticle::TPHXParticleManager;
using phxParticle::TPHXParticleSystem;

class TPHXGuiEngineEX;
class TPHXHiddenObjectGame;
class TPHXGameContainerEX;

// What the engine and the scene container need of the animated custom cursor: its frame update
// and the pattern it shows.
class TCustomCursorBase {
 public:
  virtual ~TCustomCursorBase() = default;
  virtual void Update(float FrameTime) = 0;
  virtual void SetCursor(const std::string& APattern) = 0;
};

// The engine constructed last; delayed hint bars reach the scene through it.
extern TPHXGuiEngineEX* GlobalGuiEngineEX;
// The handle of the stream started last by PlayStream or a delayed stream.
extern int32_t StreamId;
// Cleared at the start of every frame render; game dialogs set it once they have drawn the
// dimming overlay, so it is drawn once per frame.
extern bool AlreadyRenderedOverlay;

enum TShowHideWindowAnimation : uint8_t { anMove = 0, anFade = 1 };

// ---- timed jobs: Update answers true once the job is done, and the engine then frees it -----

class TDelayedEvent {
 public:
  virtual ~TDelayedEvent() = default;
  virtual bool Update(float FrameTime) = 0;
  float FDelay = 0;
};

// Shows the scene's black hint bar once its delay has run out (strictly below 0).
class TDelayedBlackBar : public TDelayedEvent {
 public:
  TDelayedBlackBar(float ADelay, const std::string& AText) : FText(AText) { FDelay = ADelay; }
  bool Update(float FrameTime) override;
  std::string FText;
};

// A sound effect that plays once its delay has run out, at the effect volume current then.
class TSomATocar {
 public:
  TSomATocar(TPHXGuiEngineEX* AEngineEX, const std::string& AName, float ADelay, bool ALooped, float AVolume)
      : Engine(AEngineEX), FName(AName), FDelay(ADelay), FLooped(ALooped), FVolume(AVolume) {}
  virtual ~TSomATocar() = default;
  virtual bool Update(float FrameTime);
  float GetDelay() const { return FDelay; }
  void SetDelay(float Value) { FDelay = Value; }

  TPHXGuiEngineEX* Engine;
  std::string FName;
  float FDelay;
  bool FLooped;
  float FVolume;  // percent
};

// A stream (FName is the file's full path) that starts once its delay has run out; it plays once
// at the effect volume.
class TStreamATocar : public TSomATocar {
 public:
  using TSomATocar::TSomATocar;
  bool Update(float FrameTime) override;
};

// Fades a stream to silence: Delay runs from 1 to 0 at Speed per second; then the stream stops
// and its slot is free. A handle below 1 names no stream: the fade ends at once, touching nothing.
class TStreamAFadeOut {
 public:
  TStreamAFadeOut(TPHXGuiEngineEX* AEngineEX, int32_t AStreamID);
  virtual ~TStreamAFadeOut() = default;
  virtual bool Update(float FrameTime);
  float GetSpeed() const { return FSpeed; }
  void SetSpeed(float Value) { FSpeed = Value; }

  TPHXGuiEngineEX* Engine;
  float FVolumeInicial;
  int32_t FStreamId;
  float FSpeed = 0.5f;
  float Delay = 1.0f;
};

// ---- the engine -------------------------------------------------------------------------------

// What an animation control asks of the scene's game root to load an animation and its image on
// demand; the extended engine answers it for its root. True when loaded or already there.
class IPHXSceneResourceLoader {
 public:
  virtual ~IPHXSceneResourceLoader() = default;
  virtual bool CarregaAnimacao(const std::string& AName) = 0;
  virtual bool CarregaImagem(const std::string& AName) = 0;
};

class TPHXGuiEngineEX : public TPHXGuiEngine,
                        public TPHXGameVariables,
                        public IPHXGuiEngineEX,
                        public IPHXSceneResourceLoader {
 public:
  // With CriaHOGame the engine makes its own game root in place of AHOGame.
  TPHXGuiEngineEX(void* Device, TPHXHiddenObjectGame* AHOGame, bool CriaHOGame);
  ~TPHXGuiEngineEX() override;

  // -- the GUI engine's virtual operations
  void PreLoading() override;
  void ClearScript() override;
  void Init(bool ACallLoaded) override;
  void Update(float FrameTime) override;
  void Render() override;
  void HandleEvent(const phxEvents::TPHXEvent& Event) override;
  void mousePressed(const phxEvents::TPHXMouseEvent& Event) override;
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;

  // The scene script functions on the engine's Lua state; run at construction and whenever the
  // state is made anew.
  virtual void RegisterEvents();

  // -- sound; nothing happens while no sound engine is set
  // ADelay 0 plays now at SFXVolume x AVolume; otherwise a delayed effect is queued.
  void PlaySfx(const std::string& AName, bool ALooped, float ADelay, float AVolume) override;
  void LoadSfx(const std::string& AName) override;
  void PlayMusic(const std::string& AName, bool ALooped);
  // AVolume in percent. The handle of a stream started now; 0 when none was started now; -1
  // when the sound manager refused it.
  int32_t PlayStream(const std::string& AName, float ADelay, float AVolume, bool ALooped);
  // Starts or re-levels an ambient sound (AVolume in percent); 0 when no file was found.
  int32_t PlaySomAmbiente(const std::string& AName, float ADelay, float AVolume, bool ALooped);
  void ParaSonsAmbientes();

  // -- windows
  void CenterWindow(const std::string& AName, bool AShow, float AShowTime, TShowHideWindowAnimation Animation,
                    bool ACenter);
  void CenterWindow(TPHXControl* AWindow, bool AShow, float AShowTime, TShowHideWindowAnimation Animation,
                    bool ACenter);
  void ShowWindow(const std::string& AName, const TVector2f& APosition, bool AShow, float AShowTime,
                  TShowHideWindowAnimation Animation);
  void ShowWindow(TPHXControl* AWindow, const TVector2f& APosition, bool AShow, float AShowTime,
                  TShowHideWindowAnimation Animation);
  void HideWindow(const std::string& AWindowName, float AShowTime, TShowHideWindowAnimation Animation);
  void HideWindow(TPHXControl* AWindow, float AShowTime, TShowHideWindowAnimation Animation);
  void ShowWindowNew(const std::string& AName, int32_t AStyle, float ATime, bool ACenter);
  void HideWindowNew(const std::string& AName, int32_t AStyle, float ATime);
  void ShowPopUp(const std::string& AName);
  void ClosePopUp(const std::string& AName);
  // Hides the control named by the script's first argument, else the top modal window, else the
  // open game dialog, and plays "closemenu" in every case. The game calls it with no Lua state.
  int CloseModal(lua_State* L);

  // Takes a control that has left the tree inside one of its own mouse handlers or updates; the
  // engine frees it once the event has been handled or at the start of the next update, leaving
  // nothing of its own pointing at it.
  void ReleaseAfterEvent(std::unique_ptr<TPHXControl> AControl);

  // -- particles
  void loadParticleEffect(const std::string& AName);
  TPHXParticleSystem* AdicionaParticula(const std::string& AName, float ALeft, float ATop);
  TPHXParticleSystem* AdicionaParticulaCamera(const std::string& AName, float ALeft, float ATop);
  TPHXParticleSystem* AdicionaParticulaManual(const std::string& AName, float ALeft, float ATop);
  void StopAllParticles();

  // -- inventory, level change and saves
  // The inventory entry at AIndex goes into the hand; the left button counts as released.
  void PegouItemInventario(int32_t AIndex);
  void LoadLevel(const std::string& AFileName);
  void SalvaCena();
  void CarregaCena();
  void SalvaGlobal();
  void CarregaGlobal();
  // The save file of a scene: player file name + "_" + level name + ".sav".
  std::string SceneSaveFileName(const std::string& ALevelName) const;

  // The first direct child of the root that is an extended scene container; nullptr when none.
  TPHXGameContainerEX* GetContainerEX() const;

  // -- properties
  bool GetDesignMode() const override { return FDesignMode; }
  void SetDesignMode(bool Value) { FDesignMode = Value; }
  bool GetAutoLoadImages() const override { return FAutoLoadImages; }
  void SetAutoLoadImages(bool Value) { FAutoLoadImages = Value; }
  bool GetCarregaSaveGame() const { return FCarregaSaveGame; }
  void SetCarregaSaveGame(bool Value) { FCarregaSaveGame = Value; }
  TPHXHiddenObjectGame* GetHOGame() const { return FHOGame; }
  // Loading on demand goes to the game root; without one nothing loads.
  bool CarregaAnimacao(const std::string& AName) override;
  bool CarregaImagem(const std::string& AName) override;
  void SetHOGame(TPHXHiddenObjectGame* Value) { FHOGame = Value; }
  const std::string& GetLevelAtual() const { return FLevelAtual; }
  void SetLevelAtual(const std::string& Value) { FLevelAtual = Value; }
  bool GetLoading() const { return FLoading; }
  void SetLoading(bool Value) { FLoading = Value; }
  TVector2i GetMouse() const { return FMouse; }
  void SetMouse(const TVector2i& Value) { FMouse = Value; }
  bool GetMouseLeftDown() const { return FMouseLeftDown; }
  void SetMouseLeftDown(bool Value) { FMouseLeftDown = Value; }
  bool GetMouseRightDown() const { return FMouseRightDown; }
  void SetMouseRightDown(bool Value) { FMouseRightDown = Value; }
  TPHXParticleManager* GetParticles() const { return FParticles.get(); }
  TPHXParticleManager* GetParticlesCamera() const { return FParticlesCamera.get(); }
  TPHXParticleManager* GetParticlesManuais() const { return FParticlesManuais.get(); }
  bool GetRenderInvisible() const { return FRenderInvisible; }
  void SetRenderInvisible(bool Value) { FRenderInvisible = Value; }
  float GetSFXVolume() const { return FSFXVolume; }
  void SetSFXVolume(float Value) { FSFXVolume = Value; }
  float GetMusicVolume() const { return FMusicVolume; }
  void SetMusicVolume(float Value) { FMusicVolume = Value; }
  TMusicSFXEngine* GetSoundEngine() const { return FSoundEngine; }
  void SetSoundEngine(TMusicSFXEngine* Value) { FSoundEngine = Value; }
  TCustomCursorBase* GetCursor() const { return FCursor; }
  void SetCursor(TCustomCursorBase* Value) { FCursor = Value; }
  phxImage::TPHXImage* GetImage() const { return FImage; }
  void SetImage(phxImage::TPHXImage* Value) { FImage = Value; }
  const std::string& GetLevelToLoad() const { return FLevelToLoad; }
  // An empty value clears the request; another is taken only more than 0.5 s after the last
  // accepted one, and every one stops the ambient sounds.
  void SetLevelToLoad(const std::string& Value);
  float GetLevelToLoadTickCount() const { return FLevelToLoadTickCount; }
  bool GetLeftHanded() const { return FLeftHanded; }
  void SetLeftHanded(bool Value) { FLeftHanded = Value; }
  bool GetPrecisaSalvar() const { return FPrecisaSalvar; }
  void SetPrecisaSalvar(bool Value) { FPrecisaSalvar = Value; }
  bool GetWrongClick() const { return FWrongClick; }
  void SetWrongClick(bool Value) { FWrongClick = Value; }
  std::vector<std::unique_ptr<TSomATocar>>& GetSonsATocar() { return FSonsATocar; }
  std::vector<std::unique_ptr<TStreamAFadeOut>>& GetSonsAFadeOut() { return FSonsAFadeOut; }
  std::vector<std::unique_ptr<TDelayedEvent>>& GetDelayedEvents() { return FDelayedEvents; }

  // An event slot nothing fills.
  std::function<void()> WrongClickEvent;

 private:
  // Frees the controls released during an event, after the engine has forgotten them.
  void FreeReleasedControls();
  TPHXParticleSystem* StartParticleSystem(TPHXParticleManager& Manager, const std::string& AName, float ALeft,
                                          float ATop);
  // The first existing file among the sound folders (and "videos" when AWithVideos); empty when
  // none exists.
  std::string FindSoundFile(const std::string& AName, bool AWithVideos);
  void PlayDialogMove();
  // Project width and height (the game's design size when there is no project).
  float ProjectWidth() const;
  float ProjectHeight() const;

  bool FCarregaSaveGame = false;
  bool FDesignMode = false;
  TPHXHiddenObjectGame* FHOGame = nullptr;
  std::unique_ptr<TPHXHiddenObjectGame> FOwnHOGame;
  std::string FLevelAtual;
  bool FLoading = false;
  TVector2i FMouse{0, 0};
  bool FMouseLeftDown = false;
  bool FMouseRightDown = false;
  std::unique_ptr<TPHXParticleManager> FParticles;
  std::unique_ptr<TPHXParticleManager> FParticlesCamera;
  bool FRenderInvisible = false;
  float FSFXVolume = 0;
  TMusicSFXEngine* FSoundEngine = nullptr;
  std::unique_ptr<TPHXParticleManager> FParticlesManuais;
  TCustomCursorBase* FCursor = nullptr;
  phxImage::TPHXImage* FImage = nullptr;
  bool FAutoLoadImages = true;
  std::string FLevelToLoad;
  bool FLeftHanded = false;
  float FMusicVolume = 0;
  std::vector<std::unique_ptr<TSomATocar>> FSonsATocar;
  bool FPrecisaSalvar = true;
  bool FWrongClick = false;
  float FLevelToLoadTickCount = 0;
  std::vector<std::unique_ptr<TDelayedEvent>> FDelayedEvents;
  std::vector<std::unique_ptr<TStreamAFadeOut>> FSonsAFadeOut;
  std::vector<std::unique_ptr<TPHXControl>> FReleased;
};

// The extended engine a scene control lives in; null when the control lives in a plain GUI engine
// (a project's control made outside a scene), where the scene's sounds, windows and variables are
// simply not there.
inline TPHXGuiEngineEX* EngineEX(TPHXGuiEngine* Engine) { return dynamic_cast<TPHXGuiEngineEX*>(Engine); }

// The image an effect draws with: its texture's file name without the extension.
std::string ParticleImageName(const phxParticle::TPHXParticleEffect& Effect);

}  // namespace phxHiddenObject
