#pragma once
// Rounding to nearest with halves to even, the rule every value rounded to an integer follows
// (resolution correction, mouse mapping, log stamps, text sizes, graph samples, alpha bytes).
// It relies on the default floating-point rounding mode, which nothing in the program changes.
#include <cmath>
#include <cstdint>

namespace platform {

inline double RoundHalfEven(double value) { return std::nearbyint(value); }

// The rounded value as a 32-bit integer; values outside the range, and NaN, give 0 rather than
// undefined behaviour.
inline int32_t RoundToInt(double value) {
  double r = std::nearbyint(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return 0;
  return static_cast<int32_t>(r);
}

// The same for 64-bit results.
inline int64_t RoundToInt64(double value) {
  double r = std::nearbyint(value);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return 0;
  return static_cast<int64_t>(r);
}

}  // namespace platform
