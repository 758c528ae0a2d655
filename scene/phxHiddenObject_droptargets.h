#pragma once
// Drop targets: layers that draggable objects are dropped on. The extended scene container
// collects them when the scene is loaded and offers each released object to the targets it
// overlaps: first to the target's own handling (ObjectDragged), then to its script event. Kinds:
// a plain target whose script decides, a slot that holds one object and swaps occupants, a scale
// plate that adds up the weights lying on it, and a target that uses up one expected object.
#include <cstdint>
#include <memory>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "scene/phxHiddenObject_layer.h"

namespace phxHiddenObject {

class TDragableObject;

class TDragToPolygon : public TPHXLayer {
  PHX_GUI_CLASS(TDragToPolygon, TPHXLayer)

 public:
  TDragToPolygon(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the layer block: OnObjectDragged; SfxName (v>=22).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The layer; its outline in design mode.
  void Render(TPHXGuiRenderer* Renderer) override;
  // The target's own handling of a drop, asked before its script event; true takes the object.
  virtual bool ObjectDragged(TDragableObject*) { return false; }

  const TPHXGuiEvent& GetOnObjectDragged() const { return FOnObjectDragged; }
  void SetOnObjectDragged(const TPHXGuiEvent& Value) { FOnObjectDragged = Value; }
  const std::string& GetSfxName() const { return FSfxName; }
  void SetSfxName(const std::string& Value) { FSfxName = Value; }

 protected:
  // Answers 1 or 2 to accept a drop (the container's rule).
  TPHXGuiEvent FOnObjectDragged;
  // Played when the script event accepts a drop.
  std::string FSfxName = "place";
};

// A slot that holds one object. A drop swaps occupants; the right object locks in place.
class TDragToPolygonAttach : public TDragToPolygon {
  PHX_GUI_CLASS(TDragToPolygonAttach, TDragToPolygon)

 public:
  using TDragToPolygon::TDragToPolygon;

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the target block: CorrectObjectName (v>=16).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // An occupant of the slot's own pattern locks in: the slot hides, "tec2" plays, and the
  // occupant can no longer be taken.
  void Update(float FrameTime) override;
  // Only in design mode: the slot's picture, faint.
  void Render(TPHXGuiRenderer* Renderer) override;
  // Takes the object (a previous occupant leaves for the object's old slot or home); false for
  // the object already here.
  bool ObjectDragged(TDragableObject* AObject) override;

  // The occupant's pattern name holds CorrectObjectName, or equals the slot's when that is empty.
  bool GetCorrectObjectAttached();
  TDragableObject* GetAttachedObject() const { return FAttachedObject; }
  void SetAttachedObject(TDragableObject* Value) { FAttachedObject = Value; }
  const std::string& GetCorrectObjectName() const { return FCorrectObjectName; }
  void SetCorrectObjectName(const std::string& Value) { FCorrectObjectName = Value; }

 private:
  std::string FCorrectObjectName;
  TDragableObject* FAttachedObject = nullptr;
};

// A scale plate: the weights of the objects lying on it, shown in the label "Plate<n>Label".
class TDragToPolygonBalanca : public TDragToPolygon {
  PHX_GUI_CLASS(TDragToPolygonBalanca, TDragToPolygon)

 public:
  using TDragToPolygon::TDragToPolygon;

  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the target block: BalancaIndex.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Weighs what lies on the plate; nothing else of a layer's update runs for a plate.
  void Update(float FrameTime) override;

  int32_t GetPesoAtual() const { return FPesoAtual; }
  int32_t GetBalancaIndex() const { return FBalancaIndex; }
  void SetBalancaIndex(int32_t Value) { FBalancaIndex = Value; }
  phxGuiControls::TPHXLabel* GetLabel() const { return FLabel; }

 private:
  // The weight an object carries, from the texts its pattern name holds.
  static int32_t WeightOf(const std::string& APatternName);

  int32_t FPesoAtual = 0;
  int32_t FBalancaIndex = 0;
  phxGuiControls::TPHXLabel* FLabel = nullptr;
};

// A target that expects one object: it uses the object up and may hand out another item.
class TDragToPolygonObject : public TDragToPolygon {
  PHX_GUI_CLASS(TDragToPolygonObject, TDragToPolygon)

 public:
  TDragToPolygonObject(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TDragToPolygonObject() override;

  // After the target block: BlackBarText, OnCorrectObjectDragged, ObjectToDrag,
  // ObjectToWinAfterDrag; GastaItemInventario (v>=80).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // A click shows the hint-bar text through the scene container.
  void mouseReleased(const phxEvents::TPHXMouseEvent& Event) override;
  // The expected object runs OnCorrectObjectDragged, is used up and may win an item. True when
  // the object was used up: it is gone and must not fly home.
  bool ObjectDragged(TDragableObject* AObject) override;

  TPHXGuiPicture& GetObjectToDrag() { return *FObjectToDrag; }
  TPHXGuiPicture& GetObjectToWinAfterDrag() { return *FObjectToWinAfterDrag; }
  void SetObjectToDrag(std::unique_ptr<TPHXGuiPicture> Value) { FObjectToDrag = std::move(Value); }
  void SetObjectToWinAfterDrag(std::unique_ptr<TPHXGuiPicture> Value) {
    FObjectToWinAfterDrag = std::move(Value);
  }
  const std::string& GetBlackBarText() const { return FBlackBarText; }
  void SetBlackBarText(const std::string& Value) { FBlackBarText = Value; }
  const TPHXGuiEvent& GetOnCorrectObjectDragged() const { return FOnCorrectObjectDragged; }
  void SetOnCorrectObjectDragged(const TPHXGuiEvent& Value) { FOnCorrectObjectDragged = Value; }
  bool GetGastaItemInventario() const { return FGastaItemInventario; }
  void SetGastaItemInventario(bool Value) { FGastaItemInventario = Value; }

 private:
  std::unique_ptr<TPHXGuiPicture> FObjectToDrag;
  std::string FBlackBarText;
  TPHXGuiEvent FOnCorrectObjectDragged;
  std::unique_ptr<TPHXGuiPicture> FObjectToWinAfterDrag;
  bool FGastaItemInventario = true;
};

}  // namespace phxHiddenObject
