#pragma once
// Small layer kinds: a rising bubble, a puzzle piece that turns by a quarter when clicked, a layer
// that plays the numbered patterns of its image, a layer whose picture shrinks to fit its box,
// and the fade-out layer that scripts create.
#include <cstdint>
#include <string>

#include "scene/phxHiddenObject_layer.h"

namespace phxHiddenObject {

// A bubble that rises from the bottom of its parent and leaves it at MinY. Made by code only.
class TBubbleLayer : public TPHXLayer {
  PHX_GUI_CLASS(TBubbleLayer, TPHXLayer)

 public:
  // Starts at top 465 at a random left (MinLeft up to MaxLeft) and speed (5 to 19 pixels per
  // second) with one of the patterns "bubble1" to "bubble3" of "M2_Objects", drawn first.
  TBubbleLayer(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  void AfterCreate() override;
  // Rises; once its top reaches MinY it leaves its parent's list and the engine frees it before
  // the next frame (a bubble under an engine that cannot free it stays, dead).
  void Update(float FrameTime) override;

  int32_t GetMinY() const { return FMinY; }
  void SetMinY(int32_t Value) { FMinY = Value; }
  int32_t GetMinLeft() const { return FMinLeft; }
  void SetMinLeft(int32_t Value) { FMinLeft = Value; }
  int32_t GetMaxLeft() const { return FMaxLeft; }
  void SetMaxLeft(int32_t Value) { FMaxLeft = Value; }
  float GetSpeed() const { return FSpeed; }

 private:
  int32_t FMinY = 100;
  float FSpeed = 0;
  int32_t FMinLeft = 0;
  int32_t FMaxLeft = 134;
};

// A piece that turns by 90 degrees on each click (a click during a turn is ignored).
class TLayerClickRotate : public TPHXLayer {
  PHX_GUI_CLASS(TLayerClickRotate, TPHXLayer)

 public:
  using TPHXLayer::TPHXLayer;
  void Update(float FrameTime) override;
  void mousePressed(const phxEvents::TPHXMouseEvent& Event) override;
  // A random start of 0, 90, 180 or 270 degrees; the size becomes the current pattern's (kept
  // as it is when the picture has no image or pattern to measure).
  void Loaded() override;

  // -1 while no turn runs.
  float AngleToRotate = -1;
};

// Plays the patterns AnimName + 0 (or 1) onwards of its image, at Speed frames per second,
// always wrapping.
class TPHXLayerAnim : public TPHXLayer {
  PHX_GUI_CLASS(TPHXLayerAnim, TPHXLayer)

 public:
  using TPHXLayer::TPHXLayer;
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the layer block: Speed (float32), Looped (byte), AnimName (tagged string).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;

  float GetSpeed() const { return FSpeed; }
  void SetSpeed(float Value) { FSpeed = Value; }
  // Stored and written; the animation wraps whatever it holds.
  bool GetLooped() const { return FLooped; }
  void SetLooped(bool Value) { FLooped = Value; }
  const std::string& GetAnimName() const { return FAnimName; }
  void SetAnimName(const std::string& Value) { FAnimName = Value; }

  int32_t FirstFrame = -1;
  int32_t LastFrame = -1;
  float Frame = -1;

 private:
  // Finds the first and last numbered pattern of the image.
  void DiscoverFrames();

  bool FLooped = true;
  std::string FAnimName;
  float FSpeed = 0.1f;
};

// A layer whose picture shrinks to fit its box, centred in it; never enlarged beyond Scale.
class TPhxLayerStretch : public TPHXLayer {
  PHX_GUI_CLASS(TPhxLayerStretch, TPHXLayer)

 public:
  using TPHXLayer::TPHXLayer;
  void DrawLayer() override;
};

// A plain layer that scripts place, fade out and leave in the scene. Made by code only.
class TPHXLayerFadeOut : public TPHXLayer {
  PHX_GUI_CLASS(TPHXLayerFadeOut, TPHXLayer)

 public:
  using TPHXLayer::TPHXLayer;
};

}  // namespace phxHiddenObject
