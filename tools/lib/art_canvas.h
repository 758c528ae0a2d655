#pragma once
// The drawing kit the game's art is painted with: a cairo canvas, colours and gradients, shapes,
// soft glows and shadows, text in Debian's free fonts, and a little seeded noise. Every picture
// of the data folder starts here, so the game keeps one look.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/image_samples.h"

namespace art {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha.
Rgba Hex(uint32_t Rgb, double Alpha = 1);
Rgba Blend(const Rgba& From, const Rgba& To, double T);
Rgba Lighter(const Rgba& Colour, double Amount);  // towards white
Rgba Darker(const Rgba& Colour, double Amount);   // towards black
Rgba WithAlpha(const Rgba& Colour, double Alpha);

// The game's palette.
namespace palette {
inline const Rgba Forest = Hex(0x3BB54A), Fire = Hex(0xE8412C), Ocean = Hex(0x2F7FE0), Sun = Hex(0xF6C431),
                  Amethyst = Hex(0x9B4FD6), Amber = Hex(0xF28C28), Frost = Hex(0x7FE3F0),
                  Rose = Hex(0xF06AA8), Gold = Hex(0xE9B949), GoldDark = Hex(0x8A5A12),
                  Parchment = Hex(0xF3E3BF), Ink = Hex(0x3B2412), Night = Hex(0x0E1433), Dusk = Hex(0x3A2A5E),
                  Stone = Hex(0x6B6F7A), White = Hex(0xFFFFFF);
}

struct Stop {
  double At;
  Rgba Colour;
};

// An ARGB picture with its cairo context.
class Canvas {
 public:
  Canvas(int Width, int Height);
  ~Canvas();
  Canvas(Canvas&& Other) noexcept;
  Canvas& operator=(Canvas&& Other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* Cr() const { return FCr; }
  cairo_surface_t* Surface() const { return FSurface; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // Draws Other with its top-left at (X, Y); the operator acts within its rectangle only.
  void Draw(const Canvas& Other, double X, double Y, double Alpha = 1,
            cairo_operator_t Operator = CAIRO_OPERATOR_OVER) const;
  // Blurs the whole picture (three box passes, close to a Gaussian of that radius).
  void Blur(int Radius);
  // Multiplies every pixel's colour by Colour, keeping its alpha (a silhouette of that colour).
  void Tint(const Rgba& Colour);
  // Straight (not premultiplied) RGBA, rows top first, for the image writers.
  tools::SamplePicture Picture() const;

 private:
  int FWidth = 0, FHeight = 0;
  cairo_surface_t* FSurface = nullptr;
  cairo_t* FCr = nullptr;
};

void SetColour(cairo_t* Cr, const Rgba& Colour);
// Paths (they only add to the current path).
void RoundedRect(cairo_t* Cr, double X, double Y, double W, double H, double Radius);
void Polygon(cairo_t* Cr, double Cx, double Cy, int Sides, double Radius, double RotationDegrees);
void Star(cairo_t* Cr, double Cx, double Cy, int Points, double Outer, double Inner, double RotationDegrees);
// An ellipse of radii Rx and Ry about (Cx, Cy), turned by RotationDegrees.
void Ellipse(cairo_t* Cr, double Cx, double Cy, double Rx, double Ry, double RotationDegrees = 0);
// Fills of the current path (the path is kept).
void FillLinear(cairo_t* Cr, double X0, double Y0, double X1, double Y1, const std::vector<Stop>& Stops);
void FillRadial(cairo_t* Cr, double Cx, double Cy, double Radius, const std::vector<Stop>& Stops,
                double FocusX, double FocusY);

// A soft glow of Shape's silhouette in Colour, on a canvas Pad pixels larger on every side.
Canvas GlowOf(const Canvas& Shape, const Rgba& Colour, int Radius, int Pad);
// Draws Shape onto Target at (X, Y) over its own soft shadow.
void WithShadow(const Canvas& Target, const Canvas& Shape, double X, double Y, double Dx, double Dy,
                int Radius, double Alpha);

// Text in a font file of the system's free fonts, found by its file name (for example
// "URWBookman-Demi.otf"); raises std::runtime_error when it is missing.
std::string FontFile(const std::string& FileName);
enum class Align { Left, Centre, Right };
struct TextStyle {
  std::string Font = "URWBookman-Demi.otf";
  double Size = 32;
  Rgba Fill = palette::White;
  Rgba Outline = Hex(0, 0);  // drawn under the fill when its alpha is above 0
  double OutlineWidth = 0;
  std::vector<Stop> Gradient;  // top to bottom of the text, instead of Fill when given
  double ShadowAlpha = 0;      // a soft shadow below-right
};
// Draws Utf8 with its baseline at Y, aligned on X; answers the text's width.
double Text(const Canvas& Target, const std::string& Utf8, double X, double Y, Align How,
            const TextStyle& Style);
double TextWidth(const std::string& Utf8, const TextStyle& Style);

// A deterministic random generator for art. Draw each value in a statement of its own: the order in
// which one call's arguments are evaluated is the compiler's, so two draws in one call would give
// another picture from another compiler. (Values that once were drawn inside one call are drawn
// from its last argument to its first, which keeps the game's pictures as they were.)
class Random {
 public:
  explicit Random(uint64_t Seed) : FState(Seed * 0x9E3779B97F4A7C15ull + 1) {}
  double Unit();
  double Range(double Low, double High) { return Low + (High - Low) * Unit(); }

 private:
  uint64_t FState;
};

// A rugged skyline of Count + 1 heights in 0..1 (midpoint displacement), for hills and mountains.
std::vector<double> Ridge(Random& Rng, int Count, double Roughness);
// Fine grain over the whole canvas (light and dark specks), for paper, stone and wood.
void Grain(const Canvas& Target, Random& Rng, double Amount);

}  // namespace art
