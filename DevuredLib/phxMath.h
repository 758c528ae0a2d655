#pragma once
// Vector, matrix, integer and rectangle routines over the value types. Angles are in degrees.
#include <algorithm>
#include <cstdint>

#include "DevuredLib/phxTypes.h"

namespace phxMath {

using namespace phxTypes;

TVector2f Normalize(const TVector2f& Vector);
float Magnitude(const TVector3f& Vector);
TVector3f Normalize(const TVector3f& Vector);
TVector3f VectorAdd(const TVector3f& V1, const TVector3f& V2);
TVector3f VectorSub(const TVector3f& V1, const TVector3f& V2);
TVector3f VectorMul(const TVector3f& V1, float Scalar);
TVector3f VectorCross(const TVector3f& V1, const TVector3f& V2);

TMatrix4f Matrix_Translation(const TVector3f& Translation);
TMatrix4f Matrix_Scale(float X, float Y, float Z);
TMatrix4f Matrix_RotationX(float Angle);
TMatrix4f Matrix_RotationY(float Angle);
TMatrix4f Matrix_RotationZ(float Angle);
TMatrix4f Matrix_Rotation(const TVector3f& Angles);
TMatrix4f Matrix_LoadOrthographic(float Left, float Right, float Bottom, float Top, float zNear, float zFar);
// Affine products: the fourth rows of the inputs are ignored; the last argument applies first.
TMatrix4f Matrix_Multiply(const TMatrix4f& M1, const TMatrix4f& M2);
TMatrix4f Matrix_Multiply(const TMatrix4f& M1, const TMatrix4f& M2, const TMatrix4f& M3);
TVector3f Matrix_Transform(const TMatrix4f& Matrix, const TVector3f& Vector);
TVector3f Matrix_Rotate(const TMatrix4f& Matrix, const TVector3f& Vector);
// Back through a rotation-and-translation matrix (exact only without scale).
TVector2f Matrix_TransformInv(const TMatrix4f& Matrix, const TVector2f& Vector);

int32_t Max(int32_t A, int32_t B);
int32_t Min(int32_t A, int32_t B);
int32_t GreatestCommonDivisior(int32_t A, int32_t B);

// A place or size on a picture as a file gives it (image patterns and tags, skin rectangles, font
// glyphs and metrics). A value far beyond any texture marks a damaged file and is kept at that far
// bound, so that the sums drawing and text layout make of places and sizes stay defined.
inline constexpr int32_t FAR_COORDINATE = 1 << 20;
inline int32_t KeptCoordinate(int32_t Value) { return std::clamp(Value, -FAR_COORDINATE, FAR_COORDINATE); }

// Left and top edges inside, right and bottom edges outside.
bool PointInRect(const TVector2f& P, const TRectf& R);
bool PointInRect(float X, float Y, const TRectf& R);
bool PointInRect(int32_t X, int32_t Y, const TRecti& R);
// Rectangles that only touch do not overlap.
bool OverlapRect(const TRectf& A, const TRectf& B);

// Fills the module's sine and cosine tables (256 entries each); nothing reads them.
void InitSinCosTable();
float SinTableEntry(int Index);
float CosTableEntry(int Index);

}  // namespace phxMath
