#pragma once
// The GUI engine's control model: hit polygons and pivots, the control base with its geometry,
// hierarchy, states, anchors, script properties and record, containers with their child lists,
// the control factory, tweens and button cross-fades, and the engine state the controls consult.
//
// The scene layer sits above this library; where a control or engine must know about one of its
// classes, it asks through the small interfaces of phxGuiSceneHooks.h, which the scene classes
// implement.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxTypes.h"

namespace phxGuiEngine {

using namespace phxTypes;
using namespace phxMath;
using namespace phxClasses;
using namespace phxStreams;

// ---- 2D primitives ----------------------------------------------------------------------------

// The engine's 2D primitive flags the debug signs use.
inline constexpr uint32_t PR2D_FILL = 0x10000;
inline constexpr uint32_t PR2D_SMOOTH = 0x20000;

// The primitive calls the debug outlines and editing signs draw with, in the engine's argument
// order. Empty entries draw nothing; start-up binds them to the engine's 2D primitives.
struct TPHXGuiPrimitives {
  std::function<void(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha,
                     uint32_t FX)>
      Line;
  std::function<void(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha,
                     uint32_t FX)>
      Rect;
  std::function<void(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha,
                     uint16_t Quality, uint32_t FX)>
      Circle;
};
TPHXGuiPrimitives& GuiPrimitives();

// ---- hit polygons -----------------------------------------------------------------------------

// A list of points used as a hit shape; the block always holds exactly the point count, except
// after Delete, which keeps it.
class TPHXGuiPolygon {
 public:
  TPHXGuiPolygon() = default;
  virtual ~TPHXGuiPolygon() = default;
  TPHXGuiPolygon(const TPHXGuiPolygon&) = delete;
  TPHXGuiPolygon& operator=(const TPHXGuiPolygon&) = delete;

  int32_t GetSize() const { return FSize; }
  // Reallocates to exactly AValue points; new points are not set.
  void SetSize(int32_t AValue);
  void Clear();
  void Add(const TVector2f& Point);
  void Add(float X, float Y) { Add(TVector2f{X, Y}); }
  // Index must lie in 0..Size-1; others are ignored.
  void Delete(int32_t Index);
  void Assign(const TPHXGuiPolygon& Shape);
  TVector2f GetPoint(int32_t Index) const { return FList[Index]; }
  const TVector2f* GetList() const { return FList.get(); }
  FastGEO::TPolygon2D GetPolygon2D() const;

  void Translate(const TVector2f& Vector);
  void Transform(const TMatrix4f& Matrix);
  // Even-odd rule: left and top edges of a rectangle inside, right and bottom outside.
  bool PointInside(const TVector2f& Point) const;

  void CreateBox(float Width, float Height);
  void CreateCircle(float Radius, int32_t NumVertices);
  // The middle of the points' bounding box.
  TVector2f GetCenter() const;
  // A red outline when there are at least three points.
  void Draw() const;

  // Int32 count, then X, Y pairs of float32.
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);

 private:
  int32_t FSize = 0;
  std::unique_ptr<TVector2f[]> FList;
};

// ---- pivots -----------------------------------------------------------------------------------

// Editing signs of pivots are drawn only while this is set; nothing sets it.
extern bool TabDown;

class TPivot {
 public:
  TPivot() = default;
  virtual ~TPivot() = default;

  int32_t GetX() const { return FX; }
  int32_t GetY() const { return FY; }
  bool GetCenter() const { return FCenter; }
  void SetX(int32_t Value) { FX = Value; }
  void SetY(int32_t Value) { FY = Value; }
  void SetCenter(bool Value) { FCenter = Value; }

  // X, Y as Int32, then the centre flag as a byte.
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void Draw(float ALeft, float ATop) const;

 private:
  int32_t FX = 0;
  bool FCenter = true;
  int32_t FY = 0;
};

}  // namespace phxGuiEngine
