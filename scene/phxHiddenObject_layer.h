#pragma once
// Layers: pictures placed in a scene that can be clicked, blink, glow, fade in and out, die after
// a time and carry a cursor hint; their automatic blinker and their behaviours (disappear and
// reappear, glow, alpha pulse).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiSceneHooks.h"
#include "DevuredLib/phxPath.h"
#include "scene/phxHiddenObject_container.h"

namespace phxHiddenObject {

using phxGuiControls::TPHXPicture;

// The end byte older layer records carry; read and otherwise ignored.
extern uint8_t FAcabouComponente;

// The closed outline through the polygon's points in Color (full alpha).
void DrawPolygonLines(const TPHXGuiPolygon& Polygon, uint32_t Color);
// That outline with a red mark on each point; false (nothing drawn) below three points.
bool DrawPolygonOutline(const TPHXGuiPolygon& Polygon, uint32_t Color);
// The pattern a picture layer draws: 0 for an image of one pattern or none, the picture's own
// pattern among more; -1 when none can be drawn (no image, or a pattern outside the image's).
int32_t DrawnPatternOf(TPHXGuiPicture& Picture);
// Binds the picture's image and pattern by name when it names an image but holds none; with
// ALoadMissing the engine first finds or loads that image.
void BindPictureByName(TPHXGuiEngine& Engine, TPHXGuiPicture& Picture, bool ALoadMissing);

// A picture control with a cursor name, an eye-cursor flag and script events run around its
// drawing.
class TPHXLayerBase : public TPHXPicture, public ISceneCursorHint {
  PHX_GUI_CLASS(TPHXLayerBase, TPHXPicture)

 public:
  TPHXLayerBase(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the picture block: CursorEye and Cursor (v>=40), AfterRender and BeforeRender (v>=45).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

  const std::string& GetCursor() const override { return FCursor; }
  void SetCursor(const std::string& Value) { FCursor = Value; }
  bool GetCursorEye() const override { return FCursorEye; }
  void SetCursorEye(bool Value) { FCursorEye = Value; }
  const TPHXGuiEvent& GetBeforeRender() const { return FBeforeRender; }
  void SetBeforeRender(const TPHXGuiEvent& Value) { FBeforeRender = Value; }
  const TPHXGuiEvent& GetAfterRender() const { return FAfterRender; }
  void SetAfterRender(const TPHXGuiEvent& Value) { FAfterRender = Value; }

 protected:
  // BindPictureByName with the layer's own picture.
  void BindPicture(bool ALoadMissing) { BindPictureByName(*FEngine, GetImage(), ALoadMissing); }
  // The picture's pattern the layer draws: 0 for an image of one pattern or none, the picture's
  // own pattern among more; -1 when none can be drawn.
  int32_t DrawnPattern() const;

  std::string FCursor = "cursor";
  bool FCursorEye = false;
  TPHXGuiEvent FBeforeRender;
  TPHXGuiEvent FAfterRender;
};

// Blinks its layer: an initial hidden delay, a visible half and a hidden half of Time seconds
// each, then hidden until the whole cycle has lasted DelayFinal.
class TAutoBlink {
 public:
  explicit TAutoBlink(TPHXControl* AControl) : FControl(AControl) {}
  virtual ~TAutoBlink() = default;

  void Update(float FrameTime);
  // Time (float32), Active (byte), Delay (float32, v>=32), DelayFinal (float32, v>=33) of the
  // owning control's record version.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  float GetTime() const { return FTime; }
  void SetTime(float Value) { FTime = Value; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  float GetDelay() const { return FDelay; }
  void SetDelay(float Value) { FDelay = Value; }
  float GetDelayFinal() const { return FDelayFinal; }
  void SetDelayFinal(float Value) { FDelayFinal = Value; }
  bool GetVisible() const { return FVisible; }

 private:
  float FTime = 10.0f;
  bool FActive = false;
  TPHXControl* FControl;
  float FTickCount = 0;
  bool FVisible = false;
  float FDelay = 0;
  float FDelayTickCount = 0;
  float FDelayFinal = 0;
};

class TPHXLayer;

// Something a layer does over time, updated and drawn with it.
class TPHXBehavior {
 public:
  explicit TPHXBehavior(TPHXLayer* ALayer) : FPhxControl(ALayer) {}
  virtual ~TPHXBehavior() = default;
  virtual std::string GetClassName() const { return "TPHXBehavior"; }

  // Name (tagged string), Active (byte).
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);
  virtual void Update(float) {}
  virtual void Render() {}

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  bool GetSaveable() const { return FSaveable; }
  void SetSaveable(bool Value) { FSaveable = Value; }
  TPHXLayer* GetLayer() const { return FPhxControl; }

 protected:
  std::string FName = "Unknown Behavior";
  bool FActive = false;
  TPHXLayer* FPhxControl;
  bool FSaveable = false;
};

// The layer disappears and reappears at random intervals.
class TPHXBehaviorSomeAparece : public TPHXBehavior {
 public:
  // Ends by switching the state once (a layer shown at start is hidden for the first off time).
  explicit TPHXBehaviorSomeAparece(TPHXLayer* ALayer);
  std::string GetClassName() const override { return "TPHXBehaviorSomeAparece"; }
  // After the behaviour block: TimeOff, TimeOn, RandomTimeOff, RandomTimeOn (float32),
  // StartVisible (byte).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  // Switches the state and draws the time to the next switch.
  void ClearTickCount();

  float GetTimeOff() const { return FTimeOff; }
  void SetTimeOff(float Value);
  float GetTimeOn() const { return FTimeOn; }
  void SetTimeOn(float Value);
  float GetRandomTimeOff() const { return FRandomTimeOff; }
  void SetRandomTimeOff(float Value);
  float GetRandomTimeOn() const { return FRandomTimeOn; }
  void SetRandomTimeOn(float Value);
  bool GetStartVisible() const { return FStartVisible; }
  void SetStartVisible(bool Value);
  bool GetStatusVisible() const { return FStatusVisible; }
  void SetStatusVisible(bool Value);
  float GetNextTickCount() const { return FNextTickCount; }

 private:
  float FRandomTimeOff = 0;
  float FTimeOff = 1.0f;
  float FRandomTimeOn = 0;
  float FTimeOn = 1.0f;
  float FTickCount = 0;
  float FNextTickCount = 0;
  bool FStartVisible = true;
  bool FStatusVisible = true;
};

// An additive glow that pulses RepeatCount + 1 times after a delay, then leaves its layer.
class TPHXBehaviorGlowAlpha : public TPHXBehavior {
 public:
  TPHXBehaviorGlowAlpha(TPHXLayer* ALayer, float ADelay, float ADuration, int32_t ARepeat, float AMinValue,
                        float AMaxValue);
  std::string GetClassName() const override { return "TPHXBehaviorGlowAlpha"; }
  void Update(float FrameTime) override;
  void Render() override;

  float GetDelay() const { return FDelay; }
  void SetDelay(float Value) { FDelay = Value; }
  float GetMinValue() const { return FMinValue; }
  void SetMinValue(float Value) { FMinValue = Value; }
  float GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(float Value) { FMaxValue = Value; }
  int32_t GetRepeatCount() const { return FRepeatCount; }
  int32_t GetRepeat() const { return FRepeat; }
  void SetRepeatCount(int32_t Value) { FRepeatCount = Value; }
  float GetGlowAlpha() const { return FGlowAlpha; }

 private:
  float FTickCount = 0;
  float FMinValue;
  int32_t FRepeat = 0;  // kept, never read
  float FMaxValue;
  float FDelay;
  std::unique_ptr<phxPath::TPathObject> FPath;
  float FGlowAlpha = 0;
  int32_t FRepeatCount;
};

// The layer's alpha pulses once or in a loop.
class TPHXBehaviorAlphaUpDown : public TPHXBehavior {
 public:
  explicit TPHXBehaviorAlphaUpDown(TPHXLayer* ALayer) : TPHXBehavior(ALayer) {}
  TPHXBehaviorAlphaUpDown(TPHXLayer* ALayer, float ADelay, float ADuration, bool ALoop, float AMinValue,
                          float AMaxValue);
  std::string GetClassName() const override { return "TPHXBehaviorAlphaUpDown"; }
  // After the behaviour block: Delay (float32), Loop (byte), MinValue, MaxValue, Duration
  // (float32); the path is then built.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void StartBehavior();

  float GetDelay() const { return FDelay; }
  void SetDelay(float Value) { FDelay = Value; }
  float GetDuration() const { return FDuration; }
  void SetDuration(float Value) { FDuration = Value; }
  bool GetLoop() const { return FLoop; }
  void SetLoop(bool Value) { FLoop = Value; }
  float GetMinValue() const { return FMinValue; }
  void SetMinValue(float Value) { FMinValue = Value; }
  float GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(float Value) { FMaxValue = Value; }
  float GetGlowAlpha() const { return FGlowAlpha; }

 private:
  float FDelay = 0;
  float FGlowAlpha = 0;
  bool FLoop = false;
  float FMaxValue = 0;
  float FMinValue = 0;
  std::unique_ptr<phxPath::TPathObject> FPath;
  float FTickCount = 0;
  float FDuration = 0;
  // The pulse's own alpha of 0 hid the layer.
  bool FHidLayer = false;
};

// The layer proper.
class TPHXLayer : public TPHXLayerBase, public IPHXLayer {
  PHX_GUI_CLASS(TPHXLayer, TPHXLayerBase)

 public:
  TPHXLayer(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TPHXLayer() override;

  bool GetFocusable() const override { return FFocusable; }
  void SetFocusable(bool Value) override { FFocusable = Value; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void mouseEntered(const phxEvents::TPHXMouseEvent& Event) override;
  void mouseExited(const phxEvents::TPHXMouseEvent& Event) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  bool DrawFoco() override;
  bool DrawSelection() override;
  void mousePressed(const phxEvents::TPHXMouseEvent& Event) override;
  void Loaded() override;
  // Draws the layer's picture.
  virtual void DrawLayer();

  // A glow that starts after ARepeat seconds (the argument is the delay).
  void Glow(int32_t ARepeat);
  void TimeToDie(float ATime) { FTimeToDie = ATime; }
  float GetTimeToDie() const { return FTimeToDie; }
  // The scene container among the parent, grandparent and great-grandparent.
  TPHXGameContainer* GetContainer() const;
  int32_t GetLayerWidth() const;
  int32_t GetLayerHeight() const;
  void SetLayerWidth(int32_t Value) { SetWidth(static_cast<float>(Value)); }
  void SetLayerHeight(int32_t Value) { SetHeight(static_cast<float>(Value)); }

  TAutoBlink* GetAutoBlink() const { return FAutoBlink; }
  // Replaces the reference; the layer keeps owning its own blinker.
  void SetAutoBlink(TAutoBlink* Value) { FAutoBlink = Value; }
  std::vector<std::unique_ptr<TPHXBehavior>>& GetBehaviors() { return FBehaviors; }
  // Frees the behaviour (it leaves the list).
  void RemoveBehavior(TPHXBehavior* ABehavior);
  const TPHXGuiEvent& GetOnMousePressedLayer() const { return FLayerOnMousePressed; }
  void SetOnMousePressedLayer(const TPHXGuiEvent& Value) { FLayerOnMousePressed = Value; }
  phxClasses::TPHXColor* GetColor() const { return FColor; }
  // Replaces the reference; the layer keeps owning its own colour.
  void SetColor(phxClasses::TPHXColor* Value) { FColor = Value; }
  bool GetAdditiveBlending() const { return FAdditiveBlending; }
  void SetAdditiveBlending(bool Value) { FAdditiveBlending = Value; }

 protected:
  // Draws the outline of the world polygon in Color with red corner marks; false below three
  // points.
  bool DrawOutline(uint32_t Color);
  // How DrawLayer puts the picture down. A layer draws it at its corner, turned about the pivot,
  // in its colour; inventory objects centre it in the scaled box, white. The cheat-mode mark of
  // "nota" patterns is drawn at CheatAlpha x final alpha.
  struct TLayerDrawing {
    bool Centred;
    float CheatAlpha;
  };
  void DrawLayerAs(const TLayerDrawing& Drawing);

  std::unique_ptr<TAutoBlink> FOwnAutoBlink;
  TAutoBlink* FAutoBlink;
  std::vector<std::unique_ptr<TPHXBehavior>> FBehaviors;
  bool FFocusable = true;
  // The layer's own pressed event, run besides the control's.
  TPHXGuiEvent FLayerOnMousePressed;
  float FTimeToDie = 0;
  std::unique_ptr<phxClasses::TPHXColor> FOwnColor;
  phxClasses::TPHXColor* FColor;
  bool FAdditiveBlending = false;
};

}  // namespace phxHiddenObject
