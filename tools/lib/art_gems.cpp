/*
 * Turns each gem cut into a polygon of points in a -1..1 box, then paints it scaled to pixels.
 * TokenGem maps a token number to a cut and a palette colour. Outline gives the cut's points, and
 * TracePath scales them about a centre. PaintGem draws, in order, a radial body, one lit crown
 * facet per outline edge, a shrunken table, a dark rim, and a clipped gloss with a sparkle.
 * GemSilhouette fills the same outline at the same 0.44 radius in white, so a glow made from it
 * lines up with the painted gem.
 */
#include "tools/lib/art_gems.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace art {

namespace {

struct Point {
  double x, y;
};

// The cut's outline as points in a box of -1..1, clockwise from the top.
std::vector<Point> Outline(GemCut Cut) {
  std::vector<Point> points;
  // Appends Sides points on an ellipse of radii Sx and Sy, lowered by Dy. The angle starts at -90
  // degrees, and y grows downward, so at RotationDegrees 0 the first point is straight up and
  // later points go clockwise on screen.
  auto regular = [&](int Sides, double RotationDegrees, double Sx, double Sy, double Dy) {
    for (int i = 0; i < Sides; ++i) {
      const double a = (RotationDegrees - 90) * M_PI / 180 + 2 * M_PI * i / Sides;
      points.push_back({Sx * std::cos(a), Sy * std::sin(a) + Dy});
    }
  };
  switch (Cut) {
    case GemCut::Emerald:
      points = {{-0.45, -0.95}, {0.45, -0.95}, {0.8, -0.6}, {0.8, 0.6},
                {0.45, 0.95},   {-0.45, 0.95}, {-0.8, 0.6}, {-0.8, -0.6}};
      break;
    case GemCut::Brilliant:
      regular(16, 0, 0.95, 0.95, 0);
      break;
    case GemCut::Trillion:
      // The triangle reaches 1.12 and drops 0.2, so its top lies at -0.92 and its lower corners at
      // 0.76.
      regular(3, 0, 1.12, 1.12, 0.2);
      break;
    case GemCut::Marquise:
      points = {{0, -1}, {0.45, -0.55}, {0.72, 0},  {0.45, 0.55},
                {0, 1},  {-0.45, 0.55}, {-0.72, 0}, {-0.45, -0.55}};
      break;
    case GemCut::Hexagon:
      regular(6, 30, 0.98, 0.98, 0);
      break;
    case GemCut::Cushion:
      points = {{-0.55, -0.88}, {0.55, -0.88}, {0.88, -0.55}, {0.88, 0.55},
                {0.55, 0.88},   {-0.55, 0.88}, {-0.88, 0.55}, {-0.88, -0.55}};
      break;
    case GemCut::Drop:
      // t = 0 gives the tip (0, -0.96) and t = pi the round bottom (0, 1). sin(t / 2) never goes
      // negative here, so the first half of the turn lies right of centre and the second half
      // left.
      for (int i = 0; i < 20; ++i) {
        const double t = 2 * M_PI * i / 20;
        points.push_back({0.8 * std::sin(t) * std::sin(t / 2), -std::cos(t) * 0.98 + 0.02});
      }
      break;
    case GemCut::Heart:
      // At t = 0 y is -5 (the notch) and at t = pi it is 17 (the point). Dividing by 17 and adding
      // 0.12 puts the point at 1.12, which at a radius of 0.44 Size still falls inside the canvas.
      for (int i = 0; i < 24; ++i) {
        const double t = 2 * M_PI * i / 24;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        points.push_back({x / 17, y / 17 + 0.12});
      }
      break;
  }
  return points;
}

// Any path already on Cr is dropped. The first line_to acts as a move_to because the fresh path
// has no current point.
void TracePath(cairo_t* Cr, const std::vector<Point>& Points, double Cx, double Cy, double R) {
  cairo_new_path(Cr);
  for (const Point& p : Points) cairo_line_to(Cr, Cx + p.x * R, Cy + p.y * R);
  cairo_close_path(Cr);
}

}  // namespace

GemKind TokenGem(int Number) {
  switch (Number) {
    case 1:
      return {GemCut::Emerald, palette::Forest};
    case 2:
      return {GemCut::Brilliant, palette::Fire};
    case 3:
      return {GemCut::Marquise, palette::Amethyst};
    case 4:
      return {GemCut::Hexagon, palette::Amber};
    case 5:
      return {GemCut::Cushion, palette::Frost};
    case 6:
      return {GemCut::Heart, palette::Rose};
    case 7:
      return {GemCut::Drop, palette::Ocean};
    case 8:
      return {GemCut::Trillion, palette::Sun};
    // Any number outside 1..8 lands here.
    default:
      throw std::invalid_argument("No gem for token " + std::to_string(Number));
  }
}

Canvas GemSilhouette(const GemKind& Kind, int Size) {
  Canvas canvas(Size, Size);
  TracePath(canvas.Cr(), Outline(Kind.Cut), Size / 2.0, Size / 2.0, Size * 0.44);
  SetColour(canvas.Cr(), palette::White);
  cairo_fill(canvas.Cr());
  return canvas;
}

Canvas PaintGem(const GemKind& Kind, int Size) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double cx = Size / 2.0, cy = Size / 2.0, r = Size * 0.44;
  const std::vector<Point> outline = Outline(Kind.Cut);
  const Rgba base = Kind.Colour;

  // The body: dark at the rim, the colour inside.
  TracePath(cr, outline, cx, cy, r);
  // FillRadial keeps the path, hence the new_path after it. The focus sits up and left of centre,
  // so the light core leans toward the top left.
  FillRadial(cr, cx, cy, r * 1.05, {{0, Lighter(base, 0.25)}, {0.65, base}, {1, Darker(base, 0.45)}},
             cx - r * 0.3, cy - r * 0.35);
  cairo_new_path(cr);

  // Crown facets between the rim and the table, lit from the top left.
  const double tableScale = 0.52;
  const Point tableShift{-0.04, -0.06};
  for (size_t i = 0; i < outline.size(); ++i) {
    const Point& a = outline[i];
    const Point& b = outline[(i + 1) % outline.size()];
    const Point ta{a.x * tableScale + tableShift.x, a.y * tableScale + tableShift.y};
    const Point tb{b.x * tableScale + tableShift.x, b.y * tableScale + tableShift.y};
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    // light is the cosine between the edge midpoint's direction and the light direction (-0.6,
    // -0.8). A top edge at (0, -0.95) gives 0.8, so Lighter(base, 0.36). A bottom edge gives -0.8,
    // so Darker(base, 0.28). The 1e-6 floor keeps an edge centred on the middle from dividing by
    // zero.
    const double length = std::max(1e-6, std::hypot(mx, my));
    const double light = (-0.6 * mx - 0.8 * my) / length;  // -1 facing away, 1 facing the light
    const Rgba shade = light > 0 ? Lighter(base, 0.45 * light) : Darker(base, -0.35 * light);
    cairo_new_path(cr);
    // Each facet is a quad joining an outline edge to the matching table edge. The seam line never
    // gets thinner than 0.6 pixel, so it still shows on small gems.
    for (const Point& p : {a, b, tb, ta}) cairo_line_to(cr, cx + p.x * r, cy + p.y * r);
    cairo_close_path(cr);
    SetColour(cr, WithAlpha(shade, 0.85));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(0.6, Size / 90.0));
    SetColour(cr, Hex(0xFFFFFF, 0.18));
    cairo_stroke(cr);
  }

  // The table: a bright window into the stone.
  std::vector<Point> table;
  for (const Point& p : outline)
    table.push_back({p.x * tableScale + tableShift.x, p.y * tableScale + tableShift.y});
  TracePath(cr, table, cx, cy, r);
  FillLinear(cr, cx - r * 0.5, cy - r * 0.5, cx + r * 0.4, cy + r * 0.5,
             {{0, Lighter(base, 0.55)}, {0.5, Lighter(base, 0.15)}, {1, base}});
  cairo_new_path(cr);

  // The rim.
  TracePath(cr, outline, cx, cy, r);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, std::max(1.0, Size / 28.0));
  SetColour(cr, Darker(base, 0.6));
  cairo_stroke(cr);

  // A gloss over the upper left and a small sparkle.
  cairo_save(cr);
  // The gloss is clipped to an outline shrunk to 0.92 inside save and restore. This keeps it off
  // the rim, and the clip ends before the sparkle is drawn.
  TracePath(cr, outline, cx, cy, r * 0.92);
  cairo_clip(cr);
  cairo_new_path(cr);
  Ellipse(cr, cx - r * 0.28, cy - r * 0.42, r * 0.55, r * 0.3);
  FillRadial(cr, cx - r * 0.28, cy - r * 0.42, r * 0.55, {{0, Hex(0xFFFFFF, 0.7)}, {1, Hex(0xFFFFFF, 0)}},
             cx - r * 0.32, cy - r * 0.48);
  cairo_restore(cr);
  cairo_new_path(cr);
  Star(cr, cx - r * 0.42, cy - r * 0.5, 4, r * 0.22, r * 0.05, 0);
  SetColour(cr, Hex(0xFFFFFF, 0.9));
  cairo_fill(cr);
  return canvas;
}

}  // namespace art
