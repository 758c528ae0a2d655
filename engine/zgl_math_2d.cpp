#include "engine/zgl_math_2d.h"

#include <cmath>
#include <cstdlib>

namespace zgl {

float cosTable[361];
float sinTable[361];

namespace {

const bool tablesReady = (InitCosSinTables(), true);

int32_t TableIndex(int32_t angle) {
  if (angle > 360) return angle % 360;
  if (angle < 0) return angle + (std::abs(angle) / 360) * 360 + 360;
  return angle;
}

}  // namespace

void InitCosSinTables() {
  for (int i = 0; i <= 360; ++i) {
    float radians = static_cast<float>(i) * static_cast<float>(M_PI) / 180.0f;
    cosTable[i] = std::cos(radians);
    sinTable[i] = std::sin(radians);
  }
}

float m_Cos(int32_t Angle) { return cosTable[TableIndex(Angle)]; }
float m_Sin(int32_t Angle) { return sinTable[TableIndex(Angle)]; }

void m_SinCos(float Angle, float& s, float& c) {
  s = std::sin(Angle);
  c = std::cos(Angle);
}

}  // namespace zgl
