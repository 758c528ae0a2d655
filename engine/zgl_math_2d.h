#pragma once
// Small 2D maths: sines and cosines of whole degrees from tables, exact sine and cosine.
#include <cstdint>

#include "engine/zgl_types.h"

namespace zgl {

// Entry i (0..360): cosine and sine of i degrees, filled by InitCosSinTables.
extern float cosTable[361];
extern float sinTable[361];

void InitCosSinTables();
// Table values for the angle in whole degrees brought into 0..360.
float m_Cos(int32_t Angle);
float m_Sin(int32_t Angle);
// Sine and cosine of an angle in radians, computed exactly.
void m_SinCos(float Angle, float& s, float& c);

// Triangulation through the GLU tessellator: tess_Triangulate takes the contour
// Contour[iLo..iHi] (closing the polygon at once unless AddHoles, which leaves it open for more
// contours); tess_GetData gives the triangles' points (three each) in a new block the caller frees
// with zgl_FreeMem, and their number (0 when none).
void tess_Triangulate(const zglTPoint2D* Contour, int32_t iLo, int32_t iHi, bool AddHoles = false);
int32_t tess_GetData(zglTPoint2D*& TriPoints);

inline float min(float a, float b) { return a < b ? a : b; }
inline float max(float a, float b) { return a > b ? a : b; }

}  // namespace zgl
