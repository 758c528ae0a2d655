#pragma once
// Coloured primitives: lines, rectangles, circles and triangle lists (optionally textured).
#include <cstdint>

#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace zgl {

// Colors are 0xRRGGBB; FX may hold PR2D_FILL, PR2D_SMOOTH, FX2D_VCA (line and rectangle only).
void pr2d_Line(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha = 255, uint32_t FX = 0);
void pr2d_Rect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha = 255, uint32_t FX = 0);
// Quality segments, at most 360 (the angle tables' reach): larger values are clamped.
void pr2d_Circle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha = 255, uint16_t Quality = 32,
                 uint32_t FX = 0);
// Triangles from TriList[iLo..iHi], three points each; TexCoords may be nil.
void pr2d_TriList(zglPTexture Texture, const zglTPoint2D* TriList, const zglTPoint2D* TexCoords, int32_t iLo,
                  int32_t iHi, uint32_t Color, uint8_t Alpha = 255, uint32_t FX = 0x100000);

}  // namespace zgl
