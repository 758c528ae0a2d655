/*
 * Provides vector arithmetic, 4x4 matrix builders and products, integer helpers, rectangle tests
 * and two 256-entry sine and cosine tables. Matrices are 16 floats in column-major order, with
 * element (row, column) at column * 4 + row and the translation in elements 12 to 14. Each builder
 * starts from Matrix_Identity or Matrix_Zero and sets only the entries that differ. The rotation
 * builders convert degrees to radians in double before narrowing to float. The tables are module
 * state and hold zeros until InitSinCosTable fills them.
 */
#include "DevuredLib/phxMath.h"

#include <cmath>

namespace phxMath {

namespace {

// Degrees to radians: 90 degrees becomes pi/2.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

float SinTable[256];
float CosTable[256];

struct SinCos {
  float s, c;
};

// Cosine of 90 degrees comes out near 6e-17 rather than exactly 0, so right-angle rotations keep
// tiny off-axis terms.
SinCos AngleSinCos(float degrees) {
  double r = static_cast<double>(degrees) * kDegToRad;
  return {static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))};
}

// Element (row, column) of a column-major matrix.
inline float At(const TMatrix4f& m, int row, int column) { return m[column * 4 + row]; }

}  // namespace

TVector2f Normalize(const TVector2f& Vector) {
  float magnitude = std::sqrt(Vector.X * Vector.X + Vector.Y * Vector.Y);
  // A zero vector is returned unchanged instead of dividing into NaN.
  if (magnitude == 0) return Vector;
  return {Vector.X / magnitude, Vector.Y / magnitude};
}

float Magnitude(const TVector3f& Vector) {
  return std::sqrt(Vector.X * Vector.X + Vector.Y * Vector.Y + Vector.Z * Vector.Z);
}

TVector3f Normalize(const TVector3f& Vector) {
  float magnitude = Magnitude(Vector);
  if (magnitude == 0) return Vector;
  // One division then three multiplications; the result can differ in the last bit from dividing
  // each component.
  float inverse = 1.0f / magnitude;
  return {Vector.X * inverse, Vector.Y * inverse, Vector.Z * inverse};
}

TVector3f VectorAdd(const TVector3f& V1, const TVector3f& V2) {
  return {V1.X + V2.X, V1.Y + V2.Y, V1.Z + V2.Z};
}

TVector3f VectorSub(const TVector3f& V1, const TVector3f& V2) {
  return {V1.X - V2.X, V1.Y - V2.Y, V1.Z - V2.Z};
}

TVector3f VectorMul(const TVector3f& V1, float Scalar) {
  return {V1.X * Scalar, V1.Y * Scalar, V1.Z * Scalar};
}

// For example, (1,0,0) crossed with (0,1,0) gives (0,0,1).
TVector3f VectorCross(const TVector3f& V1, const TVector3f& V2) {
  return {V1.Y * V2.Z - V1.Z * V2.Y, V1.Z * V2.X - V1.X * V2.Z, V1.X * V2.Y - V1.Y * V2.X};
}

TMatrix4f Matrix_Translation(const TVector3f& Translation) {
  TMatrix4f m = Matrix_Identity;
  m[12] = Translation.X;
  m[13] = Translation.Y;
  m[14] = Translation.Z;
  return m;
}

TMatrix4f Matrix_Scale(float X, float Y, float Z) {
  // Only the diagonal is set; m[15] = 1 keeps the homogeneous coordinate of transformed points.
  TMatrix4f m = Matrix_Zero;
  m[0] = X;
  m[5] = Y;
  m[10] = Z;
  m[15] = 1;
  return m;
}

TMatrix4f Matrix_RotationX(float Angle) {
  SinCos a = AngleSinCos(Angle);
  TMatrix4f m = Matrix_Identity;
  // Element 6 is row 2 of column 1, so Matrix_Rotate turns (0,1,0) by 90 degrees into about
  // (0,0,1).
  m[5] = a.c;
  m[6] = a.s;
  m[9] = -a.s;
  m[10] = a.c;
  return m;
}

TMatrix4f Matrix_RotationY(float Angle) {
  SinCos a = AngleSinCos(Angle);
  TMatrix4f m = Matrix_Identity;
  m[0] = a.c;
  m[2] = -a.s;
  m[8] = a.s;
  m[10] = a.c;
  return m;
}

TMatrix4f Matrix_RotationZ(float Angle) {
  SinCos a = AngleSinCos(Angle);
  TMatrix4f m = Matrix_Identity;
  m[0] = a.c;
  m[1] = a.s;
  m[4] = -a.s;
  m[5] = a.c;
  return m;
}

TMatrix4f Matrix_Rotation(const TVector3f& Angles) {
  SinCos x = AngleSinCos(Angles.X), y = AngleSinCos(Angles.Y), z = AngleSinCos(Angles.Z);
  // The entries equal Matrix_RotationZ times Matrix_RotationY times Matrix_RotationX, up to
  // rounding, so the X rotation applies first.
  TMatrix4f m = Matrix_Identity;
  m[0] = y.c * z.c;
  m[1] = y.c * z.s;
  m[2] = -y.s;
  m[4] = x.s * y.s * z.c - x.c * z.s;
  m[5] = x.s * y.s * z.s + x.c * z.c;
  m[6] = x.s * y.c;
  m[8] = x.c * y.s * z.c + x.s * z.s;
  m[9] = x.c * y.s * z.s - x.s * z.c;
  m[10] = x.c * y.c;
  return m;
}

TMatrix4f Matrix_LoadOrthographic(float Left, float Right, float Bottom, float Top, float zNear, float zFar) {
  TMatrix4f m = Matrix_Identity;
  // For Left 0 and Right 640, m[0] is 2/640 and m[12] is -1, so x = 0 maps to -1 and x = 640 maps
  // to 1.
  m[0] = 2 / (Right - Left);
  m[5] = 2 / (Top - Bottom);
  m[10] = 2 / (zFar - zNear);
  m[12] = -(Right + Left) / (Right - Left);
  m[13] = -(Top + Bottom) / (Top - Bottom);
  m[14] = -(zFar + zNear) / (zFar - zNear);
  return m;
}

TMatrix4f Matrix_Multiply(const TMatrix4f& M1, const TMatrix4f& M2) {
  TMatrix4f r = Matrix_Zero;
  // Only the upper 3x3 block is multiplied; the bottom row keeps the zeros of Matrix_Zero apart
  // from r[15].
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      r[column * 4 + row] = At(M1, row, 0) * At(M2, 0, column) + At(M1, row, 1) * At(M2, 1, column) +
                            At(M1, row, 2) * At(M2, 2, column);
    }
    // M2's translation is passed through M1's 3x3 block before M1's own translation is added, so
    // M1 moves whatever M2 has placed.
    r[12 + row] = At(M1, row, 0) * M2[12] + At(M1, row, 1) * M2[13] + At(M1, row, 2) * M2[14] + M1[12 + row];
  }
  r[15] = 1;
  return r;
}

TMatrix4f Matrix_Multiply(const TMatrix4f& M1, const TMatrix4f& M2, const TMatrix4f& M3) {
  return Matrix_Multiply(Matrix_Multiply(M1, M2), M3);
}

// Treats v as a point and adds the translation; Matrix_Rotate leaves it out, for directions.
TVector3f Matrix_Transform(const TMatrix4f& m, const TVector3f& v) {
  return {m[0] * v.X + m[4] * v.Y + m[8] * v.Z + m[12], m[1] * v.X + m[5] * v.Y + m[9] * v.Z + m[13],
          m[2] * v.X + m[6] * v.Y + m[10] * v.Z + m[14]};
}

TVector3f Matrix_Rotate(const TMatrix4f& m, const TVector3f& v) {
  return {m[0] * v.X + m[4] * v.Y + m[8] * v.Z, m[1] * v.X + m[5] * v.Y + m[9] * v.Z,
          m[2] * v.X + m[6] * v.Y + m[10] * v.Z};
}

TVector2f Matrix_TransformInv(const TMatrix4f& m, const TVector2f& v) {
  float dx = v.X - m[12];
  float dy = v.Y - m[13];
  // Subtracts the translation, then multiplies by the transpose of the upper-left 2x2 block, which
  // is its inverse for a pure rotation.
  return {dx * m[0] + dy * m[1], dx * m[4] + dy * m[5]};
}

int32_t Max(int32_t A, int32_t B) { return A > B ? A : B; }
int32_t Min(int32_t A, int32_t B) { return A < B ? A : B; }

// The result can be negative: (4,-6) gives -2 and (-4,6) gives 2. Any (A,0) returns A unchanged,
// and (0,0) gives 0.
int32_t GreatestCommonDivisior(int32_t A, int32_t B) {
  while (B != 0) {
    // The remainder of INT32_MIN by -1 overflows; its value is 0.
    int32_t remainder = (B == -1) ? 0 : A % B;
    A = B;
    B = remainder;
  }
  return A;
}

bool PointInRect(const TVector2f& P, const TRectf& R) { return PointInRect(P.X, P.Y, R); }

bool PointInRect(float X, float Y, const TRectf& R) {
  // For a rectangle from 0 to 10, X = 0 lies inside and X = 10 lies outside.
  return R.Left <= X && X < R.Right && R.Top <= Y && Y < R.Bottom;
}

bool PointInRect(int32_t X, int32_t Y, const TRecti& R) {
  return R.Left <= X && X < R.Right && R.Top <= Y && Y < R.Bottom;
}

bool OverlapRect(const TRectf& A, const TRectf& B) {
  return A.Left < B.Right && A.Right > B.Left && A.Top < B.Bottom && A.Bottom > B.Top;
}

void InitSinCosTable() {
  // The angle is accumulated in a single, as the tables were always built.
  float angle = 0;
  for (int i = 0; i < 256; ++i) {
    SinTable[i] = std::sin(angle);
    CosTable[i] = std::cos(angle);
    // Each step is added to the running single, so rounding accumulates and later entries stray
    // slightly from the exact multiple.
    angle += 0.024543693f;
  }
}

// The mask wraps any index, so 256 reads entry 0 and -1 reads entry 255.
float SinTableEntry(int Index) { return SinTable[Index & 255]; }
float CosTableEntry(int Index) { return CosTable[Index & 255]; }

}  // namespace phxMath
