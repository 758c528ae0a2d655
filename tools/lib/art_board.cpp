/*
 * Paints each board pattern with cairo at a given cell size: floor tabs, goal-cell layers, tokens
 * and their eyes, the covers over tokens, force fields and their blast, obstacles, the hint arrow
 * and the frame pieces around holes. Pieces pairs each name with a painter that takes the cell
 * size, so nothing is drawn until a size is known. The three public functions each rebuild that
 * list. BoardPatternNames only reads the names, AddBoardPatterns paints every piece into an atlas,
 * and PaintBoardPattern paints one piece by name. Most pieces are Cell × Cell; the eyes and the
 * arrow are smaller.
 */
#include "tools/lib/art_board.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

#include "tools/lib/art_gems.h"

namespace art {

namespace {

using Painter = std::function<Canvas(int Cell)>;

// One entry of the list: the pattern's name and the painter that draws it for a given cell size.
struct Piece {
  std::string Name;
  Painter Paint;
};

// ---- cells ------------------------------------------------------------------------------------

Canvas PaintTab(int Cell) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  // Inset by 1 pixel so the 1-pixel outline stroked afterwards stays on the canvas.
  RoundedRect(cr, 1, 1, Cell - 2, Cell - 2, Cell * 0.12);
  FillLinear(cr, 0, 0, 0, Cell, {{0, Hex(0x27305C, 0.82)}, {1, Hex(0x151B3A, 0.86)}});
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0x8FA2E8, 0.35));
  cairo_stroke(cr);
  return canvas;
}

Canvas PaintTabFocused(int Cell) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double c = Cell / 2.0;
  RoundedRect(cr, 1, 1, Cell - 2, Cell - 2, Cell * 0.12);
  FillRadial(cr, c, c, c * 1.2,
             {{0, Hex(0xFFF4C8, 0.15)}, {0.7, Hex(0xFFE08A, 0.35)}, {1, Hex(0xFFD060, 0.7)}}, c, c);
  cairo_set_line_width(cr, 2);
  SetColour(cr, Hex(0xFFE7A0, 0.9));
  cairo_stroke(cr);
  return canvas;
}

// A goal cell's layers lie under the token: a gilded plate, and over it a frosted lattice for the
// second layer.
Canvas PaintSpecialLayer(int Cell, int Layer) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double inset = 3, c = Cell / 2.0;
  RoundedRect(cr, inset, inset, Cell - 2 * inset, Cell - 2 * inset, Cell * 0.14);
  // Layer 1 returns here with the plate. Any other value goes on to the frosted lattice.
  if (Layer == 1) {
    FillRadial(cr, c, c, c, {{0, Hex(0xFFE9A8, 0.75)}, {0.6, Hex(0xE9B949, 0.65)}, {1, Hex(0x8A5A12, 0.8)}},
               c, c * 0.7);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0x5A3A08, 0.9));
    cairo_stroke(cr);
    Star(cr, c, c, 8, c * 0.62, c * 0.3, 22.5);
    SetColour(cr, Hex(0xFFF6D8, 0.35));
    cairo_fill(cr);
    return canvas;
  }
  FillLinear(cr, 0, 0, Cell, Cell, {{0, Hex(0xDDF7FF, 0.55)}, {1, Hex(0x7FB8D8, 0.55)}});
  cairo_set_line_width(cr, 2.5);
  SetColour(cr, Hex(0xE8FBFF, 0.95));
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.6);
  SetColour(cr, Hex(0xF4FDFF, 0.8));
  for (double k = -Cell; k < Cell; k += Cell / 4.0) {
    cairo_move_to(cr, inset + k, inset);
    cairo_line_to(cr, inset + k + Cell, inset + Cell);
    cairo_move_to(cr, inset + k + Cell, inset);
    cairo_line_to(cr, inset + k, inset + Cell);
  }
  cairo_save(cr);
  RoundedRect(cr, inset, inset, Cell - 2 * inset, Cell - 2 * inset, Cell * 0.14);
  cairo_clip(cr);
  SetColour(cr, Hex(0xF4FDFF, 0.45));
  cairo_set_line_width(cr, 1.4);
  // The step is a quarter cell and k runs from -Cell to 2·Cell, so diagonals in both directions
  // cross the whole cell. For Cell 44, k takes 12 values, -44 to 77 in steps of 11. The clip then
  // trims them to the rounded plate.
  for (double k = -Cell; k < 2 * Cell; k += Cell / 4.0) {
    cairo_move_to(cr, k, 0);
    cairo_line_to(cr, k + Cell, Cell);
    cairo_move_to(cr, k + Cell, 0);
    cairo_line_to(cr, k, Cell);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  return canvas;
}

// ---- the frame: pieces drawn by the holes next to the playing area ----------------------------

struct Edges {
  // Which sides of a hole border the playing area, each one getting a gold band.
  bool Top, Bottom, Left, Right;
};

// The gold rim along the edges of a hole that touch the playing area.
Canvas PaintFrame(int Cell, Edges Sides) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  // The band thickness is at least 5 pixels: Cell 44 gives 7.48 and Cell 20 gives 5.
  const double t = std::max(5.0, Cell * 0.17), s = Cell;
  auto band = [&](double X0, double Y0, double W, double H, bool Horizontal, bool NearEdgeFirst) {
    cairo_rectangle(cr, X0, Y0, W, H);
    const std::vector<Stop> stops = {
        {0, Hex(0x5A3508)}, {0.35, Hex(0xF7D77A)}, {0.6, Hex(0xE9B949)}, {1, Hex(0x6B420C)}};
    // NearEdgeFirst picks the gradient's direction so that in all four bands the first stop lies
    // on the side toward the hole's middle and the last stop on the edge that meets the playing
    // area. For example, the top band runs from y = t to y = 0.
    if (Horizontal)
      FillLinear(cr, 0, NearEdgeFirst ? Y0 : Y0 + H, 0, NearEdgeFirst ? Y0 + H : Y0, stops);
    else
      FillLinear(cr, NearEdgeFirst ? X0 : X0 + W, 0, NearEdgeFirst ? X0 + W : X0, 0, stops);
    // The fill leaves the rectangle as the current path. Clearing it keeps the next band from
    // filling this one again.
    cairo_new_path(cr);
  };
  if (Sides.Top) band(0, 0, s, t, true, false);
  if (Sides.Bottom) band(0, s - t, s, t, true, true);
  if (Sides.Left) band(0, 0, t, s, false, false);
  if (Sides.Right) band(s - t, 0, t, s, false, true);
  return canvas;
}

// An outer corner: the playing cell touches this hole only at one corner.
Canvas PaintFrameCorner(int Cell, bool Bottom, bool Right) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double t = std::max(5.0, Cell * 0.17);
  // A t × t square in the corner given by Bottom and Right, shaded from that canvas corner. (true,
  // true) is the bottom-right corner, used by "b5".
  const double x = Right ? Cell - t : 0, y = Bottom ? Cell - t : 0;
  cairo_rectangle(cr, x, y, t, t);
  FillRadial(cr, Right ? Cell : 0, Bottom ? Cell : 0, t * 1.4,
             {{0, Hex(0x6B420C)}, {0.5, Hex(0xF7D77A)}, {1, Hex(0x5A3508)}}, Right ? Cell : 0,
             Bottom ? Cell : 0);
  return canvas;
}

// ---- tokens and what covers them --------------------------------------------------------------

Canvas PaintToken(int Cell, int Number) {
  Canvas canvas(Cell, Cell);
  // A gem 4 pixels smaller than the cell, drawn at (2, 2) to leave a 2-pixel margin on every side.
  // Cell 44 gives a 40-pixel gem.
  canvas.Draw(PaintGem(TokenGem(Number), Cell - 4), 2, 2);
  return canvas;
}

// The tokens' eyes, drawn at (15, 15) of a token: open, half shut and shut for the blink.
Canvas PaintEyes(int Cell, int Stage) {
  // For Cell 44: w = 14, h = 9 and r = 3.78. The two centres sit at r + 0.5 and w − r − 0.5, so
  // each eye just fits inside the canvas.
  const int w = std::max(10, Cell - 30), h = std::max(7, w * 2 / 3);
  Canvas canvas(w, h);
  cairo_t* cr = canvas.Cr();
  const double r = h * 0.42;
  for (const double cx : {r + 0.5, w - r - 0.5}) {
    const double cy = h / 2.0;
    // Stage 2 draws only a closed-lid arc for each eye and skips the eyeball.
    if (Stage == 2) {
      cairo_set_line_width(cr, 1.4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_arc(cr, cx, cy - r * 0.4, r, M_PI * 0.2, M_PI * 0.8);
      SetColour(cr, Hex(0x1A0E04, 0.9));
      cairo_stroke(cr);
      continue;
    }
    // Half shut: the same eye squeezed to half its height.
    const double squeeze = Stage == 1 ? 0.5 : 1;
    cairo_save(cr);
    // Moving the centre down by (1 − squeeze)·r/2 (0.25·r when half shut) keeps the squeezed eye
    // low, like a drooping lid.
    cairo_translate(cr, cx, cy + (1 - squeeze) * r * 0.5);
    cairo_scale(cr, 1, squeeze);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFFFFF, 0.95));
    cairo_fill(cr);
    cairo_arc(cr, r * 0.15, r * 0.2, r * 0.55, 0, 2 * M_PI);
    SetColour(cr, Hex(0x140A02));
    cairo_fill(cr);
    cairo_arc(cr, -r * 0.1, -r * 0.1, r * 0.18, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return canvas;
}

Canvas PaintCage(int Cell, int Stage) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double s = Cell;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto bar = [&](double X0, double Y0, double X1, double Y1, double Width) {
    cairo_move_to(cr, X0, Y0);
    cairo_line_to(cr, X1, Y1);
    cairo_set_line_width(cr, Width + 1.5);
    SetColour(cr, Hex(0x101216, 0.95));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, Width);
    FillLinear(cr, X0, Y0, X1 + Width, Y1, {{0, Hex(0x9AA3B5)}, {1, Hex(0x3E4452)}});
    cairo_new_path(cr);
    cairo_move_to(cr, X0, Y0);
    cairo_line_to(cr, X1, Y1);
    SetColour(cr, Hex(0x8C95A8));
    cairo_stroke(cr);
  };
  // Four upright bars at 0.2, 0.4, 0.6 and 0.8 of the cell. At stage 2 the middle two become stubs
  // with a gap from 0.38 to 0.66 of the height.
  for (int i = 0; i < 4; ++i) {
    const double x = s * (0.2 + 0.2 * i);
    if (Stage == 2 && (i == 1 || i == 2)) {  // two bars bent and broken
      bar(x, s * 0.1, x + s * 0.05, s * 0.38, 2.6);
      bar(x - s * 0.04, s * 0.66, x, s * 0.9, 2.6);
      continue;
    }
    bar(x, s * 0.1, x, s * 0.9, 2.6);
  }
  bar(s * 0.1, s * 0.14, s * 0.9, s * 0.14, 3.2);
  bar(s * 0.1, s * 0.86, s * 0.9, s * 0.86, 3.2);
  return canvas;
}

Canvas PaintIce(int Cell, int Stage) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double s = Cell;
  RoundedRect(cr, 2, 2, s - 4, s - 4, s * 0.18);
  FillLinear(cr, 0, 0, s, s, {{0, Hex(0xF2FDFF, 0.72)}, {0.5, Hex(0xA9E6F5, 0.45)}, {1, Hex(0xDFF8FF, 0.7)}});
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, Hex(0xFFFFFF, 0.9));
  cairo_stroke(cr);
  cairo_move_to(cr, s * 0.2, s * 0.3);
  cairo_line_to(cr, s * 0.35, s * 0.18);
  cairo_move_to(cr, s * 0.22, s * 0.45);
  cairo_line_to(cr, s * 0.5, s * 0.2);
  SetColour(cr, Hex(0xFFFFFF, 0.85));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Stage 1 shows only the highlight streaks. Stage 2 adds a crack running from top to bottom with
  // one branch.
  if (Stage == 2) {  // cracked through
    cairo_move_to(cr, s * 0.5, s * 0.05);
    cairo_line_to(cr, s * 0.45, s * 0.35);
    cairo_line_to(cr, s * 0.62, s * 0.52);
    cairo_line_to(cr, s * 0.5, s * 0.95);
    cairo_move_to(cr, s * 0.62, s * 0.52);
    cairo_line_to(cr, s * 0.92, s * 0.6);
    SetColour(cr, Hex(0x4A8FB0, 0.9));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  return canvas;
}

Canvas PaintRoots(int Cell, int Stage) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double s = Cell;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A cubic Bézier curve given as fractions of the cell, plus its stroke width in pixels.
  struct Curve {
    double x0, y0, x1, y1, x2, y2, x3, y3, width;
  };
  const std::vector<Curve> curves = {
      {0.05, 0.85, 0.3, 0.55, 0.7, 0.95, 0.95, 0.6, 4.2},
      {0.1, 0.1, 0.45, 0.4, 0.3, 0.7, 0.6, 0.95, 3.6},
      {0.95, 0.15, 0.6, 0.35, 0.8, 0.7, 0.4, 0.9, 3.2},
      {0.05, 0.45, 0.35, 0.3, 0.65, 0.25, 0.9, 0.05, 2.6},
  };
  // Stage 2 keeps only the first two roots and their leaves. Stage 1 draws all four.
  const size_t count = Stage == 2 ? 2 : curves.size();
  for (size_t i = 0; i < count; ++i) {
    const Curve& k = curves[i];
    cairo_move_to(cr, k.x0 * s, k.y0 * s);
    cairo_curve_to(cr, k.x1 * s, k.y1 * s, k.x2 * s, k.y2 * s, k.x3 * s, k.y3 * s);
    cairo_set_line_width(cr, k.width + 1.6);
    SetColour(cr, Hex(0x1E1206, 0.9));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, k.width);
    // Each root gets a dark outline 1.6 pixels wider, then its own colour, alternating by index.
    SetColour(cr, i % 2 ? Hex(0x6E8B2E) : Hex(0x7A5228));
    cairo_stroke(cr);
  }
  // A few leaves.
  for (size_t i = 0; i < count; ++i) {
    const double x = s * (0.25 + 0.17 * double(i)), y = s * (0.3 + 0.13 * double(i % 3));
    // The tilt is 0.7·i radians turned into degrees: about 40.1 for the second leaf and 80.2 for
    // the third.
    Ellipse(cr, x, y, s * 0.09, s * 0.045, 0.7 * double(i) * 180 / M_PI);
    SetColour(cr, Hex(0x58B040, 0.95));
    cairo_fill(cr);
  }
  return canvas;
}

// Light in white, tinted by the colour the board draws it with (blue or olive, added).
Canvas PaintForceField(int Cell, bool Strong) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double c = Cell / 2.0;
  cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
  // The centre is clear and the rim nearly opaque. Strong (stage 2) only raises the middle stop's
  // alpha from 0.15 to 0.25.
  FillRadial(cr, c, c, c - 1,
             {{0, Hex(0xFFFFFF, 0)}, {0.7, Hex(0xFFFFFF, Strong ? 0.25 : 0.15)}, {1, Hex(0xFFFFFF, 0.85)}}, c,
             c);
  cairo_new_path(cr);
  return canvas;
}

Canvas PaintChain(int Cell, int Stage) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double s = Cell;
  cairo_set_line_width(cr, 2.4);
  // Stage is the number of diagonal chains. Stage 1 runs from top-left to bottom-right, and stage
  // 2 adds the crossing one.
  for (int line = 0; line < Stage; ++line) {
    const double y0 = line == 0 ? 0.15 : 0.85, y1 = line == 0 ? 0.85 : 0.15;
    for (int k = 0; k < 5; ++k) {
      const double t = (k + 0.5) / 5;
      // Five links at t = 0.1, 0.3, …, 0.9. The first link of the first chain sits at (0.18·Cell,
      // 0.22·Cell). Alternate links turn a further 90 degrees so they read as interlocked.
      const double x = s * (0.1 + 0.8 * t), y = s * (y0 + (y1 - y0) * t);
      Ellipse(cr, x, y, s * 0.1, s * 0.055, (line == 0 ? 45 : -45) + (k % 2) * 90);
      SetColour(cr, Hex(0xFFFFFF, 0.9));
      cairo_stroke(cr);
    }
  }
  return canvas;
}

// The force field's burst when it breaks, frame Frame of 2..9.
Canvas PaintBlast(int Cell, int Frame) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  // t maps frames 2..9 onto 0..1. The ring grows from 0.3 to 0.95 of the half-cell, thins from 6
  // to 2 pixels and fades to an alpha of 0.2. Frame 5 gives t ≈ 0.43 and a radius ≈ 0.58 of the
  // half-cell.
  const double c = Cell / 2.0, t = (Frame - 2) / 7.0;
  cairo_arc(cr, c, c, c * (0.3 + 0.65 * t), 0, 2 * M_PI);
  cairo_set_line_width(cr, 2 + 4 * (1 - t));
  SetColour(cr, Hex(0xFFFFFF, 1 - 0.8 * t));
  cairo_stroke(cr);
  return canvas;
}

// ---- obstacles --------------------------------------------------------------------------------

void Cracks(cairo_t* Cr, double S, const Rgba& Colour) {
  // One jagged line from top to bottom with a branch to the right, stroked in Colour. Both the
  // cracked crate and the cracked rock use it.
  cairo_move_to(Cr, S * 0.3, S * 0.08);
  cairo_line_to(Cr, S * 0.42, S * 0.4);
  cairo_line_to(Cr, S * 0.3, S * 0.62);
  cairo_line_to(Cr, S * 0.45, S * 0.92);
  cairo_move_to(Cr, S * 0.42, S * 0.4);
  cairo_line_to(Cr, S * 0.75, S * 0.5);
  cairo_line_to(Cr, S * 0.92, S * 0.4);
  cairo_set_line_width(Cr, 1.6);
  SetColour(Cr, Colour);
  cairo_stroke(Cr);
}

Canvas PaintCrate(int Cell, bool Cracked) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double s = Cell, i = 2;
  RoundedRect(cr, i, i, s - 2 * i, s - 2 * i, s * 0.08);
  FillLinear(cr, 0, 0, 0, s, {{0, Hex(0xC98A45)}, {1, Hex(0x8A5526)}});
  cairo_set_line_width(cr, 2);
  SetColour(cr, Hex(0x3E230C));
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0x5E3815, 0.8));
  // Three plank seams, at a quarter, half and three quarters of the height.
  for (int k = 1; k < 4; ++k) {
    cairo_move_to(cr, i + 3, s * k / 4.0);
    cairo_line_to(cr, s - i - 3, s * k / 4.0);
  }
  cairo_stroke(cr);
  // The diagonal brace and its nails.
  cairo_move_to(cr, s * 0.18, s * 0.84);
  cairo_line_to(cr, s * 0.82, s * 0.16);
  cairo_set_line_width(cr, s * 0.13);
  SetColour(cr, Hex(0x3E230C));
  // The brace is stroked wide in the dark colour and then narrower in wood over the same line,
  // which gives it dark edges. The nails sit at its two ends.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, s * 0.09);
  SetColour(cr, Hex(0xB77A3A));
  cairo_stroke(cr);
  for (const double k : {0.2, 0.8}) {
    cairo_arc(cr, s * k, s * (1 - k), 1.6, 0, 2 * M_PI);
    SetColour(cr, Hex(0xD8D8D8));
    cairo_fill(cr);
  }
  if (Cracked) Cracks(cr, s, Hex(0x2A1606, 0.95));
  return canvas;
}

Canvas PaintRock(int Cell, bool Cracked) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double s = Cell;
  const double points[][2] = {{0.3, 0.08}, {0.7, 0.1}, {0.92, 0.38}, {0.88, 0.78},
                              {0.6, 0.94}, {0.2, 0.9}, {0.06, 0.6},  {0.1, 0.25}};
  // Eight points around the cell, closed into a rough boulder.
  cairo_move_to(cr, points[0][0] * s, points[0][1] * s);
  for (const auto& p : points) cairo_line_to(cr, p[0] * s, p[1] * s);
  cairo_close_path(cr);
  FillRadial(cr, s * 0.4, s * 0.35, s * 0.7, {{0, Hex(0xB9BCC4)}, {0.6, Hex(0x7A7E88)}, {1, Hex(0x454850)}},
             s * 0.35, s * 0.3);
  cairo_set_line_width(cr, 2);
  SetColour(cr, Hex(0x24262B));
  cairo_stroke(cr);
  // A fixed seed gives every rock the same grain on each call.
  Random rng(7);
  Grain(canvas, rng, 0.12);
  if (Cracked) Cracks(cr, s, Hex(0x1A1B1F, 0.95));
  return canvas;
}

Canvas PaintMetal(int Cell) {
  Canvas canvas(Cell, Cell);
  cairo_t* cr = canvas.Cr();
  const double s = Cell, i = 2;
  RoundedRect(cr, i, i, s - 2 * i, s - 2 * i, s * 0.1);
  FillLinear(cr, 0, 0, s, s,
             {{0, Hex(0xE4E9F0)}, {0.45, Hex(0x8E98A8)}, {0.55, Hex(0xB7C0CE)}, {1, Hex(0x5B6372)}});
  cairo_set_line_width(cr, 2);
  SetColour(cr, Hex(0x2B3038));
  cairo_stroke(cr);
  for (const double x : {0.2, 0.8})
    for (const double y : {0.2, 0.8}) {
      // Four rivets, one near each corner, each lit from a point 1 pixel up and to the left of its
      // centre.
      cairo_arc(cr, s * x, s * y, s * 0.055, 0, 2 * M_PI);
      FillRadial(cr, s * x, s * y, s * 0.055, {{0, Hex(0xFFFFFF)}, {1, Hex(0x4A505C)}}, s * x - 1, s * y - 1);
      cairo_new_path(cr);
    }
  return canvas;
}

void BombBody(cairo_t* Cr, double Cx, double Cy, double R) {
  cairo_arc(Cr, Cx, Cy, R, 0, 2 * M_PI);
  FillRadial(Cr, Cx, Cy, R, {{0, Hex(0x6A6F7C)}, {0.5, Hex(0x23252B)}, {1, Hex(0x0A0A0C)}}, Cx - R * 0.4,
             Cy - R * 0.4);
  cairo_new_path(Cr);
  // The cap sits from 1.2·R to 0.9·R above the centre, and the fuse curls up from its top.
  cairo_rectangle(Cr, Cx - R * 0.28, Cy - R * 1.2, R * 0.56, R * 0.3);
  SetColour(Cr, Hex(0x3A3D45));
  cairo_fill(Cr);
  cairo_move_to(Cr, Cx, Cy - R * 1.2);
  cairo_curve_to(Cr, Cx + R * 0.2, Cy - R * 1.6, Cx + R * 0.6, Cy - R * 1.3, Cx + R * 0.7, Cy - R * 1.6);
  cairo_set_line_width(Cr, 1.8);
  SetColour(Cr, Hex(0xC9A46A));
  cairo_stroke(Cr);
}

Canvas PaintBombCrate(int Cell) {
  Canvas canvas = PaintCrate(Cell, false);
  const double s = Cell;
  cairo_t* cr = canvas.Cr();
  // For Cell 44, a red disc of radius 11.88 behind a bomb of radius 7.48, set a few pixels below
  // the middle.
  cairo_arc(cr, s / 2, s / 2 + 2, s * 0.27, 0, 2 * M_PI);
  SetColour(cr, Hex(0xE8412C, 0.95));
  cairo_fill(cr);
  BombBody(cr, s / 2, s / 2 + 3, s * 0.17);
  return canvas;
}

Canvas PaintBomb(int Cell) {
  Canvas canvas(Cell, Cell);
  // With radius 0.3·Cell centred at 0.58·Cell, the fuse's tip at 1.6·R above the centre reaches
  // 0.10·Cell, so the whole bomb stays inside the cell.
  BombBody(canvas.Cr(), Cell / 2.0, Cell * 0.58, Cell * 0.3);
  return canvas;
}

// The hint's arrow, pointing right.
Canvas PaintArrow(int Cell) {
  // At least 12 pixels: Cell 44 gives 22.
  const int size = std::max(12, Cell / 2);
  Canvas canvas(size, size);
  cairo_t* cr = canvas.Cr();
  const double s = size;
  cairo_move_to(cr, s * 0.1, s * 0.35);
  cairo_line_to(cr, s * 0.55, s * 0.35);
  cairo_line_to(cr, s * 0.55, s * 0.12);
  cairo_line_to(cr, s * 0.95, s * 0.5);
  cairo_line_to(cr, s * 0.55, s * 0.88);
  cairo_line_to(cr, s * 0.55, s * 0.65);
  cairo_line_to(cr, s * 0.1, s * 0.65);
  cairo_close_path(cr);
  FillLinear(cr, 0, 0, 0, s, {{0, Hex(0xFFF1B0)}, {1, Hex(0xE9A020)}});
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, Hex(0x5A3508));
  cairo_stroke(cr);
  return canvas;
}

std::vector<Piece> Pieces() {
  // 58 pieces in all. Their names must all differ, because AddBoardPatterns puts them into an
  // atlas that throws on a repeated name.
  std::vector<Piece> pieces = {
      {"tab", PaintTab},
      {"tab_focused", PaintTabFocused},
      {"token_special_1", [](int c) { return PaintSpecialLayer(c, 1); }},
      {"token_special_2", [](int c) { return PaintSpecialLayer(c, 2); }},
  };
  for (int n = 1; n <= 8; ++n)
    pieces.push_back({"token" + std::to_string(n), [n](int c) { return PaintToken(c, n); }});
  for (int e = 0; e <= 2; ++e)
    pieces.push_back({"eye" + std::to_string(e), [e](int c) { return PaintEyes(c, e); }});
  for (int k = 1; k <= 2; ++k) {
    const std::string stage = std::to_string(k);
    pieces.push_back({"token_cage_" + stage, [k](int c) { return PaintCage(c, k); }});
    pieces.push_back({"token_ice_" + stage, [k](int c) { return PaintIce(c, k); }});
    pieces.push_back({"token_root_" + stage, [k](int c) { return PaintRoots(c, k); }});
    pieces.push_back({"forcefield" + stage, [k](int c) { return PaintForceField(c, k == 2); }});
    pieces.push_back({"chain" + stage, [k](int c) { return PaintChain(c, k); }});
  }
  // The names are "blast0" plus the frame number, so they run from "blast02" to "blast09".
  for (int f = 2; f <= 9; ++f)
    pieces.push_back({"blast0" + std::to_string(f), [f](int c) { return PaintBlast(c, f); }});
  // A suffix of 1 marks the whole crate or rock, and 0 the cracked one.
  pieces.push_back({"stone1", [](int c) { return PaintCrate(c, false); }});
  pieces.push_back({"stone0", [](int c) { return PaintCrate(c, true); }});
  pieces.push_back({"token_rock1", [](int c) { return PaintRock(c, false); }});
  pieces.push_back({"token_rock0", [](int c) { return PaintRock(c, true); }});
  pieces.push_back({"token_metal1", PaintMetal});
  pieces.push_back({"token_box_bomb1", PaintBombCrate});
  pieces.push_back({"Bomb", PaintBomb});
  pieces.push_back({"arrow", PaintArrow});
  // The frame's pieces by the edges of the hole that touch the playing area (b5 to b8 are the
  // outer corners: the playing cell lies below-right, above-right, above-left, below-left).
  const struct {
    const char* name;
    Edges sides;
  } frames[] = {{"b1", {true, false, false, false}}, {"b2", {false, true, false, false}},
                {"b3", {false, false, false, true}}, {"b4", {false, false, true, false}},
                {"b9", {true, true, true, true}},    {"b10", {true, false, false, true}},
                {"b11", {true, false, true, false}}, {"b12", {false, true, true, false}},
                {"b13", {false, true, false, true}}, {"b14", {false, true, true, true}},
                {"b15", {true, false, true, true}},  {"b16", {true, true, true, false}},
                {"b17", {true, true, false, true}}};
  for (const auto& f : frames) {
    // The sides are captured by value because f belongs to the loop and is gone when the painter
    // runs later.
    const Edges sides = f.sides;
    pieces.push_back({f.name, [sides](int c) { return PaintFrame(c, sides); }});
  }
  pieces.push_back({"b5", [](int c) { return PaintFrameCorner(c, true, true); }});
  pieces.push_back({"b6", [](int c) { return PaintFrameCorner(c, false, true); }});
  pieces.push_back({"b7", [](int c) { return PaintFrameCorner(c, false, false); }});
  pieces.push_back({"b8", [](int c) { return PaintFrameCorner(c, true, false); }});
  return pieces;
}

}  // namespace

std::vector<std::string> BoardPatternNames() {
  std::vector<std::string> names;
  // The painters are never called here, so listing the names costs no drawing.
  for (const Piece& piece : Pieces()) names.push_back(piece.Name);
  return names;
}

void AddBoardPatterns(Atlas& Sheet, int Cell) {
  // Every piece is painted at this cell size. Calling this twice on the same atlas throws
  // std::invalid_argument at the first repeated name.
  for (const Piece& piece : Pieces()) Sheet.Add(piece.Name, piece.Paint(Cell));
}

Canvas PaintBoardPattern(const std::string& Name, int Cell) {
  // A straight search through a freshly built list, returning the first piece whose name matches.
  for (const Piece& piece : Pieces())
    if (piece.Name == Name) return piece.Paint(Cell);
  throw std::invalid_argument("The board has no pattern \"" + Name + "\".");
}

}  // namespace art
