#pragma once
// Small 2D maths: sines and cosines of whole degrees from tables, exact sine and cosine.
#include <cstdint>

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

inline float min(float a, float b) { return a < b ? a : b; }
inline float max(float a, float b) { return a > b ? a : b; }

}  // namespace zgl
