/*
 * Paints the game's interface pieces, each on a new canvas of the asked size. Panels, buttons,
 * boxes and bar frames share a gold look through GoldStops and GoldFrame, and panels add
 * CornerOrnament. WidgetState steers each painter: StateLight and Shade lighten a hovered body and
 * darken a pressed one, and Greyed turns a disabled button grey. FillLinear and FillRadial keep
 * the path, so after each fill the code either strokes that same path or calls new_path before the
 * next shape.
 */
#include "tools/lib/art_widgets.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Built once, on first use, and shared by frames, ornaments, the radio rim and the pointer. The
// stops run from light at 0 to dark at 1, so a top-to-bottom gradient looks lit from above.
const std::vector<Stop>& GoldStops() {
  static const std::vector<Stop> stops = {
      {0, Hex(0xFFF1B8)}, {0.35, palette::Gold}, {0.65, Hex(0xB07A22)}, {1, palette::GoldDark}};
  return stops;
}

// A gold frame stroked along the current rounded rectangle.
void GoldFrame(cairo_t* Cr, double X, double Y, double W, double H, double Radius, double Width) {
  // RoundedRect only adds to the path, so callers clear theirs first. The gold runs down the
  // frame's own height, and the pattern is released once the stroke has taken it.
  RoundedRect(Cr, X, Y, W, H, Radius);
  cairo_set_line_width(Cr, Width);
  cairo_pattern_t* gold = cairo_pattern_create_linear(X, Y, X, Y + H);
  for (const Stop& s : GoldStops())
    cairo_pattern_add_color_stop_rgba(gold, s.At, s.Colour.r, s.Colour.g, s.Colour.b, s.Colour.a);
  cairo_set_source(Cr, gold);
  cairo_stroke(Cr);
  cairo_pattern_destroy(gold);
  // A dark line inside the gold gives it depth.
  RoundedRect(Cr, X + Width * 0.75, Y + Width * 0.75, W - Width * 1.5, H - Width * 1.5,
              std::max(0.0, Radius - Width));
  // The stroke reaches 0.5 Width inward, so a dark line centred 0.75 Width in sits just past the
  // gold's inner edge. Its radius shrinks by Width, floored at 0, to keep it parallel.
  cairo_set_line_width(Cr, std::max(1.0, Width * 0.2));
  SetColour(Cr, Hex(0x2A1606, 0.7));
  cairo_stroke(Cr);
}

void CornerOrnament(cairo_t* Cr, double X, double Y, double Size, double Angle) {
  // The leaf is drawn from the origin into the +x, +y quarter. Translating and rotating let one
  // shape serve every corner: PaintPanel turns it by quarter turns so it always points into the
  // panel. Restore undoes both.
  cairo_save(Cr);
  cairo_translate(Cr, X, Y);
  cairo_rotate(Cr, Angle);
  // A gilded leaf curl with a jewel.
  cairo_move_to(Cr, 0, 0);
  cairo_curve_to(Cr, Size * 0.9, Size * 0.05, Size * 0.8, Size * 0.45, Size * 0.4, Size * 0.3);
  cairo_curve_to(Cr, Size * 0.45, Size * 0.8, Size * 0.05, Size * 0.9, 0, 0);
  cairo_close_path(Cr);
  FillLinear(Cr, 0, 0, Size, Size, GoldStops());
  // The outline strokes the path FillLinear kept. The stroke clears it, so the jewel's arc starts
  // a fresh path, and the final new_path drops the jewel's kept path.
  cairo_set_line_width(Cr, 1);
  SetColour(Cr, Hex(0x2A1606, 0.8));
  cairo_stroke(Cr);
  cairo_arc(Cr, Size * 0.28, Size * 0.28, Size * 0.12, 0, 2 * M_PI);
  FillRadial(Cr, Size * 0.28, Size * 0.28, Size * 0.12, {{0, Hex(0xFFB0B0)}, {1, Hex(0x9A1020)}}, Size * 0.24,
             Size * 0.24);
  cairo_new_path(Cr);
  cairo_restore(Cr);
}

// Hover lightens by 0.25 and Pressed darkens by 0.2. Every other state leaves the colour as it is.
double StateLight(WidgetState State) {
  switch (State) {
    case WidgetState::Hover:
      return 0.25;
    case WidgetState::Pressed:
      return -0.2;
    default:
      return 0;
  }
}

Rgba Shade(const Rgba& Colour, double Light) {
  return Light >= 0 ? Lighter(Colour, Light) : Darker(Colour, -Light);
}

Rgba Greyed(const Rgba& Colour) {
  // Weighted luma: pure red becomes a grey of 0.3. Alpha is kept.
  const double grey = 0.3 * Colour.r + 0.59 * Colour.g + 0.11 * Colour.b;
  return Rgba{grey, grey, grey, Colour.a};
}

}  // namespace

Canvas PaintPanel(int Width, int Height, PanelKind Kind, int Border) {
  Canvas canvas(Width, Height);
  cairo_t* cr = canvas.Cr();
  // A Border of 40 gives a frame 11.2 wide, an inset of 6.6, a radius of 20 and ornaments 36
  // across. The inset puts the stroke's outer edge one pixel inside the canvas, and the frame
  // never gets thinner than 3.
  const double frame = std::max(3.0, Border * 0.28);
  const double inset = frame / 2 + 1;
  const double radius = Border * 0.5;
  RoundedRect(cr, inset, inset, Width - 2 * inset, Height - 2 * inset, radius);
  switch (Kind) {
    case PanelKind::Parchment:
      FillRadial(cr, Width / 2.0, Height / 2.0, std::hypot(Width, Height) / 2,
                 {{0, Hex(0xFBF0D4)}, {0.7, palette::Parchment}, {1, Hex(0xD9BF88)}}, Width * 0.45,
                 Height * 0.4);
      break;
    case PanelKind::NightStone:
      FillLinear(cr, 0, 0, 0, Height, {{0, Hex(0x2C3160)}, {1, Hex(0x141733)}});
      break;
    case PanelKind::Glass:
      FillLinear(cr, 0, 0, 0, Height, {{0, Hex(0x1E2A55, 0.78)}, {1, Hex(0x0A0F24, 0.85)}});
      break;
  }
  cairo_new_path(cr);
  // Seeded from the size, so panels of one size always get the same grain. This generator serves
  // nothing but the grain.
  Random rng(static_cast<uint64_t>(Width) * 31 + Height);
  if (Kind != PanelKind::Glass) {
    // Grain covers the whole canvas, so the clip keeps it inside the panel's shape. Glass panels
    // stay smooth.
    cairo_save(cr);
    RoundedRect(cr, inset, inset, Width - 2 * inset, Height - 2 * inset, radius);
    cairo_clip(cr);
    Grain(canvas, rng, Kind == PanelKind::Parchment ? 0.8 : 0.4);
    cairo_restore(cr);
  }
  GoldFrame(cr, inset, inset, Width - 2 * inset, Height - 2 * inset, radius, frame);
  const double ornament = Border * 0.9;
  CornerOrnament(cr, inset, inset, ornament, 0);
  CornerOrnament(cr, Width - inset, inset, ornament, M_PI / 2);
  CornerOrnament(cr, Width - inset, Height - inset, ornament, M_PI);
  CornerOrnament(cr, inset, Height - inset, ornament, 3 * M_PI / 2);
  return canvas;
}

Canvas PaintButton(int Width, int Height, WidgetState State, const Rgba& Colour) {
  Canvas canvas(Width, Height);
  cairo_t* cr = canvas.Cr();
  // A disabled body is the grey of the plain colour, with no state light applied.
  const Rgba body = State == WidgetState::Disabled ? Greyed(Colour) : Shade(Colour, StateLight(State));
  const double frame = std::max(2.0, Height * 0.07);
  const double inset = frame / 2 + 1, radius = Height * 0.35;
  // A pressed body's top drops 1.5 pixels while its bottom stays put, so the body, gloss and frame
  // all look pushed in.
  const double press = State == WidgetState::Pressed ? 1.5 : 0;
  RoundedRect(cr, inset, inset + press, Width - 2 * inset, Height - 2 * inset - press, radius);
  FillLinear(cr, 0, 0, 0, Height, {{0, Lighter(body, 0.35)}, {0.5, body}, {1, Darker(body, 0.35)}});
  cairo_new_path(cr);
  // The gloss on the upper half.
  RoundedRect(cr, inset + frame, inset + frame * 0.8 + press, Width - 2 * (inset + frame),
              (Height - 2 * inset) * 0.45, radius * 0.8);
  FillLinear(cr, 0, inset, 0, Height * 0.5, {{0, Hex(0xFFFFFF, 0.55)}, {1, Hex(0xFFFFFF, 0.05)}});
  cairo_new_path(cr);
  GoldFrame(cr, inset, inset + press, Width - 2 * inset, Height - 2 * inset - press, radius, frame);
  // The pale veil uses the unpressed rectangle. State holds one value, so a hovered button is
  // never also pressed.
  if (State == WidgetState::Hover) {
    RoundedRect(cr, inset, inset, Width - 2 * inset, Height - 2 * inset, radius);
    SetColour(cr, Hex(0xFFF6C8, 0.25));
    cairo_fill(cr);
  }
  return canvas;
}

Canvas PaintCheckBox(int Size, WidgetState State) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double inset = Size * 0.1;
  RoundedRect(cr, inset, inset, Size - 2 * inset, Size - 2 * inset, Size * 0.18);
  const Rgba well = State == WidgetState::Disabled ? Hex(0x55565C) : Hex(0x1A1D3A);
  // Darker at the top than at the bottom, so the well looks sunken.
  FillLinear(cr, 0, 0, 0, Size, {{0, Darker(well, 0.3)}, {1, Lighter(well, 0.2)}});
  cairo_new_path(cr);
  GoldFrame(cr, inset, inset, Size - 2 * inset, Size - 2 * inset, Size * 0.18, std::max(2.0, Size * 0.08));
  if (State == WidgetState::Hover) {
    RoundedRect(cr, inset, inset, Size - 2 * inset, Size - 2 * inset, Size * 0.18);
    SetColour(cr, Hex(0xFFF6C8, 0.2));
    cairo_fill(cr);
  }
  // A checked box gets no hover veil. The dark stroke, 0.16 wide, sits under the bright one, 0.1
  // wide, on the same path, which leaves a dark edge of 0.03 Size on each side of the tick.
  if (State == WidgetState::Checked) {
    cairo_move_to(cr, Size * 0.26, Size * 0.52);
    cairo_line_to(cr, Size * 0.43, Size * 0.72);
    cairo_line_to(cr, Size * 0.78, Size * 0.26);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, Size * 0.16);
    SetColour(cr, Hex(0x0B3A12));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, Size * 0.1);
    SetColour(cr, Hex(0x7CF08A));
    cairo_stroke(cr);
  }
  return canvas;
}

Canvas PaintRadio(int Size, WidgetState State) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double c = Size / 2.0, r = Size * 0.4;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  FillLinear(cr, 0, 0, 0, Size, {{0, Hex(0x0E1030)}, {1, Hex(0x2A2F5A)}});
  // The gold rim strokes the circle FillLinear kept, with its gradient across the whole canvas
  // height.
  cairo_set_line_width(cr, std::max(2.0, Size * 0.08));
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, 0, 0, Size);
  for (const Stop& s : GoldStops())
    cairo_pattern_add_color_stop_rgba(gold, s.At, s.Colour.r, s.Colour.g, s.Colour.b, s.Colour.a);
  cairo_set_source(cr, gold);
  cairo_stroke(cr);
  cairo_pattern_destroy(gold);
  // Hover shows a faint dot, at alpha 0.35, where the checked dot would be.
  if (State == WidgetState::Checked || State == WidgetState::Hover) {
    cairo_arc(cr, c, c, r * 0.5, 0, 2 * M_PI);
    const double alpha = State == WidgetState::Checked ? 1 : 0.35;
    FillRadial(cr, c, c, r * 0.5, {{0, Hex(0xFFFBE0, alpha)}, {1, WithAlpha(palette::Gold, alpha)}},
               c - r * 0.15, c - r * 0.15);
    cairo_new_path(cr);
  }
  return canvas;
}

Canvas PaintSliderTrack(int Width, int Height, WidgetState State) {
  Canvas canvas(Width, Height);
  cairo_t* cr = canvas.Cr();
  const double h = Height * 0.4, y = (Height - h) / 2;
  // A pill groove 40% of the height, centred, and 2 pixels in from each side. State matters only
  // when it is Disabled.
  RoundedRect(cr, 2, y, Width - 4, h, h / 2);
  const Rgba groove = State == WidgetState::Disabled ? Hex(0x45464C) : Hex(0x101230);
  FillLinear(cr, 0, y, 0, y + h, {{0, Darker(groove, 0.4)}, {1, Lighter(groove, 0.25)}});
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, WithAlpha(palette::Gold, 0.8));
  cairo_stroke(cr);
  return canvas;
}

Canvas PaintSliderKnob(int Size, WidgetState State) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double c = Size / 2.0, r = Size * 0.42;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  const Rgba metal = State == WidgetState::Disabled ? Hex(0x9A9A9A) : palette::Gold;
  FillRadial(cr, c, c, r, {{0, Lighter(metal, 0.7)}, {0.6, metal}, {1, Darker(metal, 0.5)}}, c - r * 0.35,
             c - r * 0.35);
  // The dark rim strokes the kept disc, never thinner than one pixel. A blue jewel of 0.35 radius
  // then sits in the middle.
  cairo_set_line_width(cr, std::max(1.0, Size * 0.05));
  SetColour(cr, Hex(0x2A1606, 0.9));
  cairo_stroke(cr);
  cairo_arc(cr, c, c, r * 0.35, 0, 2 * M_PI);
  FillRadial(cr, c, c, r * 0.35, {{0, Hex(0xB8E6FF)}, {1, Hex(0x1F4FA0)}}, c - r * 0.1, c - r * 0.1);
  cairo_new_path(cr);
  return canvas;
}

// The corners round by a fifth of the height up to a line box's: a list's rows span its width from
// near its top, and a taller field's corners cut into its first row's ends.
Canvas PaintField(int Width, int Height, WidgetState State) {
  Canvas canvas(Width, Height);
  cairo_t* cr = canvas.Cr();
  // Heights of 50 pixels and more reach the 10-pixel cap.
  RoundedRect(cr, 1.5, 1.5, Width - 3, Height - 3, std::min(Height * 0.2, 10.0));
  const Rgba paper = State == WidgetState::Disabled ? Hex(0xC9C2B2) : Hex(0xFFF8E6);
  // Only the top quarter darkens, which gives the field a shadowed lip.
  FillLinear(cr, 0, 0, 0, Height, {{0, Darker(paper, 0.12)}, {0.25, paper}, {1, paper}});
  // The line is centred 1.5 pixels in, so even the 2.5-wide hover line ends 0.25 pixel inside the
  // canvas.
  cairo_set_line_width(cr, State == WidgetState::Hover ? 2.5 : 1.5);
  SetColour(cr, State == WidgetState::Hover ? palette::Gold : palette::GoldDark);
  cairo_stroke(cr);
  return canvas;
}

// A row spans its list's width: its shape keeps inside the list's frame, whose line runs 1.5 pixels
// in from the edge.
Canvas PaintListRow(int Width, int Height, bool Selected) {
  Canvas canvas(Width, Height);
  cairo_t* cr = canvas.Cr();
  RoundedRect(cr, 3, 1, Width - 6, Height - 2, Height * 0.25);
  // A selected row gets a gold fill and a dark rim. Any other row gets only a faint brown wash.
  if (Selected) {
    FillLinear(cr, 0, 0, 0, Height, {{0, Hex(0xF7D77A)}, {1, Hex(0xC8922E)}});
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, palette::GoldDark);
    cairo_stroke(cr);
  } else {
    SetColour(cr, Hex(0x8A6A3A, 0.18));
    cairo_fill(cr);
  }
  return canvas;
}

Canvas PaintBarFrame(int Width, int Height) {
  Canvas canvas(Width, Height);
  cairo_t* cr = canvas.Cr();
  // A radius of half the height gives round ends.
  RoundedRect(cr, 2, 2, Width - 4, Height - 4, Height / 2.0);
  FillLinear(cr, 0, 0, 0, Height, {{0, Hex(0x05060F)}, {1, Hex(0x1E2244)}});
  cairo_new_path(cr);
  GoldFrame(cr, 2, 2, Width - 4, Height - 4, Height / 2.0, std::max(2.0, Height * 0.12));
  return canvas;
}

Canvas PaintBarFill(int Width, int Height, const Rgba& Colour) {
  Canvas canvas(Width, Height);
  cairo_t* cr = canvas.Cr();
  RoundedRect(cr, 0, 0, Width, Height, Height / 2.0);
  FillLinear(cr, 0, 0, 0, Height, {{0, Lighter(Colour, 0.55)}, {0.45, Colour}, {1, Darker(Colour, 0.35)}});
  cairo_new_path(cr);
  // A light strip across the upper part: a height of 20 gives a strip from y 2.4 to 8.4, five
  // pixels in from each end.
  RoundedRect(cr, Height * 0.25, Height * 0.12, Width - Height * 0.5, Height * 0.3, Height * 0.15);
  SetColour(cr, Hex(0xFFFFFF, 0.4));
  cairo_fill(cr);
  return canvas;
}

Canvas PaintOrb(int Size, const Rgba& Colour) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double c = Size / 2.0, r = Size * 0.44;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  FillRadial(
      cr, c, c, r,
      {{0, Lighter(Colour, 0.7)}, {0.45, Colour}, {0.9, Darker(Colour, 0.5)}, {1, Darker(Colour, 0.7)}},
      c - r * 0.2, c - r * 0.25);
  cairo_new_path(cr);
  // The white highlight ellipse sits up and left, on the same side as the body gradient's focus.
  Ellipse(cr, c - r * 0.25, c - r * 0.45, r * 0.45, r * 0.25);
  SetColour(cr, Hex(0xFFFFFF, 0.55));
  cairo_fill(cr);
  return canvas;
}

Canvas PaintGlow(int Size, const Rgba& Colour) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double c = Size / 2.0;
  cairo_rectangle(cr, 0, 0, Size, Size);
  // The radius is half the size, so the glow fades to nothing at the middle of each edge.
  FillRadial(
      cr, c, c, c,
      {{0, WithAlpha(Lighter(Colour, 0.5), 1)}, {0.35, WithAlpha(Colour, 0.6)}, {1, WithAlpha(Colour, 0)}}, c,
      c);
  return canvas;
}

Canvas PaintPointer(int Size) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double s = Size;
  // The arrow's tip sits at (1, 1) and its tail points down and right, so the hot spot is the
  // canvas corner.
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, s * 0.12, s * 0.82);
  cairo_line_to(cr, s * 0.33, s * 0.62);
  cairo_line_to(cr, s * 0.5, s * 0.95);
  cairo_line_to(cr, s * 0.64, s * 0.88);
  cairo_line_to(cr, s * 0.47, s * 0.55);
  cairo_line_to(cr, s * 0.76, s * 0.52);
  cairo_close_path(cr);
  FillLinear(cr, 0, 0, s, s, GoldStops());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, std::max(1.2, s * 0.05));
  SetColour(cr, Hex(0x2A1606));
  cairo_stroke(cr);
  // A small blue jewel near the tip, drawn over the outline.
  cairo_arc(cr, s * 0.2, s * 0.3, s * 0.06, 0, 2 * M_PI);
  FillRadial(cr, s * 0.2, s * 0.3, s * 0.06, {{0, Hex(0xC8F0FF)}, {1, Hex(0x2266CC)}}, s * 0.18, s * 0.28);
  return canvas;
}

Canvas PaintIcon(Icon Kind, int Size, const Rgba& Colour) {
  Canvas canvas(Size, Size);
  cairo_t* cr = canvas.Cr();
  const double s = Size, c = s / 2;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Strokes the path twice: first dark and 0.08 Size wider, then in Colour. This leaves a dark
  // border 0.04 Size wide on each side.
  auto strokeBoth = [&](double Width) {
    cairo_set_line_width(cr, Width + s * 0.08);
    SetColour(cr, Hex(0x1A0E04, 0.9));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, Width);
    SetColour(cr, Colour);
    cairo_stroke(cr);
  };
  // The dark outline is stroked before the fill, so the fill hides its inner half. Then the path
  // is cleared for the next shape.
  auto fillBoth = [&] {
    cairo_set_line_width(cr, s * 0.07);
    SetColour(cr, Hex(0x1A0E04, 0.9));
    cairo_stroke_preserve(cr);
    FillLinear(cr, 0, 0, 0, s, {{0, Lighter(Colour, 0.4)}, {1, Darker(Colour, 0.25)}});
    cairo_new_path(cr);
  };
  switch (Kind) {
    case Icon::Close:
      cairo_move_to(cr, s * 0.25, s * 0.25);
      cairo_line_to(cr, s * 0.75, s * 0.75);
      cairo_move_to(cr, s * 0.75, s * 0.25);
      cairo_line_to(cr, s * 0.25, s * 0.75);
      strokeBoth(s * 0.14);
      break;
    case Icon::Check:
      cairo_move_to(cr, s * 0.2, s * 0.52);
      cairo_line_to(cr, s * 0.42, s * 0.74);
      cairo_line_to(cr, s * 0.8, s * 0.28);
      strokeBoth(s * 0.14);
      break;
    case Icon::ArrowRight:
    case Icon::ArrowLeft: {
      // d mirrors every x offset, so one outline serves both directions.
      const double d = Kind == Icon::ArrowRight ? 1 : -1;
      cairo_move_to(cr, c - d * s * 0.3, c - s * 0.12);
      cairo_line_to(cr, c, c - s * 0.12);
      cairo_line_to(cr, c, c - s * 0.3);
      cairo_line_to(cr, c + d * s * 0.32, c);
      cairo_line_to(cr, c, c + s * 0.3);
      cairo_line_to(cr, c, c + s * 0.12);
      cairo_line_to(cr, c - d * s * 0.3, c + s * 0.12);
      cairo_close_path(cr);
      fillBoth();
      break;
    }
    case Icon::Gear:
      // Eight points at radii 0.44 and 0.34 make shallow gear teeth, with a dark hub on top.
      Star(cr, c, c, 8, s * 0.44, s * 0.34, 0);
      fillBoth();
      cairo_arc(cr, c, c, s * 0.13, 0, 2 * M_PI);
      SetColour(cr, Hex(0x1A0E04));
      cairo_fill(cr);
      break;
    case Icon::Music:
      // The stem and beam are stroked as an open path first. The two note heads are filled after
      // them, over the stem ends.
      cairo_move_to(cr, s * 0.38, s * 0.72);
      cairo_line_to(cr, s * 0.38, s * 0.2);
      cairo_line_to(cr, s * 0.78, s * 0.12);
      cairo_line_to(cr, s * 0.78, s * 0.62);
      strokeBoth(s * 0.08);
      cairo_arc(cr, s * 0.29, s * 0.74, s * 0.11, 0, 2 * M_PI);
      fillBoth();
      cairo_arc(cr, s * 0.69, s * 0.64, s * 0.11, 0, 2 * M_PI);
      fillBoth();
      break;
    case Icon::Speaker:
      cairo_move_to(cr, s * 0.15, s * 0.38);
      cairo_line_to(cr, s * 0.32, s * 0.38);
      cairo_line_to(cr, s * 0.55, s * 0.18);
      cairo_line_to(cr, s * 0.55, s * 0.82);
      cairo_line_to(cr, s * 0.32, s * 0.62);
      cairo_line_to(cr, s * 0.15, s * 0.62);
      cairo_close_path(cr);
      fillBoth();
      // Arcs from -0.7 to 0.7 radians, about 40 degrees each way, start fresh paths because the
      // previous stroke cleared the current point.
      cairo_arc(cr, s * 0.55, c, s * 0.2, -0.7, 0.7);
      strokeBoth(s * 0.06);
      cairo_arc(cr, s * 0.55, c, s * 0.33, -0.7, 0.7);
      strokeBoth(s * 0.06);
      break;
    case Icon::Heart:
      cairo_move_to(cr, c, s * 0.85);
      cairo_curve_to(cr, s * 0.05, s * 0.5, s * 0.15, s * 0.1, c, s * 0.3);
      cairo_curve_to(cr, s * 0.85, s * 0.1, s * 0.95, s * 0.5, c, s * 0.85);
      cairo_close_path(cr);
      fillBoth();
      break;
    case Icon::Clock:
      cairo_arc(cr, c, c, s * 0.4, 0, 2 * M_PI);
      fillBoth();
      // Both hands share one path and are stroked in dark over the filled face.
      cairo_move_to(cr, c, c);
      cairo_line_to(cr, c, s * 0.22);
      cairo_move_to(cr, c, c);
      cairo_line_to(cr, s * 0.7, s * 0.6);
      cairo_set_line_width(cr, s * 0.07);
      SetColour(cr, Hex(0x1A0E04));
      cairo_stroke(cr);
      break;
    case Icon::Star:
      // The star's centre is lowered by 5% of half the size.
      Star(cr, c, c * 1.05, 5, s * 0.45, s * 0.19, 0);
      fillBoth();
      break;
    case Icon::Lock:
      // Angles pi to 2 pi run from the left through the top to the right, so the shackle is the
      // upper half circle.
      cairo_arc(cr, c, s * 0.42, s * 0.2, M_PI, 2 * M_PI);
      strokeBoth(s * 0.09);
      RoundedRect(cr, s * 0.2, s * 0.42, s * 0.6, s * 0.45, s * 0.08);
      fillBoth();
      cairo_arc(cr, c, s * 0.6, s * 0.06, 0, 2 * M_PI);
      SetColour(cr, Hex(0x1A0E04));
      cairo_fill(cr);
      break;
    case Icon::Eye:
      cairo_move_to(cr, s * 0.08, c);
      cairo_curve_to(cr, s * 0.3, s * 0.2, s * 0.7, s * 0.2, s * 0.92, c);
      cairo_curve_to(cr, s * 0.7, s * 0.8, s * 0.3, s * 0.8, s * 0.08, c);
      cairo_close_path(cr);
      fillBoth();
      cairo_arc(cr, c, c, s * 0.14, 0, 2 * M_PI);
      SetColour(cr, Hex(0x1A0E04));
      cairo_fill(cr);
      break;
  }
  return canvas;
}

}  // namespace art
