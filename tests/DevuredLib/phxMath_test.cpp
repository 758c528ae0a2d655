/*
 * Checks the value records and helpers of phxMath and FastGEO against hand-worked numbers. These
 * cover rectangle layout, colour packing, vectors, matrix products and projection, rectangle hit
 * tests, and the sine tables. FastGEO's segment and polygon intersection, epsilon comparison and
 * table set-up are also checked. Tables are filled by InitSinCosTable or Initialize before they
 * are read, and Finalize empties them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxMath.h"

using namespace phxMath;

// Rectf takes left, top, right, bottom but stores Left, Right, Top, Bottom. Boundsi and BoundsF
// take x, y, width, height, so Right = 5 + 10 and Bottom = 6 + 20.
TEST(PhxTypes_Records, RectangleMemoryOrderIsLeftRightTopBottom) {
  TRectf r = Rectf(10, 20, 30, 40);
  float raw[4];
  std::memcpy(raw, &r, sizeof raw);
  EXPECT_EQ(raw[0], 10);
  EXPECT_EQ(raw[1], 30);
  EXPECT_EQ(raw[2], 20);
  EXPECT_EQ(raw[3], 40);
  TRecti b = Boundsi(5, 6, 10, 20);
  EXPECT_EQ(b.Right, 15);
  EXPECT_EQ(b.Bottom, 26);
  TRectf bf = BoundsF(1, 2, 3, 4);
  EXPECT_EQ(bf.Right, 4);
  EXPECT_EQ(bf.Bottom, 6);
}

TEST(PhxTypes_Colors, PackingTruncatesAndOrdersBytes) {
  // 0.5 * 255 = 127.5 truncates to 0x7F. ColorToRGB drops alpha and puts red high, while
  // ColorToRGBA puts red in the low byte and alpha in the high one.
  EXPECT_EQ(ColorToRGB(Color4f(1, 0.5f, 0, 0.3f)), 0xFF7F00u);
  EXPECT_EQ(ColorToRGBA(Color4f(1, 0.5f, 0, 1)), 0xFF007FFFu);
  // In the integer form, red is the low byte, so 255u is red.
  TColor4f red = Color4f(255u, 1);
  EXPECT_TRUE(SameColor(red, Color4f(1, 0, 0, 1)));
  EXPECT_EQ(ColorToRGB(red), 0xFF0000u);
  EXPECT_EQ(ColorToRGB(Color4f(0x00FF0000u, 1)), 0x0000FFu);  // blue byte of the integer
  EXPECT_TRUE(SameColor(Color4f(clrBlue, 0.5f), Color4f(0, 0, 1, 0.5f)));
  EXPECT_FALSE(SameColor(clrWhite, clrBlack));
  // 128 / 255 = 0.50196...
  EXPECT_FLOAT_EQ(clrGreen.Green, 0.50196081f);
  // Out-of-range components keep only their low 8 bits instead of misbehaving.
  EXPECT_EQ(ColorToRGB(Color4f(2, 0, 0, 1)), 0xFE0000u);
  EXPECT_EQ(ColorToRGB(Color4f(1e30f, 0, 0, 1)), 0u);
}

TEST(PhxMath_Vectors, NormalizeMagnitudeAndProducts) {
  TVector2f n2 = Normalize(Vector2f(3, 4));
  EXPECT_FLOAT_EQ(n2.X, 0.6f);
  EXPECT_FLOAT_EQ(n2.Y, 0.8f);
  // A zero vector normalizes to zero, not NaN.
  TVector2f z2 = Normalize(Vector2f_Zero);
  EXPECT_EQ(z2.X, 0);
  EXPECT_EQ(z2.Y, 0);
  TVector3f z3 = Normalize(Vector3f_Zero);
  EXPECT_EQ(z3.X, 0);
  // sqrt(4 + 9 + 36) = 7.
  EXPECT_FLOAT_EQ(Magnitude(Vector3f(2, 3, 6)), 7);
  TVector3f c = VectorCross(Vector3f_AxisX, Vector3f(0, 1, 0));
  EXPECT_EQ(c.Z, 1);
  TVector3f s = VectorSub(VectorMul(Vector3f_One, 3), Vector3f(1, 2, 3));
  EXPECT_EQ(s.X, 2);
  EXPECT_EQ(s.Y, 1);
  EXPECT_EQ(s.Z, 0);
  EXPECT_EQ(VectorAdd(Vector3f_One, Vector3f_One).Y, 2);
}

TEST(PhxMath_Matrices, ProductAppliesRightOperandFirst) {
  // Rotation first: (1,0,0) turns to (0,1,0), then the shift gives (5,7,7). Matrix_Rotate skips
  // the shift.
  TMatrix4f m = Matrix_Multiply(Matrix_Translation(Vector3f(5, 6, 7)), Matrix_RotationZ(90));
  TVector3f p = Matrix_Transform(m, Vector3f(1, 0, 0));
  EXPECT_NEAR(p.X, 5, 1e-6);
  EXPECT_NEAR(p.Y, 7, 1e-6);
  EXPECT_NEAR(p.Z, 7, 1e-6);
  TVector3f r = Matrix_Rotate(m, Vector3f(1, 0, 0));
  EXPECT_NEAR(r.X, 0, 1e-6);
  EXPECT_NEAR(r.Y, 1, 1e-6);
  // Three factors: scale first, then rotation, then translation.
  TMatrix4f m3 =
      Matrix_Multiply(Matrix_Translation(Vector3f(1, 1, 0)), Matrix_RotationZ(90), Matrix_Scale(2, 2, 2));
  // (1,0,0) scales to (2,0,0), rotates to (0,2,0) and shifts to (1,3,0). Entries 3 and 15 show the
  // bottom row stays 0, 0, 0, 1.
  TVector3f q = Matrix_Transform(m3, Vector3f(1, 0, 0));
  EXPECT_NEAR(q.X, 1, 1e-6);
  EXPECT_NEAR(q.Y, 3, 1e-6);
  EXPECT_EQ(m3[3], 0);
  EXPECT_EQ(m3[15], 1);
  // Maps (5, 7) back through m to (1, 0).
  TVector2f back = Matrix_TransformInv(m, Vector2f(p.X, p.Y));
  EXPECT_NEAR(back.X, 1, 1e-6);
  EXPECT_NEAR(back.Y, 0, 1e-6);
}

TEST(PhxMath_Matrices, RotationsAndProjection) {
  TMatrix4f combined = Matrix_Rotation(Vector3f(0, 0, 90));
  TMatrix4f z = Matrix_RotationZ(90);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(combined[i], z[i], 1e-6) << i;
  // Rotating about X by 90 sends +Y to +Z; about Y, it sends +X to -Z.
  TVector3f px = Matrix_Transform(Matrix_RotationX(90), Vector3f(0, 1, 0));
  EXPECT_NEAR(px.Z, 1, 1e-6);
  TVector3f py = Matrix_Transform(Matrix_RotationY(90), Vector3f(1, 0, 0));
  EXPECT_NEAR(py.Z, -1, 1e-6);
  TVector3f pr = Matrix_Transform(Matrix_Rotation(Vector3f(90, 0, 0)), Vector3f(0, 1, 0));
  EXPECT_NEAR(pr.Z, 1, 1e-6);
  TMatrix4f o = Matrix_LoadOrthographic(0, 800, 600, 0, -1000, 1000);
  TVector3f corner = Matrix_Transform(o, Vector3f(800, 600, 0));
  EXPECT_NEAR(corner.X, 1, 1e-6);
  EXPECT_NEAR(corner.Y, -1, 1e-6);
  // 2 / (1000 - (-1000)) = 0.001.
  EXPECT_NEAR(o[10], 0.001f, 1e-9);
}

TEST(PhxMath_Rects, EdgesAndOverlap) {
  TRectf r = Rectf(10, 20, 30, 40);
  // Left and top edges are inside, right and bottom are not, so Recti(0,0,1,1) holds only (0,0).
  EXPECT_FALSE(PointInRect(30.0f, 20.0f, r));
  EXPECT_TRUE(PointInRect(Vector2f(10, 20), r));
  EXPECT_FALSE(PointInRect(10.0f, 40.0f, r));
  EXPECT_TRUE(PointInRect(0, 0, Recti(0, 0, 1, 1)));
  EXPECT_FALSE(PointInRect(1, 0, Recti(0, 0, 1, 1)));
  // Sharing only the edge x = 30 is no overlap, while the 1 x 1 corner at (29, 39) is.
  EXPECT_FALSE(OverlapRect(r, Rectf(30, 20, 50, 40)));
  EXPECT_TRUE(OverlapRect(r, Rectf(29, 39, 50, 60)));
  EXPECT_EQ(GreatestCommonDivisior(1920, 1080), 120);
  EXPECT_EQ(GreatestCommonDivisior(7, 0), 7);
  EXPECT_EQ(Max(-3, 2), 2);
  EXPECT_EQ(Min(-3, 2), -3);
}

TEST(PhxMath_Tables, SineTableStepsByAFullTurnOver256) {
  InitSinCosTable();
  EXPECT_EQ(SinTableEntry(0), 0);
  EXPECT_NEAR(SinTableEntry(64), 1, 1e-5);
  EXPECT_NEAR(CosTableEntry(128), -1, 1e-5);
}

TEST(FastGeo_Segments, IntersectionCases) {
  struct Case {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    bool meets;
  } cases[] = {
      {0, 0, 10, 10, 0, 10, 10, 0, true},    // crossing
      {0, 0, 10, 0, 10, 0, 20, 5, true},     // touching ends
      {0, 0, 10, 0, 5, 0, 15, 0, true},      // collinear overlap
      {0, 0, 10, 0, 11, 0, 15, 0, false},    // collinear apart
      {0, 0, 10, 0, 0, 1, 10, 1, false},     // parallel
      {0, 0, 10, 10, 6, 4, 20, -10, false},  // boxes overlap, no crossing
  };
  for (const Case& c : cases) {
    // Each case is run with the segments swapped as well, so the answer must not depend on order.
    // In the last case, y = x meets the second line at (5, 5), which is short of its start at x =
    // 6.
    EXPECT_EQ(FastGEO::Intersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.meets)
        << c.x3 << "," << c.y3;
    EXPECT_EQ(FastGEO::Intersect(c.x3, c.y3, c.x4, c.y4, c.x1, c.y1, c.x2, c.y2), c.meets);
  }
}

TEST(FastGeo_Polygons, PointInsideAndPolygonIntersection) {
  FastGEO::TPolygon2D square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(FastGEO::PointInPolygon(5, 5, square));
  EXPECT_FALSE(FastGEO::PointInPolygon(15, 5, square));
  // A vertex counts as inside, but a two-point polygon contains nothing.
  EXPECT_TRUE(FastGEO::PointInPolygon(0, 0, square));
  FastGEO::TPolygon2D two{{0, 0}, {10, 10}};
  EXPECT_FALSE(FastGEO::PointInPolygon(5, 5, two));
  EXPECT_FALSE(FastGEO::Intersect(two, square));
  FastGEO::TPolygon2D shifted{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  EXPECT_TRUE(FastGEO::Intersect(square, shifted));
  FastGEO::TPolygon2D inner{{2, 2}, {3, 2}, {3, 3}};
  EXPECT_FALSE(FastGEO::Intersect(square, inner));  // edges only: containment is not meeting
  EXPECT_DOUBLE_EQ(FastGEO::Distance(0, 0, 3, 4), 5);
}

TEST(FastGeo_Numbers, EpsilonAndTables) {
  // A gap of 1e-13 is within the default tolerance; the third argument sets the tolerance to 0.1,
  // which 0.5 exceeds.
  EXPECT_FALSE(FastGEO::NotEqual(1, 1 + 1e-13));
  EXPECT_TRUE(FastGEO::NotEqual(1, 1.1));
  EXPECT_TRUE(FastGEO::NotEqual(1, 1.5, 0.1));
  EXPECT_EQ(FastGEO::CalculateSystemEpsilon(), std::ldexp(1.0, -53));
  FastGEO::Initialize();
  // One entry per degree, so TanTable[45] is tan 45° = 1.
  EXPECT_EQ(FastGEO::SinTable.size(), 360u);
  EXPECT_NEAR(FastGEO::TanTable[45], 1, 1e-12);
  EXPECT_EQ(FastGEO::MinimumY, -1e300);
  FastGEO::Finalize();
  EXPECT_TRUE(FastGEO::CosTable.empty());
}
