/*
 * Keeps a polygon as a counted array of 2D points and provides geometry on it: box and circle
 * builders, translation and matrix transforms, hit-testing, the bounding-box center, outline
 * drawing and binary persistence. SetSize is the only allocator, so Add, Assign, CreateBox,
 * CreateCircle and LoadFromStream all resize through it before writing points. TPivot is a small
 * serialized point with a flag, drawn as a marker only while the global TabDown is set.
 */
#include "DevuredLib/phxGuiEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_file.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_timers.h"
#include "platform/exception.h"
#include "platform/rounding.h"

namespace phxGuiEngine {

// ---- TPHXGuiPolygon ---------------------------------------------------------------------------

void TPHXGuiPolygon::SetSize(int32_t AValue) {
  // Negative sizes clamp to zero. Each change allocates a new block and keeps the first min(old,
  // new) points; growing from 3 to 5 keeps points 0..2 and leaves 3..4 for the caller to fill.
  if (AValue < 0) AValue = 0;
  if (AValue == FSize) return;
  std::unique_ptr<TVector2f[]> block;
  if (AValue > 0) {
    block.reset(new TVector2f[static_cast<size_t>(AValue)]);
    std::copy(FList.get(), FList.get() + std::min(FSize, AValue), block.get());
  }
  // Size zero leaves no block at all.
  FList = std::move(block);
  FSize = AValue;
}

void TPHXGuiPolygon::Clear() {
  FSize = 0;
  FList.reset();
}

void TPHXGuiPolygon::Add(const TVector2f& Point) {
  // Each Add reallocates and copies the whole array.
  SetSize(FSize + 1);
  FList[FSize - 1] = Point;
}

void TPHXGuiPolygon::Delete(int32_t Index) {
  // Out-of-range indexes are ignored. Later points shift left by one; the block keeps its size and
  // only the count shrinks.
  if (Index < 0 || Index >= FSize) return;
  std::copy(FList.get() + Index + 1, FList.get() + FSize, FList.get() + Index);
  --FSize;
}

TVector2f TPHXGuiPolygon::GetPoint(int32_t Index) const {
  if (Index < 0 || Index >= FSize) {
    throw platform::Exception("List index out of bounds (" + std::to_string(Index) + ")");
  }
  return FList[Index];
}

void TPHXGuiPolygon::Assign(const TPHXGuiPolygon& Shape) {
  if (&Shape == this) return;
  SetSize(Shape.FSize);
  std::copy(Shape.FList.get(), Shape.FList.get() + Shape.FSize, FList.get());
}

FastGEO::TPolygon2D TPHXGuiPolygon::GetPolygon2D() const {
  FastGEO::TPolygon2D result(static_cast<size_t>(FSize));
  for (int32_t i = 0; i < FSize; ++i) result[i] = {FList[i].X, FList[i].Y};
  return result;
}

void TPHXGuiPolygon::Translate(const TVector2f& Vector) {
  for (int32_t i = 0; i < FSize; ++i) {
    FList[i].X += Vector.X;
    FList[i].Y += Vector.Y;
  }
}

void TPHXGuiPolygon::Transform(const TMatrix4f& Matrix) {
  for (int32_t i = 0; i < FSize; ++i) {
    TVector2f p = FList[i];
    // Applies the 2D part of a 4x4 matrix: elements 0, 1, 4 and 5 as the linear part and 12, 13 as
    // the translation. The point is copied first so the new Y uses the original X.
    FList[i].X = p.X * Matrix[0] + p.Y * Matrix[4] + Matrix[12];
    FList[i].Y = p.X * Matrix[1] + p.Y * Matrix[5] + Matrix[13];
  }
}

bool TPHXGuiPolygon::PointInside(const TVector2f& Point) const {
  // Even-odd ray test: each edge crossed by a rightward ray from the point flips the result. The
  // half-open Y test counts a shared vertex once and skips horizontal edges, so the divisor is
  // never zero. For the box (0,0)-(10,10) and point (5,5), only the edge at X=10 is crossed, so
  // the point is inside. An empty polygon gives false.
  bool inside = false;
  int32_t j = FSize - 1;
  for (int32_t i = 0; i < FSize; j = i++) {
    const TVector2f& pi = FList[i];
    const TVector2f& pj = FList[j];
    bool counts = (pi.Y <= Point.Y && Point.Y < pj.Y) || (pj.Y <= Point.Y && Point.Y < pi.Y);
    if (counts && Point.X < pi.X + (pj.X - pi.X) * (Point.Y - pi.Y) / (pj.Y - pi.Y)) {
      inside = !inside;
    }
  }
  return inside;
}

void TPHXGuiPolygon::CreateBox(float Width, float Height) {
  SetSize(4);
  FList[0] = {0, 0};
  FList[1] = {Width, 0};
  FList[2] = {Width, Height};
  FList[3] = {0, Height};
}

void TPHXGuiPolygon::CreateCircle(float Radius, int32_t NumVertices) {
  SetSize(NumVertices);
  // SetSize has already clamped a size below one to an empty polygon.
  if (NumVertices < 1) return;
  const float step = static_cast<float>(2 * M_PI / NumVertices);
  // Vertices start half a step past angle zero; with 4 vertices they sit at 45, 135, 225 and 315
  // degrees and form an axis-aligned square.
  float angle = static_cast<float>(M_PI / NumVertices);
  for (int32_t k = 0; k < NumVertices; ++k) {
    FList[k] = {Radius * std::cos(angle), Radius * std::sin(angle)};
    angle += step;
  }
}

TVector2f TPHXGuiPolygon::GetCenter() const {
  // Returns the center of the bounding box, not the mean of the points. An empty polygon gives the
  // origin.
  if (FSize == 0) return {0, 0};
  TVector2f lo = FList[0], hi = FList[0];
  for (int32_t i = 1; i < FSize; ++i) {
    lo.X = std::min(lo.X, FList[i].X);
    lo.Y = std::min(lo.Y, FList[i].Y);
    hi.X = std::max(hi.X, FList[i].X);
    hi.Y = std::max(hi.Y, FList[i].Y);
  }
  return {(lo.X + hi.X) / 2, (lo.Y + hi.Y) / 2};
}

void TPHXGuiPolygon::Draw() const {
  // Needs at least three points; the last point is joined back to the first.
  if (FSize < 3) return;
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  for (int32_t i = 0; i < FSize; ++i) {
    const TVector2f& a = FList[i];
    const TVector2f& b = FList[(i + 1) % FSize];
    engine.DrawLine(a.X, a.Y, b.X, b.Y, 0xFF0000, 255, 0);
  }
}

void TPHXGuiPolygon::SaveToStream(TStream& Stream) const {
  // Written as an int32 count followed by the raw point structs.
  Stream.WriteValue<int32_t>(FSize);
  Stream.WriteBuffer(FList.get(), static_cast<int64_t>(sizeof(TVector2f)) * FSize);
}

void TPHXGuiPolygon::LoadFromStream(TStream& Stream) {
  int32_t count = Stream.ReadValue<int32_t>();
  // The count is checked against the stream before anything is allocated.
  CheckStreamCount(Stream, count, sizeof(TVector2f), "polygon point");
  SetSize(count);
  Stream.ReadBuffer(FList.get(), static_cast<int64_t>(sizeof(TVector2f)) * count);
}

void TPHXGuiPolygon::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXGuiPolygon::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyNone, [this](TStream& file) { LoadFromStream(file); });
}

// ---- TPivot -----------------------------------------------------------------------------------

bool TabDown = false;

void TPivot::SaveToStream(TStream& Stream) const {
  // Written as X and Y as int32, then the center flag as one byte.
  Stream.WriteValue<int32_t>(FX);
  Stream.WriteValue<int32_t>(FY);
  Stream.WriteValue<uint8_t>(FCenter ? 1 : 0);
}

void TPivot::LoadFromStream(TStream& Stream) {
  FX = Stream.ReadValue<int32_t>();
  FY = Stream.ReadValue<int32_t>();
  FCenter = Stream.ReadValue<uint8_t>() != 0;
}

void TPivot::Draw(float ALeft, float ATop) const {
  // Drawn only while the global TabDown flag is set: a ring, a filled center dot, and small
  // squares at fixed offsets around it.
  if (!TabDown) return;
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  const float x = ALeft + FX, y = ATop + FY;
  engine.DrawCircle(x, y, 20, 0x7FFF00, 255, 32, PR2D_SMOOTH);
  engine.DrawCircle(x, y, 4, 0x7FFF00, 255, 32, PR2D_FILL);
  const struct {
    float dx, dy;
    uint32_t color;
  } marks[] = {
      {-4, -30, 0xFF0000}, {22, -4, 0xFF0000}, {-7, 22, 0xFF0000}, {3, 22, 0xFF0000}, {-30, -4, 0xFFFF00}};
  for (const auto& m : marks) engine.DrawRect(x + m.dx, y + m.dy, 8, 8, m.color, 255, PR2D_FILL);
}

}  // namespace phxGuiEngine
