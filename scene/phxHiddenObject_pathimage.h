#pragma once
// Path images: a picture that follows a key-frame path, taking its position, rotation, scale,
// colour and pattern from the path's keys while it plays, and showing one key while it stands.
// Two registered variants: a clickable one, and one that always takes the mouse.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxPath.h"
#include "scene/phxHiddenObject_layer.h"

namespace phxHiddenObject {

enum TPathStatus : uint8_t { psStop = 0, psPlaying = 1, psEnded = 2 };

class TPHXImagem : public TPHXLayerBase {
  PHX_GUI_CLASS(TPHXImagem, TPHXLayerBase)

 public:
  TPHXImagem(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TPHXImagem() override;

  // Images of records newer than version 40 take the mouse only in design mode.
  bool GetFocusable() const override;
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the layer base block: the path; AutoPlay (v>=4, older: on); the five switches (v>=5);
  // OnAnimationEnded; the old cursor bytes (below 40); AdditiveBlending (v>=28); PathStatus
  // (v>=37); TimeLoaded (v>=38); SavePosition and UpdateInicial (v>=52). An auto-playing image
  // starts then, and the image is updated once.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The start countdown, the path's playback and the values the image is drawn with; an error
  // inside ends the frame's update quietly.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  // The keys joined by lines, each key a blue dot, and the pivot.
  bool DrawSelection() override;
  // Binds the picture (loading it when the engine loads images on demand); a playing image
  // without AutoPlay stops, an ended one shows its last key.
  void Loaded() override;
  // A pending start starts, and a one-shot path is finished and moved to its last key.
  bool BeforeSave() override;

  // Starts the path from its beginning after ADelay seconds (hidden meanwhile); with
  // AWaitDialog the countdown stands while a modal window is open.
  void Play(float ADelay, bool AWaitDialog);
  // Stops; the image goes back to where it was before the start, and hides with ASome.
  void Stop(bool ASome);
  void Reset();
  // Reset, and the keys go.
  void Clear();
  // The world polygon's outline.
  void RenderDestination();

  // A new polygon through the key positions, closed by key 0; empty without keys.
  std::unique_ptr<TPHXGuiPolygon> GetPolygon() const;
  phxPath::TPHXPath& GetPath() { return *FPath; }
  phxPath::TPHXPathState& GetPathState() { return *FPathState; }
  TPathStatus GetPathStatus() const { return FPathStatus; }
  void SetPathStatus(TPathStatus Value) { FPathStatus = Value; }
  int32_t GetPathSelectedIndex() const { return FPathSelectedIndex; }
  void SetPathSelectedIndex(int32_t Value) { FPathSelectedIndex = Value; }
  bool GetEditando() const { return FEditando; }
  void SetEditando(bool Value) { FEditando = Value; }
  bool GetAutoPlay() const { return FAutoPlay; }
  void SetAutoPlay(bool Value) { FAutoPlay = Value; }
  bool GetUpdatePosition() const { return FUpdatePosition; }
  void SetUpdatePosition(bool Value) { FUpdatePosition = Value; }
  bool GetUpdateScale() const { return FUpdateScale; }
  void SetUpdateScale(bool Value) { FUpdateScale = Value; }
  bool GetUpdateAngle() const { return FUpdateAngle; }
  void SetUpdateAngle(bool Value) { FUpdateAngle = Value; }
  bool GetUpdatePattern() const { return FUpdatePattern; }
  void SetUpdatePattern(bool Value) { FUpdatePattern = Value; }
  bool GetUpdateColor() const { return FUpdateColor; }
  void SetUpdateColor(bool Value) { FUpdateColor = Value; }
  const TPHXGuiEvent& GetOnAnimationEnded() const { return FOnAnimationEnded; }
  void SetOnAnimationEnded(const TPHXGuiEvent& Value) { FOnAnimationEnded = Value; }
  bool GetAdditiveBlending() const { return FAdditiveBlending; }
  void SetAdditiveBlending(bool Value) { FAdditiveBlending = Value; }
  float GetUpdateInicial() const { return FUpdateInicial; }
  void SetUpdateInicial(float Value) { FUpdateInicial = Value; }
  bool GetSavePosition() const { return FSavePosition; }
  void SetSavePosition(bool Value) { FSavePosition = Value; }
  float GetPlayIn() const { return FPlayIn; }
  int32_t GetTempAlpha() const;

  // The values the image is drawn with, recomputed on every visible update.
  float TempLeft = 0, TempTop = 0, TempAngle = 0, TempScale = 1;
  TColor4f TempColor = clrWhite;
  float oldLeft = 0, oldTop = 0;
  // Path time read from a record, applied at the next start.
  float TimeLoaded = 0;

 protected:
  // The switched channels of the drawn values from a path place (the state or a key).
  void TakeChannels(const TVector3f& Position, const TVector3f& Rotation, const TColor4f& Color);
  void StartCountdown(float FrameTime);
  void UpdateDrawnValues(float FrameTime);
  // Plays the one-shot path to its end, shows the image there and tells the scene to save.
  void FinishOneShot();

  std::unique_ptr<phxPath::TPHXPath> FPath;
  std::unique_ptr<phxPath::TPHXPathState> FPathState;
  TPathStatus FPathStatus = psStop;
  int32_t FPathSelectedIndex = -1;
  bool FEditando = false;
  bool FAutoPlay = false;
  bool FUpdateAngle = true;
  bool FUpdateScale = true;
  bool FUpdatePosition = true;
  bool FUpdatePattern = true;
  bool FUpdateColor = true;
  TPHXGuiEvent FOnAnimationEnded;
  float FPlayIn = -1;
  bool FAdditiveBlending = false;
  bool FWaitDialog = false;
  bool FSavePosition = false;
  float FUpdateInicial = 0;
};

// A clickable path image.
class TAnimation : public TPHXImagem {
  PHX_GUI_CLASS(TAnimation, TPHXImagem)

 public:
  TAnimation(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  bool GetFocusable() const override { return FFocusable; }
  // After the path image block: Focusable.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

  void SetFocusable(bool Value) { FFocusable = Value; }

 private:
  bool FFocusable = true;
};

// A path image that always takes the mouse.
class TPHXLayerPath : public TPHXImagem {
  PHX_GUI_CLASS(TPHXLayerPath, TPHXImagem)

 public:
  using TPHXImagem::TPHXImagem;

  std::string GetDefaultName() const override { return "lpath"; }
  bool GetFocusable() const override { return true; }
  // A one-shot path still playing stops on its last key.
  bool BeforeSave() override;
};

}  // namespace phxHiddenObject
