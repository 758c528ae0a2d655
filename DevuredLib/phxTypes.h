#pragma once
// The value types every module of the library, the GUI and the game passes around: vectors,
// colours, rectangles, viewports and 4x4 matrices of singles, with their constructors and
// constants. Records are packed so that the ones copied raw into files keep their byte layout.
#include <array>
#include <cstdint>

namespace phxTypes {

#pragma pack(push, 1)
struct TVector2f {
  float X, Y;
};
struct TVector2i {
  int32_t X, Y;
};
struct TVector3f {
  float X, Y, Z;
};
struct TVector4f {
  float X, Y, Z, W;
};
struct TColor4f {
  float Red, Green, Blue, Alpha;
};
struct TColor4b {
  uint8_t Red, Green, Blue, Alpha;
};
// Memory order is Left, Right, Top, Bottom; files that copy the record raw keep that order.
struct TRectf {
  float Left, Right, Top, Bottom;
};
struct TRecti {
  int32_t Left, Right, Top, Bottom;
};
struct TViewporti {
  int32_t X, Y, Width, Height;
};
struct TSizei {
  int32_t Width, Height;
};
#pragma pack(pop)

// Text placement in a rectangle, stored as one byte.
enum TPHXTextAlign : uint8_t {
  taTopLeft = 0,
  taTop = 1,
  taTopRight = 2,
  taLeft = 3,
  taCenter = 4,
  taRight = 5,
  taBottomLeft = 6,
  taBottom = 7,
  taBottomRight = 8,
};

// Horizontal placement of wrapped text and labels, stored as one byte.
enum TPHXAlign : uint8_t { alLeft = 0, alCenter = 1, alRight = 2 };

// Column by column: element index = column * 4 + row; elements 12, 13, 14 hold the translation.
using TMatrix4f = std::array<float, 16>;

static_assert(sizeof(TRectf) == 16 && sizeof(TColor4f) == 16 && sizeof(TVector3f) == 12);
static_assert(sizeof(TMatrix4f) == 64);

TVector2f Vector2f(float X, float Y);
TVector2i Vector2i(int32_t X, int32_t Y);
TVector3f Vector3f(float X, float Y, float Z);
TColor4f Color4f(float Red, float Green, float Blue, float Alpha);
// A copy of Color with its alpha replaced.
TColor4f Color4f(const TColor4f& Color, float Alpha);
// From an integer colour holding red in its low byte, green next, then blue.
TColor4f Color4f(uint32_t Color, float Alpha);
// Arguments in the order Left, Top, Right, Bottom; stored in memory order.
TRectf Rectf(float Left, float Top, float Right, float Bottom);
TRectf BoundsF(float Left, float Top, float Width, float Height);
TRecti Recti(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
TRecti Boundsi(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
TViewporti Viewporti(int32_t X, int32_t Y, int32_t Width, int32_t Height);

// True when all four components are exactly equal.
bool SameColor(const TColor4f& ColorA, const TColor4f& ColorB);
// The engine's 24-bit colour: blue in bits 0-7, green 8-15, red 16-23; components truncated.
uint32_t ColorToRGB(const TColor4f& Value);
// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31; components truncated.
uint32_t ColorToRGBA(const TColor4f& Value);

inline constexpr TVector2f Vector2f_Zero{0, 0};
inline constexpr TVector2f Vector2f_One{1, 1};
inline constexpr TVector2i Vector2i_Zero{0, 0};
inline constexpr TVector3f Vector3f_Zero{0, 0, 0};
inline constexpr TVector3f Vector_Zero{0, 0, 0};
inline constexpr TVector3f Vector3f_One{1, 1, 1};
inline constexpr TVector3f Vector3f_AxisX{1, 0, 0};
inline constexpr TVector3f Vector_AxisX{1, 0, 0};
inline constexpr TVector3f Vector3f_AxisZ{0, 0, 1};
inline constexpr TVector3f Vector_AxisZ{0, 0, 1};
inline constexpr TVector3f WORLD_ZAXIS{0, 0, 1};

inline constexpr TColor4f clrNone{0, 0, 0, 0};
inline constexpr TColor4f clrBlack{0, 0, 0, 1};
inline constexpr TColor4f clrGreen{0, 128.0f / 255.0f, 0, 1};
inline constexpr TColor4f clrOlive{128.0f / 255.0f, 128.0f / 255.0f, 0, 1};
inline constexpr TColor4f clrGray{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1};
inline constexpr TColor4f clrYellow{1, 1, 0, 1};
inline constexpr TColor4f clrBlue{0, 0, 1, 1};
inline constexpr TColor4f clrWhite{1, 1, 1, 1};
inline constexpr TColor4f clrSkyBlue{166.0f / 255.0f, 202.0f / 255.0f, 240.0f / 255.0f, 1};

inline constexpr TMatrix4f Matrix_Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline constexpr TMatrix4f Matrix_Zero{};

}  // namespace phxTypes
