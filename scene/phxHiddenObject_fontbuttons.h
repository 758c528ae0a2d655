#pragma once
// The scene's text widgets: the skinned button whose caption is drawn with up to three fonts and
// shrinks to fit, the labels that type their caption out, cross it out or count a number up, the
// invisible timer control, and the full-screen picture. Times are seconds of frame time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "scene/phxHiddenObject_engine.h"

namespace phxHiddenObject {

using namespace phxGuiControls;

// Formats AFormat with one integer argument as the system's Format does for "%d": "%%" gives a
// percent sign, "%d" (with an optional "-" flag, width and precision) the number. Any other
// specifier, or a second one, raises "Format '<format>' invalid or incompatible with argument".
std::string FormatInteger(const std::string& AFormat, int64_t Value);

// ---- font-drawn button ------------------------------------------------------------------------

// A code-side click handler; it receives the button's parent container.
using TPHXButtonClickEvent = std::function<void(TPHXContainer* Sender)>;

class TPHXButtonFont : public TPHXButton, public IPHXButtonFont {
  PHX_GUI_CLASS(TPHXButtonFont, TPHXButton)

 public:
  TPHXButtonFont(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // Game dialogs build their close buttons with a handler.
  TPHXButtonFont(TPHXGuiEngine* AEngine, TPHXContainer* AParent,
                 const TPHXButtonClickEvent& AButtonClickEvent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void mouseReleased(const TPHXMouseEvent& Event) override;
  void Loaded() override;
  // Sets the caption and shrinks its scale until it fits between the margins.
  void SetCaptionLocalized(const std::string& Value) override;

  const TPHXButtonClickEvent& GetButtonClickEvent() const { return FButtonClickEvent; }
  void SetButtonClickEvent(const TPHXButtonClickEvent& Value) { FButtonClickEvent = Value; }
  TPHXGuiFont& GetFontHover() { return *FFontHover; }
  TPHXGuiFont& GetFontDisabled() { return *FFontDisabled; }
  int32_t GetMarginX() const { return FMarginX; }
  void SetMarginX(int32_t Value) { FMarginX = Value; }
  int32_t GetMarginY() const { return FMarginY; }
  void SetMarginY(int32_t Value) { FMarginY = Value; }
  bool GetHoverGlow() const { return FHoverGlow; }
  void SetHoverGlow(bool Value) { FHoverGlow = Value; }
  int32_t GetHoverGlowAlpha() const { return FHoverGlowAlpha; }
  void SetHoverGlowAlpha(int32_t Value) { FHoverGlowAlpha = Value; }
  float GetFontScale() const { return FFontScale; }
  // Sets both the requested scale and the one in use.
  void SetFontScale(float Value);
  float GetFontScaleAtual() const { return FFontScaleAtual; }
  bool GetFocusableWithGameDialog() const override { return FFocusableWithGameDialog; }
  void SetFocusableWithGameDialog(bool Value) { FFocusableWithGameDialog = Value; }
  bool GetWordWrap() const { return FWordWrap; }
  // Stores the flag and fits the current caption again.
  void SetWordWrap(bool Value);
  TPHXTextAlign GetAlign() const { return FAlign; }
  void SetAlign(TPHXTextAlign Value) { FAlign = Value; }

 protected:
  // The client rectangle, one pixel right and down while the button is pressed and enabled.
  TRectf FaceRect() const;
  // The caption in the font of the button's state (the disabled or hover font when it is loaded,
  // else the normal font), drawn only while the normal font is loaded.
  void DrawCaption(const TRectf& Rect, float Alpha, TPHXTextAlign Align, bool Wrap, float Scale);

 private:
  void RenderSkin(TPHXGuiRenderer* Renderer, const TRectf& Rect, float Alpha);
  TPHXGuiFont& CaptionFont();

  std::unique_ptr<TPHXGuiFont> FFontHover;
  std::unique_ptr<TPHXGuiFont> FFontDisabled;
  int32_t FMarginX = 0;
  int32_t FMarginY = 0;
  bool FHoverGlow = true;
  float FFontScale = 1;
  float FFontScaleAtual = 1;
  bool FFocusableWithGameDialog = true;
  bool FWordWrap = false;
  int32_t FHoverGlowAlpha = 180;
  TPHXTextAlign FAlign = taCenter;
  TPHXButtonClickEvent FButtonClickEvent;
};

// ---- frame animation loaded on demand ---------------------------------------------------------

// A frame animation control whose animation, when not in the engine's set yet, is loaded with its
// image once the control has been read.
class TPHXAnimacao : public TPHXAnimationCtrl {
  PHX_GUI_CLASS(TPHXAnimacao, TPHXAnimationCtrl)

 public:
  TPHXAnimacao(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXAnimationCtrl(AEngine, AParent) {}
  void Loaded() override;
};

// ---- full-screen picture ----------------------------------------------------------------------

// Draws its picture at its own size from its top-left corner, keeping a 1 x 1 hit area at
// (-1, -1) so that it never takes the mouse.
class TPHXBackground : public TPHXPicture {
  PHX_GUI_CLASS(TPHXBackground, TPHXPicture)

 public:
  TPHXBackground(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  std::string GetDefaultName() const override { return "Background"; }
  void Render(TPHXGuiRenderer* Renderer) override;
};

// ---- labels -----------------------------------------------------------------------------------

// Types its caption out byte by byte over Time seconds after Delay seconds.
class TPHXLabelWriting : public TPHXLabel {
  PHX_GUI_CLASS(TPHXLabelWriting, TPHXLabel)

 public:
  TPHXLabelWriting(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXLabel(AEngine, AParent) {}

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  // Also takes the new caption as the text to type.
  void SetCaptionLocalized(const std::string& Value) override;

  // Waits ADelay seconds, then types the current caption.
  void Play(float ADelay);
  // The next update shows the whole text and stops.
  void Skip() { FTickCount = FTime; }
  bool GetPlaying() const { return FPlaying; }
  void SetPlaying(bool Value);
  float GetTime() const { return FTime; }
  void SetTime(float Value) { FTime = Value; }
  float GetDelay() const { return FDelay; }
  void SetDelay(float Value) { FDelay = Value; }
  const std::string& GetText() const { return FText; }
  float GetTickCount() const { return FTickCount; }

 private:
  std::string FText;
  bool FPlaying = false;
  float FTime = 5;
  float FTickCount = 0;
  float FDelay = 2;
};

// Crosses its caption out with a 2-pixel line through the control's middle.
class TPHXLabelStrike : public TPHXLabel {
  PHX_GUI_CLASS(TPHXLabelStrike, TPHXLabel)

 public:
  TPHXLabelStrike(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXLabel(AEngine, AParent) {}

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  bool GetStrike() const { return FStrike; }
  void SetStrike(bool Value) { FStrike = Value; }

 private:
  bool FStrike = false;
};

// Counts from 0 up to MaxValue over Duration seconds with a tick sound, showing the count
// through TextFormat.
class TPHXLabelContagem : public TPHXLabel {
  PHX_GUI_CLASS(TPHXLabelContagem, TPHXLabel)

 public:
  TPHXLabelContagem(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXLabel(AEngine, AParent) {}

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;

  // Counting starts after ADelay seconds, or at once for 0.
  void Play(float ADelay);
  bool GetActive() const { return FActive; }
  // Starting restarts the count from 0.
  void SetActive(bool Value);
  const std::string& GetSfx() const { return FSfx; }
  // Stores the name and has the extended engine load the sound.
  void SetSfx(const std::string& Value);
  float GetDuration() const { return FDuration; }
  void SetDuration(float Value) { FDuration = Value; }
  float GetValue() const { return FValue; }
  void SetValue(float Value) { FValue = Value; }
  int32_t GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(int32_t Value) { FMaxValue = Value; }
  const std::string& GetTextFormat() const { return FTextFormat; }
  void SetTextFormat(const std::string& Value) { FTextFormat = Value; }
  float GetDelay() const { return FDelay; }

 private:
  float FDuration = 2;
  std::string FSfx = "sfx-results-number-increase";
  float FValue = 0;
  int32_t FMaxValue = 100;
  bool FActive = false;
  std::string FTextFormat = "x %d";
  float FDelay = -1;
};

// ---- timer ------------------------------------------------------------------------------------

// An invisible timer: Valor grows by the frame time and runs OnCompleted each time it passes
// MaxValue, restarting from MinValue when looped.
class TPHXContador : public TPHXControl {
  PHX_GUI_CLASS(TPHXContador, TPHXControl)

 public:
  TPHXContador(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  // A frame of rectangles in design mode only.
  void Render(TPHXGuiRenderer* Renderer) override;

  float GetMinValue() const { return FMinValue; }
  // Raises Valor to the new minimum when it lies below.
  void SetMinValue(float Value);
  float GetMaxValue() const { return FMaxValue; }
  // Lowers Valor to the new maximum when it lies above.
  void SetMaxValue(float Value);
  bool GetLooped() const { return FLooped; }
  void SetLooped(bool Value) { FLooped = Value; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  float GetValor() const { return FValor; }
  void SetValor(float Value) { FValor = Value; }
  const TPHXGuiEvent& GetOnCompleted() const { return FOnCompleted; }
  void SetOnCompleted(const TPHXGuiEvent& Value) { FOnCompleted = Value; }

 private:
  float FMinValue = 0;
  bool FLooped = true;
  float FMaxValue = 10;
  bool FActive = true;
  float FValor = 0;
  TPHXGuiEvent FOnCompleted;
};

}  // namespace phxHiddenObject
