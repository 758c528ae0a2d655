/*
 * Implements layers the player picks up with a left press, carries and drops, plus an inventory
 * variant of them. A press selects the object in the scene's play; a release (or a second press)
 * asks, in order, whether it landed on another object, inside its destination polygon or on a drop
 * target, and otherwise drops it and starts a flight home. Flights are keyed paths in
 * FPathBackToOrigin whose Z holds the scale; Update advances them and, for a slot flight, hands
 * the object to the pending slot FAttachIn on the first step. FOriginalPos is the home that saving
 * snaps every object back to, and Loaded puts an object back into the slot named when it was
 * saved.
 */
#include "scene/phxHiddenObject_dragable.h"

#include <algorithm>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_mouse.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_droptargets.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::WriteWideString;

namespace {

// The sound plays only through an extended engine; with a plain engine this does nothing.
void PlaySound(TPHXGuiEngine* Engine, const std::string& AName, float ADelay = 0) {
  if (TPHXGuiEngineEX* engine = EngineEX(Engine)) engine->PlaySfx(AName, false, ADelay, 1);
}

// The first point of a polygon that has points.
TVector2f FirstPoint(const TPHXGuiPolygon& Polygon) { return Polygon.GetPoint(0); }

// The project's size, the scene's design size without a project.
TVector2f ProjectSize(const TPHXGuiEngine& Engine) {
  const TPHXGuiProject* project = Engine.GetProject();
  if (!project) return {1024, 768};
  return {static_cast<float>(project->GetWidth()), static_cast<float>(project->GetHeight())};
}

// Seconds given to each of the two keys of a flight home or into a slot.
constexpr float kHomeFlightTime = 0.5f;
// The inventory object's flight home: it swells and settles, waits, then flies.
constexpr float kSwellTime = 0.2f;
// Peak scale of the inventory swell, stored in the key's Z like every flight scale.
constexpr float kSwellScale = 1.2f;
// Seconds before "place" sounds when an inventory object starts home.
constexpr float kPlaceSoundDelay = 1.2f;

}  // namespace

// ---- draggable object -------------------------------------------------------------------------

TDragableObject::TDragableObject(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayer(AEngine, AParent),
      FDestinationPolygon(std::make_unique<TPHXGuiPolygon>()),
      FPathBackToOrigin(std::make_unique<phxPath::TPathObject>(false, phxPath::ipLinear)) {
  // Loaded up front because AttachIn plays "tec" when a slot gets the wrong object.
  if (TPHXGuiEngineEX* engine = EngineEX(AEngine)) engine->LoadSfx("tec");
}

TDragableObject::~TDragableObject() = default;

void TDragableObject::SetLeft(float AValue) {
  // Only with a parent whose left is 0; e.g. width 100 in a 1024-wide project turns -5 into 0 and
  // 950 into 924.
  if (KeepsInsideProject() && FParent && FParent->GetLeft() == 0) {
    if (AValue < 0) AValue = 0;
    const float right = ProjectSize(*FEngine).X - GetWidth();
    if (AValue > right) AValue = right;
  }
  TPHXLayer::SetLeft(AValue);
}

void TDragableObject::SetTop(float AValue) {
  // Applies only while the current top is already at least half the height above the top edge;
  // e.g. height 80 and top -40: a new -10 becomes -40 and 700 becomes 768-80=688.
  if (KeepsInsideProject() && GetTop() <= -GetHeight() / 2) {
    if (AValue < 0) AValue = -GetHeight() / 2;
    const float bottom = ProjectSize(*FEngine).Y - GetHeight();
    if (AValue > bottom) AValue = bottom;
  }
  TPHXLayer::SetTop(AValue);
}

void TDragableObject::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  const uint32_t version = Header.Version;
  // Home is the position the layer block just read, before Loaded may move the object into a slot.
  FOriginalPos = GetPosition();
  FDestinationPolygon->LoadFromStream(Stream);
  FOnDraggedToDestination = ReadString(Stream);
  FDragable = ReadBool(Stream);
  if (version >= 6) {
    FOnReleasedOnSomeObject = ReadString(Stream);
    // The end byte exists only in streams of version 6 and later, together with the event before
    // it.
    ReadEndByte(Stream);
  }
  if (version >= 13) FAttachedInName = ReadString(Stream);
  if (version >= 15) FDropByCenter = ReadBool(Stream);
  if (version >= 17) FCanBacktoOrigin = ReadBool(Stream);
}

// Writes every field, in the order LoadFromStream reads them for version 17 and later.
void TDragableObject::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  FDestinationPolygon->SaveToStream(Stream);
  WriteWideString(Stream, FOnDraggedToDestination);
  WriteBool(Stream, FDragable);
  WriteWideString(Stream, FOnReleasedOnSomeObject);
  // The end byte ReadEndByte consumes on load.
  Stream.WriteValue<uint8_t>(1);
  WriteWideString(Stream, FAttachedInName);
  WriteBool(Stream, FDropByCenter);
  WriteBool(Stream, FCanBacktoOrigin);
}

bool TDragableObject::GetSelecionado() const {
  return (FControlStates & csDragged) != 0 || TScenePlay(FEngine).IsSelected(this);
}

// True once StartFlight has put keys in the path until the path reports it is done.
bool TDragableObject::GetVoltandoParaOrigem() const {
  return FPathBackToOrigin->getTotalKeys() > 0 && !FPathBackToOrigin->Status().GetDone();
}

bool TDragableObject::WorldOverlapsDestination() {
  return PolygonInPolygon(GetWorldPolygon().GetPolygon2D(), FDestinationPolygon->GetPolygon2D());
}

// While the path runs the object takes the status position; on the step that finishes it takes the
// last key, so it ends exactly on the flight's end point.
void TDragableObject::AdvanceFlight(float FrameTime) {
  phxPath::TPathObject& path = *FPathBackToOrigin;
  if (path.getTotalKeys() == 0 || path.Status().GetDone()) return;
  path.doMove(FrameTime);
  const phxPath::TPHXPathKey last = path.LastKey();
  TVector3f place = last.Position;
  if (!path.Status().GetDone()) place = path.Status().GetPosition();
  SetLeft(place.X);
  SetTop(place.Y);
  // The key's Z is the scale, applied to both axes.
  SetScaleX(place.Z);
  SetScaleY(place.Z);
  // A flight so short that it ends in its first frame still lands the object in its slot.
  if (FAttachIn) {
    SetAttachedIn(FAttachIn);
    FAttachIn = nullptr;
  }
  // A finished flight skips Transform and MoveToFront, so the object keeps the list index
  // ReturnToOldIndex gave it.
  if (path.Status().GetDone()) return;
  Transform();
  MoveToFront();
}

void TDragableObject::Update(float FrameTime) {
  TPHXLayer::Update(FrameTime);
  AdvanceFlight(FrameTime);
  // Kept every frame for DrawSelection's outline colour.
  FNoDestino = WorldOverlapsDestination();
  // Loaded sets FAttachedIn without telling the slot; this line is what makes the slot point back
  // at the object.
  if (FAttachedIn && FAttachedIn->GetAttachedObject() != this) FAttachedIn->SetAttachedObject(this);
}

void TDragableObject::RenderDragable(TPHXGuiRenderer* Renderer) {
  const bool selected = GetSelecionado();
  // A held object is drawn through the engine's camera, which is switched off again right after.
  if (selected) zgl::cam2d_Set(&FEngine->Camera);
  if (FVisible) TPHXLayer::Render(Renderer);
  if (selected) zgl::cam2d_Set(nullptr);
}

void TDragableObject::Render(TPHXGuiRenderer* Renderer) {
  if (FVisible && FAutoDraw) RenderDragable(Renderer);
  // In cheat mode a tinted copy is drawn on top at 150 times the final alpha, e.g. alpha 0.5 gives
  // 75.
  if (!TScenePlay(FEngine).CheatMode()) return;
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  if (!image) return;
  // Draw gets the client's top-left plus half the scaled image, i.e. the image's centre.
  const TRectf client = GetClientRect();
  image->Draw(client.Left + GetImage().GetWidth() * FScale / 2,
              client.Top + GetImage().GetHeight() * FScale / 2, GetImage().GetphxPattern(), FScale, FRotation,
              platform::RoundToInt(GetFinalAlpha() * 150), 0xFF00FF, false, phxImage::dfWhite, zgl::FX_BLEND,
              1, 1);
}

void TDragableObject::RenderDestination() {
  TPHXGuiPolygon& world = GetWorldPolygon();
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  if (!image || world.GetSize() == 0 || FDestinationPolygon->GetSize() == 0) return;
  // Shift between the two polygons' first points, e.g. destination (300,200) and world (100,150)
  // give (200,50), added to the object's centre.
  const TVector2f destination = FirstPoint(*FDestinationPolygon), here = FirstPoint(world);
  const TVector2f shift = {destination.X - here.X, destination.Y - here.Y};
  image->Draw(GetLeft() + GetWidth() / 2 + shift.X, GetTop() + GetHeight() / 2 + shift.Y,
              GetImage().GetphxPattern(), 1, 0, 100, 0xFFFFFF, false, phxImage::dfWhite, zgl::FX_BLEND, 1, 1);
}

bool TDragableObject::DrawSelection() {
  TPHXLayer::DrawSelection();
  // Fewer than three destination points: only the client rectangle is outlined and false is
  // returned.
  if (FDestinationPolygon->GetSize() < 3) {
    const TRectf client = GetClientRect();
    phxEngineLink::EngineLink().DrawRect(client.Left, client.Top, GetWidth(), GetHeight(), 0xFFFFFF, 255, 0);
    return false;
  }
  RenderDestination();
  DrawPolygonLines(*FDestinationPolygon, FNoDestino ? 0x00FFFF : 0xFF0000);
  return true;
}

void TDragableObject::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayer::mousePressed(Event);
  // Cleared on every press, so only the press that sets it affects the next release.
  PrecisaApertarDeNovoParaExecutarEvento = false;
  // Only the left button (0) on a draggable, enabled, still object starts or ends a carry.
  if (!FDragable || !FEnabled || IsAnimating(*this) || Event.Button != 0) return;
  const TScenePlay play(FEngine);
  if (!play.Active()) return;
  FSendoArrastado = false;
  if (play.IsSelected(this)) {
    // The second press drops the object; the release of that press then does nothing.
    FSendoArrastado = true;
    mouseReleased(Event);
    // mouseReleased clears FSendoArrastado before returning, so this test sees what it left; when
    // cleared, the flag set below makes the real release of this press fail its guard.
    if (FSendoArrastado && FParent)
      play.Drop();
    else
      PrecisaApertarDeNovoParaExecutarEvento = true;
    play.SetWrongClick(false);
    return;
  }
  TPHXGuiPolygon& world = GetWorldPolygon();
  FPolygonOffset = {0, 0};
  // Offset from the world polygon's first point to the left-top, e.g. left 120 with first point x
  // 130 gives -10; gruda uses it to seat the object on its destination.
  if (world.GetSize() > 0) FPolygonOffset = {GetLeft() - FirstPoint(world).X, GetTop() - FirstPoint(world).Y};
  FMovePos = {static_cast<float>(Event.X), static_cast<float>(Event.Y)};
  mouseDragged(Event);
  // Index taken before MoveToFront so ReturnToOldIndex can restore the object's depth.
  FOldIndex = FParent ? FParent->GetControls()->IndexOf(this) : 0;
  MoveToFront();
  const TVector2f zoom = {FEngine->Camera.Zoom.X, FEngine->Camera.Zoom.Y};
  // Grab point in zoomed pixels, e.g. a click at x 150 on left 100 with zoom 2 gives 100.
  FClickOffSet = {platform::RoundToInt((Event.X - GetLeft()) * zoom.X),
                  platform::RoundToInt((Event.Y - GetTop()) * zoom.Y)};
  play.Select(this);
  zgl::mouse_ClearState();
  // Picking up never starts a drop; the flag stays clear until a second press sets it.
  FSendoArrastado = false;
  PlaySound(FEngine, "pickinvent");
  play.SetWrongClick(false);
}

void TDragableObject::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TPHXLayer::mouseReleased(Event);
  if (Event.Button == 0 && FDragable && FEnabled && FVisible && !IsAnimating(*this) && FSendoArrastado &&
      !PrecisaApertarDeNovoParaExecutarEvento) {
    const TScenePlay play(FEngine);
    // Only an object with an OnReleasedOnSomeObject event asks this; when it hits, a held object
    // is dropped and no destination or target is tried.
    if (!FOnReleasedOnSomeObject.empty() && play.VerifyReleasedOnSomeObject(this)) {
      if (play.IsSelected(this)) play.Drop();
      return;
    }
    if (WorldOverlapsDestination()) {
      // The object stays held; the script decides (it may glue the object there).
      FEngine->ExecuteEvent(this, FOnDraggedToDestination);
    } else if (!play.VerifyDraggedToSomePolygon(this)) {
      play.Drop();
      BackToOrigin();
    }
  }
  // Cleared after every release, whichever branch ran.
  FSendoArrastado = false;
}

void TDragableObject::ReturnToOldIndex() {
  if (!FParent) return;
  TPHXControlList& list = *FParent->GetControls();
  // Removed first, so the count below excludes the object itself.
  list.Remove(this);
  // Children may have gone since the object left its place.
  FOldIndex = std::clamp(FOldIndex, 0, list.GetCount());
  list.Insert(this, FOldIndex);
}

void TDragableObject::StartFlight(std::initializer_list<TFlightKey> Keys) {
  phxPath::TPathObject& path = *FPathBackToOrigin;
  path.Limpa();
  for (const TFlightKey& key : Keys)
    path.AddKey(key.Time, {key.Position.X, key.Position.Y, key.Scale}, {0, 0, 0}, clrWhite);
  // Restarts the path, so GetVoltandoParaOrigem turns true and the next Update moves the object.
  path.Reset();
}

void TDragableObject::BackToOrigin() {
  // The drag state is cleared even when the flight is refused below.
  FSendoArrastado = false;
  FEngine->SetDragged(nullptr);
  if (IsAnimating(*this) || !FCanBacktoOrigin) return;
  ReturnToOldIndex();
  // Two keys at scale 1: from where the object is to its home.
  StartFlight({{GetPosition(), 1, kHomeFlightTime}, {FOriginalPos, 1, kHomeFlightTime}});
}

void TDragableObject::AttachIn(TDragToPolygonAttach* ASlot) {
  ReturnToOldIndex();
  StartFlight({{GetPosition(), 1, kHomeFlightTime}, {ASlot->GetPosition(), 1, kHomeFlightTime}});
  // Taken by AdvanceFlight on the flight's first step, not here.
  FAttachIn = ASlot;
  // Slots set their occupant before calling this, so the check looks at this object.
  PlaySound(FEngine, ASlot->GetCorrectObjectAttached() ? ASlot->GetSfxName() : "tec");
}

void TDragableObject::SetAttachedIn(TDragToPolygonAttach* Value) {
  // The old slot forgets the object before the new one takes it.
  if (FAttachedIn) FAttachedIn->SetAttachedObject(nullptr);
  FAttachedIn = Value;
  // An object that left every slot is saved at home, not in the slot it left.
  FAttachedInName = Value ? Value->GetName() : std::string();
  if (Value) Value->SetAttachedObject(this);
}

void TDragableObject::gruda() {
  FDragable = false;
  // Without a destination point the object is glued where it is.
  if (FDestinationPolygon->GetSize() > 0) {
    const TVector2f first = FirstPoint(*FDestinationPolygon);
    // E.g. destination first point (400,300) and offset (-10,5) put the left-top at (390,305).
    SetLeft(first.X + FPolygonOffset.X);
    SetTop(first.Y + FPolygonOffset.Y);
  }
  // Saving puts every object at home: the glued place is its home from now on.
  FOriginalPos = GetPosition();
  TScenePlay(FEngine).Drop();
}

void TDragableObject::Loaded() {
  TPHXLayer::Loaded();
  // Nothing to restore without a saved slot name or a root to search.
  if (FAttachedInName.empty() || !FEngine->GetRoot()) return;
  // A name that no slot bears leaves the object where it was read.
  auto* slot = dynamic_cast<TDragToPolygonAttach*>(FEngine->GetRoot()->ComponentByName(FAttachedInName));
  if (!slot) return;
  FAttachedIn = slot;
  SetLeft(slot->GetLeft());
  SetTop(slot->GetTop());
  // Home becomes the slot, so BeforeSave snaps the object back there; the slot learns of it in
  // Update.
  FOriginalPos = slot->GetPosition();
}

bool TDragableObject::BeforeSave() {
  bool result = TPHXLayer::BeforeSave();
  if (GetVoltandoParaOrigem()) {
    // The path passes one key per step: step until the flight has ended.
    for (int32_t i = 0; i < FPathBackToOrigin->getTotalKeys() && GetVoltandoParaOrigem(); ++i)
      AdvanceFlight(10000);
    // True reports that a running flight was cut short for the save.
    result = true;
  }
  SetLeft(FOriginalPos.X);
  SetTop(FOriginalPos.Y);
  return result;
}

// ---- inventory object -------------------------------------------------------------------------

TInventoryObject::TInventoryObject(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TDragableObject(AEngine, AParent) {}

void TInventoryObject::AfterCreate() {
  TDragableObject::AfterCreate();
  // Runs after the base AfterCreate so it is the last word on saving.
  SetSaveable(false);
}

bool TInventoryObject::IsOut() const { return GetSelecionado() || GetVoltandoParaOrigem(); }

// The layer is drawn by Render only while dragged; release turns it back off.
void TInventoryObject::mouseDragged(const phxEvents::TPHXMouseEvent&) { FAutoDraw = true; }

void TInventoryObject::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  if (!TScenePlay(FEngine).IsSelected(this)) PlaySound(FEngine, "pickinvent");
  // A non-zero result from the script's "InventoryClick" ends the press before any pick-up.
  if (FEngine->ExecuteEvent(this, "InventoryClick") != 0) return;
  TDragableObject::mousePressed(Event);
  // Home follows the object's current place in the bar at every press.
  FOriginalPos = GetPosition();
}

void TInventoryObject::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TDragableObject::mouseReleased(Event);
  FAutoDraw = false;
}

void TInventoryObject::LookUpTranslation() {
  TPHXGuiEngineEX* engine = EngineEX(FEngine);
  TPHXGuiTranslations* table =
      engine && engine->GetHOGame() ? engine->GetHOGame()->GetTranslations() : nullptr;
  FTranslation = TPHXGuiTranslations::TranslateTag(table, FName);
  // When the name has no translation (it comes back unchanged), image and pattern joined by "_"
  // are tried.
  if (FTranslation == FName)
    FTranslation =
        TPHXGuiTranslations::TranslateTag(table, GetImage().GetImage() + "_" + GetImage().GetPattern());
  // The one inventory item that burns.
  if (engine && !FParticle && GetImage().GetImage() == "level4inventory" &&
      GetImage().GetPattern() == "picked24") {
    FParticle = engine->AdicionaParticulaManual("firesmall", GetLeft(), GetTop());
    FParticleOffSet = {62, 11};
  }
}

void TInventoryObject::Update(float FrameTime) {
  TDragableObject::Update(FrameTime);
  if (FParticle) {
    FParticle->Update(FrameTime);
    // The particles follow the left-top plus the fixed offset.
    FParticle->SetPosition({GetLeft() + FParticleOffSet.X, GetTop() + FParticleOffSet.Y, 0});
  }
  // Retried every frame while the lookup comes back empty.
  if (FTranslation.empty()) LookUpTranslation();
  // Cleared after the base update, so a value set during a drop lasts until the next frame.
  FoiSoltoEmCimadeDragableObject = false;
}

void TInventoryObject::Render(TPHXGuiRenderer* Renderer) {
  TDragableObject::Render(Renderer);
  if (!IsOut() || !FEnabled || !FRenderInventoryShadow) return;
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  const int32_t pattern = GetImage().GetphxPattern();
  // max(1, count) lets pattern 0 through for an image that lists no patterns.
  if (!image || pattern < 0 || pattern >= std::max(1, image->GetPatterns().GetCount())) return;
  image->Draw(FOriginalPos.X + FScale * GetWidth() / 2, FOriginalPos.Y + FScale * GetHeight() / 2, pattern,
              FScale, FRotation, 100, 0xFFFFFF, false, phxImage::dfNormal, zgl::FX_BLEND, 1, 1);
}

void TInventoryObject::RenderFront(TPHXGuiRenderer* Renderer) {
  TDragableObject::RenderFront(Renderer);
  // Drawn here, after the base front pass, so a carried or flying object sits above the scene.
  if (IsOut()) RenderDragable(Renderer);
  if (FParticle) FParticle->Render(nullptr);
}

void TInventoryObject::DrawLayer() { DrawLayerAs({true, 150}); }

void TInventoryObject::BackToOrigin() {
  FSendoArrastado = false;
  FEngine->SetDragged(nullptr);
  // The sound below plays even when the flight is refused.
  if (!IsAnimating(*this) && FCanBacktoOrigin) {
    ReturnToOldIndex();
    const TVector2f here = GetPosition();
    // Five keys: rest at scale 1, swell to 1.2, settle, wait, then fly home.
    StartFlight({{here, 1, kSwellTime},
                 {here, kSwellScale, kSwellTime},
                 {here, 1, kSwellTime},
                 {here, 1, kHomeFlightTime},
                 {FOriginalPos, 1, kHomeFlightTime}});
  }
  PlaySound(FEngine, "place", kPlaceSoundDelay);
}

}  // namespace phxHiddenObject
