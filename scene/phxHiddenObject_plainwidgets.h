#pragma once
// Widgets that draw themselves with flat colours or tiled skin pieces instead of nine-slice
// skins: a window framed by tiled pieces, a window, button, check box and radio button in flat
// colours, a coloured rectangle and a colour panel; and the animated custom mouse cursor drawn
// from image patterns.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "scene/phxHiddenObject_engine.h"

namespace phxImage {
class TPHXImage;
}

namespace phxHiddenObject {

using namespace phxGuiControls;
using phxClasses::TPHXColor;

// A window framed by the skin's pieces "frame1.back" (tiled inside), "frame1.b" (the corners),
// "frame1.h" (top and bottom) and "frame1.v" (the sides). Without a back piece nothing is drawn,
// not even the children; a piece missing or of no width or height is left out.
class TPHXWindowFrame : public TPHXWindow {
  PHX_GUI_CLASS(TPHXWindowFrame, TPHXWindow)

 public:
  using TPHXWindow::TPHXWindow;
  void Render(TPHXGuiRenderer* Renderer) override;

  // Neither stored nor drawn.
  int32_t Getframetype() const { return FFrameType; }
  void Setframetype(int32_t Value) { FFrameType = Value; }

 private:
  int32_t FFrameType = 0;
};

// A window in flat colours with a title bar; none of its colours or its title is stored, so a
// window read from a file has the defaults.
class TPHXWindowBasic : public TPHXWindow {
  PHX_GUI_CLASS(TPHXWindowBasic, TPHXWindow)

 public:
  TPHXWindowBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // The title becomes the name the window takes.
  void AfterCreate() override;
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXColor& GetBackColor() { return *FBackColor; }
  TPHXColor& GetBorderColor() { return *FBorderColor; }
  TPHXColor& GetHeaderColor() { return *FHeaderColor; }
  void SetBackColor(const TPHXColor& Value) { FBackColor->SetColor4f(Value.GetColor4f()); }
  void SetBorderColor(const TPHXColor& Value) { FBorderColor->SetColor4f(Value.GetColor4f()); }
  void SetHeaderColor(const TPHXColor& Value) { FHeaderColor->SetColor4f(Value.GetColor4f()); }
  const std::string& GetTitle() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  TPHXGuiFont& GetFont() { return *FFont; }

 private:
  std::unique_ptr<TPHXColor> FBackColor;
  std::unique_ptr<TPHXColor> FBorderColor;
  std::string FTitle;
  std::unique_ptr<TPHXGuiFont> FFont;
  std::unique_ptr<TPHXColor> FHeaderColor;
};

// A button in flat colours: gray when disabled, the hover colour when hovered, one pixel lower
// and righter while pressed. None of its colours is stored.
class TPHXButtonBasic : public TPHXButton {
  PHX_GUI_CLASS(TPHXButtonBasic, TPHXButton)

 public:
  TPHXButtonBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXColor& GetBackColor() { return *FBackColor; }
  TPHXColor& GetBorderColor() { return *FBorderColor; }
  TPHXColor& GetHoverColor() { return *FHoverColor; }
  void SetBackColor(const TPHXColor& Value) { FBackColor->SetColor4f(Value.GetColor4f()); }
  void SetBorderColor(const TPHXColor& Value) { FBorderColor->SetColor4f(Value.GetColor4f()); }
  void SetHoverColor(const TPHXColor& Value) { FHoverColor->SetColor4f(Value.GetColor4f()); }

 private:
  std::unique_ptr<TPHXColor> FBackColor;
  std::unique_ptr<TPHXColor> FBorderColor;
  std::unique_ptr<TPHXColor> FHoverColor;
};

// A 20 x 20 blue box, crossed in white while checked, its caption at its right.
class TPHXCheckBoxBasic : public TPHXCheckbox {
  PHX_GUI_CLASS(TPHXCheckBoxBasic, TPHXCheckbox)

 public:
  TPHXCheckBoxBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  void Render(TPHXGuiRenderer* Renderer) override;
};

// A 20 x 20 round button; checking it unchecks every other of its group under the engine's root.
class TPHXRadioButtonBasic : public TPHXCheckbox {
  PHX_GUI_CLASS(TPHXRadioButtonBasic, TPHXCheckbox)

 public:
  TPHXRadioButtonBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // After the check box block: Group (int32).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void SetChecked(bool Value) override;

  int32_t GetGroup() const { return FGroup; }
  void SetGroup(int32_t Value) { FGroup = Value; }

 private:
  // Unchecks the other radio buttons of the group among the container's children, depth first.
  void DesmarcaOutrosRadio(TPHXContainer& AContainer);

  int32_t FGroup = 0;
};

// A rectangle at the control's stored position and size, filled or outlined in Color.
class TPHXRect : public TPHXControl {
  PHX_GUI_CLASS(TPHXRect, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  // After the control record: Color (uint32), Fill (byte).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  uint32_t GetColor() const { return FColor; }
  void SetColor(uint32_t Value) { FColor = Value; }
  bool GetFill() const { return FFill; }
  void SetFill(bool Value) { FFill = Value; }

 private:
  uint32_t FColor = 0xFFFFFF;
  bool FFill = true;
};

// The client rectangle filled with Color at the colour's own alpha.
class TPHXColorFrame : public TPHXControl {
  PHX_GUI_CLASS(TPHXColorFrame, TPHXControl)

 public:
  TPHXColorFrame(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // After the control record: red, green, blue, alpha (float32 each).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXColor& GetColor() { return *FColor; }
  void SetColor(const TPHXColor& Value) { FColor->SetColor4f(Value.GetColor4f()); }

 private:
  std::unique_ptr<TPHXColor> FColor;
};

// The mouse cursor drawn from patterns of an image: a cursor name picks its pattern (falling back
// to "cursor-seta", then "cursor") and the numbered patterns after it ("<name>1", "<name>2" ...)
// play as an animation, a frame each tenth of a second.
class TCustomCursor : public TCustomCursorBase {
 public:
  // The image is not owned; APatternIndex is the pattern shown first.
  TCustomCursor(phxImage::TPHXImage* AImage, int32_t APatternIndex);

  // Sets the window's cursor number for the names it knows, then the pattern and its frames.
  void SetCursor(const std::string& APatternName) override;
  void Update(float MoveCount) override;
  // At the engine's mouse position: by its corner for arrows ("cursor", "...seta"), centred
  // otherwise.
  void Render();

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  int32_t GetPatternIndex() const { return FPatternIndex; }
  const std::string& GetPatternName() const { return FPatternName; }
  int32_t GetFrame() const { return FFrame; }
  int32_t GetFrames() const { return FFrames; }

 private:
  // The numbered pattern of the current frame, when animated.
  void SelectFrame();

  phxImage::TPHXImage* FImage;
  int32_t FPatternIndex = -1;
  std::string FPatternName;
  std::string FPatternNameOriginal;
  bool FVisible = true;
  int32_t FFrame = 0;
  int32_t FFrames = 0;
  float FFrameTickCount = 0;
};

}  // namespace phxHiddenObject
