#pragma once
// How the pattern-drawn scene widgets put one pattern of an image on the screen: whole at its own
// size (by its top-left corner or its centre), or its texture rectangle stretched over a
// rectangle. Alphas are bytes 0..255; every draw blends.
#include <cstdint>

#include "DevuredLib/phxImage.h"
#include "platform/rounding.h"

namespace phxHiddenObject {

// Nearest integer, halves to the even neighbour.
inline int32_t Rnd(float Value) { return platform::RoundToInt(Value); }

// The pattern at scale 1, white, with its top-left corner at (X, Y).
void DrawPatternAt(phxImage::TPHXImage* Image, int32_t Index, float X, float Y, int32_t Alpha);
// The pattern at scale 1, white, with its centre at (X, Y).
void DrawPatternCentred(phxImage::TPHXImage* Image, int32_t Index, float X, float Y, int32_t Alpha);
// The pattern's texture rectangle drawn over W x H at (X, Y) with the given flags.
void StretchPattern(phxImage::TPHXImage* Image, int32_t Index, float X, float Y, float W, float H,
                    int32_t Alpha, uint32_t FX = phxImage::FX_BLEND);

}  // namespace phxHiddenObject
