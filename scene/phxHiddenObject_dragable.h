#pragma once
// Draggable objects: layers the player picks up with the left button, carries and drops on their
// destination polygon, on a drop target or on another object; an object dropped nowhere flies
// back home along a short path. Inventory objects are draggable objects kept in an inventory bar:
// they leave a faint copy at home while carried, are drawn above everything while out, swell and
// fly home when a drop fails, and can be used up by a drop target.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiSceneHooks.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "scene/phxHiddenObject_layer.h"

namespace phxHiddenObject {

class TDragToPolygonAttach;

class TDragableObject : public TPHXLayer, public IPHXDragableObject {
  PHX_GUI_CLASS(TDragableObject, TPHXLayer)

 public:
  // Loads the sound "tec" through an extended engine.
  TDragableObject(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TDragableObject() override;

  // Inside a parent at the scene's origin, the object stays within the project's area.
  void SetLeft(float AValue) override;
  void SetTop(float AValue) override;
  std::string GetDefaultName() const override { return "do"; }
  void mouseDragged(const phxEvents::TPHXMouseEvent&) override {}
  // After the layer block: DestinationPolygon, OnDraggedToDestination, Dragable;
  // OnReleasedOnSomeObject and an end byte (v>=6); AttachedInName (v>=13); DropByCenter (v>=15);
  // CanBacktoOrigin (v>=17). The position read becomes the home position.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  bool DrawSelection() override;
  // A first press picks the object up, a second press drops it.
  void mousePressed(const phxEvents::TPHXMouseEvent& Event) override;
  // The drop: on another object, on the destination, on a target, or home.
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;
  // Takes its place in the slot it was saved in.
  void Loaded() override;
  // A flight still running ends at once; the object is saved at home.
  bool BeforeSave() override;
  // Flies home (back to its place in the parent's list), unless it may not or is animating.
  virtual void BackToOrigin();
  // Sticks the object to its destination, where it stays: no longer draggable, and home there.
  virtual void gruda();

  // Starts the flight into the slot and plays the slot's sound (the right object) or "tec".
  void AttachIn(TDragToPolygonAttach* ASlot);
  // The old slot forgets its object, the new one takes it; leaving every slot forgets the name.
  void SetAttachedIn(TDragToPolygonAttach* Value);
  TDragToPolygonAttach* GetAttachedIn() const { return FAttachedIn; }
  // The layer drawn with the engine's camera while the object is held.
  void RenderDragable(TPHXGuiRenderer* Renderer);
  // The object's pattern as a flat white shape where it would sit on its destination.
  void RenderDestination();

  // Held by the engine's drag or by the scene's play.
  bool GetSelecionado() const;
  // A flight home or into a slot is running.
  bool GetVoltandoParaOrigem() const;

  bool GetDragable() const override { return FDragable; }
  void SetDragable(bool Value) override { FDragable = Value; }
  TPHXGuiPolygon& GetDestinationPolygon() { return *FDestinationPolygon; }
  TVector2i GetClickOffSet() const { return FClickOffSet; }
  void SetClickOffSet(const TVector2i& Value) { FClickOffSet = Value; }
  bool GetSendoArrastado() const { return FSendoArrastado; }
  void SetSendoArrastado(bool Value) { FSendoArrastado = Value; }
  TVector2f GetOriginalPos() const { return FOriginalPos; }
  void SetOriginalPos(const TVector2f& Value) { FOriginalPos = Value; }
  const TPHXGuiEvent& GetOnDraggedToDestination() const { return FOnDraggedToDestination; }
  void SetOnDraggedToDestination(const TPHXGuiEvent& Value) { FOnDraggedToDestination = Value; }
  const TPHXGuiEvent& GetOnReleasedOnSomeObject() const { return FOnReleasedOnSomeObject; }
  void SetOnReleasedOnSomeObject(const TPHXGuiEvent& Value) { FOnReleasedOnSomeObject = Value; }
  bool GetAutoDraw() const { return FAutoDraw; }
  void SetAutoDraw(bool Value) { FAutoDraw = Value; }
  bool GetCanBacktoOrigin() const { return FCanBacktoOrigin; }
  void SetCanBacktoOrigin(bool Value) { FCanBacktoOrigin = Value; }
  const std::string& GetAttachedInName() const { return FAttachedInName; }
  void SetAttachedInName(const std::string& Value) { FAttachedInName = Value; }
  bool GetDropByCenter() const { return FDropByCenter; }
  void SetDropByCenter(bool Value) { FDropByCenter = Value; }
  bool GetNoDestino() const { return FNoDestino; }
  int32_t GetOldIndex() const { return FOldIndex; }
  phxPath::TPathObject& GetPathBackToOrigin() { return *FPathBackToOrigin; }
  // Only inventory objects keep it: released over a target that refused the object.
  virtual void SetFoiSoltoEmCimadeDragableObject(bool) {}

 protected:
  // False for objects that may leave the project's area (inventory objects).
  virtual bool KeepsInsideProject() const { return true; }
  // The object goes back to its place in the parent's list.
  void ReturnToOldIndex();
  // A fresh flight path through the keys (position, scale, seconds) from where the object is.
  struct TFlightKey {
    TVector2f Position;
    float Scale;
    float Time;
  };
  void StartFlight(std::initializer_list<TFlightKey> Keys);
  // Moves the object along its flight; the pending slot is taken once the object is on its way.
  void AdvanceFlight(float FrameTime);
  bool WorldOverlapsDestination();

  TVector2f FMovePos{0, 0};
  std::unique_ptr<TPHXGuiPolygon> FDestinationPolygon;
  bool FNoDestino = false;
  TPHXGuiEvent FOnDraggedToDestination;
  bool FDragable = true;
  TVector2i FClickOffSet{0, 0};
  int32_t FOldIndex = 0;
  TPHXGuiEvent FOnReleasedOnSomeObject;
  bool FSendoArrastado = false;
  bool FAutoDraw = true;
  std::unique_ptr<phxPath::TPathObject> FPathBackToOrigin;
  bool FCanBacktoOrigin = true;
  TDragToPolygonAttach* FAttachIn = nullptr;
  std::string FAttachedInName;
  bool FDropByCenter = false;
  bool PrecisaApertarDeNovoParaExecutarEvento = false;
  TVector2f FPolygonOffset{0, 0};
  TDragToPolygonAttach* FAttachedIn = nullptr;
  TVector2f FOriginalPos{0, 0};
};

// An inventory: gives up an object that a drop target used. This kind holds nothing.
class TInventory {
 public:
  virtual ~TInventory() = default;
  virtual void RemoveObject(TPHXControl*) {}
};

class TInventoryObject : public TDragableObject, public IPHXInventoryObject {
  PHX_GUI_CLASS(TInventoryObject, TDragableObject)

 public:
  TInventoryObject(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  // Never saved with the scene.
  void AfterCreate() override;

  void mouseDragged(const phxEvents::TPHXMouseEvent& Event) override;
  // Moves the attached particles, looks the display name up once, clears the refused-drop flag.
  void Update(float FrameTime) override;
  // The faint copy at home while the object is out.
  void Render(TPHXGuiRenderer* Renderer) override;
  // The object while out, then its particles: above everything.
  void RenderFront(TPHXGuiRenderer* Renderer) override;
  // The script's "InventoryClick" may take the press; else the object is picked up from here.
  void mousePressed(const phxEvents::TPHXMouseEvent& Event) override;
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;
  // Centred in its box, always white.
  void DrawLayer() override;
  // Swells, waits and flies home; "place" is heard 1.2 s later.
  void BackToOrigin() override;
  void SetFoiSoltoEmCimadeDragableObject(bool Value) override { FoiSoltoEmCimadeDragableObject = Value; }

  bool GetFoiSoltoEmCimadeDragableObject() const { return FoiSoltoEmCimadeDragableObject; }
  bool GetRenderInventoryShadow() const { return FRenderInventoryShadow; }
  void SetRenderInventoryShadow(bool Value) { FRenderInventoryShadow = Value; }
  const std::string& GetTranslation() const { return FTranslation; }
  void SetTranslation(const std::string& Value) { FTranslation = Value; }
  TInventory* GetInventory() const { return FInventory; }
  void SetInventory(TInventory* Value) { FInventory = Value; }
  phxParticle::TPHXParticleSystem* GetParticle() const { return FParticle; }
  TVector2f GetParticleOffSet() const { return FParticleOffSet; }

 protected:
  bool KeepsInsideProject() const override { return false; }

 private:
  // Held, or flying home.
  bool IsOut() const;
  void LookUpTranslation();

  bool FoiSoltoEmCimadeDragableObject = false;
  bool FRenderInventoryShadow = true;
  std::string FTranslation;
  phxParticle::TPHXParticleSystem* FParticle = nullptr;
  TVector2f FParticleOffSet{0, 0};
  TInventory* FInventory = nullptr;
};

}  // namespace phxHiddenObject
