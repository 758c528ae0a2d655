#pragma once
// A layer whose picture scrolls and wraps horizontally, and a layer that plays a polygon-sprite
// animation file.
#include <cstdint>
#include <string>

#include "DevuredLib/CoolSprite.h"
#include "scene/phxHiddenObject_layer.h"

namespace phxHiddenObject {

// Scrolls its picture continuously (Speed pixels per second while Active) and by one-off moves
// (MoveX, MoveY), the offsets wrapping at the layer's width and height. Only the horizontal
// offset is drawn.
class TPHXLayerParallax : public TPHXLayer {
  PHX_GUI_CLASS(TPHXLayerParallax, TPHXLayer)

 public:
  using TPHXLayer::TPHXLayer;
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the layer block: SpeedX, SpeedY (float32), Active (byte); PositionX, PositionY
  // (float32, v>=39).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Scrolls and moves; any error inside stops the scrolling and the moves.
  void Update(float FrameTime) override;
  // Draws the picture's pieces across the client rectangle, in place of the layer's drawing.
  void Render(TPHXGuiRenderer* Renderer) override;
  void RenderFront(TPHXGuiRenderer*) override {}
  // A move in progress is finished (10000 s of update) and the offsets brought back within the
  // layer's size; true when there was one.
  bool BeforeSave() override;

  float GetSpeedX() const { return FSpeedX; }
  void SetSpeedX(float Value) { FSpeedX = Value; }
  float GetSpeedY() const { return FSpeedY; }
  void SetSpeedY(float Value) { FSpeedY = Value; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  float GetPositionX() const { return FPositionX; }
  // Stores the offset and wraps it at once.
  void SetPositionX(float Value);
  float GetPositionY() const { return FPositionY; }
  void SetPositionY(float Value) { FPositionY = Value; }
  float GetMoveX() const { return FMoveX; }
  void SetMoveX(float Value) { FMoveX = Value; }
  float GetMoveY() const { return FMoveY; }
  void SetMoveY(float Value) { FMoveY = Value; }

 private:
  void Scroll(float FrameTime);
  // One correction per axis at most (AjustaPosicaoTamanho).
  void AjustaPosicaoTamanho();

  float FSpeedX = 0, FSpeedY = 0;
  bool FActive = true;
  float FPositionX = 0, FPositionY = 0;
  float FMoveX = 0, FMoveY = 0;
};

// Plays a polygon-sprite animation file (named relative to the asset base folder) over the layer.
class TCoolSprite : public TPHXLayer {
  PHX_GUI_CLASS(TCoolSprite, TPHXLayer)

 public:
  using TPHXLayer::TPHXLayer;
  ~TCoolSprite() override;
  // After the layer block: FileName; Looped (byte) and OnAnimationEnded (v>=63). The file is
  // then loaded.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Advances the frame while shown; a non-looped animation runs OnAnimationEnded on every update
  // past its end. Hidden or without a sprite the frame is 0.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  const std::string& GetFileName() const { return FFileName; }
  // Loads the file when it exists (a sprite loaded before is released first); a name that leaves
  // the data folder loads nothing.
  void SetFileName(const std::string& Value);
  bool GetLooped() const { return FLooped; }
  void SetLooped(bool Value) { FLooped = Value; }
  const TPHXGuiEvent& GetOnAnimationEnded() const { return FOnAnimationEnded; }
  void SetOnAnimationEnded(const TPHXGuiEvent& Value) { FOnAnimationEnded = Value; }
  CoolSprite::clTSprite* GetSprite() const { return Sprite; }

  float Frame = 0;

 private:
  std::string FFileName;
  bool FLooped = true;
  TPHXGuiEvent FOnAnimationEnded;
  CoolSprite::clTSprite* Sprite = nullptr;
};

}  // namespace phxHiddenObject
