#pragma once
// Keyframe animations kept in the control tree: an animation is a container with a clock, each of
// its children drives one control of the tree through its keyframes (poses with a duration and an
// interpolation), and draws that control in the pose for the animation's time. A grid variant
// builds animation objects for a grid of points.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiSceneHooks.h"
#include "DevuredLib/phxPath.h"
#include "engine/zgl_grid_2d.h"

namespace phxHiddenObject {

using namespace phxGuiEngine;
using phxPath::TPHXPathInterpolation;

enum TWAnimationStatus : uint8_t { anWPlaying = 0, anWEnded = 1, anWEditing = 2 };

// A computed pose.
struct TWStatus {
  float X = 0, Y = 0, ScaleX = 0, ScaleY = 0, Rotation = 0, Alpha = 0;
};

class TWAnimation;
class TWAnimationObject;
class TWAnimationFrame;

// What an editing tool has selected; nothing in the game sets them.
extern TWAnimation* SelectedAnimation;
extern TWAnimationFrame* SelectedAnimationFrame;
extern bool EditorIsolaAnimacao;

class TWAnimation : public TPHXContainer {
  PHX_GUI_CLASS(TWAnimation, TPHXContainer)

 public:
  TWAnimation(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TWAnimation() override;

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the container block: Time, TimeTotal (float32), Looped (byte), OnAnimationEnded;
  // Active and Status (v>=44; older records are active), RelativeToOriginalObject (v>=48).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The objects take their poses, then the clock advances (poses trail it by one update).
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  // Starts now (ADelay 0) or on the first update after which more than ADelay seconds have
  // passed (also when the countdown lands exactly on 0).
  void Play(float ADelay);
  void Reset() { FTime = 0; }
  void Stop() { FStatus = anWEditing; }

  float GetTime() const { return FTime; }
  void SetTime(float Value) { FTime = Value; }
  float GetTimeTotal() const { return FTimeTotal; }
  void SetTimeTotal(float Value) { FTimeTotal = Value; }
  TWAnimationStatus GetStatus() const { return FStatus; }
  void SetStatus(TWAnimationStatus Value) { FStatus = Value; }
  bool getPlaying() const { return FStatus == anWPlaying; }
  bool GetLooped() const { return FLooped; }
  void SetLooped(bool Value) { FLooped = Value; }
  const TPHXGuiEvent& GetOnAnimationEnded() const { return FOnAnimationEnded; }
  void SetOnAnimationEnded(const TPHXGuiEvent& Value) { FOnAnimationEnded = Value; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  float GetDelay() const { return FDelay; }
  bool GetRelativeToOriginalObject() const { return FRelativeToOriginalObject; }
  void SetRelativeToOriginalObject(bool Value) { FRelativeToOriginalObject = Value; }

 protected:
  float FTimeTotal = 0;
  float FTime = 0;
  // Kept for the animation's lifetime; nothing fills it.
  std::vector<std::unique_ptr<TPHXControl>> FObjects;
  TWAnimationStatus FStatus = anWEditing;
  bool FLooped = false;
  TPHXGuiEvent FOnAnimationEnded;
  bool FActive = false;
  float FDelay = 0;
  bool FDelayPending = false;
  bool FRelativeToOriginalObject = true;
};

// Drives one control of the tree through its keyframes (its children, in time order).
class TWAnimationObject : public TPHXContainer, public IPHXAnimationObject {
  PHX_GUI_CLASS(TWAnimationObject, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
  ~TWAnimationObject() override;

  std::string GetDefaultName() const override { return "aO"; }
  // After the container block: ControlName (the driven control's name when written).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The pose for the animation's clock; an object without a control or keyframes does nothing.
  void Update(float FrameTime) override;
  // Draws the driven control in the pose while the animation is active, then restores it.
  void Render(TPHXGuiRenderer* Renderer) override;
  // Resolves ControlName through the engine.
  void Loaded() override;

  TPHXControl* GetControl() const override { return FControl; }
  // Drops the keyframes; a control gets a first keyframe at its own place.
  void SetControl(TPHXControl* Value);
  // Drives the control and keeps the children as they are.
  void AttachControl(TPHXControl* Value);
  void AddFrame();
  // The keyframes in order.
  std::vector<TWAnimationFrame*> Frames() const;
  // The last keyframe's start time; 0 without keyframes.
  float GetTempoTotal() const;
  // The animation this object belongs to; nullptr outside one.
  TWAnimation* Animation() const;

  const std::string& GetControlName() const { return FControlName; }
  void SetControlName(const std::string& Value) { FControlName = Value; }
  int32_t GetSelectedFrame() const { return FSelectedFrame; }
  void SetSelectedFrame(int32_t Value);
  TRectf GetClickRect() const { return FClickRect; }
  void SetClickRect(const TRectf& Value) { FClickRect = Value; }
  float GetTime() const { return FTime; }
  void SetTime(float Value) { FTime = Value; }
  bool GetUpdateColor() const { return FUpdateColor; }
  void SetUpdateColor(bool Value) { FUpdateColor = Value; }
  bool GetUpdatePosition() const { return FUpdatePosition; }
  void SetUpdatePosition(bool Value) { FUpdatePosition = Value; }
  bool GetUpdateRotation() const { return FUpdateRotation; }
  void SetUpdateRotation(bool Value) { FUpdateRotation = Value; }
  bool GetUpdateScale() const { return FUpdateScale; }
  void SetUpdateScale(bool Value) { FUpdateScale = Value; }
  const TWStatus& GetStatus() const { return FStatus; }
  void SetStatus(const TWStatus& Value) { FStatus = Value; }

  int32_t FrameIndex = 0;
  float Delta = 0;
  float DuracaoFrameAtual = 0;

 private:
  void ComputePose(const std::vector<TWAnimationFrame*>& Frames);
  // Copies the driven control's place, scale and angle into a path image's drawn values.
  void CopyToImage() const;
  // The editor's drawing of the keyframe path.
  void DrawPoints(const std::vector<TWAnimationFrame*>& Frames) const;

  TPHXControl* FControl = nullptr;
  std::string FControlName;
  int32_t FSelectedFrame = -1;
  TRectf FClickRect{0, 0, 0, 0};
  TWStatus FStatus;
  float FTime = 0;
  bool FUpdateColor = true, FUpdatePosition = true, FUpdateRotation = true, FUpdateScale = true;
  std::unique_ptr<phxPath::TPathObject> FPath;
};

// A keyframe: the control's place, scales, alpha and rotation are the pose.
class TWAnimationFrame : public TPHXControl, public IPHXAnimationFrame {
  PHX_GUI_CLASS(TWAnimationFrame, TPHXControl)

 public:
  TWAnimationFrame(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  TWAnimationFrame(TPHXGuiEngine* AEngine, TPHXContainer* AParent, float ALeft, float ATop, float ARotation,
                   float AScale, float ADuration, TPHXPathInterpolation AInterpolation);

  std::string GetDefaultName() const override { return "af"; }
  // After the control record: Duration (float32), Interpolation (byte).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  bool DrawSelection() override;
  // The keyframe's place offset by its animation's, of zero size.
  TRectf GetClientRect() const override;
  void Loaded() override;

  // The sum of the durations of the keyframes before it.
  float GetTime() const;
  TWAnimationFrame* FrameAnterior() const;
  TWAnimationObject* Object() const { return dynamic_cast<TWAnimationObject*>(FParent); }
  // The pose the keyframe holds.
  TWStatus Pose() const;

  float GetDuration() const { return FDuration; }
  void SetDuration(float Value) { FDuration = Value; }
  TPHXPathInterpolation GetInterpolation() const { return FInterpolation; }
  void SetInterpolation(TPHXPathInterpolation Value) { FInterpolation = Value; }
  TRectf GetClickRect() const { return FClickRect; }
  void SetClickRect(const TRectf& Value) { FClickRect = Value; }

 private:
  float FDuration = 0;
  TPHXPathInterpolation FInterpolation = phxPath::ipLinear;
  TRectf FClickRect{0, 0, 0, 0};
};

// A point of a grid animation.
class TWAnimationGridPoint : public TPHXControl {
  PHX_GUI_CLASS(TWAnimationGridPoint, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  std::string GetDefaultName() const override { return "gp"; }
};

// Builds an animation object per point of a Cols x Rows grid over its picture, each wobbling
// through three keyframes. It neither plays nor draws them.
class TWAnimationGrid : public TWAnimation {
  PHX_GUI_CLASS(TWAnimationGrid, TWAnimation)

 public:
  TWAnimationGrid(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer*) override {}

  TPHXGuiPicture& GetImage() { return *FImage; }
  int32_t GetCols() const { return FCols; }
  void SetCols(int32_t Value) { FCols = Value; }
  int32_t GetRows() const { return FRows; }
  void SetRows(int32_t Value) { FRows = Value; }

  zgl::zglTGrid2D Grid;
  bool NeedUpdatePoints = true;

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  int32_t FCols = 2;
  int32_t FRows = 2;
};

}  // namespace phxHiddenObject
