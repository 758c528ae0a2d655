/*
 * Implements the windows and the pop-up declared in the header. Each type writes its base record,
 * then its picture, then, for the piece-skinned types, the piece skin, and reads them back in that
 * same order. The piece-skinned window and panel share one flow: on load and on every update they
 * check whether the piece skin needs its pattern set, and they draw the skin before their
 * children. The dialog and the pop-up join the engine's modal stack on Show and leave it on Hide,
 * and either can dim the screen before drawing itself. The pop-up finds its close button by name
 * each time it needs it, places it again on every resize, and binds its click again on every
 * update.
 */
#include "scene/phxHiddenObject_windows.h"

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_patterns.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxSkin::TPHXSkinElement;

namespace {

// Alpha on the 0..255 scale that DimScreen takes, so the dialog overlay darkens the project area
// by about half.
constexpr uint8_t DIALOG_OVERLAY_ALPHA = 128;
// How dark the pop-up's background gets at full alpha (out of 255).
constexpr float POPUP_SHADE = 100;
// Seconds that the close action takes to fade the pop-up's alpha from 1 to 0.
constexpr float POPUP_FADE_TIME = 2;
// Width and height a newly constructed pop-up starts with.
constexpr float POPUP_SIZE = 100;
// The close button's place: this far left of the right edge and above the top.
constexpr float CLOSE_BUTTON_RIGHT = 44, CLOSE_BUTTON_ABOVE = 30;
// GetCloseButton finds the button only by this ending, so a close button renamed without it is no
// longer placed or bound.
const char* const CLOSE_BUTTON_SUFFIX = "_close";

// The size check comes first so the start index cannot wrap below zero. For example, "pop_close"
// against "_close" gives 9 >= 6, and the compare starts at index 3. An empty suffix matches any
// text.
bool EndsWith(const std::string& Text, const std::string& Suffix) {
  return Text.size() >= Suffix.size() &&
         Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

}  // namespace

// Filled black; the caller chooses the area, either the project size or the viewport size.
void DimScreen(float W, float H, uint8_t Alpha) {
  phxEngineLink::EngineLink().DrawRect(0, 0, W, H, 0x000000, Alpha, phxGuiEngine::PR2D_FILL);
}

void RenderWindowElement(TPHXWindow& Window) {
  TPHXWindowSkin& skin = Window.GetSkinSet();
  TPHXSkinElement* element =
      Window.GetEnabled() && Window.InModalControl() ? skin.GetNormal() : skin.GetDisabled();
  // A skin set without the chosen element draws nothing for the window.
  if (!element) return;
  const TRectf r = Window.GetClientRect();
  // Drawn at depth 1 with a white tint, so the skin's own colours show, faded by the window's
  // final alpha.
  element->Render(nullptr, TVector3f{r.Left, r.Top, 1}, Window.GetSize(), Window.GetFinalAlpha(), 0xFFFFFF);
}

// ---- TPHXJanela -------------------------------------------------------------------------------

TPHXJanela::TPHXJanela(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXWindow(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {}

// The order must stay the same as in SaveToStream, because the picture's record follows the
// window's in the stream.
void TPHXJanela::LoadFromStream(TStream& Stream) {
  TPHXWindow::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
}

void TPHXJanela::SaveToStream(TStream& Stream) {
  TPHXWindow::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
}

void TPHXJanela::Loaded() {
  TPHXContainer::Loaded();
  // There is nothing to bind when the picture names no image, or when its image is already bound.
  if (FImage->GetImage().empty() || FImage->GetphxImage()) return;
  // The game root loads the image; without one only an image already in the list is bound.
  auto* ex = EngineEX(FEngine);
  // The lookup below runs whether or not a game root exists, so an image already in the engine's
  // list is still found.
  if (ex && ex->GetHOGame()) ex->GetHOGame()->CarregaImagem(FImage->GetImage());
  phxImage::TPHXImage* image =
      FEngine->GetImages() ? FEngine->GetImages()->Find(FImage->GetImage()) : nullptr;
  if (!image) return;
  FImage->SetImage(image);
  // The stored pattern name is set again once the image is bound.
  FImage->SetPatternName(FImage->GetPattern());
}

void TPHXJanela::Render(TPHXGuiRenderer* Renderer) {
  RenderWindowElement(*this);
  // Draw takes a centre point, so adding half the picture's size puts its top-left corner at the
  // window's top-left corner. A 64x32 picture in a window at (10,20) is centred at (42,36).
  FImage->Draw(GetLeft() + float(FImage->GetWidth()) / 2, GetTop() + float(FImage->GetHeight()) / 2);
  TPHXContainer::Render(Renderer);
}

// ---- TPHXWindowNew ----------------------------------------------------------------------------

TPHXWindowNew::TPHXWindowNew(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXWindow(AEngine, AParent),
      FImage(std::make_unique<TPHXGuiPicture>(AEngine)),
      FPedacos(std::make_unique<TWindowPegaPedacos>(this, FImage.get())) {}

void TPHXWindowNew::LoadFromStream(TStream& Stream) {
  TPHXWindow::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FPedacos->LoadFromStream(Stream);
}

void TPHXWindowNew::SaveToStream(TStream& Stream) {
  TPHXWindow::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  FPedacos->SaveToStream(Stream);
}

// The children update first; the pattern check then runs on every frame as well as on load.
void TPHXWindowNew::Update(float FrameTime) {
  TPHXContainer::Update(FrameTime);
  FPedacos->VerifyNeedSetPattern();
}

void TPHXWindowNew::Loaded() {
  TPHXContainer::Loaded();
  FPedacos->VerifyNeedSetPattern();
}

// The piece skin is drawn first so that the children appear on top of it.
void TPHXWindowNew::Render(TPHXGuiRenderer* Renderer) {
  FPedacos->Render(Renderer);
  TPHXContainer::Render(Renderer);
}

// ---- TPHXDialogNew ----------------------------------------------------------------------------

void TPHXDialogNew::Show() {
  TPHXWindowNew::Show();
  // Shown first, then made modal; Hide undoes the two steps in the same order.
  FEngine->SetModal(this, true);
}

void TPHXDialogNew::Hide() {
  TPHXWindowNew::Hide();
  FEngine->SetModal(this, false);
}

void TPHXDialogNew::LoadFromStream(TStream& Stream) {
  TPHXWindowNew::LoadFromStream(Stream);
  FOverlayEnabled = ReadBool(Stream);
}

void TPHXDialogNew::SaveToStream(TStream& Stream) {
  TPHXWindowNew::SaveToStream(Stream);
  WriteBool(Stream, FOverlayEnabled);
}

// The overlay is drawn before the window, so only what lies behind the window darkens. Its size
// comes from the project, not the viewport.
void TPHXDialogNew::Render(TPHXGuiRenderer* Renderer) {
  const TPHXGuiProject* project = FEngine->GetProject();
  if (FOverlayEnabled && project)
    DimScreen(float(project->GetWidth()), float(project->GetHeight()), DIALOG_OVERLAY_ALPHA);
  TPHXWindowNew::Render(Renderer);
}

bool TPHXDialogNew::BeforeSave() {
  if (GetVisible() && GetName() == WELL_DONE_DIALOG) {
    // The event runs while the dialog is still visible, and only then is the dialog hidden.
    FEngine->ExecuteEvent(this, "btOkWellDoneClick");
    SetVisible(false);
  }
  return false;
}

// ---- TPHXPanelPedacos -------------------------------------------------------------------------

TPHXPanelPedacos::TPHXPanelPedacos(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent),
      FImage(std::make_unique<TPHXGuiPicture>(AEngine)),
      FPedacos(std::make_unique<TWindowPegaPedacos>(this, FImage.get())) {}

// The same layout as TPHXWindowNew, with a plain container record in front instead of a window
// record.
void TPHXPanelPedacos::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  FPedacos->LoadFromStream(Stream);
}

void TPHXPanelPedacos::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  FPedacos->SaveToStream(Stream);
}

void TPHXPanelPedacos::Update(float FrameTime) {
  TPHXContainer::Update(FrameTime);
  FPedacos->VerifyNeedSetPattern();
}

void TPHXPanelPedacos::Loaded() {
  TPHXContainer::Loaded();
  FPedacos->VerifyNeedSetPattern();
}

void TPHXPanelPedacos::Render(TPHXGuiRenderer* Renderer) {
  FPedacos->Render(Renderer);
  TPHXContainer::Render(Renderer);
}

// ---- TPHXPopUp --------------------------------------------------------------------------------

TPHXPopUp::TPHXPopUp(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent), FIcon(std::make_unique<TPHXGuiPicture>(AEngine)) {
  FSize = {POPUP_SIZE, POPUP_SIZE};
}

void TPHXPopUp::AfterCreate() {
  TPHXContainer::AfterCreate();
  phxSkin::TPHXSkin* skin = FEngine->GetSkin();
  // Without "buttonx.normal" the pop-up gets no close button; the other three elements may be
  // missing.
  if (!skin || !skin->GetElements().Find("buttonx.normal")) return;
  auto* button = NewControl<TPHXButtonFont>(FEngine, this, [this](TPHXContainer* C) { ClosePopUp(C); });
  button->SetName(GetName() + CLOSE_BUTTON_SUFFIX);
  TPHXButtonSkin& set = button->GetSkinSet();
  set.SetNormal(skin->GetElements().Find("buttonx.normal"));
  set.SetHover(skin->GetElements().Find("buttonx.hover"));
  set.SetPressed(skin->GetElements().Find("buttonx.pressed"));
  set.SetDisabled(skin->GetElements().Find("buttonx.disabled"));
  if (TPHXSkinElement* hover = set.GetHover())
    button->SetSize({float(hover->GetWidth()), float(hover->GetHeight())});
  PlaceCloseButton();
}

TPHXButtonFont* TPHXPopUp::GetCloseButton() const {
  const std::vector<TPHXControl*>& children = FControls->GetList();
  // Scanning from the back makes the last matching child win when there are several.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* button = dynamic_cast<TPHXButtonFont*>(*it);
    if (button && EndsWith(button->GetName(), CLOSE_BUTTON_SUFFIX)) return button;
  }
  return nullptr;
}

void TPHXPopUp::PlaceCloseButton() {
  if (TPHXButtonFont* button = GetCloseButton()) {
    // A pop-up 100 wide puts the button at left 56 and top -30, so it sticks out above the pop-up.
    button->SetLeft(GetWidth() - CLOSE_BUTTON_RIGHT);
    button->SetTop(-CLOSE_BUTTON_ABOVE);
  }
}

void TPHXPopUp::Resized() {
  TPHXContainer::Resized();
  PlaceCloseButton();
}

void TPHXPopUp::Show() {
  TPHXContainer::Show();
  FEngine->SetModal(this, true);
}

void TPHXPopUp::Hide() {
  TPHXContainer::Hide();
  FEngine->SetModal(this, false);
}

void TPHXPopUp::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  FIcon->LoadFromStream(Stream);
  FEscureceFundo = ReadBool(Stream);
}

void TPHXPopUp::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  FIcon->SaveToStream(Stream);
  WriteBool(Stream, FEscureceFundo);
}

void TPHXPopUp::Update(float FrameTime) {
  TPHXContainer::Update(FrameTime);
  // Binding the click again on each update also gives the close action to a button read from a
  // file, which the lambda in AfterCreate never reached.
  if (TPHXButtonFont* button = GetCloseButton())
    button->SetButtonClickEvent([this](TPHXContainer* C) { ClosePopUp(C); });
}

void TPHXPopUp::ClosePopUp(TPHXContainer*) { GetAnimation().AnimateAlpha(1, 0, 0, POPUP_FADE_TIME, true); }

void TPHXPopUp::Render(TPHXGuiRenderer* Renderer) {
  const float alpha = GetFinalAlpha();
  if (FEscureceFundo && !FEngine->DesignMode()) {
    const TViewporti viewport = FEngine->GetViewport();
    // Darkness follows the pop-up's alpha: alpha 1 gives 100 and alpha 0.5 gives 50. The design
    // mode check leaves the screen undimmed while editing.
    DimScreen(float(viewport.Width), float(viewport.Height), uint8_t(Rnd(alpha * POPUP_SHADE)));
  }
  if (phxImage::TPHXImage* image = FIcon->GetphxImage()) {
    // Centred on the middle of the client rectangle at the pop-up's size: it covers it exactly.
    const TRectf r = GetClientRect();
    const float x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    image->StrechDraw({x, x + GetWidth(), y, y + GetHeight()}, Color4f(0xFFFFFF, alpha), false,
                      FIcon->GetphxPattern(), 0, true);
  }
  // The children are drawn after the icon, so the close button lies on top of it.
  TPHXContainer::Render(Renderer);
}

}  // namespace phxHiddenObject
