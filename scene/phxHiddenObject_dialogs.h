#pragma once
// Game dialogs: windows a scene or screen opens over its picture. A game dialog joins the engine's
// list of open game dialogs while shown (the GUI engine keeps mouse input inside the topmost modal
// one), dims the screen once per frame, carries a close button in its corner and fades out when
// closed. The family adds an image close button, bar and piece skins (the piece-skinned one drawn
// through an offscreen target while rotated or scaled), a modal dialog with a fixed dark overlay,
// and the item-found dialog built in code.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_render_target.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "scene/phxHiddenObject_pieceskins.h"

namespace phxHiddenObject {

using namespace phxGuiControls;

// ---- a window with a picture ------------------------------------------------------------------

class TPHXDialogEX : public TPHXWindow {
  PHX_GUI_CLASS(TPHXDialogEX, TPHXWindow)

 public:
  TPHXDialogEX(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // The window's show, then the engine eases its camera back to rest.
  void Show() override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The picture, then the children.
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  // Takes the image and pattern of Value into the dialog's own picture.
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }

 protected:
  // The picture's pattern with its top-left corner at the dialog's Left and Top, at the
  // dialog's scale, rotation and own alpha.
  void DrawPicture();

  std::unique_ptr<TPHXGuiPicture> FImage;
};

// ---- the game dialog --------------------------------------------------------------------------

class TGameDialog : public TPHXDialogEX, public IPHXGameDialog {
  PHX_GUI_CLASS(TGameDialog, TPHXDialogEX)

 public:
  TGameDialog(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // Frees the offscreen target and leaves the engine's list of open game dialogs.
  ~TGameDialog() override;

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // Brings the dialog to the front and into the engine's list of game dialogs.
  void Show() override;
  // The window's hide, then out of the engine's list.
  void Hide() override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Offscreen target, hiding after a load, and the close button's creation and placing.
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  // A dialog read from a file hides itself at the next update, unless it is "formWellDone" or
  // may be loaded visible.
  void Loaded() override;
  // Creates the close button as a child bound to ButtonClickEvent.
  virtual void CreateCloseButton(TPHXGuiEngine* AEngine);

  // The close action: fades the dialog out (it hides once invisible) with a click.
  void ButtonClickEvent(TPHXContainer* AControl);

  int32_t GetButtonOffSetX() const { return FButtonOffSetX; }
  void SetButtonOffSetX(int32_t Value) { FButtonOffSetX = Value; }
  int32_t GetButtonOffSetY() const { return FButtonOffSetY; }
  void SetButtonOffSetY(int32_t Value) { FButtonOffSetY = Value; }
  bool GetUseCloseButton() const { return FUseCloseButton; }
  // False also kills the close button there is; true makes a new one at the next update.
  void SetUseCloseButton(bool Value);
  bool GetUseOverlay() const { return FUseOverlay; }
  void SetUseOverlay(bool Value) { FUseOverlay = Value; }
  bool GetModal() const override { return FModal; }
  void SetModal(bool Value) { FModal = Value; }
  bool GetAutoClose() const { return FAutoClose; }
  void SetAutoClose(bool Value) { FAutoClose = Value; }
  bool GetCanbeLoadedVisible() const { return FCanbeLoadedVisible; }
  void SetCanbeLoadedVisible(bool Value) { FCanbeLoadedVisible = Value; }
  bool GetSetInvisibleNextFrame() const { return FSetInvisibleNextFrame; }
  TPHXButtonFont* GetCloseButton() const { return FCloseButton; }
  // The offscreen target, while the dialog is rotated or scaled.
  zgl::zglPRenderTarget GetRenderTarget() const { return fRender; }

 protected:
  // The dimming overlay over the project, when this dialog may draw it and no dialog has this
  // frame.
  void RenderOverlay();

  TPHXButtonFont* FCloseButton = nullptr;

 private:
  // Creates the offscreen target at the dialog's size while rotated or scaled (again when the
  // size changed), deletes it otherwise.
  void UpdateRenderTarget();
  void DeleteRenderTarget();

  int32_t FButtonOffSetX = -35;
  int32_t FButtonOffSetY = 0;
  bool FUseCloseButton = true;
  bool FUseOverlay = true;
  bool FModal = true;
  bool FCanbeLoadedVisible = false;
  bool FAutoClose = true;
  bool FSetInvisibleNextFrame = false;
  zgl::zglPRenderTarget fRender = nullptr;
  int32_t FRenderWidth = 0;
  int32_t FRenderHeight = 0;
};

// A game dialog whose close button is the "hud" image's "x_" pattern.
class TGameDialogNew : public TGameDialog {
  PHX_GUI_CLASS(TGameDialogNew, TGameDialog)

 public:
  using TGameDialog::TGameDialog;
  void CreateCloseButton(TPHXGuiEngine* AEngine) override;
};

// A game dialog drawn as a stretched three-piece bar of its picture's image.
class TGameDialogNewStretch : public TGameDialogNew {
  PHX_GUI_CLASS(TGameDialogNewStretch, TGameDialogNew)

 public:
  TGameDialogNewStretch(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override;

  const std::string& GetPatternName() const { return FPatternName; }
  // Stores the prefix in the dialog and in its bar.
  void SetPatternName(const std::string& Value);
  TButtonPegaPedacos& GetButtonPegaPedacos() { return *FButtonPegaPedacos; }

 private:
  std::string FPatternName;
  std::unique_ptr<TButtonPegaPedacos> FButtonPegaPedacos;
};

// A game dialog framed by a window piece skin of its picture's image; while rotated or scaled
// it draws into its offscreen target and puts that on the screen turned and scaled.
class TGameDialogNewPedacos : public TGameDialogNew {
  PHX_GUI_CLASS(TGameDialogNewPedacos, TGameDialogNew)

 public:
  TGameDialogNewPedacos(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void Loaded() override;

  TWindowPegaPedacos& GetPedacos() { return *FPedacos; }

 private:
  std::unique_ptr<TWindowPegaPedacos> FPedacos;
};

// ---- the modal dialog with a fixed overlay ----------------------------------------------------

// Dims a fixed 1024 x 768 area at alpha 128 while its overlay is on, then draws its picture and
// its children; no skin element.
class TPHXDialogEXModal : public TPHXDialog {
  PHX_GUI_CLASS(TPHXDialogEXModal, TPHXDialog)

 public:
  TPHXDialogEXModal(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Render(TPHXGuiRenderer* Renderer) override;

  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }

 private:
  std::unique_ptr<TPHXGuiPicture> FImage;
};

// ---- the item-found dialog --------------------------------------------------------------------

// Announces an inventory item (a pattern of "inventory_items") and slides in; a click takes it
// out of the tree and loads the next scene.
class TPHXItemFoundDialog : public TPHXDialog {
  PHX_GUI_CLASS(TPHXItemFoundDialog, TPHXDialog)

 public:
  TPHXItemFoundDialog(TPHXGuiEngine* AEngine, TPHXContainer* AParent, const std::string& AItem,
                      const std::string& ANextScene);
  // Builds the dialog: skin, place, slide-in, hit area and the labels and picture.
  void AfterCreate() override;
  // The window's press, then the dialog leaves its parent (the engine frees it once the event
  // has been handled) and the next scene loads.
  void mousePressed(const TPHXMouseEvent& Event) override;

  const std::string& GetItem() const { return FItem; }
  const std::string& GetNextScene() const { return FNextScene; }

 private:
  std::string FItem;
  std::string FNextScene;
};

}  // namespace phxHiddenObject
