/*
 * Paints the world map into a fixed-size canvas and places the levels along its road. A
 * Catmull-Rom spline through a fixed list of bends gives a dense polyline for the road. That same
 * polyline shapes the coast, keeps fields, trees and mountains off the road, and is measured by
 * length to space the level places evenly. PaintWorldMap draws in layers, each over the last, so
 * the call order decides what covers what. One Random, seeded once, is drawn from by the coast and
 * several layers in turn, so a seed repeats its map only while the order and number of draws stay
 * the same.
 */
#include "tools/lib/art_worldmap.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// The road's bends: five sweeps across the land, turning at its east and west ends.
const MapPoint kBends[] = {{110, 610},  {330, 585}, {560, 620}, {800, 590}, {1030, 612}, {1170, 560},
                           {1120, 492}, {900, 470}, {660, 505}, {420, 468}, {200, 488},  {100, 430},
                           {190, 370},  {430, 380}, {660, 345}, {900, 372}, {1110, 340}, {1185, 285},
                           {1070, 243}, {820, 255}, {580, 225}, {350, 250}, {160, 222},  {110, 170},
                           {210, 132},  {440, 120}, {680, 145}, {900, 118}, {1070, 128}};
constexpr MapPoint kCastle{1168, 96};
// The coast is built in polar form about this point, and the sea and ageing gradients are centred
// on it.
constexpr MapPoint kCentre{645, 372};

// Uniform Catmull-Rom on each axis. At T=0 it returns P1 and at T=1 it returns P2, so the curve
// passes through every bend; P0 and P3 only set the tangents at either end.
MapPoint CatmullRom(const MapPoint& P0, const MapPoint& P1, const MapPoint& P2, const MapPoint& P3,
                    double T) {
  const double t2 = T * T, t3 = t2 * T;
  auto axis = [&](double A, double B, double C, double D) {
    return 0.5 * (2 * B + (C - A) * T + (2 * A - 5 * B + 4 * C - D) * t2 + (3 * B - A - 3 * C + D) * t3);
  };
  return {axis(P0.X, P1.X, P2.X, P3.X), axis(P0.Y, P1.Y, P2.Y, P3.Y)};
}

// The road as a fine line through its bends.
std::vector<MapPoint> RoadLine() {
  // With the 29 bends there are 28 spans of 40 samples each (T = 0, 0.025 … 0.975), plus the
  // closing bend, giving 1121 points.
  const int bends = static_cast<int>(std::size(kBends));
  std::vector<MapPoint> line;
  for (int i = 0; i + 1 < bends; ++i) {
    // At the first and last span the outer neighbour is clamped to the end bend itself.
    const MapPoint& p0 = kBends[std::max(i - 1, 0)];
    const MapPoint& p3 = kBends[std::min(i + 2, bends - 1)];
    for (int step = 0; step < 40; ++step)
      line.push_back(CatmullRom(p0, kBends[i], kBends[i + 1], p3, step / 40.0));
  }
  // T=1 is never sampled, so the final bend is added by hand to make the line end exactly on it.
  line.push_back(kBends[bends - 1]);
  return line;
}

double Distance(const MapPoint& A, const MapPoint& B) { return std::hypot(A.X - B.X, A.Y - B.Y); }

// Measures to the sampled points only, not to the spans between them, so it is as fine as the
// sampling. Each call checks all 1121 points, and it returns 1e9 for an empty road.
double DistanceToRoad(const std::vector<MapPoint>& Road, const MapPoint& P) {
  double nearest = 1e9;
  for (const MapPoint& q : Road) nearest = std::min(nearest, Distance(q, P));
  return nearest;
}

// The coast: a squarish blob about the land's centre, pushed out wherever the road or the castle
// would come near the water.
std::vector<MapPoint> Coast(const std::vector<MapPoint>& Road, Random& Rng) {
  // One radius per degree: 360 samples.
  constexpr int samples = 360;
  const double phases[3] = {Rng.Range(0, 6.3), Rng.Range(0, 6.3), Rng.Range(0, 6.3)};
  std::vector<double> radius(samples);
  for (int i = 0; i < samples; ++i) {
    const double angle = 2 * M_PI * i / samples;
    const double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    // A superellipse of exponent 4 with semi-axes 590 and 318. At angle 0 this gives 590 and at a
    // quarter turn 318, with squarish shoulders in between.
    const double square = std::pow(std::pow(c / 590, 4) + std::pow(s / 318, 4), -0.25);
    // Three harmonics with random phases bend the radius by at most 0.035+0.025+0.015 = 7.5%.
    const double wobble = 0.035 * std::sin(3 * angle + phases[0]) + 0.025 * std::sin(7 * angle + phases[1]) +
                          0.015 * std::sin(13 * angle + phases[2]);
    radius[i] = square * (1 + wobble);
  }
  std::vector<MapPoint> keep = Road;
  keep.push_back(kCastle);
  for (const MapPoint& p : keep) {
    const double angle = std::atan2(p.Y - kCentre.Y, p.X - kCentre.X);
    // Only the castle point itself lies within 1 pixel of kCastle, so it alone gets 80; every road
    // point gets 42.
    const double margin = Distance(p, kCastle) < 1 ? 80 : 42;
    const double needed = Distance(p, kCentre) + margin;
    for (int i = 0; i < samples; ++i) {
      // remainder wraps the angular gap into [-π, π], so points near the ±π seam still reach the
      // samples on both sides.
      const double gap = std::remainder(2 * M_PI * i / samples - angle, 2 * M_PI);
      // Samples within 0.09 rad (about 5 either side) only ever grow, by a little more away from
      // the point so the bulge is rounded. For example, a road point 300 from the centre needs 342
      // at its own angle and 342 × 1.04 ≈ 356 at 0.08 rad off.
      if (std::fabs(gap) < 0.09) radius[i] = std::max(radius[i], needed * (1 + 0.5 * std::fabs(gap)));
    }
  }
  std::vector<MapPoint> coast(samples);
  for (int i = 0; i < samples; ++i) {
    const double angle = 2 * M_PI * i / samples;
    coast[i] = {kCentre.X + radius[i] * std::cos(angle), kCentre.Y + radius[i] * std::sin(angle)};
  }
  return coast;
}

// Points must not be empty, since its first element is read unchecked. The path starts afresh,
// dropping any current one.
void PathOf(cairo_t* Cr, const std::vector<MapPoint>& Points, bool Closed) {
  cairo_new_path(Cr);
  cairo_move_to(Cr, Points[0].X, Points[0].Y);
  for (size_t i = 1; i < Points.size(); ++i) cairo_line_to(Cr, Points[i].X, Points[i].Y);
  if (Closed) cairo_close_path(Cr);
}

void PaintSea(const Canvas& C, Random& Rng) {
  cairo_t* cr = C.Cr();
  cairo_rectangle(cr, 0, 0, C.Width(), C.Height());
  FillRadial(cr, kCentre.X, kCentre.Y, 760, {{0, Hex(0x3E8FB0)}, {0.7, Hex(0x2A6C95)}, {1, Hex(0x1B4B73)}},
             kCentre.X, kCentre.Y);
  cairo_new_path(cr);
  // Little crests of waves.
  cairo_set_line_width(cr, 1.6);
  // 260 crests at random places, each two curves rising 4 pixels over a span of 2w (12–24 pixels),
  // stroked one by one.
  for (int i = 0; i < 260; ++i) {
    const double x = Rng.Range(0, C.Width()), y = Rng.Range(0, C.Height()), w = Rng.Range(6, 12);
    cairo_move_to(cr, x - w, y);
    cairo_curve_to(cr, x - w / 2, y - 4, x, y - 4, x, y);
    cairo_curve_to(cr, x, y - 4, x + w / 2, y - 4, x + w, y);
    SetColour(cr, Hex(0xCFEAF5, 0.45));
    cairo_stroke(cr);
  }
}

// The shore: shallow water, then sand, then the land's own colours from the southern meadows to
// the northern highlands.
void PaintLand(const Canvas& C, const std::vector<MapPoint>& Coast) {
  cairo_t* cr = C.Cr();
  // One coast path serves two strokes and the fill. The strokes straddle the outline, and the land
  // fill then hides their inner halves. That leaves 7 pixels of sand outside the land and pale
  // shallows from 7 to 17 pixels out.
  PathOf(cr, Coast, true);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 34);
  SetColour(cr, Hex(0x7FC4D6, 0.55));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 14);
  SetColour(cr, Hex(0xE8D49A));
  cairo_stroke_preserve(cr);
  // A vertical gradient from y=60 to y=700, so the colour changes from the northern highlands to
  // the southern meadows.
  FillLinear(cr, 0, 60, 0, 700,
             {{0, Hex(0x8C8B63)}, {0.3, Hex(0x7E9A55)}, {0.55, Hex(0x5E9347)}, {1, Hex(0x8DBE5C)}});
  cairo_new_path(cr);
}

void PaintFields(const Canvas& C, const std::vector<MapPoint>& Road, Random& Rng) {
  cairo_t* cr = C.Cr();
  const Rgba colours[] = {Hex(0xD9C36A), Hex(0xA9C45A), Hex(0xC9A65A), Hex(0x9CCB6B)};
  // 90 tries in the southern band y 520–660. Tries within 26 pixels of the road are skipped, and
  // these skip the rotation and size draws too.
  for (int i = 0; i < 90; ++i) {
    const MapPoint p{Rng.Range(80, 1200), Rng.Range(520, 660)};
    if (DistanceToRoad(Road, p) < 26) continue;
    cairo_save(cr);
    cairo_translate(cr, p.X, p.Y);
    cairo_rotate(cr, Rng.Range(-0.4, 0.4));
    const double height = Rng.Range(10, 16);
    const double width = Rng.Range(18, 30);
    // The −14, −8 offset puts the anchor near the patch's middle. Cairo keeps the path in device
    // space, so the rotated rectangle survives the restore and is filled afterwards.
    cairo_rectangle(cr, -14, -8, width, height);
    cairo_restore(cr);
    // The colour cycles by try index, skipped tries included.
    SetColour(cr, WithAlpha(colours[i % 4], 0.75));
    cairo_fill(cr);
  }
}

void PaintTree(cairo_t* Cr, double X, double Y, double Size, Random& Rng) {
  // A flattened shadow ellipse offset down and right is filled before the canopy, so the canopy
  // covers part of it.
  Ellipse(Cr, X + Size * 0.25, Y + Size * 0.35, Size * 0.55, Size * 0.25);
  SetColour(Cr, Hex(0x1E3A1A, 0.35));
  cairo_fill(Cr);
  cairo_arc(Cr, X, Y, Size * 0.5, 0, 2 * M_PI);
  // The leaf colour is a random mix of two greens. The canopy shades from a lighter to a darker
  // form of it.
  const Rgba leaf = Blend(Hex(0x2F6B2A), Hex(0x4E8A34), Rng.Unit());
  FillRadial(Cr, X, Y, Size * 0.5, {{0, Lighter(leaf, 0.3)}, {1, Darker(leaf, 0.35)}}, X - Size * 0.2,
             Y - Size * 0.2);
  cairo_new_path(Cr);
}

// The forest of the middle sweeps, with scattered groves elsewhere.
void PaintForest(const Canvas& C, const std::vector<MapPoint>& Road, const std::vector<MapPoint>& Coast,
                 Random& Rng) {
  cairo_t* cr = C.Cr();
  cairo_save(cr);
  PathOf(cr, Coast, true);
  // The clip to the coast keeps trees out of the sea, and the restore at the end drops it again.
  cairo_clip(cr);
  for (int i = 0; i < 2600; ++i) {
    const MapPoint p{Rng.Range(40, 1240), Rng.Range(290, 560)};
    // Every try above y=440 makes woods, but below that only 15% do, which thins the trees into
    // groves. Unit() is drawn only for tries at y≥440.
    const bool woods = p.Y < 440 || Rng.Unit() < 0.15;
    if (!woods || DistanceToRoad(Road, p) < 20) continue;
    PaintTree(cr, p.X, p.Y, Rng.Range(9, 15), Rng);
  }
  cairo_restore(cr);
}

void PaintMountain(cairo_t* Cr, double X, double Base, double Width, double Height) {
  // A triangle standing on Base. The gradient stops at 0.48 and 0.52 make a sharp change between a
  // lit left face and a shaded right one.
  const double peak = Base - Height;
  cairo_move_to(Cr, X - Width / 2, Base);
  cairo_line_to(Cr, X, peak);
  cairo_line_to(Cr, X + Width / 2, Base);
  cairo_close_path(Cr);
  FillLinear(Cr, X - Width / 2, 0, X + Width / 2, 0,
             {{0, Hex(0x9A8F84)}, {0.48, Hex(0x7D7268)}, {0.52, Hex(0x5A5049)}, {1, Hex(0x463E38)}});
  cairo_new_path(Cr);
  // Snow on the top third.
  cairo_move_to(Cr, X - Width / 6, peak + Height / 3);
  cairo_line_to(Cr, X, peak);
  cairo_line_to(Cr, X + Width / 6, peak + Height / 3);
  cairo_line_to(Cr, X + Width / 14, peak + Height / 4);
  cairo_line_to(Cr, X, peak + Height / 3.2);
  cairo_line_to(Cr, X - Width / 14, peak + Height / 4);
  cairo_close_path(Cr);
  SetColour(Cr, Hex(0xF4F6FA));
  cairo_fill(Cr);
}

// Hills and snowy mountains in the north, drawn from the back row to the front.
void PaintMountains(const Canvas& C, const std::vector<MapPoint>& Road, const std::vector<MapPoint>& Coast,
                    Random& Rng) {
  cairo_t* cr = C.Cr();
  cairo_save(cr);
  PathOf(cr, Coast, true);
  cairo_clip(cr);
  // Rows every 12 pixels from 80 to 296 (19 rows), top row first, so each nearer row overlaps the
  // one behind it. Each row gets 14 tries.
  for (double base = 80; base < 300; base += 12) {
    for (int i = 0; i < 14; ++i) {
      const double x = Rng.Range(30, 1250), width = Rng.Range(34, 62), height = width * Rng.Range(0.6, 0.9);
      // The mountain's foot and its peak stay clear of the road.
      if (DistanceToRoad(Road, {x, base - height / 3}) < width * 0.55) continue;
      if (DistanceToRoad(Road, {x, base}) < 24) continue;
      if (Distance({x, base}, kCastle) < 80) continue;
      PaintMountain(cr, x, base, width, height);
    }
  }
  cairo_restore(cr);
}

// The river: from the mountains down through the forest and the fields to the southern sea.
void PaintRiver(const Canvas& C) {
  cairo_t* cr = C.Cr();
  // A fixed curve from (760,300) to (790,720), using no random draws. It is painted before the
  // forest and mountains, which may cover parts of it.
  cairo_move_to(cr, 760, 300);
  cairo_curve_to(cr, 720, 380, 800, 420, 760, 480);
  cairo_curve_to(cr, 720, 540, 820, 600, 790, 720);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 9);
  SetColour(cr, Hex(0x2C6E9A));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 4);
  SetColour(cr, Hex(0x6FB7D8));
  cairo_stroke(cr);
}

void PaintRoad(const Canvas& C, const std::vector<MapPoint>& Road) {
  cairo_t* cr = C.Cr();
  // Three strokes on one path: a dark 13-pixel edge, an 8-pixel surface, then a dashed 2-pixel
  // track.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  PathOf(cr, Road, false);
  cairo_set_line_width(cr, 13);
  SetColour(cr, Hex(0x5A3C1E, 0.9));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 8);
  SetColour(cr, Hex(0xD8B878));
  cairo_stroke_preserve(cr);
  const double dashes[] = {6, 9};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 2);
  SetColour(cr, Hex(0x8A6434, 0.8));
  cairo_stroke(cr);
  // Cairo keeps the dash in its state, so it is cleared here; otherwise the castle banner and
  // compass outline would be dashed.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void PaintCastle(const Canvas& C) {
  cairo_t* cr = C.Cr();
  const double x = kCastle.X, ground = kCastle.Y + 26, unit = 4.2;
  Ellipse(cr, x, ground, 15 * unit, 4 * unit);
  SetColour(cr, Hex(0x3A3A2A, 0.35));
  cairo_fill(cr);
  struct Tower {
    double dx, width, height;
  };
  // Each tower is given as offset, width and height in units; the tallest, 19 units, stands at the
  // centre.
  const Tower towers[] = {{-8, 3, 10}, {-4, 2.6, 14}, {0, 3.6, 19}, {4, 2.6, 13}, {8, 3, 9}};
  cairo_rectangle(cr, x - 9 * unit, ground - 7 * unit, 18 * unit, 7 * unit);
  FillLinear(cr, 0, ground - 7 * unit, 0, ground, {{0, Hex(0xD9D2C3)}, {1, Hex(0x9C9384)}});
  cairo_new_path(cr);
  for (const Tower& t : towers) {
    // For each tower the steps are: body, then a red roof overhanging half a unit each side and
    // rising 4 units, then a lit window 2.5 units under its top.
    const double left = x + (t.dx - t.width / 2) * unit, top = ground - t.height * unit;
    cairo_rectangle(cr, left, top, t.width * unit, t.height * unit);
    FillLinear(cr, left, 0, left + t.width * unit, 0, {{0, Hex(0xE6E0D2)}, {1, Hex(0xA39A8A)}});
    cairo_new_path(cr);
    cairo_move_to(cr, left - 0.5 * unit, top);
    cairo_line_to(cr, left + t.width * unit / 2, top - 4 * unit);
    cairo_line_to(cr, left + (t.width + 0.5) * unit, top);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x9A2A2A));
    cairo_fill(cr);
    cairo_rectangle(cr, left + t.width * unit * 0.35, top + 2.5 * unit, t.width * unit * 0.3, 1.4 * unit);
    SetColour(cr, Hex(0xFFD27A));
    cairo_fill(cr);
  }
  // The banner on the keep.
  cairo_move_to(cr, x, ground - 23 * unit);
  cairo_line_to(cr, x, ground - 28 * unit);
  SetColour(cr, Hex(0x3B2412));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, x, ground - 28 * unit);
  cairo_line_to(cr, x + 4 * unit, ground - 27 * unit);
  cairo_line_to(cr, x, ground - 26 * unit);
  cairo_close_path(cr);
  SetColour(cr, palette::Gold);
  cairo_fill(cr);
  // The gate, where the road ends.
  cairo_arc(cr, x, ground - 2 * unit, 1.6 * unit, M_PI, 0);
  cairo_line_to(cr, x + 1.6 * unit, ground);
  cairo_line_to(cr, x - 1.6 * unit, ground);
  cairo_close_path(cr);
  SetColour(cr, Hex(0x3B2412));
  cairo_fill(cr);
}

void PaintCompass(const Canvas& C, double X, double Y, double Radius) {
  cairo_t* cr = C.Cr();
  // A translucent disc with a dark rim, then two four-point stars. The gold one has shorter radii
  // and is given 45 where the dark one has 0.
  cairo_arc(cr, X, Y, Radius, 0, 2 * M_PI);
  SetColour(cr, Hex(0xF3E3BF, 0.35));
  cairo_fill_preserve(cr);
  SetColour(cr, Hex(0x3B2412, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Star(cr, X, Y, 4, Radius * 0.95, Radius * 0.22, 0);
  SetColour(cr, Hex(0x3B2412, 0.85));
  cairo_fill(cr);
  Star(cr, X, Y, 4, Radius * 0.6, Radius * 0.15, 45);
  SetColour(cr, palette::Gold);
  cairo_fill(cr);
}

// An old chart's look: the colours warmed towards parchment, grain, and darker edges.
void Age(const Canvas& C, Random& Rng) {
  cairo_t* cr = C.Cr();
  // A warm wash at 16% alpha, then grain, then a vignette.
  cairo_rectangle(cr, 0, 0, C.Width(), C.Height());
  SetColour(cr, Hex(0xE9D3A0, 0.16));
  cairo_fill(cr);
  Grain(C, Rng, 0.05);
  cairo_rectangle(cr, 0, 0, C.Width(), C.Height());
  // The vignette is clear out to 0.6 of 780 (468 pixels), then darkens to half opacity at 780. The
  // corners, about 745 pixels from kCentre, come out nearly at its darkest.
  FillRadial(cr, kCentre.X, kCentre.Y, 780, {{0.6, Hex(0, 0)}, {1, Hex(0x1A0E04, 0.5)}}, kCentre.X,
             kCentre.Y);
  cairo_new_path(cr);
}

}  // namespace

// RoadLine is deterministic, so these places lie on the road that PaintWorldMap draws.
std::vector<MapPoint> WorldMapRoad(int Count) {
  const std::vector<MapPoint> line = RoadLine();
  std::vector<double> along(line.size(), 0);
  // along[i] is the road's length from its start to point i.
  for (size_t i = 1; i < line.size(); ++i) along[i] = along[i - 1] + Distance(line[i - 1], line[i]);
  std::vector<MapPoint> places;
  size_t segment = 1;
  // Place i sits at fraction i/(Count−1) of the whole length. The targets only increase, so the
  // segment index only moves forward. Count 1 gives just the start, and Count 0 or less gives no
  // places. For example, Count 3 gives the start, the midpoint by length and the last bend.
  for (int i = 0; i < Count; ++i) {
    const double at = Count > 1 ? along.back() * i / (Count - 1) : 0;
    while (segment + 1 < line.size() && along[segment] < at) ++segment;
    const double length = along[segment] - along[segment - 1];
    // Guards against zero-length segments, and clamps so the last place lands exactly on the
    // road's end.
    const double t = length > 0 ? std::clamp((at - along[segment - 1]) / length, 0.0, 1.0) : 0;
    places.push_back({line[segment - 1].X + (line[segment].X - line[segment - 1].X) * t,
                      line[segment - 1].Y + (line[segment].Y - line[segment - 1].Y) * t});
  }
  return places;
}

MapPoint WorldMapCastle() { return kCastle; }

Canvas PaintWorldMap(uint64_t Seed) {
  // Each layer paints over the ones before it, and the rng is drawn in this order.
  Canvas map(kWorldMapWidth, kWorldMapHeight);
  Random rng(Seed);
  const std::vector<MapPoint> road = RoadLine();
  const std::vector<MapPoint> coast = Coast(road, rng);
  PaintSea(map, rng);
  PaintLand(map, coast);
  PaintFields(map, road, rng);
  PaintRiver(map);
  PaintForest(map, road, coast, rng);
  PaintMountains(map, road, coast, rng);
  PaintRoad(map, road);
  PaintCastle(map);
  PaintCompass(map, 62, 660, 34);
  Age(map, rng);
  return map;
}

}  // namespace art
