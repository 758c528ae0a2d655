/*
 * Puts picture windows on screen as game dialogs. TGameDialog joins the engine's list of game
 * dialogs in Show and leaves it in Hide and in its destructor. Its records add version-gated flags
 * after the picture block. Each Update keeps the offscreen target in step with rotation and scale,
 * applies the hide that Loaded scheduled, and creates and places the close button. The bar and
 * piece subclasses replace the drawing, the modal dialog dims a fixed area, and the item-found
 * dialog builds its children in AfterCreate and loads the next scene on a click.
 */
#include "scene/phxHiddenObject_dialogs.h"

#include <algorithm>
#include <cstdint>

#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_textures.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_patterns.h"
#include "scene/phxHiddenObject_skinbuttons.h"
#include "scene/phxHiddenObject_stream.h"
#include "scene/phxHiddenObject_windows.h"

namespace phxHiddenObject {

using phxSkin::TPHXSkinElement;

namespace {

// Records up to this version kept dialogs movable; game dialogs read from them never are.
constexpr uint32_t VERSION_LAST_MOVABLE = 8;
// Header versions from which each flag follows the end byte; older records keep the member
// defaults (close button, overlay, auto close and modal true, loaded visible false).
constexpr uint32_t VERSION_USE_CLOSE_BUTTON = 24;
constexpr uint32_t VERSION_USE_OVERLAY = 25;
constexpr uint32_t VERSION_AUTO_CLOSE_MODAL = 26;
constexpr uint32_t VERSION_LOADED_VISIBLE = 60;

// Dimming strengths passed to DimScreen: 150 for the game dialog's overlay, 128 for the modal
// dialog's.
constexpr uint8_t OVERLAY_ALPHA = 150;
constexpr uint8_t MODAL_OVERLAY_ALPHA = 128;
// The modal dialog dims this area whatever the project's size.
constexpr float MODAL_OVERLAY_WIDTH = 1024, MODAL_OVERLAY_HEIGHT = 768;
// Fade-out times in seconds used by ButtonClickEvent; a dialog tagged 5 picks the near-instant
// one.
constexpr float CLOSE_FADE_TIME = 0.2f;
constexpr float QUICK_CLOSE_FADE_TIME = 0.01f;
constexpr int32_t QUICK_CLOSE_TAG = 5;

// Null when the engine has no skin or the skin has no element of that name; callers then set null
// skins and keep the control's size.
TPHXSkinElement* SkinElement(TPHXGuiEngine* Engine, const std::string& Name) {
  phxSkin::TPHXSkin* skin = Engine->GetSkin();
  return skin ? skin->GetElements().Find(Name) : nullptr;
}

// The picture's pattern at its top-left corner (X, Y) with the control's scale and rotation.
void DrawPictureAt(TPHXGuiPicture& Picture, const TPHXControl& Control, float X, float Y, float Alpha) {
  // Nothing is drawn without an image; alpha 0..1 is scaled to 0..255, so 0.2 gives 51.
  phxImage::TPHXImage* image = Picture.GetphxImage();
  if (!image) return;
  image->Draw(X, Y, Picture.GetphxPattern(), Control.GetScale(), Control.GetRotation(), Rnd(Alpha * 255),
              0xFFFFFF, true, phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
}

}  // namespace

// ---- TPHXDialogEX -----------------------------------------------------------------------------

TPHXDialogEX::TPHXDialogEX(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXWindow(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {}

void TPHXDialogEX::Show() {
  TPHXWindow::Show();
  FEngine->ResetaCamera(false);
}

// The picture block and an end byte follow the window's block, in the same order SaveToStream
// writes them; subclasses read their own data after this end byte.
void TPHXDialogEX::LoadFromStream(TStream& Stream) {
  TPHXWindow::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  ReadEndByte(Stream);
}

void TPHXDialogEX::SaveToStream(TStream& Stream) {
  TPHXWindow::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteEndByte(Stream);
}

void TPHXDialogEX::DrawPicture() { DrawPictureAt(*FImage, *this, GetLeft(), GetTop(), GetAlpha()); }

// The picture first so the children draw over it; no window skin element is drawn here.
void TPHXDialogEX::Render(TPHXGuiRenderer* Renderer) {
  DrawPicture();
  TPHXContainer::Render(Renderer);
}

// ---- TGameDialog ------------------------------------------------------------------------------

TGameDialog::TGameDialog(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXDialogEX(AEngine, AParent) {
  SetMovable(false);
  SetResizable(false);
}

TGameDialog::~TGameDialog() {
  // The target's texture is freed before the list entry is removed; erasing an absent entry
  // changes nothing.
  DeleteRenderTarget();
  // A dialog freed while shown (its project replaced) leaves no entry in the engine's list.
  std::vector<TPHXControl*>& dialogs = FEngine->GetGamesDialog();
  dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
}

void TGameDialog::Show() {
  TPHXDialogEX::Show();
  // Raised above its siblings before it joins the list.
  MoveToFront();
  std::vector<TPHXControl*>& dialogs = FEngine->GetGamesDialog();
  // The find keeps a second Show of an open dialog from adding it twice.
  if (std::find(dialogs.begin(), dialogs.end(), this) == dialogs.end()) dialogs.push_back(this);
  TPHXGuiEngineEX* ex = EngineEX(FEngine);
  if (ex && ex->GetCursor()) ex->GetCursor()->SetCursor("cursor-seta");
  // A modal dialog clears the hover, so the control under the mouse behind it stops showing as
  // hovered.
  if (FModal) FEngine->SetHover(nullptr);
}

void TGameDialog::Hide() {
  TPHXWindow::Hide();
  std::vector<TPHXControl*>& dialogs = FEngine->GetGamesDialog();
  dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
}

void TGameDialog::LoadFromStream(TStream& Stream) {
  // Reading the children frees those the dialog has, its close button among them.
  FCloseButton = nullptr;
  TPHXDialogEX::LoadFromStream(Stream);
  // The version is known only after the base class has read the header.
  const uint32_t version = Header.Version;
  // Read in the order SaveToStream writes: offsets, end byte, then the flags.
  FButtonOffSetX = Stream.ReadValue<int32_t>();
  FButtonOffSetY = Stream.ReadValue<int32_t>();
  ReadEndByte(Stream);
  if (version <= VERSION_LAST_MOVABLE) SetMovable(false);
  if (version >= VERSION_USE_CLOSE_BUTTON) FUseCloseButton = ReadBool(Stream);
  if (version >= VERSION_USE_OVERLAY) FUseOverlay = ReadBool(Stream);
  if (version >= VERSION_AUTO_CLOSE_MODAL) {
    // Auto close and modal arrive together from the same version.
    FAutoClose = ReadBool(Stream);
    FModal = ReadBool(Stream);
  }
  if (version >= VERSION_LOADED_VISIBLE) FCanbeLoadedVisible = ReadBool(Stream);
}

void TGameDialog::SaveToStream(TStream& Stream) {
  TPHXDialogEX::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FButtonOffSetX);
  Stream.WriteValue<int32_t>(FButtonOffSetY);
  WriteEndByte(Stream);
  WriteBool(Stream, FUseCloseButton);
  WriteBool(Stream, FUseOverlay);
  WriteBool(Stream, FAutoClose);
  WriteBool(Stream, FModal);
  WriteBool(Stream, FCanbeLoadedVisible);
}

void TGameDialog::SetUseCloseButton(bool Value) {
  FUseCloseButton = Value;
  if (!Value && FCloseButton) {
    // Marked dead and forgotten, so Update neither places it nor rebinds its handler.
    FCloseButton->Dead(true);
    FCloseButton = nullptr;
  }
}

void TGameDialog::ButtonClickEvent(TPHXContainer*) {
  // Tag 5 fades alpha 1 to 0 in 0.01 s; any other tag takes 0.2 s. The click plays only on an
  // engine that is IPHXGuiEngineEX.
  const float time = GetTag() == QUICK_CLOSE_TAG ? QUICK_CLOSE_FADE_TIME : CLOSE_FADE_TIME;
  GetAnimation().AnimateAlpha(1, 0, 0, time, true);
  if (auto* ex = SceneAs<IPHXGuiEngineEX>(FEngine)) ex->PlaySfx("click", false, 0, 1);
}

void TGameDialog::CreateCloseButton(TPHXGuiEngine* AEngine) {
  FCloseButton = NewControl<TPHXButtonFont>(AEngine, this, [this](TPHXContainer* C) { ButtonClickEvent(C); });
  // Kept out of the saved children; after a load Update creates a fresh button instead.
  FCloseButton->SetSaveable(false);
  TPHXSkinElement* element = SkinElement(AEngine, "button_x.normal");
  TPHXButtonSkin& skin = FCloseButton->GetSkinSet();
  skin.SetNormal(element);
  skin.SetHover(element);
  skin.SetPressed(element);
  // Without the element the button keeps its own size.
  if (element) FCloseButton->SetSize({float(element->GetWidth()), float(element->GetHeight())});
  // The empty caption leaves only the skin visible.
  FCloseButton->SetCaption(u"");
}

void TGameDialog::DeleteRenderTarget() {
  // Sizes reset to zero so the next target is made without a stale size comparison.
  if (fRender) zgl::rtarget_Del(fRender);
  fRender = nullptr;
  FRenderWidth = FRenderHeight = 0;
}

void TGameDialog::UpdateRenderTarget() {
  // An unturned, unscaled dialog needs no target, and any old one is freed.
  if (GetRotation() == 0 && GetScale() == 1) {
    DeleteRenderTarget();
    return;
  }
  // Rounded sizes, e.g. 300.4 x 200.6 gives 300 x 201; if the dialog was 310 wide, the old target
  // is freed and a new one is made in this same call.
  const int32_t width = Rnd(GetWidth()), height = Rnd(GetHeight());
  // A target follows the dialog's size; none is made for an empty (or oversized) dialog, which
  // then draws directly.
  if (fRender && (width != FRenderWidth || height != FRenderHeight)) DeleteRenderTarget();
  // The cap matches the uint16_t sizes tex_CreateZero takes.
  if (fRender || width <= 0 || height <= 0 || width > UINT16_MAX || height > UINT16_MAX) return;
  zgl::zglPTexture texture =
      zgl::tex_CreateZero(uint16_t(width), uint16_t(height), 0xFFFFFFFF, zgl::TEX_DEFAULT_2D);
  // Without a device no texture is made: the dialog draws directly.
  if (!texture || texture == zgl::managerZeroTexture) return;
  fRender = zgl::rtarget_Add(texture, zgl::RT_CLEAR_COLOR);
  // Kept to detect a later size change.
  FRenderWidth = width;
  FRenderHeight = height;
}

void TGameDialog::Update(float FrameTime) {
  // Children update first, then the target; the hide set by Loaded lands on the first update after
  // the load.
  TPHXContainer::Update(FrameTime);
  UpdateRenderTarget();
  if (FSetInvisibleNextFrame) {
    SetVisible(false);
    FSetInvisibleNextFrame = false;
  }
  // Created lazily, so it appears after a load or after SetUseCloseButton(true).
  if (FUseCloseButton && !FCloseButton) CreateCloseButton(FEngine);
  if (FCloseButton) {
    // Rebound every frame, so a click always runs this dialog's close action.
    FCloseButton->SetButtonClickEvent([this](TPHXContainer* C) { ButtonClickEvent(C); });
    // A name read from a file is taken as it stands; one that no control may carry leaves the
    // button its own name rather than raising in the frame's update.
    const std::string buttonName = GetName() + "cbutton";
    if (CheckControlName(buttonName)) FCloseButton->SetName(buttonName);
    // Measured from the right edge: offset -35 on a 400-wide dialog puts the button's left at 365.
    FCloseButton->SetLeft(float(FButtonOffSetX) + GetWidth());
    FCloseButton->SetTop(float(FButtonOffSetY));
  }
}

void TGameDialog::Loaded() {
  TPHXContainer::Loaded();
  SetMovable(false);
  SetResizable(false);
  // The hide is left to Update rather than done here.
  if (GetName() != WELL_DONE_DIALOG && !FCanbeLoadedVisible) FSetInvisibleNextFrame = true;
}

void TGameDialog::RenderOverlay() {
  if (!FUseOverlay || !OverlayGameDialog || AlreadyRenderedOverlay) return;
  const TPHXGuiProject* project = FEngine->GetProject();
  // Without a project the dimmed area is 0 x 0.
  DimScreen(project ? float(project->GetWidth()) : 0, project ? float(project->GetHeight()) : 0,
            OVERLAY_ALPHA);
  // Set so no later dialog dims again while the flag stays set.
  AlreadyRenderedOverlay = true;
}

void TGameDialog::Render(TPHXGuiRenderer* Renderer) {
  // Only the topmost modal game dialog dims the screen.
  if (FEngine->GetGameDialog() == this) RenderOverlay();
  // The window's skin element, then the picture, then the children.
  RenderWindowElement(*this);
  DrawPicture();
  TPHXContainer::Render(Renderer);
}

// ---- TGameDialogNew ---------------------------------------------------------------------------

void TGameDialogNew::CreateCloseButton(TPHXGuiEngine* AEngine) {
  auto* button =
      NewControl<TPHXButtonFontImage>(AEngine, this, [this](TPHXContainer* C) { ButtonClickEvent(C); });
  FCloseButton = button;
  button->SetSaveable(false);
  // Selected or loaded first so the "hud" name resolves for the button.
  AEngine->SelectOrLoadImage("hud");
  button->GetImage()->SetImageName("hud");
  button->SetPatternName("x_");
  // Width from the normal pattern, height from the hover pattern.
  button->SetSize({float(button->PatternNomal.Width), float(button->PatternHover.Height)});
  button->SetCaption(u"");
}

// ---- TGameDialogNewStretch --------------------------------------------------------------------

TGameDialogNewStretch::TGameDialogNewStretch(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TGameDialogNew(AEngine, AParent),
      FButtonPegaPedacos(std::make_unique<TButtonPegaPedacos>(this, FPatternName, FImage.get())) {}

void TGameDialogNewStretch::SetPatternName(const std::string& Value) {
  // The dialog's name and the bar's stay in step.
  FPatternName = Value;
  FButtonPegaPedacos->SetPatternName(Value);
}

void TGameDialogNewStretch::LoadFromStream(TStream& Stream) {
  // After the game dialog's fields comes the pattern prefix; SetPatternName passes it to the bar
  // too.
  TGameDialog::LoadFromStream(Stream);
  SetPatternName(ReadString(Stream));
}

void TGameDialogNewStretch::SaveToStream(TStream& Stream) {
  TGameDialog::SaveToStream(Stream);
  WriteWideString(Stream, FPatternName);
}

void TGameDialogNewStretch::Loaded() {
  TGameDialog::Loaded();
  // Once the tree is loaded, the bar checks whether its pattern still needs setting.
  FButtonPegaPedacos->VerifyNeedSetPattern();
}

void TGameDialogNewStretch::Render(TPHXGuiRenderer* Renderer) {
  // Called without the topmost check of TGameDialog::Render; the overlay's own flags still apply.
  // No window element or plain picture is drawn.
  RenderOverlay();
  if (FImage->GetphxImage()) {
    const TRectf r = GetClientRect();
    // The bar is shifted by half the left piece's width and half the dialog's height: a left piece
    // 40 wide and a height of 100 move it 20 right and 50 down.
    const float dx = float(FButtonPegaPedacos->PatternLeft.Width / 2);
    const float dy = float(Rnd(GetHeight() / 2));
    FButtonPegaPedacos->Render({r.Left + dx, r.Right + dx, r.Top + dy, r.Bottom + dy}, GetAlpha());
  }
  TPHXContainer::Render(Renderer);
}

// ---- TGameDialogNewPedacos --------------------------------------------------------------------

TGameDialogNewPedacos::TGameDialogNewPedacos(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TGameDialogNew(AEngine, AParent), FPedacos(std::make_unique<TWindowPegaPedacos>(this, FImage.get())) {}

void TGameDialogNewPedacos::LoadFromStream(TStream& Stream) {
  TGameDialog::LoadFromStream(Stream);
  FPedacos->LoadFromStream(Stream);
}

void TGameDialogNewPedacos::SaveToStream(TStream& Stream) {
  TGameDialog::SaveToStream(Stream);
  FPedacos->SaveToStream(Stream);
}

void TGameDialogNewPedacos::Update(float FrameTime) {
  TGameDialog::Update(FrameTime);
  // Checked each frame as well as after a load.
  FPedacos->VerifyNeedSetPattern();
}

void TGameDialogNewPedacos::Loaded() {
  TGameDialog::Loaded();
  FPedacos->VerifyNeedSetPattern();
}

void TGameDialogNewPedacos::Render(TPHXGuiRenderer* Renderer) {
  RenderOverlay();
  // A target exists only while UpdateRenderTarget found the dialog rotated or scaled.
  zgl::zglPRenderTarget target = GetRenderTarget();
  const TVector2f position = GetPosition();
  if (target) {
    // Drawn unturned at the target's corner, then put on the screen turned and scaled.
    SetPosition({0, 0});
    zgl::rtarget_Set(target);
  }
  FPedacos->Render(Renderer);
  TPHXContainer::Render(Renderer);
  // Without a target everything was drawn at the dialog's position.
  if (!target) return;
  SetPosition(position);
  zgl::rtarget_Set(nullptr);
  // The scale applies to this sprite draw only and is set back to 1 for later drawing.
  zgl::fx2d_SetScale(GetScale(), GetScale());
  zgl::asprite2d_Draw(target->Surface, position.X, position.Y, GetWidth(), GetHeight(), GetRotation(), 0, 255,
                      zgl::FX2D_SCALE);
  zgl::fx2d_SetScale(1, 1);
}

// ---- TPHXDialogEXModal ------------------------------------------------------------------------

TPHXDialogEXModal::TPHXDialogEXModal(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXDialog(AEngine, AParent), FImage(std::make_unique<TPHXGuiPicture>(AEngine)) {}

// The same layout as TPHXDialogEX: picture block and end byte after the dialog's block.
void TPHXDialogEXModal::LoadFromStream(TStream& Stream) {
  TPHXDialog::LoadFromStream(Stream);
  FImage->LoadFromStream(Stream);
  ReadEndByte(Stream);
}

void TPHXDialogEXModal::SaveToStream(TStream& Stream) {
  TPHXDialog::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  WriteEndByte(Stream);
}

void TPHXDialogEXModal::Render(TPHXGuiRenderer* Renderer) {
  // A fixed area and colour, whatever the project's size and the dialog's overlay colour.
  if (GetOverlayEnabled()) DimScreen(MODAL_OVERLAY_WIDTH, MODAL_OVERLAY_HEIGHT, MODAL_OVERLAY_ALPHA);
  // No window skin element is drawn, only the picture and the children.
  DrawPictureAt(*FImage, *this, GetLeft(), GetTop(), GetAlpha());
  TPHXContainer::Render(Renderer);
}

// ---- TPHXItemFoundDialog ----------------------------------------------------------------------

namespace {

// Font of both labels and the image whose pattern the item names.
const char* const ITEM_FOUND_FONT = "charis_sil_24";
const char* const ITEM_FOUND_IMAGE = "inventory_items";

TPHXLabel* ItemFoundLabel(TPHXGuiEngine* Engine, TPHXContainer* Parent, float Top, float Height,
                          const std::u16string& Caption) {
  auto* label = NewControl<TPHXLabel>(Engine, Parent);
  // Each label spans x 90 to 480 at the given top.
  label->SetPosition({90, Top});
  label->SetSize({390, Height});
  label->GetFont().SetName(ITEM_FOUND_FONT);
  label->SetAlignment(alCenter);
  label->SetCaption(Caption);
  return label;
}

}  // namespace

TPHXItemFoundDialog::TPHXItemFoundDialog(TPHXGuiEngine* AEngine, TPHXContainer* AParent,
                                         const std::string& AItem, const std::string& ANextScene)
    : TPHXDialog(AEngine, AParent), FItem(AItem), FNextScene(ANextScene) {}

void TPHXItemFoundDialog::AfterCreate() {
  TPHXDialog::AfterCreate();
  TPHXGuiEngineEX* ex = EngineEX(FEngine);
  // The inventory image is loaded before the picture below names it.
  if (ex && ex->GetHOGame()) ex->GetHOGame()->CarregaImagem(ITEM_FOUND_IMAGE);
  TPHXSkinElement* element = SkinElement(FEngine, "dialog_itemfound");
  TPHXWindowSkin& skin = GetSkinSet();
  skin.SetNormal(element);
  skin.SetHover(element);
  skin.SetDisabled(element);
  // Without the element the dialog keeps its size.
  if (element) SetSize({float(element->GetWidth()), float(element->GetHeight())});
  // Start place before CenterWindow moves it: a width of 600 puts Left at 724.
  SetLeft(1024 - GetWidth() / 2);
  SetTop(768 - GetHeight() / 2);
  SetVisible(false);
  SetName("ItemFoundDialog");
  if (ex) ex->CenterWindow(this, true, 0.5f, anMove, true);
  // A 1024 x 768 box from the dialog's corner, larger than the panel, so clicks beyond it still
  // reach mousePressed.
  TPHXGuiPolygon& polygon = GetLocalPolygon();
  polygon.Clear();
  polygon.Add(0, 0);
  polygon.Add(1024, 0);
  polygon.Add(1024, 768);
  polygon.Add(0, 768);
  ItemFoundLabel(FEngine, this, 80, 50, u"Well Done! You'll get this item into your inventory!");
  ItemFoundLabel(FEngine, this, 270, 30, u"Click to Continue...");
  auto* picture = NewControl<TPHXPicture>(FEngine, this);
  // The item picture sits between the two labels.
  picture->SetPosition({274, 209});
  picture->GetImage().SetImageName(ITEM_FOUND_IMAGE);
  picture->GetImage().SetPatternName(FItem);
  SetResizable(false);
}

void TPHXItemFoundDialog::mousePressed(const TPHXMouseEvent& Event) {
  TPHXWindow::mousePressed(Event);
  TPHXGuiEngineEX* ex = EngineEX(FEngine);
  // Without a parent or an extended engine nothing happens, so a later press does not hand the
  // dialog over again.
  if (!FParent || !ex) return;
  // Out of the tree; the engine frees the dialog once this event is over.
  SetParent(nullptr);
  ex->ReleaseAfterEvent(std::unique_ptr<TPHXControl>(this));
  // The level path is the data folder, the scene name and ".phxgui": scene "attic" opens the data
  // folder's attic.phxgui.
  ex->LoadLevel(FEngine->GetDataFolder() + FNextScene + ".phxgui");
}

}  // namespace phxHiddenObject
