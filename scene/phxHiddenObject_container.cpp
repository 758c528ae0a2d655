/*
 * Runs a hidden-object scene: a container with a background picture, three particle managers and a
 * 2D camera. Each update first drives the camera from the keyboard, clamps it and drags it with
 * the mouse. It then applies the shake, moves the dragged object after the mouse, updates
 * particles and sets the cursor. The selected object (FObjectSelected) is shared by the selection,
 * cursor and drop code. The extended container gathers every drop polygon when loaded and tests a
 * released object against them, running each target's script event. It also registers three Lua
 * functions that find it through the engine. RegisterSceneControls adds the scene classes to the
 * control factory.
 */
#include "scene/phxHiddenObject_container.h"

#include <algorithm>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxLuaLibrary.h"
#include "engine/zgl_file.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "scene/phxHiddenObject_ambience.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "scene/phxHiddenObject_dragable.h"
#include "scene/phxHiddenObject_droptargets.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_navigation.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "scene/phxHiddenObject_pivotlayers.h"
#include "scene/phxHiddenObject_plainwidgets.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "scene/phxHiddenObject_scrolllayers.h"
#include "scene/phxHiddenObject_simplelayers.h"
#include "scene/phxHiddenObject_skinbuttons.h"
#include "scene/phxHiddenObject_skincontrols.h"
#include "scene/phxHiddenObject_video.h"
#include "scene/phxHiddenObject_wanimation.h"
#include "scene/phxHiddenObject_windows.h"

namespace phxHiddenObject {

// Screen size and HUD height used by ClampCamera; they start at 0 and are set outside the methods
// shown here.
int32_t EngineWidth = 0, EngineHeight = 0, HudHeight = 0;
// Reset to {0, 0} by ControlaDedao and by the extended container's update after the button has
// been up for a few updates.
TVector2i Dedao{0, 0};
// Reset whenever a container is constructed or loaded, so the counts cover only the current scene.
int32_t TotalSparkles = 0, TotalSparklesNew = 0;
// RegisterSceneControls assigns these same colors and overlay flag again each time it runs.
TColor4f DefaultBackColor{0, 0, 1, 0.6f};
TColor4f DefaultHoverColor{0, 128.0f / 255.0f, 0, 0.8f};
TColor4f DefaultBorderColor{1, 1, 1, 1};
bool OverlayGameDialog = true;

namespace {

// Yields null for any control that is not a TDragableObject, so every caller checks the result
// before using it.
TDragableObject* Dragable(TPHXControl* Control) { return dynamic_cast<TDragableObject*>(Control); }

}  // namespace

// The polygons count as overlapping when a vertex of either lies inside the other, or failing that
// when FastGEO::Intersect reports a crossing; one polygon wholly inside the other is caught by the
// vertex tests.
bool PolygonInPolygon(const FastGEO::TPolygon2D& APolygon1, const FastGEO::TPolygon2D& APolygon2) {
  for (const FastGEO::TPoint2D& point : APolygon1)
    if (FastGEO::PointInPolygon(point.x, point.y, APolygon2)) return true;
  for (const FastGEO::TPoint2D& point : APolygon2)
    if (FastGEO::PointInPolygon(point.x, point.y, APolygon1)) return true;
  return FastGEO::Intersect(APolygon1, APolygon2);
}

// ---- the scene container ----------------------------------------------------------------------

TPHXGameContainer::TPHXGameContainer(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent) {
  // The container owns its picture through FOwnImage and reads it through the raw FImage pointer.
  FOwnImage = std::make_unique<TPHXGuiPicture>(AEngine);
  FImage = FOwnImage.get();
  SetPosition({0, 0});
  SetSize({1024, 768});
  // These counters are globals, so creating any container clears the counts for the whole program.
  TotalSparkles = 0;
  TotalSparklesNew = 0;
  // The back, front and manual particle managers are each created with the engine's device and
  // 500, given the engine's images as textures and initialized.
  for (auto* manager : {&FParticleManagerBack, &FParticleManagerFront, &FParticleManagerManuais}) {
    *manager = std::make_unique<TPHXParticleManager>(AEngine->GetDevice(), 500);
    (*manager)->SetTextures(AEngine->GetImages());
    (*manager)->Initialize();
  }
}

TPHXGameContainer::~TPHXGameContainer() {
  // The picture and then each manager, after Clear, are released explicitly in this order rather
  // than left to member destruction.
  FOwnImage.reset();
  for (auto* manager : {&FParticleManagerBack, &FParticleManagerFront, &FParticleManagerManuais}) {
    (*manager)->Clear();
    manager->reset();
  }
}

void TPHXGameContainer::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  // The version comes from the header that the base LoadFromStream has just read, so the base call
  // must come first.
  const uint32_t version = Header.Version;
  FImage->LoadFromStream(Stream);
  FLevelName = phxClasses::ReadString(Stream);
  FBackToLevelName = phxClasses::ReadString(Stream);
  // Older data has no lock byte, so FPositionLocked keeps its current value when the version is
  // below 42.
  if (version >= 42) FPositionLocked = Stream.ReadValue<uint8_t>() != 0;

  // If the picture has a name but no loaded image, the image is loaded through the engine and the
  // names are bound again, the pattern only when one was stored.
  if (!FImage->GetphxImage() && !FImage->GetImage().empty()) {
    FEngine->SelectOrLoadImage(FImage->GetImage());
    FImage->SetImageName(FImage->GetImage());
    if (!FImage->GetPattern().empty()) FImage->SetPatternName(FImage->GetPattern());
  }
  phxImage::TPHXImage* image = FImage->GetphxImage();
  // An image with exactly one pattern and no stored pattern name gets its pattern set to the
  // image's own name.
  if (image && FImage->GetPattern().empty() && image->GetPatterns().GetCount() == 1)
    FImage->SetPatternName(image->GetName());
  TotalSparkles = 0;
  TotalSparklesNew = 0;
}

void TPHXGameContainer::SaveToStream(TStream& Stream) {
  // An empty level name is filled from the project's file name; backslashes become forward slashes
  // first, so that name is taken from a path with forward slashes only.
  if (FLevelName.empty() && FEngine->GetProject()) {
    std::string file = FEngine->GetProject()->GetFileName();
    std::replace(file.begin(), file.end(), '\\', '/');
    FLevelName = zgl::file_GetName(file);
  }
  TPHXContainer::SaveToStream(Stream);
  FImage->SaveToStream(Stream);
  phxClasses::WriteWideString(Stream, FLevelName);
  phxClasses::WriteWideString(Stream, FBackToLevelName);
  // The lock byte is always written, which matches what LoadFromStream reads only for version 42
  // and above.
  Stream.WriteValue<uint8_t>(FPositionLocked ? 1 : 0);
}

void TPHXGameContainer::Update(float FrameTime) {
  TPHXContainer::Update(FrameTime);
  LastCameraMovida += FrameTime;
  // A modal control drops the selection, so nothing keeps following the mouse behind a dialog.
  if (FObjectSelected && FEngine->GetModal()) FObjectSelected = nullptr;
  UpdateCameraKeys();
  ClampCamera();
  // The drag runs after the clamp, so a drag can leave the camera out of bounds until the next
  // update's clamp.
  DragCamera();
  ControlCamera();
  // The lock puts the position back to (0, 0) before the shake, so the shake's offsets still apply
  // for this update.
  if (FPositionLocked) {
    SetLeft(0);
    SetTop(0);
  }
  UpdateShake(FrameTime);
  // Retries the background binding on each update while the image is named but not loaded.
  if (!FImage->GetImage().empty() && !FImage->GetphxImage()) BindBackground();
  UpdateSelectedObject(FrameTime);
  UpdateParticles(FrameTime);
  UpdateCursor();
}

void TPHXGameContainer::UpdateCameraKeys() {
  zgl::zglTCamera2D& camera = FEngine->Camera;
  // While a key is held, zoom changes by 0.01 on both axes each update; the arrow keys move the
  // camera by 10 against the key's direction, so Left increases X.
  if (zgl::key_Press(zgl::K_EQUALS)) {
    camera.Zoom.X += 0.01f;
    camera.Zoom.Y += 0.01f;
  }
  if (zgl::key_Press(zgl::K_MINUS)) {
    camera.Zoom.X -= 0.01f;
    camera.Zoom.Y -= 0.01f;
  }
  if (zgl::key_Press(zgl::K_LEFT)) camera.X += 10;
  if (zgl::key_Press(zgl::K_RIGHT)) camera.X -= 10;
  if (zgl::key_Press(zgl::K_UP)) camera.Y += 10;
  if (zgl::key_Press(zgl::K_DOWN)) camera.Y -= 10;
}

void TPHXGameContainer::ClampCamera() {
  zgl::zglTCamera2D& camera = FEngine->Camera;
  // Negative positions are cut to 0 first.
  if (camera.X < 0) camera.X = 0;
  if (camera.Y < 0) camera.Y = 0;
  const float width = static_cast<float>(EngineWidth);
  const float height = static_cast<float>(EngineHeight - HudHeight);
  // At zoom 1 any positive X is reduced to 0. At zoom 2 with width 1024, X = 600 gives
  // 600*2+1024-2048 = 176 over, leaving X = 424.
  if (camera.X * camera.Zoom.X + width > width * camera.Zoom.X)
    camera.X -= camera.X * camera.Zoom.X + width - width * camera.Zoom.X;
  if (camera.Y * camera.Zoom.Y + height > height * camera.Zoom.Y)
    camera.Y -= camera.Y * camera.Zoom.Y + height - height * camera.Zoom.Y;
}

void TPHXGameContainer::DragCamera() {
  zgl::zglTCamera2D& camera = FEngine->Camera;
  // The drag only runs with the left button down, the right button up and a horizontal zoom other
  // than 1; otherwise the anchor is cleared.
  if (!(zgl::mouse_Down(zgl::M_BLEFT) && !zgl::mouse_Down(zgl::M_BRIGHT) && camera.Zoom.X != 1)) {
    FingerDrag = {0, 0};
    return;
  }
  const float mouseX = static_cast<float>(zgl::mouse_X());
  const float mouseY = static_cast<float>(zgl::mouse_Y());
  // {0, 0} stands for no anchor, so the first dragging update only records the mouse position and
  // moves nothing.
  if (FingerDrag.X == 0 && FingerDrag.Y == 0) FingerDrag = {mouseX, mouseY};
  // With no selection, moving the mouse from 100 to 105 lowers camera.X by 5; with an object
  // selected, it raises camera.X by 5.
  const float sign = FObjectSelected ? 1.0f : -1.0f;
  if (mouseX != FingerDrag.X) camera.X -= (FingerDrag.X - mouseX) * sign;
  if (mouseY != FingerDrag.Y) camera.Y -= (FingerDrag.Y - mouseY) * sign;
  FingerDrag = {mouseX, mouseY};
}

void TPHXGameContainer::UpdateShake(float FrameTime) {
  // The wait set by Treme runs out first, and no shake happens during it.
  if (FAguardeTremeTickCount > 0) {
    FAguardeTremeTickCount = std::max(0.0f, FAguardeTremeTickCount - FrameTime);
    return;
  }
  if (!(FTremeTickCount > 0)) return;
  FTremeTickCount -= FrameTime;
  FTremePos += FrameTime;
  // Left is -4 for the first 0.1 s of each 0.2 s cycle and 0 for the rest; Top takes a value from
  // SceneRandom(2) on every update.
  SetLeft(FTremePos < 0.1f ? -4.0f : 0.0f);
  SetTop(static_cast<float>(SceneRandom(2)));
  if (FTremePos > 0.2f) FTremePos = 0;
  // When the time runs below 0 it is set to 0 and Left is put back to 0; Top keeps its last value.
  if (FTremeTickCount < 0) {
    FTremeTickCount = 0;
    SetLeft(0);
  }
}

void TPHXGameContainer::UpdateSelectedObject(float FrameTime) {
  if (!FObjectSelected) {
    ObjectSelectedTickCount = 0;
    return;
  }
  ObjectSelectedTickCount += FrameTime;
  // An animating object is let go, which also sets FObjectSelected to null and so skips the
  // release check below.
  if (IsAnimating(*FObjectSelected)) {
    SetObjectSelected(nullptr);
  } else {
    TPHXGuiEngineEX* engine = EngineEX(FEngine);
    TDragableObject* dragable = Dragable(FObjectSelected);
    if (engine && dragable) {
      const TVector2i offset = dragable->GetClickOffSet();
      // A draggable object is placed at the mouse minus the offset where it was grabbed, so it
      // keeps its grip point under the cursor.
      FObjectSelected->SetLeft(static_cast<float>(engine->GetMouse().X - offset.X));
      FObjectSelected->SetTop(static_cast<float>(engine->GetMouse().Y - offset.Y));
    }
    ControlaDedao();
  }
  // Only a selection held for more than 0.6 s is released by lifting the button; the object is
  // flagged as dragged and then gets a zeroed release event.
  if (FObjectSelected && zgl::mouse_Up(zgl::M_BLEFT) && ObjectSelectedTickCount > 0.6f) {
    if (TDragableObject* dragable = Dragable(FObjectSelected)) dragable->SetSendoArrastado(true);
    FObjectSelected->mouseReleased(phxEvents::TPHXMouseEvent{0, 0, 0});
  }
}

void TPHXGameContainer::UpdateParticles(float FrameTime) {
  // Managers update in back, front and manual order; an exception skips the remaining ones for
  // this update only and is logged.
  try {
    FParticleManagerBack->Update(FrameTime);
    FParticleManagerFront->Update(FrameTime);
    FParticleManagerManuais->Update(FrameTime);
  } catch (const std::exception& error) {
    // A failing manager costs the remaining ones this frame only.
    zgl::log_Add(std::string("Scene particles could not be updated: ") + error.what());
  }
}

void TPHXGameContainer::UpdateCursor() {
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  TCustomCursorBase* cursor = engine ? engine->GetCursor() : nullptr;
  if (!cursor) return;
  TPHXControl* hover = FEngine->GetHover();
  auto* hint = dynamic_cast<ISceneCursorHint*>(hover);
  // With FNewCursor, the hovered control's own cursor is used if it has one, and FDefaultCursor
  // otherwise.
  if (FNewCursor) {
    cursor->SetCursor(hint ? hint->GetCursor() : FDefaultCursor);
    return;
  }
  auto* dragable = dynamic_cast<IPHXDragableObject*>(hover);
  // Otherwise the eye wins over the hand, and the hand over the arrow; the hand shows for a held
  // selection or a hovered control whose GetDragable is true.
  if (hint && hint->GetCursorEye())
    cursor->SetCursor("cursor-olho");
  else if (FObjectSelected || (dragable && dragable->GetDragable()))
    cursor->SetCursor("cursor-mao");
  else
    cursor->SetCursor("cursor-seta");
}

void TPHXGameContainer::BindBackground() {
  // The names are copied before SelectOrLoadImage so they are rebound from the stored values after
  // the image is loaded.
  const std::string imageName = FImage->GetImage();
  const std::string patternName = FImage->GetPattern();
  FEngine->SelectOrLoadImage(imageName);
  FImage->SetImageName(imageName);
  FImage->SetPatternName(patternName);
}

void TPHXGameContainer::Render(TPHXGuiRenderer* Renderer) {
  // The background is drawn centred on the container, behind the children; the manual particle
  // manager is updated but not drawn here.
  if (FImage->GetphxImage()) FImage->Draw(GetLeft() + GetWidth() / 2, GetTop() + GetHeight() / 2);
  TPHXContainer::Render(Renderer);
  FParticleManagerBack->Render();
  FParticleManagerFront->Render();
}

void TPHXGameContainer::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  TPHXContainer::mousePressed(Event);
}

void TPHXGameContainer::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TPHXContainer::mouseReleased(Event);
}

void TPHXGameContainer::Loaded() {
  // Does nothing, not even the base Loaded, unless FirstLoad is set; the extended container's
  // constructor sets it.
  if (!FirstLoad) return;
  TPHXContainer::Loaded();
  if (!FImage->GetphxImage() && !FImage->GetImage().empty()) BindBackground();
}

void TPHXGameContainer::SetObjectSelected(TPHXControl* Value) {
  if (FObjectSelected) {
    // The previous object is always marked as no longer dragged, but it only returns to its origin
    // when another object replaces it, not when the selection is cleared.
    if (TDragableObject* old = Dragable(FObjectSelected)) {
      old->SetSendoArrastado(false);
      if (Value) old->BackToOrigin();
    }
  }
  FObjectSelected = Value;
  if (TDragableObject* now = Dragable(FObjectSelected)) now->SetSendoArrastado(true);
  // The hold timer restarts for every new selection, including null, so the 0.6 s release rule
  // counts from this call.
  ObjectSelectedTickCount = 0;
  ControlaDedao();
}

// ATime is the shake length and AAguarde the delay before it starts, both in the same units as
// FrameTime.
void TPHXGameContainer::Treme(float ATime, float AAguarde) {
  FTremeTickCount = ATime;
  FAguardeTremeTickCount = AAguarde;
  FTremePos = 0;
}

void TPHXGameContainer::ControlaDedao() { Dedao = {0, 0}; }

void TPHXGameContainer::ControlCamera() { FCameraMoveu = false; }

void TPHXGameContainer::AchouItemInventario(const std::string&, const std::string&, const std::string&,
                                            const std::string&, const std::string&) {
  // Hover and focus are cleared before the sound and the cursor change.
  FEngine->SetHover(nullptr);
  FEngine->SetFocused(nullptr);
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  if (!engine) return;
  engine->PlaySfx("item_reach_trail", false, 0, 1);
  if (engine->GetCursor()) engine->GetCursor()->SetCursor("cursor");
}

void TPHXGameContainer::UsouItemInventario(const std::string& AName) {
  // Looks the name up from the root; an unknown name or a missing root does nothing.
  TPHXControl* control = FEngine->GetRoot() ? FEngine->GetRoot()->ComponentByName(AName) : nullptr;
  if (!control) return;
  if (auto* item = dynamic_cast<TInventoryObject*>(control))
    if (TInventory* inventory = item->GetInventory()) inventory->RemoveObject(control);
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  auto* picture = dynamic_cast<phxGuiControls::TPHXPicture*>(control);
  if (engine && picture) {
    // The key has the same "image|pattern" form that MostraWellDone pushes, and every matching
    // entry is removed, not just the first.
    const std::string key = picture->GetImage().GetImage() + "|" + picture->GetImage().GetPattern();
    std::vector<std::string>& inventory = engine->GetItemsInventario();
    inventory.erase(std::remove(inventory.begin(), inventory.end(), key), inventory.end());
  }
  // The control is marked dead last, after it has left the inventory control and the engine's
  // list.
  control->Dead(true);
}

void TPHXGameContainer::ClicouAlgoValido() {
  if (TPHXGuiEngineEX* engine = EngineEX(FEngine)) engine->SetWrongClick(false);
}

void TPHXGameContainer::MostraWellDone(const std::string& AImage, const std::string& APattern,
                                       bool AClosePopUp, TPHXControl*) {
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  TPHXContainer* root = FEngine->GetRoot();
  if (!engine || !root) return;
  // The game dialog is closed by name only when one is open and AClosePopUp is true.
  if (TPHXControl* dialog = FEngine->GetGameDialog(); dialog && AClosePopUp)
    engine->ClosePopUp(dialog->GetName());
  // The "item" picture is shown only if a control with that name exists and is a picture.
  if (auto* item = dynamic_cast<phxGuiControls::TPHXPicture*>(root->ComponentByName("item"))) {
    FEngine->SelectOrLoadImage(AImage);
    item->GetImage().SetImageName(AImage);
    item->GetImage().SetPatternName(APattern);
    item->SetVisible(true);
  }
  engine->GetItemsInventario().push_back(AImage + "|" + APattern);
  TPHXControl* form = root->ComponentByName("formWellDone");
  // The form fades from alpha 0 to 1 with the arguments 0.5 and 0.5.
  if (form) form->GetAnimation().AnimateAlpha(0, 1, 0.5f, 0.5f, true);
  if (auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(root->ComponentByName("lbItemName"))) {
    // The caption is looked up by the tag image_pattern, with a null table when the engine has no
    // game.
    TPHXGuiTranslations* table = engine->GetHOGame() ? engine->GetHOGame()->GetTranslations() : nullptr;
    label->SetCaption(
        phxClasses::Utf8ToUtf16(TPHXGuiTranslations::TranslateTag(table, AImage + "_" + APattern)));
  }
  // The form becomes modal, which also makes Update drop any held selection.
  if (form) FEngine->SetModal(form, true);
  engine->SetPrecisaSalvar(true);
  engine->PlayStream("getitemboard", 0, 100, false);
}

// ---- the extended scene container -------------------------------------------------------------

namespace {

// The scene functions of the extended container find it through the engine at call time, so a
// call after the container is gone finds none instead of a freed object.
TPHXGameContainerEX* ContainerOf(void* Engine) {
  return TScenePlay(static_cast<TPHXGuiEngineEX*>(Engine)).GetContainer();
}

int LuaGlow(void* Engine, lua_State* L) {
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  TPHXGuiEngineEX* engine = static_cast<TPHXGuiEngineEX*>(Engine);
  // Argument 1 is the control's name; argument 2 is an optional number that defaults to 0.
  const std::string name = lua.toText(L, 1);
  const int32_t count =
      lua.lua_gettop(L) >= 2 && lua.lua_isnumber(L, 2) ? static_cast<int32_t>(lua.lua_tointeger(L, 2)) : 0;
  TPHXControl* control = engine->GetRoot() ? engine->GetRoot()->ComponentByName(name) : nullptr;
  // A missing name or a control that is not a TPHXLayer is ignored, and the function returns no
  // Lua values.
  if (auto* layer = dynamic_cast<TPHXLayer*>(control)) layer->Glow(count);
  return 0;
}

// Fades every "THOObject" (by class or parent class) of the group in or out.
int FadeHOObjects(void* Engine, lua_State* L, float From, float To) {
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  TPHXGuiEngineEX* engine = static_cast<TPHXGuiEngineEX*>(Engine);
  // Nothing fades unless both the root and the extended container are found.
  const int32_t group = static_cast<int32_t>(lua.lua_tointeger(L, 1));
  if (!engine->GetRoot() || !ContainerOf(Engine)) return 0;
  std::vector<TPHXControl*> objects;
  engine->GetRoot()->ComponentsByType("THOObject", objects);
  for (TPHXControl* object : objects)
    if (object->GetTag() == group) object->GetAnimation().AnimateAlpha(From, To, 0, 0.5f, true);
  return 0;
}

// ApareceHOObjects fades from 0 to 1, and SomeHOObjects from 1 to 0.
int LuaApareceHOObjects(void* Engine, lua_State* L) { return FadeHOObjects(Engine, L, 0, 1); }
int LuaSomeHOObjects(void* Engine, lua_State* L) { return FadeHOObjects(Engine, L, 1, 0); }

}  // namespace

TPHXGameContainerEX::TPHXGameContainerEX(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXGameContainer(AEngine, AParent) {
  // Setting FirstLoad lets the base Loaded run, which in turn lets this class collect its drop
  // targets.
  FirstLoad = true;
  SetUseCamera(true);
}

void TPHXGameContainerEX::AfterCreate() {
  TPHXGameContainer::AfterCreate();
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  phxScripting::TPHXScript* script = FEngine->GetScript();
  if (!engine || !script) return;
  // Each function gets the engine as its context, and ContainerOf depends on that.
  script->RegisterFunction("Glow", phxScripting::TPHXScriptMethod{&LuaGlow, engine});
  script->RegisterFunction("SomeHOObjects", phxScripting::TPHXScriptMethod{&LuaSomeHOObjects, engine});
  script->RegisterFunction("ApareceHOObjects", phxScripting::TPHXScriptMethod{&LuaApareceHOObjects, engine});
}

void TPHXGameContainerEX::Update(float FrameTime) {
  TPHXGameContainer::Update(FrameTime);
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  // The counter is 3 while the button is down and drops by one for each update with it up, so
  // Dedao is reset on the third such update (3 to 2, 2 to 1, then 1 to 0).
  const bool leftDown = engine && engine->GetMouseLeftDown();
  if (leftDown)
    FAcabouSoltarDedo = 3;
  else if (FAcabouSoltarDedo > 0)
    --FAcabouSoltarDedo;
  if (!leftDown && FAcabouSoltarDedo == 0) Dedao = {0, 0};
}

void TPHXGameContainerEX::Loaded() {
  TPHXGameContainer::Loaded();
  // The whole control tree is collected once here; drop targets added later are not in the list.
  AddDragToPolygon(*GetControls(), FDragToObjects);
}

void TPHXGameContainerEX::AddDragToPolygon(const TPHXControlList& AControls,
                                           std::vector<TPHXControl*>& AList) {
  for (TPHXControl* control : AControls.GetList()) {
    // Containers are searched recursively, and a control that is both a drop target and a
    // container is added and then searched.
    if (dynamic_cast<TDragToPolygon*>(control)) AList.push_back(control);
    if (auto* container = dynamic_cast<TPHXContainer*>(control))
      AddDragToPolygon(*container->GetControls(), AList);
  }
}

void TPHXGameContainerEX::SetWrongClick(bool Value) {
  FWrongClick = Value;
  // Only clearing the flag resets the click counter and timer; setting it leaves them as they are.
  if (!Value) {
    FClickContador = 0;
    FClickTickCount = 0;
  }
}

void TPHXGameContainerEX::EnsurePolygon(TPHXControl& AObject) {
  // A control with an empty local polygon gets a box of its own size; Transform then refreshes the
  // world polygon used by the tests.
  if (AObject.GetLocalPolygon().GetSize() == 0)
    AObject.GetLocalPolygon().CreateBox(AObject.GetWidth(), AObject.GetHeight());
  AObject.Transform();
}

bool TPHXGameContainerEX::VerifyDraggedToSomePolygon(TPHXControl* AObject) {
  TDragableObject* dragable = Dragable(AObject);
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  // The list is copied: a target's script may change the scene.
  const std::vector<TPHXControl*> targets = FDragToObjects;
  for (TPHXControl* target : targets) {
    auto* drop = dynamic_cast<TDragToPolygon*>(target);
    // Drop targets that are hidden or disabled are skipped before the object's polygon is built.
    if (!drop || !target->GetVisible() || !target->GetEnabled()) continue;
    EnsurePolygon(*AObject);
    TPHXControl* dialog = FEngine->GetGameDialog();
    // While a game dialog is open, only targets whose direct parent is that dialog can be hit.
    if (dialog && target->GetParent() != dialog) continue;
    if (!target->GetVisible() || !target->GetParent() || !target->GetParent()->GetVisible() ||
        !target->GetFocusable())
      continue;
    bool hit;
    auto* picture = dynamic_cast<phxGuiControls::TPHXPicture*>(AObject);
    // A draggable picture marked to drop by its centre uses the middle of its image, with the
    // client rectangle's corner as origin; any other object must overlap the target's polygon.
    if (dragable && dragable->GetDropByCenter() && picture) {
      const TRectf client = AObject->GetClientRect();
      const double x = client.Left + picture->GetImage().GetWidth() / 2.0;
      const double y = client.Top + picture->GetImage().GetHeight() / 2.0;
      hit = FastGEO::PointInPolygon(x, y, target->GetWorldPolygon().GetPolygon2D());
    } else {
      hit = PolygonInPolygon(AObject->GetWorldPolygon().GetPolygon2D(),
                             target->GetWorldPolygon().GetPolygon2D());
    }
    if (!hit) continue;
    // A target that takes the object in ObjectDragged ends the search and clears the selection
    // without running the script event.
    if (dragable && drop->ObjectDragged(dragable)) {
      SetObjectSelected(nullptr);
      return true;
    }
    FEngine->SetSourceControl(target);
    const int32_t answer = FEngine->ExecuteEvent(AObject, drop->GetOnObjectDragged());
    // Answer 1 clears the selection; answer 2 keeps it but marks the object as not being dragged.
    // Both play the target's sound and end the search.
    if (answer == 1 || answer == 2) {
      if (answer == 1)
        SetObjectSelected(nullptr);
      else if (dragable)
        dragable->SetSendoArrastado(false);
      if (engine) {
        engine->LoadSfx(drop->GetSfxName());
        engine->PlaySfx(drop->GetSfxName(), false, 0, 1);
      }
      if (dragable) dragable->SetFoiSoltoEmCimadeDragableObject(false);
      SetWrongClick(false);
      return true;
    }
    // Any other answer marks the object as dropped over a target, and the search goes on to the
    // next one.
    if (dragable) dragable->SetFoiSoltoEmCimadeDragableObject(true);
  }
  return false;
}

bool TPHXGameContainerEX::VerifyReleasedOnSomeObject(TPHXControl* AObject) {
  TDragableObject* dragable = Dragable(AObject);
  // Copied for the same reason as in VerifyDraggedToSomePolygon; targets that are hidden,
  // unparented, inside a hidden parent or animating are skipped.
  const std::vector<TPHXControl*> targets = FDragToObjects;
  for (TPHXControl* target : targets) {
    EnsurePolygon(*AObject);
    if (!target->GetVisible() || !target->GetParent() || !target->GetParent()->GetVisible() ||
        IsAnimating(*target))
      continue;
    if (!PolygonInPolygon(AObject->GetWorldPolygon().GetPolygon2D(),
                          target->GetWorldPolygon().GetPolygon2D()))
      continue;
    // The event comes from the dragged object rather than the target; a non-draggable object sends
    // an empty event.
    const TPHXGuiEvent event = dragable ? dragable->GetOnReleasedOnSomeObject() : TPHXGuiEvent();
    // Only an answer of 1 counts, and it ends the search at the first such target.
    if (FEngine->ExecuteEvent(target, event) == 1) {
      SetWrongClick(false);
      return true;
    }
  }
  return false;
}

// ---- registration -----------------------------------------------------------------------------

void RegisterSceneControls() {
  // The scene classes, in the order the factory has always received them; the extended container
  // is not registered.
  TPHXControlFactory::Add<TPHXButtonFont>();
  TPHXControlFactory::Add<TPHXLabelWriting>();
  TPHXControlFactory::Add<TPHXLabelStrike>();
  TPHXControlFactory::Add<TPHXGameContainer>();
  TPHXControlFactory::Add<TPHXListBoxNew>();
  TPHXControlFactory::Add<TPHXLayer>();
  TPHXControlFactory::Add<TPHXLayerGoto>();
  TPHXControlFactory::Add<TPHXLayerAnim>();
  TPHXControlFactory::Add<TPHXImagem>();
  TPHXControlFactory::Add<TPHXJanela>();
  TPHXControlFactory::Add<TPHXAnimacao>();
  TPHXControlFactory::Add<TPHXParticle>();
  TPHXControlFactory::Add<TPHXPopUp>();
  TPHXControlFactory::Add<TPHXWindowFrame>();
  TPHXControlFactory::Add<TPHXWindowBasic>();
  TPHXControlFactory::Add<TPHXButtonBasic>();
  TPHXControlFactory::Add<TPHXCheckBoxBasic>();
  TPHXControlFactory::Add<TPHXRadioButtonBasic>();
  TPHXControlFactory::Add<TPHXBackground>();
  TPHXControlFactory::Add<TDragableObject>();
  TPHXControlFactory::Add<TDragToPolygon>();
  TPHXControlFactory::Add<TPHXLayerParticle>();
  TPHXControlFactory::Add<TPHXSparkle>();
  TPHXControlFactory::Add<TPHXSparkleNew>();
  TPHXControlFactory::Add<TPHXLayerPath>();
  TPHXControlFactory::Add<TPHXDialogEX>();
  TPHXControlFactory::Add<TPHXDialogEXModal>();
  TPHXControlFactory::Add<TGameDialog>();
  TPHXControlFactory::Add<TInventoryObject>();
  TPHXControlFactory::Add<TDragToPolygonAttach>();
  TPHXControlFactory::Add<TDragToPolygonBalanca>();
  TPHXControlFactory::Add<TLayerClickRotate>();
  TPHXControlFactory::Add<TPHXLayerParallax>();
  TPHXControlFactory::Add<TPHXRect>();
  TPHXControlFactory::Add<TPHXButtonFontNew>();
  TPHXControlFactory::Add<TPHXWindowNew>();
  TPHXControlFactory::Add<TPHXDialogNew>();
  TPHXControlFactory::Add<TPHXButtonFontImage>();
  TPHXControlFactory::Add<TPHXButtonFontImagePlus>();
  TPHXControlFactory::Add<TGameDialogNew>();
  TPHXControlFactory::Add<TGameDialogNewStretch>();
  TPHXControlFactory::Add<TGameDialogNewPedacos>();
  TPHXControlFactory::Add<TPHXCheckBoxNew>();
  TPHXControlFactory::Add<TPHXEditNew>();
  TPHXControlFactory::Add<TPHXRadioBox>();
  TPHXControlFactory::Add<TPHXSliderNew>();
  TPHXControlFactory::Add<TPHXSliderNewImage>();
  TPHXControlFactory::Add<TPHXButtonFontAnimation>();
  TPHXControlFactory::Add<TPHXContador>();
  TPHXControlFactory::Add<TAnimation>();
  TPHXControlFactory::Add<TPHXLayerGrid>();
  TPHXControlFactory::Add<TPHXLayerGridCortina>();
  TPHXControlFactory::Add<TPHXColorFrame>();
  TPHXControlFactory::Add<TPHXCamada>();
  TPHXControlFactory::Add<TWAnimation>();
  TPHXControlFactory::Add<TWAnimationObject>();
  TPHXControlFactory::Add<TWAnimationFrame>();
  TPHXControlFactory::Add<TWAnimationGridPoint>();
  TPHXControlFactory::Add<TWAnimationGrid>();
  TPHXControlFactory::Add<TCoolSprite>();
  TPHXControlFactory::Add<TPhxLayerStretch>();
  TPHXControlFactory::Add<TPHXLayerVideo>();
  TPHXControlFactory::Add<TPHXLayerVideoMask>();
  TPHXControlFactory::Add<TPHXPanelPedacos>();
  TPHXControlFactory::Add<TPHXSparkleSuper>();
  TPHXControlFactory::Add<TPHXLayerGetItem>();
  TPHXControlFactory::Add<TPHXLayerBlackBar>();
  TPHXControlFactory::Add<TDragToPolygonObject>();
  TPHXControlFactory::Add<TPHXLayerNavigation>();
  TPHXControlFactory::Add<TPHXLayerNavigationHOScene>();
  TPHXControlFactory::Add<TPHXSFXAmbience>();
  TPHXControlFactory::Add<TPHXLabelContagem>();
  // These reset the defaults to the same values the globals start with, so later registrations
  // undo any changes made in between.
  DefaultBackColor = {0, 0, 1, 0.6f};
  DefaultHoverColor = {0, 128.0f / 255.0f, 0, 0.8f};
  DefaultBorderColor = {1, 1, 1, 1};
  OverlayGameDialog = true;
}

}  // namespace phxHiddenObject
