/*
 * Draws untextured lines, rectangles and circles, and optionally textured triangle lists, with
 * immediate-mode OpenGL. Outside a batch, each call enables its states, opens glBegin, sends its
 * vertices and closes everything. Inside a batch (b2dStarted), batch2d_Check decides whether a new
 * primitive must be opened. The primitive is then left open for the next draw or for batch2d_Flush
 * to close. Shapes add FX_BLEND to their batch key, so they merge only with blended draws of the
 * same mode.
 */
#include "engine/zgl_primitives_2d.h"

#include <algorithm>

#include "engine/zgl_direct3d_all.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_math_2d.h"
#include "engine/zgl_render_2d.h"
#include "platform/rounding.h"

namespace zgl {

namespace {

// Splits 0xRRGGBB into bytes: 0xFF8000 gives 255, 128, 0.
void ColourOf(uint32_t color, uint8_t alpha) {
  glColor4ub(static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color),
             alpha);
}

// Starts an untextured, blended primitive list of the given mode (or joins the batch).
void BeginShape(GLenum mode, uint32_t fx) {
  // False means the batch already has this mode and its states open, so only vertices follow.
  if (b2dStarted && !batch2d_Check(mode, fx | FX_BLEND, nullptr)) return;
  if (fx & PR2D_SMOOTH) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
  }
  glEnable(GL_BLEND);
  glBegin(mode);
}

void EndShape(uint32_t fx) {
  // In a batch the primitive stays open; batch2d_Flush ends it and undoes the states.
  if (b2dStarted) return;
  glEnd();
  if (fx & PR2D_SMOOTH) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
  }
  glDisable(GL_BLEND);
}

void Vertex(float x, float y, const zglTColorBytes* vca) {
  if (vca) glColor4ubv(vca->data());
  glVertex2f(x, y);
}

}  // namespace

void pr2d_Line(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX) {
  BeginShape(GL_LINES, FX);
  const bool vca = (FX & FX2D_VCA) != 0;
  if (!vca) ColourOf(Color, Alpha);
  // The half-pixel shift puts the endpoints on pixel centres. With FX2D_VCA each end takes its own
  // colour and Color is ignored.
  Vertex(X1 + 0.5f, Y1 + 0.5f, vca ? &fx2dVCA1 : nullptr);
  Vertex(X2 + 0.5f, Y2 + 0.5f, vca ? &fx2dVCA2 : nullptr);
  EndShape(FX);
}

void pr2d_Rect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) {
  const bool fill = (FX & PR2D_FILL) != 0;
  const bool vca = (FX & FX2D_VCA) != 0;
  // An outline moves in by half a pixel and shrinks by one. A 10 by 10 box at 0,0 then runs
  // through pixel centres 0.5 to 9.5 and stays inside its 10 pixels.
  if (!fill) {
    X += 0.5f;
    Y += 0.5f;
    W -= 1;
    H -= 1;
  }
  const zglTPoint2D p[4] = {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}};
  const zglTColorBytes* c[4] = {&fx2dVCA1, &fx2dVCA2, &fx2dVCA3, &fx2dVCA4};
  BeginShape(fill ? GL_TRIANGLES : GL_LINES, FX);
  if (!vca) ColourOf(Color, Alpha);
  // The outline sends the four edges as line pairs; the fill sends two triangles, 0-1-2 and 2-3-0,
  // sharing the diagonal.
  const int order[] = {0, 1, 1, 2, 2, 3, 3, 0};
  const int triangles[] = {0, 1, 2, 2, 3, 0};
  if (fill) {
    for (int k : triangles) Vertex(p[k].X, p[k].Y, vca ? c[k] : nullptr);
  } else {
    for (int k : order) Vertex(p[k].X, p[k].Y, vca ? c[k] : nullptr);
  }
  EndShape(FX);
}

void pr2d_Circle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                 uint32_t FX) {
  // Clamped so that the table index stays within 0 to 360.
  const int quality = std::min<int>(Quality, 360);
  if (quality == 0) return;
  const bool fill = (FX & PR2D_FILL) != 0;
  const float step = 360.0f / quality;
  auto point = [&](int i) {
    // Example: quality 32 gives a step of 11.25. Segment 31 ends at i+1 = 32, which is index 360,
    // closing the circle on its start point.
    int n = platform::RoundToInt(i * step);
    return zglTPoint2D{X + cosTable[n] * Radius, Y + sinTable[n] * Radius};
  };
  BeginShape(fill ? GL_TRIANGLES : GL_LINES, FX);
  ColourOf(Color, Alpha);
  for (int i = 0; i < quality; ++i) {
    zglTPoint2D a = point(i), b = point(i + 1);
    // A fill is a fan sent as separate triangles from the centre; an outline sends each chord as a
    // line pair. Vertex colours are not used here.
    if (fill) glVertex2f(X, Y);
    glVertex2f(a.X, a.Y);
    glVertex2f(b.X, b.Y);
  }
  EndShape(FX);
}

void pr2d_TriList(zglPTexture Texture, const zglTPoint2D* TriList, const zglTPoint2D* TexCoords, int32_t iLo,
                  int32_t iHi, uint32_t Color, uint8_t Alpha, uint32_t FX) {
  if (!TriList) return;
  const bool fill = (FX & PR2D_FILL) != 0;
  const GLenum mode = fill ? GL_TRIANGLES : GL_LINES;
  const bool textured = Texture && fill;
  if (!b2dStarted || batch2d_Check(mode, FX, Texture)) {
    if (FX & PR2D_SMOOTH) {
      glEnable(GL_LINE_SMOOTH);
      glEnable(GL_POLYGON_SMOOTH);
    }
    // An opaque fill uses alpha testing instead of blending; batch2d_Flush undoes the matching
    // state by its blend bit.
    if ((FX & FX_BLEND) || !fill)
      glEnable(GL_BLEND);
    else
      glEnable(GL_ALPHA_TEST);
    if (textured) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, Texture->ID);
    }
    glBegin(mode);
  }
  ColourOf(Color, Alpha);
  if (!fill) {
    // The outline turns each triangle from iLo on into its three edges. With iLo 0 and iHi 5 it
    // draws points 0-2 and 3-5.
    for (int32_t i = iLo; i < iHi; i += 3) {
      const int32_t a[6] = {i, i + 1, i + 1, i + 2, i + 2, i};
      for (int32_t k : a) glVertex2f(TriList[k].X, TriList[k].Y);
    }
  } else {
    // The fill runs to iHi inclusive, so iHi is the last point's index, not one past it.
    for (int32_t i = iLo; i <= iHi; ++i) {
      if (textured) {
        if (TexCoords)
          glTexCoord2f(TexCoords[i].X, TexCoords[i].Y);
        else
          glTexCoord2f(TriList[i].X * Texture->U / Texture->Width,
                       Texture->V - TriList[i].Y * Texture->V / Texture->Height);
      }
      glVertex2f(TriList[i].X, TriList[i].Y);
    }
  }
  if (!b2dStarted) {
    glEnd();
    if (FX & PR2D_SMOOTH) {
      glDisable(GL_LINE_SMOOTH);
      glDisable(GL_POLYGON_SMOOTH);
    }
    // Outside a batch, every state this call may have enabled is switched off, whichever ones were
    // actually used.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
  }
}

}  // namespace zgl
