/*
 * Builds the value records declared in the header and converts colours between float components
 * and packed integers. Each float component becomes a byte through TruncByte, which truncates
 * toward zero and keeps the low 8 bits.
 */
#include "DevuredLib/phxTypes.h"

#include <cmath>

namespace phxTypes {

namespace {

// Trunc(component * 255) keeping only the low 8 bits, without undefined conversions for values
// far outside the byte range.
uint32_t TruncByte(float component) {
  double v = std::trunc(static_cast<double>(component) * 255.0);
  // Values outside the int32 range, and NaN (which fails both comparisons), give 0.
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  // Example: 1.0 gives 255; 0.5 gives trunc(127.5) = 127; 1.5 gives 382, whose low byte is 126;
  // -0.1 gives -25, whose low byte is 231.
  return static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu;
}

}  // namespace

TVector2f Vector2f(float X, float Y) { return {X, Y}; }
TVector2i Vector2i(int32_t X, int32_t Y) { return {X, Y}; }
TVector3f Vector3f(float X, float Y, float Z) { return {X, Y, Z}; }

TColor4f Color4f(float Red, float Green, float Blue, float Alpha) { return {Red, Green, Blue, Alpha}; }

TColor4f Color4f(const TColor4f& Color, float Alpha) { return {Color.Red, Color.Green, Color.Blue, Alpha}; }

TColor4f Color4f(uint32_t Color, float Alpha) {
  // Example: 0x0080FF gives red 1, green 128/255 and blue 0.
  return {static_cast<float>(Color & 255u) / 255.0f, static_cast<float>((Color >> 8) & 255u) / 255.0f,
          static_cast<float>((Color >> 16) & 255u) / 255.0f, Alpha};
}

TRectf Rectf(float Left, float Top, float Right, float Bottom) { return {Left, Right, Top, Bottom}; }

TRectf BoundsF(float Left, float Top, float Width, float Height) {
  return {Left, Left + Width, Top, Top + Height};
}

TRecti Recti(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) { return {Left, Right, Top, Bottom}; }

TRecti Boundsi(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  return {Left, Left + Width, Top, Top + Height};
}

TViewporti Viewporti(int32_t X, int32_t Y, int32_t Width, int32_t Height) { return {X, Y, Width, Height}; }

bool SameColor(const TColor4f& ColorA, const TColor4f& ColorB) {
  return ColorA.Red == ColorB.Red && ColorA.Green == ColorB.Green && ColorA.Blue == ColorB.Blue &&
         ColorA.Alpha == ColorB.Alpha;
}

uint32_t ColorToRGB(const TColor4f& Value) {
  // Red is placed in the high byte here but in the low byte in ColorToRGBA, so the two results do
  // not share a layout.
  return TruncByte(Value.Blue) | (TruncByte(Value.Green) << 8) | (TruncByte(Value.Red) << 16);
}

uint32_t ColorToRGBA(const TColor4f& Value) {
  return TruncByte(Value.Red) | (TruncByte(Value.Green) << 8) | (TruncByte(Value.Blue) << 16) |
         (TruncByte(Value.Alpha) << 24);
}

}  // namespace phxTypes
