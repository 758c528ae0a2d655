/*
 * Tests segments and polygons for contact in doubles: each segment pair is first rejected axis by
 * axis on its bounding ranges, then solved for where the two lines cross, and the polygon tests
 * reuse that test edge by edge.
 */
#include "DevuredLib/FastGEO.h"

#include <algorithm>
#include <cmath>

namespace FastGEO {

std::vector<double> SinTable, CosTable, TanTable;
double SystemEpsilon = 0;
double MaximumX = 0, MaximumY = 0, MaximumZ = 0, MinimumX = 0, MinimumY = 0, MinimumZ = 0;

namespace {

// One axis of the bounding-box rejection: A = p2 - p1 and B = p3 - p4 along that axis.
bool AxisRangesMeet(double p1, double p2, double p3, double p4) {
  // The second segment's ends are ordered by the sign of p3 - p4; the ranges are closed, so
  // touching ends pass.
  double lower = std::min(p1, p2), upper = std::max(p1, p2);
  if (p3 - p4 > 0) return p4 <= upper && p3 >= lower;
  return p3 <= upper && p4 >= lower;
}

// 0 <= value <= F when F > 0, otherwise F <= value <= 0.
bool WithinSpan(double value, double F) {
  // With F = 0 (parallel lines) only a value of 0 passes, which is the collinear case.
  if (F > 0) return value >= 0 && value <= F;
  return value >= F && value <= 0;
}

}  // namespace

bool Intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  if (!AxisRangesMeet(x1, x2, x3, x4) || !AxisRangesMeet(y1, y2, y3, y4)) return false;
  double Ax = x2 - x1, Bx = x3 - x4, Ay = y2 - y1, By = y3 - y4;
  double Cx = x1 - x3, Cy = y1 - y3;
  // F is the shared denominator and D and E are the two segments' parameter numerators, each of
  // which must lie between 0 and F. Example (0,0)-(2,2) against (0,2)-(2,0): F = -8, D = E = -4,
  // so both cross halfway.
  double F = Ay * Bx - Ax * By;
  double D = By * Cx - Bx * Cy;
  if (!WithinSpan(D, F)) return false;
  double E = Ax * Cy - Ay * Cx;
  return WithinSpan(E, F);
}

bool Intersect(const TPoint2D& Point1, const TPoint2D& Point2, const TPoint2D& Point3,
               const TPoint2D& Point4) {
  return Intersect(Point1.x, Point1.y, Point2.x, Point2.y, Point3.x, Point3.y, Point4.x, Point4.y);
}

bool Intersect(const TPolygon2D& Poly1, const TPolygon2D& Poly2) {
  if (Poly1.size() < 3 || Poly2.size() < 3) return false;
  size_t previous1 = Poly1.size() - 1;
  // Only edges are compared, so a polygon lying wholly inside the other without touching it gives
  // false.
  for (size_t i = 0; i < Poly1.size(); previous1 = i++) {
    size_t previous2 = Poly2.size() - 1;
    for (size_t j = 0; j < Poly2.size(); previous2 = j++) {
      if (Intersect(Poly1[i], Poly1[previous1], Poly2[j], Poly2[previous2])) return true;
    }
  }
  return false;
}

double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

bool PointInPolygon(double Px, double Py, const TPolygon2D& Polygon) {
  if (Polygon.size() < 3) return false;
  bool result = false;
  size_t j = Polygon.size() - 1;
  for (size_t i = 0; i < Polygon.size(); j = i++) {
    const TPoint2D& pi = Polygon[i];
    const TPoint2D& pj = Polygon[j];
    // The half-open y test never takes a horizontal edge, so the division never sees zero; the x
    // test counts edges that cross to the right of the point.
    if (((pi.y <= Py && Py < pj.y) || (pj.y <= Py && Py < pi.y)) &&
        (Px - pi.x < (pj.x - pi.x) * (Py - pi.y) / (pj.y - pi.y))) {
      result = !result;
    }
  }
  return result;
}

bool NotEqual(double Val1, double Val2, double Epsilon) {
  // A difference of exactly Epsilon counts as equal.
  double diff = Val1 - Val2;
  return diff < -Epsilon || diff > Epsilon;
}

bool NotEqual(double Val1, double Val2) { return NotEqual(Val1, Val2, 1e-12); }

double CalculateSystemEpsilon() {
  // volatile keeps each sum rounded to double; with IEEE doubles the loop stops at 2^-53, the
  // first halving that leaves 1 + epsilon equal to 1.
  volatile double epsilon = 1;
  volatile double lastCheck = 1;
  for (;;) {
    epsilon = epsilon / 2;
    volatile double check = 1 + epsilon;
    if (check == 1 || check == lastCheck) break;
    lastCheck = check;
  }
  return epsilon;
}

void Initialize() {
  SystemEpsilon = CalculateSystemEpsilon();
  MaximumX = MaximumY = MaximumZ = 1e300;
  MinimumX = MinimumY = MinimumZ = -1e300;
  SinTable.resize(360);
  CosTable.resize(360);
  TanTable.resize(360);
  for (int i = 0; i < 360; ++i) {
    double r = i * 3.14159265358979323846 / 180.0;
    SinTable[i] = std::sin(r);
    CosTable[i] = std::cos(r);
    TanTable[i] = std::tan(r);
  }
}

void Finalize() {
  SinTable = {};
  CosTable = {};
  TanTable = {};
}

}  // namespace FastGEO
