#pragma once
// Containers that frame their children without being game dialogs: a window showing a picture, a
// window framed by a window piece skin and its modal, dimming variant, a panel framed the same way
// that never takes the mouse itself, and a pop-up with an icon, a darkened background and a
// close button.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "scene/phxHiddenObject_pieceskins.h"

namespace phxHiddenObject {

using namespace phxGuiControls;

// ---- what the windows and the game dialogs share ----------------------------------------------

// The dialog that a scene keeps shown when it is read, and that closes itself before a save.
inline constexpr const char* WELL_DONE_DIALOG = "formWellDone";

// Black at Alpha (0..255) over W x H from the screen's top-left corner.
void DimScreen(float W, float H, uint8_t Alpha);
// The window's Normal skin element over its client rectangle (Disabled while the window is
// disabled or outside the modal control).
void RenderWindowElement(TPHXWindow& Window);

// A window that draws its picture at its top-left corner over its skin element.
class TPHXJanela : public TPHXWindow {
  PHX_GUI_CLASS(TPHXJanela, TPHXWindow)

 public:
  TPHXJanela(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  // Loads the picture's image through the game root when it names one that is not bound yet.
  void Loaded() override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
};

// A window framed by a window piece skin of its picture's image (prefix "window_").
class TPHXWindowNew : public TPHXWindow {
  PHX_GUI_CLASS(TPHXWindowNew, TPHXWindow)

 public:
  TPHXWindowNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  // The piece skin, then the children; no skin element.
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  TWindowPegaPedacos& GetPedacos() { return *FPedacos; }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  std::unique_ptr<TWindowPegaPedacos> FPedacos;
};

// A piece-skinned window that is modal while shown and dims the project behind it.
class TPHXDialogNew : public TPHXWindowNew {
  PHX_GUI_CLASS(TPHXDialogNew, TPHXWindowNew)

 public:
  using TPHXWindowNew::TPHXWindowNew;

  void Show() override;
  void Hide() override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  // A visible "formWellDone" runs its "btOkWellDoneClick" event and hides before a save; the
  // children are not asked, and nothing is reported changed.
  bool BeforeSave() override;

  bool GetOverlayEnabled() const { return FOverlayEnabled; }
  void SetOverlayEnabled(bool Value) { FOverlayEnabled = Value; }

 private:
  bool FOverlayEnabled = true;
};

// A plain container framed by a window piece skin; only its children take the mouse.
class TPHXPanelPedacos : public TPHXContainer {
  PHX_GUI_CLASS(TPHXPanelPedacos, TPHXContainer)

 public:
  TPHXPanelPedacos(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  bool GetFocusable() const override { return false; }
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  // The panel keeps its own picture and skin.
  void SetImage(const TPHXGuiPicture&) {}
  TWindowPegaPedacos& GetPedacos() { return *FPedacos; }
  void SetPedacos(const TWindowPegaPedacos&) {}

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
  std::unique_ptr<TWindowPegaPedacos> FPedacos;
};

// A modal pop-up: its icon stretched over it, the screen darkened behind it, and a close button
// (a font button named "..._close") 44 pixels left of its right edge and 30 above its top when
// the skin has "buttonx.normal".
class TPHXPopUp : public TPHXContainer {
  PHX_GUI_CLASS(TPHXPopUp, TPHXContainer)

 public:
  TPHXPopUp(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // Creates the close button under the pop-up's first name.
  void AfterCreate() override;

  void Resized() override;
  // The control's show, then onto the engine's modal stack.
  void Show() override;
  void Hide() override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  // The close action: fades the pop-up out over 2 s; it leaves the modal stack once invisible.
  void ClosePopUp(TPHXContainer* AControl);

  TPHXGuiPicture& GetImage() { return *FIcon; }
  void SetImage(const TPHXGuiPicture& Value) { *FIcon = Value; }
  bool GetEscureceFundo() const { return FEscureceFundo; }
  void SetEscureceFundo(bool Value) { FEscureceFundo = Value; }
  // The close button among the children (the last font button whose name ends in "_close"),
  // looked up each time: a pop-up read from a file holds the saved one, not the constructor's.
  TPHXButtonFont* GetCloseButton() const;

 private:
  void PlaceCloseButton();

  std::unique_ptr<TPHXGuiPicture> FIcon;
  bool FEscureceFundo = true;
};

}  // namespace phxHiddenObject
