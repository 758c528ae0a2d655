#pragma once
// Picture containers of a scene: a pivot layer draws one pattern turned about its pivot and tinted,
// holds children, and can stay attached to its parent's pivot so that it swings round it when the
// parent turns (arms, pendulums, doors); a mesh layer draws its picture through a grid of points
// that wander on small looped paths (water, flags, cloth); a curtain is a 2 x 2 mesh whose corners
// sway.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxPath.h"
#include "engine/zgl_grid_2d.h"
#include "scene/phxHiddenObject_container.h"

namespace phxHiddenObject {

// The angle, in degrees, at which a point (X, Y) away from a pivot lies: 180 - (180 / pi) x
// atan2(X, Y), so that a point straight below the pivot lies at 180 and one to its right at 90.
float Angle360(float X, float Y);

class TPHXCamada : public TPHXContainer, public ISceneCursorHint {
  PHX_GUI_CLASS(TPHXCamada, TPHXContainer)

 public:
  TPHXCamada(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  std::string GetDefaultName() const override { return "af"; }
  bool GetFocusable() const override { return FFocusable; }
  const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const override;
  // After the container block: the picture, Cursor (tagged string), AdditiveBlending (byte),
  // Color (four float32), Focusable (byte, v>=43).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The container's update, the centred pivot, then the attachment to the parent's pivot.
  void Update(float FrameTime) override;
  // The layer, then the children.
  void Render(TPHXGuiRenderer* Renderer) override;
  bool DrawSelection() override;
  // The picture's pattern at the corner, turned about the pivot, tinted.
  virtual void DrawLayer();

  const std::string& GetCursor() const override { return FCursor; }
  void SetCursor(const std::string& Value) { FCursor = Value; }
  TPHXGuiPicture& GetImage() { return *FImage; }
  void SetImage(const TPHXGuiPicture& Value) { *FImage = Value; }
  bool GetAdditiveBlending() const { return FAdditiveBlending; }
  void SetAdditiveBlending(bool Value) { FAdditiveBlending = Value; }
  phxClasses::TPHXColor& GetColor() { return *FColor; }
  void SetColor(const phxClasses::TPHXColor& Value) { FColor->SetColor4f(Value.GetColor4f()); }
  void SetFocusable(bool Value) { FFocusable = Value; }
  // 0 = not armed, -1 = measured at the next update, above 0 = attached at that distance.
  float GetDistanceToParentPivot() const { return FDistanceToParentPivot; }
  void SetDistanceToParentPivot(float Value) { FDistanceToParentPivot = Value; }
  float GetParentAngle() const { return FParentAngle; }
  void SetParentAngle(float Value) { FParentAngle = Value; }
  float GetAngleToParent() const { return FAngleToParent; }

 protected:
  // The pattern drawn: 0 for an image of one pattern or none, the picture's own among more; -1
  // when none can be drawn.
  int32_t DrawnPattern() const;

  std::string FCursor = "cursor";
  std::unique_ptr<TPHXGuiPicture> FImage;
  bool FAdditiveBlending = false;
  std::unique_ptr<phxClasses::TPHXColor> FColor;
  float FDistanceToParentPivot = 0;
  float FParentAngle = 0;
  float FAngleToParent = 0;
  bool FFocusable = true;

 private:
  void FollowParentPivot();
};

// A pivot layer drawn through a grid of Cols x Rows points, each wandering on a looped path of
// three keys around its rest place; drawn 10 pixels below its position, without children.
class TPHXLayerGrid : public TPHXCamada {
  PHX_GUI_CLASS(TPHXLayerGrid, TPHXCamada)

 public:
  // Points per side of a grid, and the farthest a point may wander, in pixels.
  static constexpr int32_t MIN_POINTS = 2;
  static constexpr int32_t MAX_POINTS = 64;
  static constexpr float MAX_MOVIMENTO = 512;

  TPHXLayerGrid(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the pivot layer block: Rows, Cols (int32), Active (byte), Speed, Movimento (float32),
  // all v>=53; DontMoveBorders (byte, v>=75). Counts and Movimento are kept within bounds.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // Loads a missing image, rebuilds the paths when asked, then moves the points.
  void Update(float FrameTime) override;
  // The picture's pattern through the grid at the layer's own alpha; no children.
  void Render(TPHXGuiRenderer* Renderer) override;
  // Every point's path of three keys around its rest place.
  virtual void CreatePoints();

  int32_t GetCols() const { return FCols; }
  void SetCols(int32_t Value);
  int32_t GetRows() const { return FRows; }
  void SetRows(int32_t Value);
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  float GetSpeed() const { return FSpeed; }
  void SetSpeed(float Value);
  float GetMovimento() const { return FMovimento; }
  void SetMovimento(float Value);
  bool GetDontMoveBorders() const { return FDontMoveBorders; }
  void SetDontMoveBorders(bool Value) { FDontMoveBorders = Value; }
  bool GetNeedUpdatePoints() const { return NeedUpdatePoints; }
  const zgl::zglTGrid2D& GetGrid() const { return Grid; }
  // The path of the point at (column, row).
  phxPath::TPathObject& GetPoint(int32_t Col, int32_t Row) { return *FPoints[size_t(Row * FCols + Col)]; }

  // Frees the point paths.
  void LimpaTudo();
  // Sizes the grid to Cols x Rows and makes a looped path without keys per point.
  void Inicializa();

 protected:
  // The counts a grid of this kind may have per side.
  virtual int32_t BoundedCount(int32_t Value) const;

  zgl::zglTGrid2D Grid;
  std::vector<std::unique_ptr<phxPath::TPathObject>> FPoints;
  int32_t FCols = 4;
  int32_t FRows = 4;
  bool NeedUpdatePoints = true;
  bool FActive = false;
  int32_t FActivePointIndex = 0;
  float FSpeed = 0.25f;
  float FMovimento = 5.0f;
  bool FDontMoveBorders = false;
};

// A curtain: a 2 x 2 mesh whose corners sway when their flags say so.
class TPHXLayerGridCortina : public TPHXLayerGrid {
  PHX_GUI_CLASS(TPHXLayerGridCortina, TPHXLayerGrid)

 public:
  TPHXLayerGridCortina(TPHXGuiEngine* AEngine, TPHXContainer* AParent);

  // After the mesh block: UpLeft, UpRight, DownLeft, DownRight (a byte each, v>=54).
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void CreatePoints() override;

  bool GetUpLeft() const { return FUpLeft; }
  void SetUpLeft(bool Value);
  bool GetUpRight() const { return FUpRight; }
  void SetUpRight(bool Value);
  bool GetDownLeft() const { return FDownLeft; }
  void SetDownLeft(bool Value);
  bool GetDownRight() const { return FDownRight; }
  void SetDownRight(bool Value);

 protected:
  // Always 2: a curtain has its four corners and no more.
  int32_t BoundedCount(int32_t) const override { return 2; }

 private:
  bool FUpLeft = false;
  bool FUpRight = false;
  bool FDownLeft = false;
  bool FDownRight = true;
};

}  // namespace phxHiddenObject
