#pragma once
// Double-precision 2D geometry for the polygon hit tests of scenes and the game: segment and
// polygon intersection, point in polygon, distances and epsilon comparisons.
#include <vector>

namespace FastGEO {

struct TPoint2D {
  double x, y;
};

// A closed polygon: the last vertex joins the first.
using TPolygon2D = std::vector<TPoint2D>;

// Segment (x1,y1)-(x2,y2) against (x3,y3)-(x4,y4); touching ends and collinear overlaps meet.
bool Intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
bool Intersect(const TPoint2D& Point1, const TPoint2D& Point2, const TPoint2D& Point3,
               const TPoint2D& Point4);
// True as soon as an edge of Poly1 meets an edge of Poly2; false below 3 vertices.
bool Intersect(const TPolygon2D& Poly1, const TPolygon2D& Poly2);
double Distance(double x1, double y1, double x2, double y2);
// Crossing-number test; false below 3 vertices.
bool PointInPolygon(double Px, double Py, const TPolygon2D& Polygon);
bool NotEqual(double Val1, double Val2, double Epsilon);
bool NotEqual(double Val1, double Val2);
double CalculateSystemEpsilon();

// Set by Initialize at start-up, freed by Finalize; nothing reads them afterwards.
extern std::vector<double> SinTable, CosTable, TanTable;
extern double SystemEpsilon;
extern double MaximumX, MaximumY, MaximumZ, MinimumX, MinimumY, MinimumZ;
void Initialize();
void Finalize();

}  // namespace FastGEO
