#pragma once
// Scene controls that play particle effects: a plain particle control whose system the engine
// runs and draws, a draggable particle layer that runs and draws its own system, and three
// sparkles that point out objects worth clicking: a numbered one that plays again and again, a
// hint sparkle that follows its object's visibility, and a clickable sparkle shown or hidden by
// conditions twice a second that, when clicked, shows a hint bar, asks for a scene or a pop-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiSceneHooks.h"
#include "DevuredLib/phxParticle.h"
#include "scene/phxHiddenObject_dragable.h"

namespace phxHiddenObject {

using phxParticle::TPHXParticleSystem;

// A particle control whose system comes from the engine's manager FParticles, which runs and
// draws it every frame; the control moves it and runs and draws it once more.
class TPHXParticle : public TPHXControl {
  PHX_GUI_CLASS(TPHXParticle, TPHXControl)

 public:
  TPHXParticle(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the control record: TipoParticula (int32), applied again once read.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  bool DrawFoco() override;
  bool DrawSelection() override;

  int32_t GetTipoParticula() const { return FTipoParticula; }
  // Takes a system of the effect "sparkle<Value>" from the engine's manager, with its texture;
  // the system taken before ends.
  void SetTipoParticula(int32_t Value);
  TPHXParticleSystem* GetSystem() const { return FSystem; }

 private:
  // Two circles at the corner: outlined and filled faintly.
  void DrawSign(uint32_t Color);
  // The system is still this control's: alive and of its effect.
  bool HoldsOwnSystem() const;

  int32_t FTipoParticula = 1;
  TPHXParticleSystem* FSystem = nullptr;
};

// A draggable layer that plays one named effect at a point of its own, from the engine's manual
// manager: it runs and draws its system itself.
class TPHXLayerParticle : public TDragableObject, public IPHXLayerParticle {
  PHX_GUI_CLASS(TPHXLayerParticle, TDragableObject)

 public:
  TPHXLayerParticle(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // The system goes back to the pool.
  ~TPHXLayerParticle() override;

  std::string GetDefaultName() const override { return "lParticle"; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // Hiding the layer stops it.
  void SetVisible(bool AValue) override;
  // After the draggable block: ParticleX, ParticleY, ParticleName, AutoPlay, OnParticleEnded,
  // Speed, an end byte. An auto-playing layer starts its effect then.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The start countdown; the system runs at Speed and ends the layer's play when it dies.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  // A saved scene holds no running effect.
  bool BeforeSave() override;
  // Starts the effect of that name (the system held before ends), out of sight until the next
  // update puts it at the emission point.
  virtual void SetParticleName(const std::string& Value);

  // Starts the effect after ADelay seconds of visible time and shows the layer.
  void Play(float ADelay) override;
  // The system stops emitting and fades out.
  void Stop();
  void SetAutoPlay(bool Value);
  bool GetAutoPlay() const { return FAutoPlay; }

  const std::string& GetParticleName() const { return FParticleName; }
  int32_t GetParticleX() const { return FParticleX; }
  void SetParticleX(int32_t Value) { FParticleX = Value; }
  int32_t GetParticleY() const { return FParticleY; }
  void SetParticleY(int32_t Value) { FParticleY = Value; }
  const TPHXGuiEvent& GetOnParticleEnded() const { return FOnParticleEnded; }
  void SetOnParticleEnded(const TPHXGuiEvent& Value) { FOnParticleEnded = Value; }
  float GetSpeed() const { return FSpeed; }
  void SetSpeed(float Value) { FSpeed = Value; }
  bool GetEnded() const { return FEnded; }
  void SetEnded(bool Value) { FEnded = Value; }
  TPHXParticleSystem* GetParticle() const { return FParticle; }
  void SetParticle(TPHXParticleSystem* Value) { FParticle = Value; }
  float GetPlayIn() const { return FPlayIn; }

 protected:
  // The system stops, dies and is forgotten: the pool takes it back.
  void EndSystem();
  // The system's place: the emission point.
  void PlaceSystem();
  void DrawDesignBox(uint32_t FillColor, uint32_t LineColor, const std::u16string& Text, uint32_t TextColor);

  bool FAutoPlay = true;
  TPHXGuiEvent FOnParticleEnded;
  int32_t FParticleX = 10;
  int32_t FParticleY = 10;
  float FSpeed = 1.0f;
  float FPlayIn = -1;
  bool FTerminou = false;
  std::string FParticleName;
  bool FEnded = false;
  bool FPlayNow = false;
  TPHXParticleSystem* FParticle = nullptr;
};

// A numbered sparkle: plays its effect, waits WaitTime seconds after it died, plays it again.
// The control it belongs to (found by name when the block is read, so it must come first in the
// project) hides it while that control is hidden, carried or held.
class TPHXSparkle : public TPHXLayerParticle {
  PHX_GUI_CLASS(TPHXSparkle, TPHXLayerParticle)

 public:
  TPHXSparkle(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "sparkle"; }
  // After the particle layer block: WaitTime, AttachedTo, an end byte.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  // The system only (not the picture), unless the owner hides the sparkle.
  void Render(TPHXGuiRenderer* Renderer) override;

  float GetWaitTime() const { return FWaitTime; }
  void SetWaitTime(float Value) { FWaitTime = Value; }
  const std::string& GetAttachedTo() const { return FAttachedTo; }
  // Looks the control up by name; a named owner renames the sparkle "sparkle<name>".
  void SetAttachedTo(const std::string& Value);
  TPHXControl* GetAttachedToControl() const { return FAttachedToControl; }
  // The owner is hidden, carried, or held by the scene's play.
  bool HiddenByOwner() const;

  int32_t SparkleIndex = 0;

 protected:
  void RenderSparkle(uint32_t FillColor, uint32_t LineColor);

  float FWaitTime = 2;
  std::string FAttachedTo;
  TPHXControl* FAttachedToControl = nullptr;
};

// A hint sparkle: shown while its object is shown, focusable and the sparkle active.
class TPHXSparkleNew : public TPHXSparkle {
  PHX_GUI_CLASS(TPHXSparkleNew, TPHXSparkle)

 public:
  TPHXSparkleNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the sparkle block: HintPos; Active (v>=49); ItemInventario (v>=57); ItemNaCena
  // (v>=61); OnHint (v>=62).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Follows the owner's visibility and focus. Only a change shows or hides the sparkle: hiding
  // stops the play and resets the engine's clock, which must not happen in every frame.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  int32_t GetHintPos() const { return FHintPos; }
  void SetHintPos(int32_t Value) { FHintPos = Value; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  const std::string& GetItemInventario() const { return FItemInventario; }
  void SetItemInventario(const std::string& Value) { FItemInventario = Value; }
  const std::string& GetItemNaCena() const { return FItemNaCena; }
  void SetItemNaCena(const std::string& Value) { FItemNaCena = Value; }
  const TPHXGuiEvent& GetOnHint() const { return FOnHint; }
  void SetOnHint(const TPHXGuiEvent& Value) { FOnHint = Value; }

 private:
  int32_t FHintPos = 0;
  bool FActive = true;
  std::string FItemInventario;
  std::string FItemNaCena;
  TPHXGuiEvent FOnHint;
};

class TPHXSparkleSuper;

// The condition lists of a clickable sparkle.
class TPHXSparkleSuperCondicoes {
 public:
  explicit TPHXSparkleSuperCondicoes(TPHXSparkleSuper* ASparkle) : FSparkle(ASparkle) {}

  // Count and names of ItemsInventario, then of ItemsNaCena, then (sparkle records of version
  // 78 on) of VariaveisIntegerValendoZero. Reading appends.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  // Twice a second: shown by the first scene item that is shown and focusable, else hidden;
  // without scene items, hidden by the first integer variable that is not 0.
  void VerificaCondicoes(float MoveCount);

  std::vector<std::string>& GetItemsInventario() { return FItemsInventario; }
  std::vector<std::string>& GetItemsNaCena() { return FItemsNaCena; }
  std::vector<std::string>& GetVariaveisIntegerValendoZero() { return FVariaveisIntegerValendoZero; }
  float GetTickCount() const { return FTickCount; }

 private:
  TPHXSparkleSuper* FSparkle;
  std::vector<std::string> FItemsInventario;
  std::vector<std::string> FItemsNaCena;
  std::vector<std::string> FVariaveisIntegerValendoZero;
  float FTickCount = 0;
};

// A clickable sparkle governed by conditions.
class TPHXSparkleSuper : public TPHXSparkle {
  PHX_GUI_CLASS(TPHXSparkleSuper, TPHXSparkle)

 public:
  TPHXSparkleSuper(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TPHXSparkleSuper() override;

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the sparkle block: Active, the conditions; BlackBarText (v>=79); LevelToLoad (v>=83);
  // PopUp (v>=85).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  // The hint bar, the scene request and the pop-up it carries.
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;

  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  TPHXSparkleSuperCondicoes& GetCondicoes() { return *FCondicoes; }
  const std::string& GetBlackBarText() const { return FBlackBarText; }
  void SetBlackBarText(const std::string& Value) { FBlackBarText = Value; }
  const std::string& GetLevelToLoad() const { return FLevelToLoad; }
  void SetLevelToLoad(const std::string& Value) { FLevelToLoad = Value; }
  const std::string& GetPopUp() const { return FPopUp; }
  void SetPopUp(const std::string& Value) { FPopUp = Value; }

 private:
  bool FActive = true;
  std::unique_ptr<TPHXSparkleSuperCondicoes> FCondicoes;
  std::string FBlackBarText;
  std::string FLevelToLoad;
  std::string FPopUp;
};

}  // namespace phxHiddenObject
