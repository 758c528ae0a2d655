/*
 * Cairo drawing helpers for building board art: colour arithmetic, an owned ARGB32 surface with
 * its context (Canvas), path builders, gradient fills, blur-based glows and shadows, FreeType text
 * and seeded noise. Shapes are drawn through a Canvas context, then turned into silhouettes by
 * Tint, softened by Blur and composited with Draw. Pixels stay premultiplied inside cairo until
 * Picture converts them to straight RGBA. Font faces are cached in process-wide state, and every
 * noise helper draws from a caller-supplied Random, so the same seed repeats the same output.
 */
#include "tools/lib/art_canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace art {

// Splits 0xRRGGBB into channels in 0..1; for example 0xFF8000 gives r 1, g 128/255 (about 0.502),
// b 0.
Rgba Hex(uint32_t Rgb, double Alpha) {
  return Rgba{((Rgb >> 16) & 0xFF) / 255.0, ((Rgb >> 8) & 0xFF) / 255.0, (Rgb & 0xFF) / 255.0, Alpha};
}

// Linear interpolation of all four channels, alpha included; T 0 returns From and T 1 returns To.
Rgba Blend(const Rgba& From, const Rgba& To, double T) {
  return Rgba{From.r + (To.r - From.r) * T, From.g + (To.g - From.g) * T, From.b + (To.b - From.b) * T,
              From.a + (To.a - From.a) * T};
}

// Mixes toward white but keeps the original alpha, so a half-transparent colour stays
// half-transparent.
Rgba Lighter(const Rgba& Colour, double Amount) {
  return WithAlpha(Blend(Colour, Hex(0xFFFFFF), Amount), Colour.a);
}
Rgba Darker(const Rgba& Colour, double Amount) {
  return WithAlpha(Blend(Colour, Hex(0x000000), Amount), Colour.a);
}
Rgba WithAlpha(const Rgba& Colour, double Alpha) { return Rgba{Colour.r, Colour.g, Colour.b, Alpha}; }

// ---- Canvas

Canvas::Canvas(int Width, int Height)
    : FWidth(Width),
      FHeight(Height),
      FSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height)),
      FCr(cairo_create(FSurface)) {
  // Smooth edges are set once here and apply to every later fill and stroke on this context.
  cairo_set_antialias(FCr, CAIRO_ANTIALIAS_BEST);
}

// The null checks let a moved-from Canvas, whose handles were exchanged out, be destroyed without
// freeing anything.
Canvas::~Canvas() {
  if (FCr != nullptr) cairo_destroy(FCr);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
}

Canvas::Canvas(Canvas&& Other) noexcept
    : FWidth(Other.FWidth),
      FHeight(Other.FHeight),
      FSurface(std::exchange(Other.FSurface, nullptr)),
      FCr(std::exchange(Other.FCr, nullptr)) {}

// Releases this canvas's own surface and context first, then takes Other's handles and leaves
// Other empty.
Canvas& Canvas::operator=(Canvas&& Other) noexcept {
  if (this != &Other) {
    this->~Canvas();
    FWidth = Other.FWidth;
    FHeight = Other.FHeight;
    FSurface = std::exchange(Other.FSurface, nullptr);
    FCr = std::exchange(Other.FCr, nullptr);
  }
  return *this;
}

// The method is const but draws into this canvas's surface through its context; only the Canvas
// object itself is left unchanged.
void Canvas::Draw(const Canvas& Other, double X, double Y, double Alpha, cairo_operator_t Operator) const {
  cairo_save(FCr);
  // Painting covers the whole clip: bounded to the picture, an operator such as SOURCE replaces
  // only the picture's own rectangle, not everything drawn before.
  cairo_rectangle(FCr, X, Y, Other.FWidth, Other.FHeight);
  cairo_clip(FCr);
  cairo_set_operator(FCr, Operator);
  // The source is offset by X, Y so Other's top-left pixel lands at that point; the save/restore
  // pair keeps the clip and operator from leaking into later drawing.
  cairo_set_source_surface(FCr, Other.FSurface, X, Y);
  cairo_paint_with_alpha(FCr, Alpha);
  cairo_restore(FCr);
}

namespace {

// Divides the sums of a box window by its length through a multiply by the rounded-up
// reciprocal: exact while sum * (reciprocal * length - 2^32) < 2^32, which a window's sums (at most
// 255 * length) keep for every length below 4096; longer windows divide plainly.
class WindowDivider {
 public:
  explicit WindowDivider(uint32_t Length)
      : FLength(Length), FReciprocal(((uint64_t{1} << 32) + Length - 1) / Length) {}
  // For example, with Length 7 the reciprocal is 613566757, and a full window sum of 1785
  // multiplies to 255 * (2^32 + 3), which shifts down to 255.
  uint8_t operator()(uint32_t Sum) const {
    return static_cast<uint8_t>(FLength < 4096 ? (Sum * FReciprocal) >> 32 : Sum / FLength);
  }

 private:
  uint32_t FLength;
  uint64_t FReciprocal;
};

// One box pass along rows (Stride 4) or columns (Stride = row bytes) over premultiplied bytes;
// pixels beyond the line's ends count as transparent.
void BoxPass(uint8_t* Data, int Count, int Lines, int Step, int LineStep, int Radius) {
  // The window holds 2 * Radius + 1 pixels centred on the output pixel.
  const WindowDivider divide(static_cast<uint32_t>(2 * Radius + 1));
  // The line with Radius transparent pixels before it and Radius + 1 after it, so that the
  // window's ends need no checks.
  std::vector<uint8_t> padded((static_cast<size_t>(Count) + 2 * Radius + 1) * 4, 0);
  // Points Radius pixels into the padding, so indices down to -Radius and up to Count + Radius
  // stay inside the vector, and the padding stays zero because only indices 0..Count-1 are
  // rewritten for each line.
  uint8_t* line = padded.data() + static_cast<size_t>(Radius) * 4;
  for (int l = 0; l < Lines; ++l) {
    uint8_t* base = Data + static_cast<ptrdiff_t>(l) * LineStep;
    // Copying the line out first lets the results be written back into Data in place without the
    // window reading pixels already blurred.
    for (int i = 0; i < Count; ++i)
      std::memcpy(line + static_cast<size_t>(i) * 4, base + static_cast<ptrdiff_t>(i) * Step, 4);
    uint32_t sums[4] = {0, 0, 0, 0};
    for (int i = -Radius; i <= Radius; ++i)
      for (int c = 0; c < 4; ++c) sums[c] += line[static_cast<ptrdiff_t>(i) * 4 + c];
    // Each pixel is written from the current window before the window slides one step: the pixel
    // Radius + 1 ahead enters and the pixel Radius behind leaves.
    for (int i = 0; i < Count; ++i) {
      const uint8_t* entering = line + static_cast<ptrdiff_t>(i + Radius + 1) * 4;
      const uint8_t* leaving = line + static_cast<ptrdiff_t>(i - Radius) * 4;
      uint8_t* out = base + static_cast<ptrdiff_t>(i) * Step;
      for (int c = 0; c < 4; ++c) {
        out[c] = divide(sums[c]);
        sums[c] += entering[c];
        sums[c] -= leaving[c];
      }
    }
  }
}

}  // namespace

// Three box passes in each direction approximate a Gaussian. Each pass uses half the radius, but
// never less than 1, so Radius 6 gives windows of 7 pixels and Radius 1 still blurs with windows
// of 3.
void Canvas::Blur(int Radius) {
  if (Radius <= 0) return;
  // The flush before reading and mark_dirty after writing keep cairo's view of the pixel bytes in
  // step with the direct edits.
  cairo_surface_flush(FSurface);
  uint8_t* data = cairo_image_surface_get_data(FSurface);
  const int stride = cairo_image_surface_get_stride(FSurface);
  const int passRadius = std::max(1, Radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(data, FWidth, FHeight, 4, stride, passRadius);
    BoxPass(data, FHeight, FWidth, stride, 4, passRadius);
  }
  cairo_surface_mark_dirty(FSurface);
}

// The IN operator multiplies Colour by the canvas's existing alpha, turning whatever was drawn
// into a flat silhouette of that colour with the same soft edges.
void Canvas::Tint(const Rgba& Colour) {
  cairo_save(FCr);
  cairo_set_operator(FCr, CAIRO_OPERATOR_IN);
  SetColour(FCr, Colour);
  cairo_paint(FCr);
  cairo_restore(FCr);
}

tools::SamplePicture Canvas::Picture() const {
  cairo_surface_flush(FSurface);
  const uint8_t* data = cairo_image_surface_get_data(FSurface);
  const int stride = cairo_image_surface_get_stride(FSurface);
  tools::SamplePicture picture;
  picture.width = FWidth;
  picture.height = FHeight;
  picture.rgba.resize(static_cast<size_t>(FWidth) * FHeight * 4);
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) {
      uint32_t pixel;
      // ARGB32 pixels are native-endian 32-bit words, so alpha is the top byte whatever the byte
      // order.
      std::memcpy(&pixel, data + static_cast<ptrdiff_t>(y) * stride + x * 4, 4);
      const uint32_t a = pixel >> 24;
      uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * FWidth + x) * 4];
      auto straight = [a](uint32_t premultiplied) {
        // Undoes premultiplication with rounding; for example premultiplied 64 at alpha 128 gives
        // (16320 + 64) / 128 = 128, and fully transparent pixels come out as zero colour.
        return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a));
      };
      out[0] = straight((pixel >> 16) & 0xFF);
      out[1] = straight((pixel >> 8) & 0xFF);
      out[2] = straight(pixel & 0xFF);
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return picture;
}

// ---- paths and fills

void SetColour(cairo_t* Cr, const Rgba& Colour) {
  cairo_set_source_rgba(Cr, Colour.r, Colour.g, Colour.b, Colour.a);
}

void RoundedRect(cairo_t* Cr, double X, double Y, double W, double H, double Radius) {
  // The corner radius is capped at half the smaller side, so a large Radius yields a capsule or
  // circle rather than overlapping arcs.
  const double r = std::min({Radius, W / 2, H / 2});
  // Starting a new sub-path keeps cairo from drawing a line from the current point to the first
  // arc.
  cairo_new_sub_path(Cr);
  cairo_arc(Cr, X + W - r, Y + r, r, -M_PI / 2, 0);
  cairo_arc(Cr, X + W - r, Y + H - r, r, 0, M_PI / 2);
  cairo_arc(Cr, X + r, Y + H - r, r, M_PI / 2, M_PI);
  cairo_arc(Cr, X + r, Y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(Cr);
}

void Polygon(cairo_t* Cr, double Cx, double Cy, int Sides, double Radius, double RotationDegrees) {
  cairo_new_sub_path(Cr);
  for (int i = 0; i < Sides; ++i) {
    // Subtracting 90 degrees puts the first vertex straight above the centre when RotationDegrees
    // is 0.
    const double angle = (RotationDegrees - 90) * M_PI / 180 + 2 * M_PI * i / Sides;
    cairo_line_to(Cr, Cx + Radius * std::cos(angle), Cy + Radius * std::sin(angle));
  }
  cairo_close_path(Cr);
}

void Star(cairo_t* Cr, double Cx, double Cy, int Points, double Outer, double Inner, double RotationDegrees) {
  cairo_new_sub_path(Cr);
  // The path alternates outer and inner radii at half-sector steps, so a 5-point star has 10
  // vertices 36 degrees apart, with the first outer point at the top.
  for (int i = 0; i < 2 * Points; ++i) {
    const double angle = (RotationDegrees - 90) * M_PI / 180 + M_PI * i / Points;
    const double radius = i % 2 == 0 ? Outer : Inner;
    cairo_line_to(Cr, Cx + radius * std::cos(angle), Cy + radius * std::sin(angle));
  }
  cairo_close_path(Cr);
}

void Ellipse(cairo_t* Cr, double Cx, double Cy, double Rx, double Ry, double RotationDegrees) {
  cairo_save(Cr);
  cairo_translate(Cr, Cx, Cy);
  cairo_rotate(Cr, RotationDegrees * M_PI / 180);
  // A unit circle traced under this scale becomes the ellipse; the path is stored once it is
  // traced, so restoring the transform afterwards keeps later strokes from being stretched.
  cairo_scale(Cr, Rx, Ry);
  cairo_new_sub_path(Cr);
  cairo_arc(Cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(Cr);
}

namespace {

void AddStops(cairo_pattern_t* Pattern, const std::vector<Stop>& Stops) {
  for (const Stop& stop : Stops)
    cairo_pattern_add_color_stop_rgba(Pattern, stop.At, stop.Colour.r, stop.Colour.g, stop.Colour.b,
                                      stop.Colour.a);
}

void FillWith(cairo_t* Cr, cairo_pattern_t* Pattern) {
  cairo_set_source(Cr, Pattern);
  // The path is preserved so callers can stroke or refill it; the pattern can be released here
  // because the context holds its own reference while it is the source.
  cairo_fill_preserve(Cr);
  cairo_pattern_destroy(Pattern);
}

}  // namespace

void FillLinear(cairo_t* Cr, double X0, double Y0, double X1, double Y1, const std::vector<Stop>& Stops) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(X0, Y0, X1, Y1);
  AddStops(pattern, Stops);
  FillWith(Cr, pattern);
}

void FillRadial(cairo_t* Cr, double Cx, double Cy, double Radius, const std::vector<Stop>& Stops,
                double FocusX, double FocusY) {
  // The inner circle has zero radius at the focus and the outer circle is centred on Cx, Cy, so
  // moving the focus shifts the bright spot off-centre.
  cairo_pattern_t* pattern = cairo_pattern_create_radial(FocusX, FocusY, 0, Cx, Cy, Radius);
  AddStops(pattern, Stops);
  FillWith(Cr, pattern);
}

// ---- glows and shadows

Canvas GlowOf(const Canvas& Shape, const Rgba& Colour, int Radius, int Pad) {
  // The Pad border on every side gives the blur room to spread, so the result is 2 * Pad larger in
  // each dimension than Shape.
  Canvas glow(Shape.Width() + 2 * Pad, Shape.Height() + 2 * Pad);
  glow.Draw(Shape, Pad, Pad);
  glow.Tint(Colour);
  glow.Blur(Radius);
  return glow;
}

void WithShadow(const Canvas& Target, const Canvas& Shape, double X, double Y, double Dx, double Dy,
                int Radius, double Alpha) {
  // Three passes of half-radius windows spread about 1.5 * Radius pixels, which this padding
  // holds; subtracting pad below lines the silhouette up with Shape before the Dx, Dy offset.
  const int pad = 2 * Radius + 2;
  Canvas shadow = GlowOf(Shape, Hex(0x000000, 1), Radius, pad);
  Target.Draw(shadow, X + Dx - pad, Y + Dy - pad, Alpha);
  Target.Draw(Shape, X, Y);
}

// ---- text

std::string FontFile(const std::string& FileName) {
  // Roots are searched in this order and the first file whose name matches wins; a root that is
  // missing or unreadable ends its walk without raising.
  static const char* const roots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
  for (const char* root : roots) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->path().filename() == FileName) return it->path().string();
    }
  }
  throw std::runtime_error("Font file not found: " + FileName);
}

namespace {

// Font faces stay open for the program's life: cairo keeps using them after the text is drawn.
cairo_font_face_t* FaceFor(const std::string& FileName) {
  // The FreeType library is started only when a font is first needed, and each file's face is
  // cached, so it is read from disk once.
  static FT_Library library = nullptr;
  static std::map<std::string, cairo_font_face_t*> faces;
  auto found = faces.find(FileName);
  if (found != faces.end()) return found->second;
  if (library == nullptr && FT_Init_FreeType(&library) != 0)
    throw std::runtime_error("FreeType did not start");
  FT_Face face = nullptr;
  if (FT_New_Face(library, FontFile(FileName).c_str(), 0, &face) != 0)
    throw std::runtime_error("Cannot read font " + FileName);
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  faces[FileName] = cairoFace;
  return cairoFace;
}

void UseFont(cairo_t* Cr, const TextStyle& Style) {
  cairo_set_font_face(Cr, FaceFor(Style.Font));
  cairo_set_font_size(Cr, Style.Size);
}

}  // namespace

double TextWidth(const std::string& Utf8, const TextStyle& Style) {
  // A 1x1 canvas only supplies a context for measuring; the result is the pen advance, which can
  // differ from the inked extent.
  Canvas scratch(1, 1);
  UseFont(scratch.Cr(), Style);
  cairo_text_extents_t extents;
  cairo_text_extents(scratch.Cr(), Utf8.c_str(), &extents);
  return extents.x_advance;
}

double Text(const Canvas& Target, const std::string& Utf8, double X, double Y, Align How,
            const TextStyle& Style) {
  const double width = TextWidth(Utf8, Style);
  double left = X;
  if (How == Align::Centre) left = X - width / 2;
  if (How == Align::Right) left = X - width;
  if (Style.ShadowAlpha > 0) {
    // The shadow is drawn on its own full-size canvas, offset down and right by fractions of the
    // font size and blurred, so only the blurred copy reaches Target.
    Canvas shadow(Target.Width(), Target.Height());
    TextStyle plain = Style;
    plain.ShadowAlpha = 0;
    plain.Gradient.clear();
    plain.Fill = Hex(0x000000);
    Text(shadow, Utf8, left + Style.Size * 0.06, Y + Style.Size * 0.08, Align::Left, plain);
    shadow.Blur(static_cast<int>(Style.Size * 0.12) + 1);
    Target.Draw(shadow, 0, 0, Style.ShadowAlpha);
  }
  cairo_t* cr = Target.Cr();
  cairo_save(cr);
  UseFont(cr, Style);
  cairo_new_path(cr);
  // Y is the text baseline, since cairo_text_path starts glyphs at the current point.
  cairo_move_to(cr, left, Y);
  cairo_text_path(cr, Utf8.c_str());
  if (Style.OutlineWidth > 0 && Style.Outline.a > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is doubled because the fill painted next covers its inner half, leaving an
    // outline of OutlineWidth outside the glyphs.
    cairo_set_line_width(cr, Style.OutlineWidth * 2);
    SetColour(cr, Style.Outline);
    cairo_stroke_preserve(cr);
  }
  if (Style.Gradient.empty()) {
    SetColour(cr, Style.Fill);
    cairo_fill(cr);
  } else {
    // The gradient runs vertically from roughly cap height to just below the baseline; FillLinear
    // keeps the path, so it is cleared afterwards.
    FillLinear(cr, 0, Y - Style.Size * 0.8, 0, Y + Style.Size * 0.1, Style.Gradient);
    cairo_new_path(cr);
  }
  cairo_restore(cr);
  return width;
}

// ---- noise

double Random::Unit() {
  // The shift-xor steps with a final multiply are the xorshift64* generator; the top 53 bits
  // divided by 2^53 give a value in [0, 1).
  FState ^= FState >> 12;
  FState ^= FState << 25;
  FState ^= FState >> 27;
  return static_cast<double>((FState * 2685821657736338717ull) >> 11) / 9007199254740992.0;
}

std::vector<double> Ridge(Random& Rng, int Count, double Roughness) {
  // Midpoint displacement needs a power-of-two span, so Count 5 works on 8 segments.
  int size = 1;
  while (size < Count) size *= 2;
  std::vector<double> heights(static_cast<size_t>(size) + 1, 0.5);
  heights.front() = Rng.Range(0.3, 0.7);
  heights.back() = Rng.Range(0.3, 0.7);
  double spread = 0.5;
  for (int step = size; step > 1; step /= 2) {
    for (int i = step / 2; i < size; i += step)
      heights[i] = (heights[i - step / 2] + heights[i + step / 2]) / 2 + Rng.Range(-spread, spread);
    // Each finer level's random offset shrinks by Roughness, so values below 1 give smoother
    // ridges.
    spread *= Roughness;
  }
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  const double range = std::max(1e-9, *high - *low);
  std::vector<double> out(static_cast<size_t>(Count) + 1);
  for (int i = 0; i <= Count; ++i) {
    // Resamples the 0..size heights to Count + 1 evenly spaced points, normalised to 0..1; with
    // Count 5 and size 8, points fall at 0, 1.6, 3.2 and so on, and only the last point reaches
    // index size, which takes the final height directly.
    const double at = static_cast<double>(i) * size / Count;
    const auto below = static_cast<size_t>(std::floor(at));
    const double t = at - below;
    const double value = below >= static_cast<size_t>(size)
                             ? heights.back()
                             : heights[below] * (1 - t) + heights[below + 1] * t;
    out[static_cast<size_t>(i)] = (value - *low) / range;
  }
  return out;
}

void Grain(const Canvas& Target, Random& Rng, double Amount) {
  cairo_t* cr = Target.Cr();
  cairo_save(cr);
  // ATOP paints specks only where the canvas already has coverage and leaves its alpha as it was.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // Speck count scales with area, so a 100x100 canvas with Amount 1 gets 500 specks.
  const int specks = static_cast<int>(Target.Width() * Target.Height() * Amount / 20);
  for (int i = 0; i < specks; ++i) {
    // Every speck draws from Rng in a fixed order, so the same seed reproduces the same grain.
    const bool light = Rng.Unit() < 0.5;
    cairo_set_source_rgba(cr, light ? 1 : 0, light ? 1 : 0, light ? 1 : 0, Rng.Range(0.03, 0.1));
    const double height = Rng.Range(1, 2.5);
    const double width = Rng.Range(1, 2.5);
    const double y = Rng.Range(0, Target.Height());
    const double x = Rng.Range(0, Target.Width());
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace art
