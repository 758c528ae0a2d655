/*
 * Keeps sine and cosine tables for whole degrees, filled once during static initialization, and
 * triangulates polygons through the GLU tessellator. tess_Triangulate feeds one contour to GLU.
 * GLU's begin and vertex callbacks turn triangles, strips and fans into separate triangles in
 * tessVerts. tess_GetData ends any open polygon and copies the result out. All tessellation state
 * is file-wide and shared, so one polygon must be finished before the next one starts.
 */
#include "engine/zgl_math_2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <GL/glu.h>

#include "engine/zgl_main.h"

namespace zgl {

float cosTable[361];
float sinTable[361];

namespace {

// Fills the tables during this file's static initialization. Static initializers in other files
// may run first and see zeros.
const bool tablesReady = (InitCosSinTables(), true);

// Maps any angle onto 0..360 of the 361-entry tables: 370 → 10, 360 → 360, -30 → -30 + 0 + 360 =
// 330, -390 → -390 + 360 + 360 = 330.
int32_t TableIndex(int32_t angle) {
  if (angle > 360) return angle % 360;
  if (angle < 0) return angle + (std::abs(angle) / 360) * 360 + 360;
  return angle;
}

// Tessellator state: one tessellation at a time on the main thread.
GLUtesselator* tess = nullptr;
GLenum tessMode = 0;
int32_t tessCurrent = 0;
zglTPoint2D tessVertex[3];
std::vector<zglTPoint2D> tessVerts;
int32_t tessVCount = 0;
bool tessHoles = false;
bool tessFinish = false;
// The coordinates handed to the tessellator must live until the polygon ends.
std::vector<GLdouble> tessCoords;

void Append(const zglTPoint2D& p) {
  // Grows by 65536 points whenever fewer than three slots are free. The vector never shrinks, and
  // tessVCount, not its size, counts the used points.
  if (tessVCount + 3 > static_cast<int32_t>(tessVerts.size())) tessVerts.resize(tessVerts.size() + 65536);
  tessVerts[tessVCount++] = p;
}

void GLAPIENTRY tessBegin(GLenum mode) {
  tessMode = mode;
  tessCurrent = 0;
}

void GLAPIENTRY tessVertex2f(void* data) {
  if (!data) return;
  // Copies the contour point that tess_Triangulate passed as vertex data.
  tessVertex[tessCurrent++] = *static_cast<const zglTPoint2D*>(data);
  if (tessCurrent < 3) return;
  switch (tessMode) {
    case GL_TRIANGLES:
      Append(tessVertex[0]);
      Append(tessVertex[1]);
      Append(tessVertex[2]);
      tessCurrent = 0;
      break;
    case GL_TRIANGLE_STRIP:
      // For a strip a,b,c,d this appends b,c,a and then c,d,b, keeping the last two vertices for
      // the next triangle.
      Append(tessVertex[1]);
      Append(tessVertex[2]);
      Append(tessVertex[0]);
      tessVertex[0] = tessVertex[1];
      tessVertex[1] = tessVertex[2];
      tessCurrent = 2;
      break;
    case GL_TRIANGLE_FAN:
      // A fan keeps its first vertex as the centre: a,b,c,d gives a,b,c and then a,c,d.
      Append(tessVertex[0]);
      Append(tessVertex[1]);
      Append(tessVertex[2]);
      tessVertex[1] = tessVertex[2];
      tessCurrent = 2;
      break;
    default:
      // Vertices of any other primitive kind are dropped.
      tessCurrent = 0;
      break;
  }
}

GLUtesselator* Tessellator() {
  if (!tess) {
    tess = gluNewTess();
    // Created on first use; only the begin and vertex callbacks are registered.
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tessVertex2f));
  }
  return tess;
}

}  // namespace

void tess_Triangulate(const zglTPoint2D* Contour, int32_t iLo, int32_t iHi, bool AddHoles) {
  GLUtesselator* t = Tessellator();
  tessFinish = false;
  tessHoles = AddHoles;
  tessVCount = 0;
  tessCurrent = 0;
  if (!Contour) return;
  // The GLU tessellator reads memory it never wrote when a coordinate is not a number or infinite,
  // so such a contour gives no triangles without reaching it (nor an open polygon to end).
  for (int32_t i = iLo; i <= iHi; ++i)
    if (!std::isfinite(Contour[i].X) || !std::isfinite(Contour[i].Y)) {
      // Marked finished so that tess_GetData does not end a polygon that was never begun.
      tessFinish = true;
      return;
    }
  // With iHi below iLo the buffer is empty and the contour has no vertices.
  tessCoords.assign(static_cast<size_t>(std::max(0, iHi - iLo + 1)) * 3, 0.0);
  std::vector<GLdouble>& coords = tessCoords;
  gluTessBeginPolygon(t, nullptr);
  gluTessBeginContour(t);
  for (int32_t i = iLo; i <= iHi; ++i) {
    GLdouble* c = coords.data() + static_cast<size_t>(i - iLo) * 3;
    c[0] = Contour[i].X;
    c[1] = Contour[i].Y;
    c[2] = 0;
    // The contour point itself is the vertex data, so Contour must also stay valid until the
    // polygon ends.
    gluTessVertex(t, c, const_cast<zglTPoint2D*>(&Contour[i]));
  }
  gluTessEndContour(t);
  if (!AddHoles) {
    gluTessEndPolygon(t);
    tessFinish = true;
  }
}

int32_t tess_GetData(zglTPoint2D*& TriPoints) {
  TriPoints = nullptr;
  if (!tessFinish && tess) {
    tessFinish = true;
    // Ending the polygon fires the callbacks that fill tessVerts, so this must come before the
    // count is read.
    gluTessEndPolygon(tess);
  }
  if (tessVCount == 0) return 0;
  void* block = nullptr;
  // One triangle gives 3 points in a block of 3 * sizeof(zglTPoint2D) bytes; with no triangles
  // TriPoints stays nullptr.
  zgl_GetMem(block, static_cast<uint32_t>(tessVCount * sizeof(zglTPoint2D)));
  std::memcpy(block, tessVerts.data(), tessVCount * sizeof(zglTPoint2D));
  TriPoints = static_cast<zglTPoint2D*>(block);
  return tessVCount;
}

void InitCosSinTables() {
  for (int i = 0; i <= 360; ++i) {
    float radians = static_cast<float>(i) * static_cast<float>(M_PI) / 180.0f;
    cosTable[i] = std::cos(radians);
    sinTable[i] = std::sin(radians);
  }
}

// Negative angles wrap too: m_Cos(-90) reads entry 270.
float m_Cos(int32_t Angle) { return cosTable[TableIndex(Angle)]; }
float m_Sin(int32_t Angle) { return sinTable[TableIndex(Angle)]; }

void m_SinCos(float Angle, float& s, float& c) {
  s = std::sin(Angle);
  c = std::cos(Angle);
}

}  // namespace zgl
