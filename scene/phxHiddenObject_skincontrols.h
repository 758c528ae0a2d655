#pragma once
// The GUI engine's form controls drawn from named patterns of one image: a check box and a radio
// box, a slider with a stretched track and a knob, a slider over a picture track with a progress
// fill, a list box and an edit box. Each keeps its parent's data, input, events and stream block,
// and adds a picture of its own and its pattern names; the patterns are looked up in Update once
// the picture has an image.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "scene/phxHiddenObject_pieceskins.h"

namespace phxHiddenObject {

using namespace phxGuiControls;

// ---- check and radio boxes --------------------------------------------------------------------

// A box of PatternName + "normal", with "checked" drawn over it at CheckOffSet when checked, or
// "disabled" (the normal one when missing) while disabled; the caption follows the box.
class TPHXCheckBoxNew : public TPHXCheckbox {
  PHX_GUI_CLASS(TPHXCheckBoxNew, TPHXCheckbox)

 public:
  TPHXCheckBoxNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  // The name only: patterns already found stay.
  void SetPatternName(const std::string& Value) { FPatternName = Value; }
  TPedacoXY& GetCheckOffSet() { return *FCheckOffSet; }
  void SetCheckOffSet(const TPedacoXY& Value) { *FCheckOffSet = Value; }
  int32_t GetPatternNormal() const { return FPatternNormal; }
  int32_t GetPatternChecked() const { return FPatternChecked; }
  int32_t GetPatternDisabled() const { return FPatternDisabled; }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  std::string FPatternName = "checkbox_";
  int32_t FPatternNormal = -1, FPatternChecked = -1, FPatternDisabled = -1;
  std::unique_ptr<TPedacoXY> FCheckOffSet;
};

// A check box that, released on, becomes checked and unchecks the radio boxes of its group
// among its parent's children.
class TPHXRadioBox : public TPHXCheckBoxNew {
  PHX_GUI_CLASS(TPHXRadioBox, TPHXCheckBoxNew)

 public:
  using TPHXCheckBoxNew::TPHXCheckBoxNew;

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void mouseReleased(const TPHXMouseEvent& Event) override;

  int32_t GetGroup() const { return FGroup; }
  void SetGroup(int32_t Value) { FGroup = Value; }

 private:
  int32_t FGroup = 0;
};

// ---- sliders ----------------------------------------------------------------------------------

// A track drawn as a bar of PatternName + "left", "middle", "right" and a knob PatternName +
// "point". Its Update only looks patterns up: no tweens, delayed shows or death run.
class TPHXSliderNew : public TPHXSlider {
  PHX_GUI_CLASS(TPHXSliderNew, TPHXSlider)

 public:
  TPHXSliderNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override;
  // The client rectangle, narrowed to the knob once the knob is found.
  TRectf GetThumbRect() const override;
  // The knob's offset from the track's left end for the position within Min..Max; 0 for a
  // range of no width.
  float GetSliderPosition() const override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  // Stores the prefix in the slider and in its track.
  void SetPatternName(const std::string& Value);
  TButtonPegaPedacos& GetButtonPegaPedacos() { return *FButtonPegaPedacos; }
  int32_t GetSliderPointIndex() const { return FSliderPointIndex; }

 private:
  float KnobWidth() const;

  std::unique_ptr<TPHXGuiPicture> FImage;
  std::string FPatternName;
  std::unique_ptr<TButtonPegaPedacos> FButtonPegaPedacos;
  int32_t FSliderPointIndex = -1;
};

// A track that is the picture's own pattern (PatternName + ".normal"), a fill PatternName +
// ".progress" shown up to the position, and a knob PatternName + ".button" whose transparent
// margins the halo offsets give. Its Update only looks patterns up.
class TPHXSliderNewImage : public TPHXSlider {
  PHX_GUI_CLASS(TPHXSliderNewImage, TPHXSlider)

 public:
  TPHXSliderNewImage(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  TRectf GetThumbRect() const override;
  float GetSliderPosition() const override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  void SetPatternName(const std::string& Value) { FPatternName = Value; }
  int32_t GetHaloOffSetLeft() const { return FHaloOffSetLeft; }
  void SetHaloOffSetLeft(int32_t Value) { FHaloOffSetLeft = Value; }
  int32_t GetHaloOffSetRight() const { return FHaloOffSetRight; }
  void SetHaloOffSetRight(int32_t Value) { FHaloOffSetRight = Value; }
  int32_t GetHaloOffSetTop() const { return FHaloOffSetTop; }
  void SetHaloOffSetTop(int32_t Value) { FHaloOffSetTop = Value; }
  TPedacoXY& GetProgressOffSet() { return *FProgressOffSet; }
  void SetProgressOffSet(const TPedacoXY& Value) { *FProgressOffSet = Value; }
  int32_t GetSliderHaloIndex() const { return FSliderHaloIndex; }
  int32_t GetSliderProgressIndex() const { return FSliderProgressIndex; }

 private:
  float KnobWidth() const;

  std::unique_ptr<TPHXGuiPicture> FImage;
  std::string FPatternName;
  int32_t FSliderHaloIndex = -1;
  int32_t FSliderProgressIndex = -1;
  int32_t FHaloOffSetLeft = 0, FHaloOffSetRight = 0, FHaloOffSetTop = 0;
  std::unique_ptr<TPedacoXY> FProgressOffSet;
};

// ---- list and edit boxes ----------------------------------------------------------------------

// Rows of "listbox.normal" (the selected one also "listbox.selected") with the items' text.
class TPHXListBoxNew : public TPHXListBox {
  PHX_GUI_CLASS(TPHXListBoxNew, TPHXListBox)

 public:
  TPHXListBoxNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Also pulls a selection past the last item back onto it.
  void Update(float FrameTime) override;
  // Every row from the scroll position down to the inner bottom.
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  TPHXTextAlign GetTextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TPHXTextAlign Value) { FTextAlignment = Value; }

  int32_t PatternNormal = -1, PatternSelected = -1;

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  TPHXTextAlign FTextAlignment = taLeft;
};

// An edit box over PatternName + "normal" (or "disabled"), with a blinking "cursor" pattern.
class TPHXEditNew : public TPHXEdit {
  PHX_GUI_CLASS(TPHXEditNew, TPHXEdit)

 public:
  TPHXEditNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  const std::string& GetPatternName() const { return FPatternName; }
  void SetPatternName(const std::string& Value) { FPatternName = Value; }
  int32_t GetPatternNormal() const { return FPatternNormal; }
  int32_t GetPatternDisabled() const { return FPatternDisabled; }
  int32_t GetPatternCursor() const { return FPatternCursor; }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  std::string FPatternName = "edit.";
  int32_t FPatternNormal = -1, FPatternDisabled = -1, FPatternCursor = -1;
};

}  // namespace phxHiddenObject
