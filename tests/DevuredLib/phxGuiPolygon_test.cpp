/*
 * Checks `TPHXGuiPolygon` hit testing, its shape builders, point editing, transforms and stream
 * layout. It also checks `TPivot`'s stream layout and drawing. Drawing is observed through
 * `EngineLinkHooks`, whose Line, Rect and Circle callbacks record each call as a string. Expected
 * stream bytes are raw float copies or explicit byte lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "platform/exception.h"
#include "tests/DevuredLib/engine_link_hooks.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"

using namespace phxGuiEngine;

namespace {

using phxGuiBytes::Bytes;

// `memcpy` copies the float's 4 bytes in host order, matching the raw floats the polygon stream is
// expected to hold.
std::string FloatBytes(float f) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &f, 4);
  return s;
}

}  // namespace

// The left and top edges count as inside and the right and bottom edges do not: x 0 is in, x 10 is
// out, and -0.01 is out. A polygon with no points is never hit.
TEST(PhxGuiPolygon_Hit, BoxEdgesAndEmptyShape) {
  TPHXGuiPolygon box;
  box.CreateBox(10, 10);
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {{0, 5, true},   {5, 0, true},       {5, 5, true},        {10, 5, false},
               {5, 10, false}, {-0.01f, 5, false}, {9.99f, 9.99f, true}};
  for (const Case& c : cases) EXPECT_EQ(box.PointInside({c.x, c.y}), c.inside) << c.x << "," << c.y;
  TPHXGuiPolygon empty;
  EXPECT_FALSE(empty.PointInside({0, 0}));
}

// An index outside the points is refused, never read past the block (a deleted point's place
// included: Delete keeps the block).
TEST(PhxGuiPolygon_Shapes, GetPointChecksItsIndex) {
  // After `Delete(2)` the size is 2, so index 2 below is the deleted point's place.
  TPHXGuiPolygon tri;
  tri.Add(0, 0);
  tri.Add(10, 0);
  tri.Add(0, 10);
  tri.Delete(2);
  EXPECT_EQ(tri.GetPoint(1).X, 10);
  for (int32_t index : {-1, 2, 3, 1000000}) {
    EXPECT_THROW(tri.GetPoint(index), platform::Exception) << index;
  }
  // A default polygon has no points, so even index 0 is refused.
  EXPECT_THROW(TPHXGuiPolygon().GetPoint(0), platform::Exception);
}

TEST(PhxGuiPolygon_Hit, TriangleAndTransform) {
  TPHXGuiPolygon tri;
  tri.Add(0, 0);
  tri.Add(10, 0);
  tri.Add(0, 10);
  EXPECT_TRUE(tri.PointInside({2, 2}));
  // (8, 8) lies beyond the hypotenuse x + y = 10, so it is outside.
  EXPECT_FALSE(tri.PointInside({8, 8}));
  // Rotate 90 degrees about the origin, then move by (100, 0).
  TMatrix4f m = Matrix_RotationZ(90);
  // Element 12 carries the x move, applied after the rotation as the expected points show.
  m[12] = 100;
  tri.Transform(m);
  // Point 1 (10, 0) rotates to (0, 10), then moves to (100, 10).
  EXPECT_NEAR(tri.GetPoint(1).X, 100, 1e-4);
  EXPECT_NEAR(tri.GetPoint(1).Y, 10, 1e-4);
  tri.Translate({1, 2});
  // Point 0 (0, 0) becomes (100, 0) after the transform, then (101, 2) after adding (1, 2).
  EXPECT_NEAR(tri.GetPoint(0).X, 101, 1e-4);
  EXPECT_NEAR(tri.GetPoint(0).Y, 2, 1e-4);
}

TEST(PhxGuiPolygon_Shapes, CircleCentreAndEditing) {
  TPHXGuiPolygon circle;
  // Four points on radius 10 start at 45 degrees and go counter-clockwise, so each coordinate is
  // plus or minus 10 / sqrt(2), about 7.07.
  circle.CreateCircle(10, 4);
  ASSERT_EQ(circle.GetSize(), 4);
  const float d = 10 / std::sqrt(2.0f);
  const TVector2f expected[] = {{d, d}, {-d, d}, {-d, -d}, {d, -d}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(circle.GetPoint(i).X, expected[i].X, 1e-4) << i;
    EXPECT_NEAR(circle.GetPoint(i).Y, expected[i].Y, 1e-4) << i;
  }
  TPHXGuiPolygon two;
  two.Add(-4, -2);
  two.Add(-2, -6);
  // For these two points the centre is their midpoint: (-4 + -2) / 2 = -3 and (-2 + -6) / 2 = -4.
  EXPECT_FLOAT_EQ(two.GetCenter().X, -3);
  EXPECT_FLOAT_EQ(two.GetCenter().Y, -4);

  two.Add(7, 8);
  // Deleting the first point shifts the rest down, leaving (-2, -6) and (7, 8).
  two.Delete(0);
  ASSERT_EQ(two.GetSize(), 2);
  EXPECT_FLOAT_EQ(two.GetPoint(0).X, -2);
  EXPECT_FLOAT_EQ(two.GetPoint(1).Y, 8);
  two.Delete(5);  // out of range: ignored
  EXPECT_EQ(two.GetSize(), 2);

  TPHXGuiPolygon copy;
  copy.Assign(circle);
  EXPECT_EQ(copy.GetSize(), 4);
  // `Assign` copies the points, and `GetPolygon2D` exposes them with lower-case x and y.
  EXPECT_EQ(copy.GetPolygon2D()[2].x, circle.GetPoint(2).X);
  copy.Clear();
  EXPECT_EQ(copy.GetSize(), 0);
}

TEST(PhxGuiPolygon_Stream, BytesAndRoundTrip) {
  TPHXGuiPolygon p;
  p.Add(1.5f, -2);
  TMemoryStream s;
  p.SaveToStream(s);
  // The layout is a 4-byte point count, then X and Y as raw floats for each point; an empty
  // polygon writes the count alone.
  EXPECT_EQ(s.ToString(), Bytes({1, 0, 0, 0}) + FloatBytes(1.5f) + FloatBytes(-2));

  TPHXGuiPolygon empty;
  TMemoryStream e;
  empty.SaveToStream(e);
  EXPECT_EQ(e.ToString(), Bytes({0, 0, 0, 0}));

  testing_support::TempDir dir;
  p.Add(0.1f, 1e7f);
  p.SaveToFile(dir.file("shape.bin"));
  TPHXGuiPolygon back;
  back.LoadFromFile(dir.file("shape.bin"));
  ASSERT_EQ(back.GetSize(), 2);
  // Exact float equality holds because the file keeps the raw bits.
  EXPECT_EQ(back.GetPoint(1).X, 0.1f);
  EXPECT_EQ(back.GetPoint(1).Y, 1e7f);

  // A count the stream cannot hold is refused before anything is allocated.
  TBytesStream bad(Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_THROW(back.LoadFromStream(bad), EReadError);
}

TEST(PhxGuiPivot_Stream, CentreByteLast) {
  TPivot pivot;
  // A new pivot starts at X 0 with its centre flag set.
  EXPECT_EQ(pivot.GetX(), 0);
  EXPECT_TRUE(pivot.GetCenter());
  pivot.SetX(-2);
  pivot.SetY(3);
  pivot.SetCenter(false);
  TMemoryStream s;
  pivot.SaveToStream(s);
  // X -2 and Y 3 take four bytes each, and the centre flag is the single final byte (0 for false).
  EXPECT_EQ(s.ToString(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0}));
  // Rewinding is needed because the save leaves the position at the end.
  s.SetPosition(0);
  TPivot back;
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetX(), -2);
  EXPECT_EQ(back.GetY(), 3);
  EXPECT_FALSE(back.GetCenter());
}

TEST(PhxGuiPivot_Draw, SignsOnlyWhileTabDownAndOutlines) {
  std::vector<std::string> calls;
  engine_link_hooks::EngineLinkHooks link;
  // Each hook turns its call into a short string so the order and arguments can be compared.
  link.Line = [&](float x1, float y1, float x2, float y2, uint32_t c, uint8_t, uint32_t) {
    calls.push_back("L" + std::to_string(int(x1)) + "," + std::to_string(int(y1)) + ">" +
                    std::to_string(int(x2)) + "," + std::to_string(int(y2)) + ":" + std::to_string(c));
  };
  link.Rect = [&](float x, float y, float, float, uint32_t c, uint8_t, uint32_t fx) {
    calls.push_back("R" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ":" + std::to_string(c) +
                    "/" + std::to_string(fx));
  };
  link.Circle = [&](float, float, float r, uint32_t, uint8_t, uint16_t q, uint32_t) {
    calls.push_back("C" + std::to_string(int(r)) + "/" + std::to_string(q));
  };
  TPivot pivot;
  pivot.SetX(10);
  pivot.Draw(100, 50);
  // Without the global `TabDown` set, the pivot draws nothing.
  EXPECT_TRUE(calls.empty());
  TabDown = true;
  pivot.Draw(100, 50);
  // Cleared again at once so later tests do not draw pivots.
  TabDown = false;
  ASSERT_EQ(calls.size(), 7u);
  // Of the seven calls, only the first two circles and the rects at positions 2 and 6 are checked.
  EXPECT_EQ(calls[0], "C20/32");
  EXPECT_EQ(calls[1], "C4/32");
  EXPECT_EQ(calls[2], "R106,20:16711680/65536");
  EXPECT_EQ(calls[6], "R80,46:16776960/65536");

  calls.clear();
  TPHXGuiPolygon p;
  p.Add(0, 0);
  p.Add(4, 0);
  p.Draw();
  EXPECT_TRUE(calls.empty());  // fewer than three points
  p.Add(4, 4);
  p.Draw();
  // The outline is closed: the third line runs from the last point back to the first.
  EXPECT_EQ(calls, (std::vector<std::string>{"L0,0>4,0:16711680", "L4,0>4,4:16711680", "L4,4>0,0:16711680"}));
}
