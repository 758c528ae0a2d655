/*
 * Implements the targets a carried object can be dropped on, each deciding through ObjectDragged
 * whether it takes the object. The plain target stores an event name and a sound and draws its
 * outline in design mode; a slot holds one object at a time and swaps occupants; a scale plate
 * sums the weights of objects resting on it each frame and writes them to a label; a consuming
 * target accepts only one image and pattern, runs its event and may use up the inventory item and
 * grant another.
 */
#include "scene/phxHiddenObject_droptargets.h"

#include "DevuredLib/phxImage.h"
#include "engine/zgl_fx.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_dragable.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::SameTextAscii;
using phxClasses::WriteWideString;

// ---- plain target -----------------------------------------------------------------------------

TDragToPolygon::TDragToPolygon(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXLayer(AEngine, AParent) {}

void TDragToPolygon::LoadFromStream(TStream& Stream) {
  TPHXLayer::LoadFromStream(Stream);
  FOnObjectDragged = ReadString(Stream);
  // Streams older than version 22 have no sound name; saving always writes it.
  if (Header.Version >= 22) FSfxName = ReadString(Stream);
}

void TDragToPolygon::SaveToStream(TStream& Stream) {
  TPHXLayer::SaveToStream(Stream);
  WriteWideString(Stream, FOnObjectDragged);
  WriteWideString(Stream, FSfxName);
}

void TDragToPolygon::Render(TPHXGuiRenderer* Renderer) {
  TPHXLayer::Render(Renderer);
  if (FEngine->DesignMode()) DrawSelection();
}

// ---- slot -------------------------------------------------------------------------------------

void TDragToPolygonAttach::LoadFromStream(TStream& Stream) {
  TDragToPolygon::LoadFromStream(Stream);
  // Streams older than version 16 have no correct-object name.
  if (Header.Version >= 16) FCorrectObjectName = ReadString(Stream);
}

void TDragToPolygonAttach::SaveToStream(TStream& Stream) {
  TDragToPolygon::SaveToStream(Stream);
  WriteWideString(Stream, FCorrectObjectName);
}

bool TDragToPolygonAttach::GetCorrectObjectAttached() {
  if (!FAttachedObject) return false;
  const std::string& pattern = FAttachedObject->GetImage().GetPattern();
  // With a name set, a substring match suffices, e.g. "piece03" matches "mg10_piece03"; otherwise
  // the patterns must be equal.
  if (!FCorrectObjectName.empty()) return pattern.find(FCorrectObjectName) != std::string::npos;
  return pattern == GetImage().GetPattern();
}

void TDragToPolygonAttach::Update(float FrameTime) {
  TDragToPolygon::Update(FrameTime);
  // Runs once: after a matching occupant the slot hides itself, and hidden slots return here.
  if (!FVisible || !FAttachedObject || FAttachedObject->GetImage().GetPattern() != GetImage().GetPattern())
    return;
  SetVisible(false);
  if (auto* engine = EngineEX(FEngine)) {
    engine->LoadSfx("tec2");
    engine->PlaySfx("tec2", false, 0, 1);
  }
  FAttachedObject->SetFocusable(false);
}

void TDragToPolygonAttach::Render(TPHXGuiRenderer*) {
  // Drawn only in design mode, at a quarter of the final alpha, e.g. 1 gives 64.
  if (!FEngine->DesignMode()) return;
  phxImage::TPHXImage* image = GetImage().GetphxImage();
  const int32_t pattern = DrawnPattern();
  if (!image || pattern < 0) return;
  const TRectf client = GetClientRect();
  image->Draw(client.Left + GetWidth() * FScale / 2, client.Top + GetHeight() * FScale / 2, pattern, FScale,
              FRotation, platform::RoundToInt(GetFinalAlpha() * 255 / 4), FColor->GetColorRGB(), false,
              phxImage::dfNormal, zgl::FX_BLEND, FScaleX, FScaleY);
}

bool TDragToPolygonAttach::ObjectDragged(TDragableObject* AObject) {
  // Dropping an object on its own slot is refused.
  if (AObject == FAttachedObject) return false;
  if (TDragableObject* previous = FAttachedObject) {
    // The two objects swap places: the previous occupant goes where the new one came from.
    previous->MoveToFront();
    // The previous occupant takes the newcomer's home before flying, so BackToOrigin sends it
    // there.
    previous->SetOriginalPos(AObject->GetOriginalPos());
    if (TDragToPolygonAttach* from = AObject->GetAttachedIn()) {
      previous->AttachIn(from);
    } else {
      previous->BackToOrigin();
      // This clears this slot's occupant, so it has to come before the new one is stored below.
      previous->SetAttachedIn(nullptr);
    }
  }
  // Stored before AttachIn so the sound check there sees the newcomer.
  FAttachedObject = AObject;
  // Set on the slot first, so the flight AttachIn starts begins at the slot itself.
  AObject->SetLeft(GetLeft());
  AObject->SetTop(GetTop());
  AObject->SendToBack();
  AObject->AttachIn(this);
  AObject->SetOriginalPos(GetPosition());
  return true;
}

// ---- scale plate ------------------------------------------------------------------------------

void TDragToPolygonBalanca::LoadFromStream(TStream& Stream) {
  TDragToPolygon::LoadFromStream(Stream);
  // Read with no version check; saving writes it unconditionally.
  FBalancaIndex = Stream.ReadValue<int32_t>();
}

void TDragToPolygonBalanca::SaveToStream(TStream& Stream) {
  TDragToPolygon::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FBalancaIndex);
}

int32_t TDragToPolygonBalanca::WeightOf(const std::string& APatternName) {
  struct TWeight {
    const char* Text;
    int32_t Weight;
  };
  static const TWeight kWeights[] = {
      {"mg10_piece01", 4},  {"mg10_piece02", 9},  {"mg10_piece03", 17}, {"mg10_piece04", 12},
      {"mg10_piece05", 7},  {"mg10_piece06", 12}, {"mg10_piece07", 6},  {"mg10_piece08", 15},
      {"mg10_piece09", 11}, {"mg10_piece10", 13}, {"small", 1},         {"med", 3},
      {"big", 5},
  };
  int32_t weight = 0;
  for (const TWeight& entry : kWeights)
    if (APatternName.find(entry.Text) != std::string::npos) weight += entry.Weight;
  return weight;
}

void TDragToPolygonBalanca::Update(float) {
  // Recounted from zero every frame.
  FPesoAtual = 0;
  const TScenePlay play(FEngine);
  if (FParent) {
    for (TPHXControl* sibling : FParent->GetControls()->GetList()) {
      auto* object = dynamic_cast<TDragableObject*>(sibling);
      // Held objects are left out, so weight shows only once an object is put down.
      if (!object || (object->GetControlStates() & csDragged) || play.IsSelected(object)) continue;
      if (!PolygonInPolygon(object->GetWorldPolygon().GetPolygon2D(), GetWorldPolygon().GetPolygon2D()))
        continue;
      FPesoAtual += WeightOf(object->GetImage().GetPattern());
    }
  }
  // The label "Plate2Label" for index 2 is searched for each frame until found.
  if (FBalancaIndex > 0 && !FLabel && FEngine->GetRoot()) {
    // Only a label can show the weight; a control of that name of another kind is passed over.
    FLabel = dynamic_cast<phxGuiControls::TPHXLabel*>(
        FEngine->GetRoot()->ComponentByName("Plate" + std::to_string(FBalancaIndex) + "Label"));
  }
  if (FLabel) FLabel->SetCaption(phxClasses::Utf8ToUtf16(std::to_string(FPesoAtual)));
}

// ---- consuming target -------------------------------------------------------------------------

TDragToPolygonObject::TDragToPolygonObject(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TDragToPolygon(AEngine, AParent),
      FObjectToDrag(std::make_unique<TPHXGuiPicture>(AEngine)),
      FObjectToWinAfterDrag(std::make_unique<TPHXGuiPicture>(AEngine)) {}

TDragToPolygonObject::~TDragToPolygonObject() = default;

void TDragToPolygonObject::LoadFromStream(TStream& Stream) {
  TDragToPolygon::LoadFromStream(Stream);
  FBlackBarText = ReadString(Stream);
  FOnCorrectObjectDragged = ReadString(Stream);
  FObjectToDrag->LoadFromStream(Stream);
  FObjectToWinAfterDrag->LoadFromStream(Stream);
  // Streams older than version 80 leave the spend flag at its default.
  if (Header.Version >= 80) FGastaItemInventario = ReadBool(Stream);
}

void TDragToPolygonObject::SaveToStream(TStream& Stream) {
  TDragToPolygon::SaveToStream(Stream);
  WriteWideString(Stream, FBlackBarText);
  WriteWideString(Stream, FOnCorrectObjectDragged);
  FObjectToDrag->SaveToStream(Stream);
  FObjectToWinAfterDrag->SaveToStream(Stream);
  WriteBool(Stream, FGastaItemInventario);
}

void TDragToPolygonObject::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  TDragToPolygon::mouseReleased(Event);
  // The hint is shown on every release of the target.
  if (TPHXGameContainer* container = GetContainer()) container->BlackHint(FBlackBarText, -1);
}

bool TDragToPolygonObject::ObjectDragged(TDragableObject* AObject) {
  TPHXGuiPicture& picture = AObject->GetImage();
  // Both image and pattern must match exactly, or the drop is refused with no event.
  if (picture.GetImage() != FObjectToDrag->GetImage() || picture.GetPattern() != FObjectToDrag->GetPattern())
    return false;
  // The event runs before the container check, so it fires even when false is returned for lack of
  // a container.
  if (!FOnCorrectObjectDragged.empty()) FEngine->ExecuteEvent(this, FOnCorrectObjectDragged);
  TPHXGameContainer* container = GetContainer();
  if (!container) return false;
  if (FGastaItemInventario) container->UsouItemInventario(AObject->GetName());
  // A reward is granted only when a winning image is set.
  if (!FObjectToWinAfterDrag->GetImage().empty())
    container->AchouItemInventario(FObjectToWinAfterDrag->GetImage(), FObjectToWinAfterDrag->GetPattern(),
                                   FName, GetImage().GetImage(), GetImage().GetPattern());
  // A matching drop that spends nothing still returns false.
  return FGastaItemInventario;
}

}  // namespace phxHiddenObject
