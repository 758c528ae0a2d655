/*
 * Paints a layered landscape onto one canvas in a fixed order: sky and light, blurred clouds,
 * mountain ranges from far to near (one of them may carry a castle), lake, blurred mist, two rows
 * of forest, then a vignette. A single Random seeded from Scenery::Seed passes through every layer
 * in turn, so each layer's values depend on how many draws the earlier layers took. Adding,
 * removing or reordering one draw anywhere changes everything painted after it. The presets only
 * set fields of a Scenery, and any field they leave alone keeps the struct's default.
 */
#include "tools/lib/art_scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

void PaintSky(const Canvas& C, const Scenery& S, Random& Rng) {
  cairo_t* cr = C.Cr();
  const double w = C.Width(), h = C.Height();
  cairo_rectangle(cr, 0, 0, w, h);
  FillLinear(cr, 0, 0, 0, h * S.Horizon,
             {{0, S.SkyTop}, {0.6, Blend(S.SkyTop, S.SkyHorizon, 0.45)}, {1, S.SkyHorizon}});
  cairo_new_path(cr);
  if (S.Stars) {
    // About one dot per 2500 pixels: 1280 by 720 gives 368 stars. Each star takes four draws, in
    // the order y, radius, x, alpha.
    for (int i = 0; i < static_cast<int>(w * h / 2500); ++i) {
      const double y = Rng.Range(0, h * S.Horizon * 0.8);
      // Stars fill the upper 80% of the sky and fade with depth: full at the top, 0.2 of their
      // drawn alpha at the lowest.
      const double fade = 1 - y / (h * S.Horizon);
      const double radius = Rng.Range(0.4, 1.4);
      const double x = Rng.Range(0, w);
      cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
      SetColour(cr, Hex(0xFFFFFF, Rng.Range(0.2, 0.9) * fade));
      cairo_fill(cr);
    }
    // Twelve larger four-pointed twinkles, kept to the upper half of the sky.
    for (int i = 0; i < 12; ++i) {
      const double radius = Rng.Range(3, 7);
      const double y = Rng.Range(0, h * S.Horizon * 0.5);
      const double x = Rng.Range(0, w);
      Star(cr, x, y, 4, radius, 0.8, 0);
      SetColour(cr, Hex(0xFFFFFF, 0.8));
      cairo_fill(cr);
    }
  }
  // The light: a wide glow, then its disc.
  const double lx = S.LightX * w, ly = S.LightY * h, radius = S.LightSize * w;
  // LightSize is a part of the width. At 1280 pixels the default 0.05 gives a 64-pixel disc and a
  // glow reaching 576 pixels. Both fills keep their path, hence the new_path after each.
  cairo_rectangle(cr, 0, 0, w, h);
  FillRadial(cr, lx, ly, radius * 9,
             {{0, WithAlpha(S.Light, 0.55)}, {0.3, WithAlpha(S.Light, 0.18)}, {1, WithAlpha(S.Light, 0)}}, lx,
             ly);
  cairo_new_path(cr);
  cairo_arc(cr, lx, ly, radius, 0, 2 * M_PI);
  FillRadial(cr, lx, ly, radius, {{0, Lighter(S.Light, 0.6)}, {0.85, S.Light}, {1, WithAlpha(S.Light, 0.6)}},
             lx, ly);
  cairo_new_path(cr);
}

void PaintClouds(const Canvas& C, const Scenery& S, Random& Rng) {
  // Clouds go on a canvas of their own because Blur softens a whole picture. Blurring here leaves
  // the sky's stars and light sharp.
  Canvas clouds(C.Width(), C.Height());
  cairo_t* cr = clouds.Cr();
  const double w = C.Width(), h = C.Height();
  for (int i = 0; i < 9; ++i) {
    // Heights are scaled by Horizon / 0.62, so at the default horizon they span 0.08..0.45 of the
    // height and they move with a higher or lower horizon.
    const double cx = Rng.Range(-0.1, 1.1) * w, cy = Rng.Range(0.08, 0.45) * h * S.Horizon / 0.62;
    const double cw = Rng.Range(0.12, 0.3) * w, ch = Rng.Range(0.015, 0.04) * h;
    for (int puff = 0; puff < 6; ++puff) {
      // Each puff is a unit circle added under a translate and scale, which makes an ellipse.
      // Restore brings back the plain transform before the fill, and the path stays the shape it
      // was built as.
      cairo_save(cr);
      const double dy = Rng.Range(-1, 1) * ch;
      const double dx = Rng.Range(-0.5, 0.5) * cw;
      cairo_translate(cr, cx + dx, cy + dy);
      const double sy = ch * Rng.Range(0.8, 1.6);
      const double sx = cw * Rng.Range(0.3, 0.6);
      cairo_scale(cr, sx, sy);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColour(cr, WithAlpha(Blend(S.SkyHorizon, S.Light, 0.4), 0.35));
      cairo_fill(cr);
    }
  }
  // The radius truncates: 720 pixels give 14, and heights under 50 give 0.
  clouds.Blur(static_cast<int>(h * 0.02));
  C.Draw(clouds, 0, 0);
}

// One range of hills or mountains; answers its outline heights (y per column sample).
std::vector<double> PaintRange(const Canvas& C, const Scenery& S, Random& Rng, int Index) {
  cairo_t* cr = C.Cr();
  const double w = C.Width(), h = C.Height();
  // max(1, ...) keeps the division for depth away from zero. With three ranges, indexes 0, 1 and 2
  // give depths 0, 0.5 and 1.
  const int ranges = std::max(1, S.MountainRanges);
  const double depth = ranges == 1 ? 1 : static_cast<double>(Index) / (ranges - 1);  // 0 far .. 1 near
  // At a height of 720 and a horizon of 0.62, the farthest range has its foot at 432 and can rise
  // 216 pixels. The nearest has its foot at 482.4 and rises at most 86.4.
  const double base = h * (S.Horizon - 0.02 + 0.07 * depth);
  const double amplitude = h * (0.3 - 0.18 * depth);
  const int samples = 96;
  // Ridge gives 97 heights in 0..1, and ys turns them into pixel rows, where smaller means higher.
  // Nearer ranges get a rougher ridge.
  const std::vector<double> ridge = Ridge(Rng, samples, 0.5 + 0.1 * depth);
  std::vector<double> ys(samples + 1);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  for (int i = 0; i <= samples; ++i) {
    ys[i] = base - ridge[i] * amplitude;
    cairo_line_to(cr, w * i / samples, ys[i]);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  const Rgba colour = Blend(S.Far, S.Near, depth);
  const double top = base - amplitude;
  // The gradient runs from the highest possible peak to 10% of the height below the foot. Far
  // ranges are tinted toward the light at the top, and the tint is gone at depth 1.
  FillLinear(cr, 0, top, 0, base + h * 0.1,
             {{0, Blend(colour, S.Light, 0.25 * (1 - depth))}, {0.7, colour}, {1, Darker(colour, 0.2)}});
  cairo_new_path(cr);
  // Snow on the tallest far peaks.
  if (depth < 0.5) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= samples; ++i) cairo_line_to(cr, w * i / samples, ys[i]);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Clipped to the range's own shape, this band from the canvas top to a quarter of the
    // amplitude below the highest possible peak whitens only the peaks that reach into it. Restore
    // drops the clip.
    cairo_rectangle(cr, 0, 0, w, top + amplitude * 0.25);
    SetColour(cr, WithAlpha(Lighter(colour, 0.7), 0.55));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Haze at its foot.
  cairo_rectangle(cr, 0, base - h * 0.06, w, h * 0.12);
  FillLinear(cr, 0, base - h * 0.06, 0, base + h * 0.06,
             {{0, WithAlpha(S.SkyHorizon, 0)},
              {0.5, WithAlpha(S.SkyHorizon, 0.25 * S.Mist)},
              {1, WithAlpha(S.SkyHorizon, 0)}});
  cairo_new_path(cr);
  return ys;
}

SceneryBox PaintCastle(const Canvas& C, const Scenery& S, const std::vector<double>& Ridge, Random& Rng) {
  cairo_t* cr = C.Cr();
  const double w = C.Width(), h = C.Height();
  // The highest point of the range in the middle half carries the castle.
  const size_t from = Ridge.size() / 4, to = 3 * Ridge.size() / 4;
  size_t peak = from;
  for (size_t i = from; i < to; ++i)
    if (Ridge[i] < Ridge[peak]) peak = i;
  // The ground sits 1% of the height below the peak, so the wall's base sinks into the hill.
  const double x = w * static_cast<double>(peak) / (Ridge.size() - 1), ground = Ridge[peak] + h * 0.01;
  // Every castle size is in units of 1.2% of the height, 8.64 pixels at 720.
  const double unit = h * 0.012;
  const Rgba body = Darker(S.Near, 0.1);
  struct Tower {
    double dx, width, height;
  };
  const std::vector<Tower> towers = {{-7, 2.2, 9}, {-3.5, 2, 13}, {0, 3, 18}, {3.5, 2, 12}, {7, 2.2, 8}};
  // The box starts as the wall and grows to hold each tower and its roof. The roofs overhang 0.4
  // unit on each side and rise 3.5 units. The outer towers end it at 8.5 units either side of x,
  // and the middle tower's roof puts its top 21.5 units above the ground.
  SceneryBox box{x - 8 * unit, ground - 6 * unit, x + 8 * unit, ground};
  SetColour(cr, body);
  cairo_rectangle(cr, x - 8 * unit, ground - 6 * unit, 16 * unit, 6 * unit);  // the wall
  cairo_fill(cr);
  for (const Tower& t : towers) {
    const double left = x + (t.dx - t.width / 2) * unit, top = ground - t.height * unit;
    box.Left = std::min(box.Left, left - 0.4 * unit);
    box.Right = std::max(box.Right, left + (t.width + 0.4) * unit);
    box.Top = std::min(box.Top, top - 3.5 * unit);
    cairo_rectangle(cr, left, top, t.width * unit, t.height * unit);
    cairo_fill(cr);
    // A pointed roof and a pennant.
    cairo_move_to(cr, left - 0.4 * unit, top);
    cairo_line_to(cr, left + t.width * unit / 2, top - 3.5 * unit);
    cairo_line_to(cr, left + (t.width + 0.4) * unit, top);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Lit windows.
    for (int k = 0; k < 2; ++k) {
      // Each window takes one draw, lit or not, and about 35% stay dark.
      if (Rng.Unit() < 0.35) continue;
      cairo_rectangle(cr, left + t.width * unit * 0.35, top + (2.5 + 3.5 * k) * unit, t.width * unit * 0.3,
                      unit * 1.2);
      SetColour(cr, Hex(0xFFD27A, 0.9));
      cairo_fill(cr);
      // Restores the wall colour for the next tower's body.
      SetColour(cr, body);
    }
  }
  return box;
}

void PaintLake(const Canvas& C, const Scenery& S, Random& Rng) {
  cairo_t* cr = C.Cr();
  const double w = C.Width(), h = C.Height();
  // The water begins 8% of the height below the horizon, over the nearer ranges' feet.
  const double top = h * (S.Horizon + 0.08);
  cairo_rectangle(cr, 0, top, w, h - top);
  FillLinear(cr, 0, top, 0, h, {{0, Blend(S.SkyHorizon, S.Far, 0.3)}, {1, Darker(S.SkyTop, 0.3)}});
  cairo_new_path(cr);
  // The light's path on the water.
  const double lx = S.LightX * w;
  for (int i = 0; i < 60; ++i) {
    const double y = Rng.Range(top, h);
    // spread runs from 0 at the water's top to 1 at the bottom. Streaks near the bottom are
    // longer, scatter wider from the light's column and are dimmer.
    const double spread = (y - top) / (h - top);
    const double len = Rng.Range(0.02, 0.08) * w * (0.4 + spread);
    cairo_rectangle(cr, lx + Rng.Range(-1, 1) * w * 0.05 * (0.5 + spread) - len / 2, y, len, 1.5);
    SetColour(cr, WithAlpha(S.Light, Rng.Range(0.2, 0.6) * (1 - 0.5 * spread)));
    cairo_fill(cr);
  }
}

void PaintForest(const Canvas& C, const Scenery& S, Random& Rng) {
  cairo_t* cr = C.Cr();
  const double w = C.Width(), h = C.Height();
  // Row 0 stands at 86% of the height in a paler mix. Row 1 stands at 94%, 1.4 times as large and
  // darker, so it reads as nearer.
  for (int row = 0; row < 2; ++row) {
    const Rgba colour = row == 0 ? Darker(Blend(S.Near, S.Far, 0.3), 0.1) : Darker(S.Near, 0.35);
    const double base = h * (0.86 + 0.08 * row);
    // Starting and ending 20 pixels off the canvas lets trees cut across both edges. Each tree
    // takes three draws: its size, its kind and its step.
    double x = -20;
    while (x < w + 20) {
      const double size = h * Rng.Range(0.06, 0.12) * (1 + 0.4 * row);
      SetColour(cr, colour);
      if (Rng.Unit() < 0.7) {  // a fir: stacked triangles
        for (int tier = 0; tier < 3; ++tier) {
          // Three triangles, each raised 0.3 size and narrower than the one below.
          const double tierBase = base - size * 0.3 * tier, half = size * (0.32 - 0.07 * tier);
          cairo_move_to(cr, x - half, tierBase);
          cairo_line_to(cr, x, tierBase - size * 0.55);
          cairo_line_to(cr, x + half, tierBase);
          cairo_close_path(cr);
          cairo_fill(cr);
        }
      } else {  // a broad tree: a round crown
        cairo_arc(cr, x, base - size * 0.55, size * 0.32, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, x + size * 0.2, base - size * 0.4, size * 0.26, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      cairo_rectangle(cr, x - size * 0.03, base - size * 0.2, size * 0.06, size * 0.25);
      cairo_fill(cr);
      x += size * Rng.Range(0.25, 0.55);
    }
    // The ground below a row's base gets the row's colour, so no sky shows under the trees.
    cairo_rectangle(cr, 0, base, w, h - base);
    SetColour(cr, colour);
    cairo_fill(cr);
  }
}

void PaintMist(const Canvas& C, const Scenery& S, Random& Rng) {
  // Returns before any draw, so a Scenery without mist leaves the forest's values as they would
  // be.
  if (S.Mist <= 0) return;
  Canvas mist(C.Width(), C.Height());
  cairo_t* cr = mist.Cr();
  const double w = C.Width(), h = C.Height();
  for (int i = 0; i < 14; ++i) {
    cairo_save(cr);
    const double y = h * (S.Horizon + Rng.Range(0.02, 0.2));
    const double x = Rng.Range(0, w);
    cairo_translate(cr, x, y);
    const double sy = h * Rng.Range(0.01, 0.025);
    const double sx = w * Rng.Range(0.15, 0.35);
    cairo_scale(cr, sx, sy);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, WithAlpha(Lighter(S.SkyHorizon, 0.4), 0.35 * S.Mist));
    cairo_fill(cr);
  }
  mist.Blur(static_cast<int>(h * 0.02));
  C.Draw(mist, 0, 0);
}

void PaintVignette(const Canvas& C) {
  cairo_t* cr = C.Cr();
  const double w = C.Width(), h = C.Height();
  cairo_rectangle(cr, 0, 0, w, h);
  // The radius is half the diagonal, so the corners reach 0.45 black, while the middle 55% of the
  // way out stays clear.
  FillRadial(cr, w / 2, h / 2, std::hypot(w, h) / 2, {{0.55, Hex(0, 0)}, {1, Hex(0, 0.45)}}, w / 2, h / 2);
  cairo_new_path(cr);
}

}  // namespace

Canvas PaintScenery(int Width, int Height, const Scenery& S, SceneryBox* Castle) {
  Canvas canvas(Width, Height);
  Random rng(S.Seed);
  PaintSky(canvas, S, rng);
  PaintClouds(canvas, S, rng);
  std::vector<double> castleRidge;
  for (int i = 0; i < S.MountainRanges; ++i) {
    std::vector<double> ridge = PaintRange(canvas, S, rng, i);
    // The castle stands on the second-nearest range, or on range 0 when there is only one. It is
    // painted right after that range, so nearer ranges cover its foot.
    if (S.Castle && i == std::max(0, S.MountainRanges - 2)) {
      const SceneryBox box = PaintCastle(canvas, S, ridge, rng);
      // Castle is written only when a castle is painted, so without one it keeps whatever the
      // caller put there.
      if (Castle) *Castle = box;
    }
  }
  if (S.Lake) PaintLake(canvas, S, rng);
  PaintMist(canvas, S, rng);
  if (S.Forest) PaintForest(canvas, S, rng);
  PaintVignette(canvas);
  return canvas;
}

// Every other field keeps the Scenery defaults.
Scenery DuskValley(uint64_t Seed) {
  Scenery s;
  s.Seed = Seed;
  return s;
}

// Three ranges, so the castle stands on index 1.
Scenery NightCastle(uint64_t Seed) {
  Scenery s;
  s.Seed = Seed;
  s.SkyTop = Hex(0x070B24);
  s.SkyHorizon = Hex(0x36407A);
  s.Light = Hex(0xE6EEFF);
  s.LightX = 0.8;
  s.LightY = 0.2;
  s.LightSize = 0.035;
  s.Stars = true;
  s.Far = Hex(0x3C4474);
  s.Near = Hex(0x0B0D1E);
  s.Castle = true;
  s.Mist = 0.5;
  return s;
}

// A horizon of 0.56 puts the water's top at 0.64 of the height.
Scenery MorningLake(uint64_t Seed) {
  Scenery s;
  s.Seed = Seed;
  s.SkyTop = Hex(0x4C8FD8);
  s.SkyHorizon = Hex(0xFCE3B6);
  s.Light = Hex(0xFFF6D8);
  s.LightX = 0.3;
  s.LightY = 0.42;
  s.Far = Hex(0x8FA6C8);
  s.Near = Hex(0x2E4A3A);
  s.Horizon = 0.56;
  s.Lake = true;
  s.Mist = 0.6;
  return s;
}

// Four ranges give snow on the two farthest and leave no forest to hide the foreground.
Scenery EmberPeaks(uint64_t Seed) {
  Scenery s;
  s.Seed = Seed;
  s.SkyTop = Hex(0x2A0E1E);
  s.SkyHorizon = Hex(0xF06A2A);
  s.Light = Hex(0xFFB35C);
  s.LightX = 0.5;
  s.LightY = 0.5;
  s.LightSize = 0.07;
  s.Far = Hex(0x7A2E3A);
  s.Near = Hex(0x1A0A10);
  s.MountainRanges = 4;
  s.Forest = false;
  s.Mist = 0.3;
  return s;
}

Scenery ForestDawn(uint64_t Seed) {
  Scenery s;
  s.Seed = Seed;
  s.SkyTop = Hex(0x2D4A7A);
  s.SkyHorizon = Hex(0xF6C88E);
  s.Light = Hex(0xFFE9B8);
  s.LightX = 0.62;
  s.LightY = 0.48;
  s.Far = Hex(0x5E7A8A);
  s.Near = Hex(0x12281C);
  s.Horizon = 0.66;
  s.Mist = 0.8;
  return s;
}

}  // namespace art
