/*
 * Emulates a subset of fixed-function GL on top of platform::Device. Vertices from glBegin and
 * glVertex go into CPU arrays, with quads split into triangle pairs, and glEnd draws them with one
 * DrawPrimitiveUP call. State calls become render, stage-0 and sampler-0 states. The model-view,
 * projection and texture matrices are kept here and sent to the device after each change, so
 * d3d_Restore can send them again after a reset. A GL texture name is an index into d3dTexArray,
 * whose slots keep each texture's filters and wrap mode for glBindTexture. Scissoring is done by
 * narrowing the viewport and the projection to the scissor rectangle. With no device, every call
 * still updates this layer's state but skips the device.
 */
#include "engine/zgl_direct3d_all.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/zgl_application.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_render.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_window.h"
#include "platform/rounding.h"

namespace zgl {

using platform::DevMatrix;

// Indexed by GL texture name; d3dResArray runs parallel to it, and both are kept at d3dTexCount
// entries by glGenTextures.
std::vector<zglD3DTexture> d3dTexArray;
int32_t d3dTexCount = 0;
// Per-slot system-memory copies used by d3d_SaveLevel to update textures in the default pool.
std::vector<platform::DevSurfacePtr> d3dResArray;

std::array<DevMatrix, 3> d3dMatrices = {DevMatrix::Identity(), DevMatrix::Identity(), DevMatrix::Identity()};
int32_t d3dMatrixMode = 0;
// The push stack: each entry holds a slot per matrix mode, but a push fills only the slot of the
// current mode, and a single counter covers all three modes.
std::vector<std::array<DevMatrix, 3>> popMatrices;
int32_t pushCount = 0;

platform::DevPrimitive RenderMode = platform::DevPrimitive::TriangleList;
bool RenderQuad = false;
bool RenderTextured = false;
int32_t RenderTexID = -1;
// The number of vertices of the current quad received so far (0 to 3), used only while RenderQuad
// is set.
int32_t newTriangle = 0;
// Packed as ARGB (alpha in the top byte) and stamped on every following vertex; opaque white to
// start.
uint32_t bColor = 0xFFFFFFFF;
std::vector<zglTD3DTVertex> bTVertices;
int32_t bTVCount = 0;
std::vector<zglTD3DPVertex> bPVertices;
int32_t bPVCount = 0;

bool ScissorEnabled = false;
int32_t ScissorX = 0, ScissorY = 0, ScissorW = 0, ScissorH = 0;

uint32_t lMagFilter = 0, lMinFilter = 0, lMipFilter = 0, lWrap = 0;
int32_t psiUnpackRowLength = 0;

namespace {

// The vertex arrays and the vertex count grow in steps of this many vertices.
constexpr int32_t kGrowBy = 1024;

platform::Device* Dev() { return d3dDevice.get(); }

// These helpers address only texture stage 0 and sampler 0, and do nothing while there is no
// device.
void SetRS(platform::DevRenderState state, uint32_t value) {
  if (Dev()) Dev()->SetRenderState(state, value);
}

void SetTSS(platform::DevStageState state, uint32_t value) {
  if (Dev()) Dev()->SetTextureStageState(0, state, value);
}

void SetSS(platform::DevSamplerState state, uint32_t value) {
  if (Dev()) Dev()->SetSamplerState(0, state, value);
}

// Index 0 goes to View, 1 to Projection and 2 to Texture0, as d3d_MatrixKind maps them.
void SendMatrix(int32_t index) {
  if (Dev()) Dev()->SetTransform(d3d_MatrixKind(index), d3dMatrices[index]);
}

DevMatrix& Current() { return d3dMatrices[d3dMatrixMode]; }

// Room for `more` vertices after `count` (the arrays grow by 1024 at a time, never shrink).
template <typename V>
void Reserve(std::vector<V>& vertices, int32_t count, int32_t more) {
  while (static_cast<int32_t>(vertices.size()) < count + more) vertices.resize(vertices.size() + kGrowBy);
}

// Appends a vertex of the current collection and keeps quads split into two triangles.
template <typename V>
void AddVertex(std::vector<V>& vertices, int32_t& count, float x, float y) {
  // Room for three: the vertex and the copy a quad may add after it.
  Reserve(vertices, count, 3);
  V& v = vertices[count];
  v.x = x;
  v.y = y;
  v.z = 0;
  v.color = bColor;
  ++count;
  if (!RenderQuad) return;
  ++newTriangle;
  // Example: a quad A, B, C, D is stored as A B C C D A. After C, a copy of C starts the second
  // triangle; after D, the vertex five back (A) closes it.
  if (newTriangle == 3) {
    vertices[count] = vertices[count - 1];  // C ends the first triangle and starts the second
    ++count;
  } else if (newTriangle == 4) {
    // Counts from the end of the array, so each quad in a GL_QUADS run finds its own first vertex.
    vertices[count] = vertices[count - 5];  // back to A
    ++count;
    newTriangle = 0;
  }
}

// Only GL_NEAREST and the linear filters are known; nearest-mipmap values come back unknown and
// glTexParameterf logs and ignores them.
platform::DevFilter GLFilter(GLenum value, bool& known) {
  known = true;
  switch (value) {
    case GL_NEAREST:
      return platform::DevFilter::Point;
    case GL_LINEAR:
    case GL_LINEAR_MIPMAP_NEAREST:
    case GL_LINEAR_MIPMAP_LINEAR:
      return platform::DevFilter::Linear;
    default:
      known = false;
      return platform::DevFilter::None;
  }
}

// The mipmap filter the two mipmapped linear filters stand for.
uint32_t GLMipFilter(GLenum value) {
  // 0 means "no mip filter", and the caller then leaves the mip filter unchanged.
  if (value == GL_LINEAR_MIPMAP_NEAREST) return uint32_t(platform::DevFilter::Point);
  if (value == GL_LINEAR_MIPMAP_LINEAR) return uint32_t(platform::DevFilter::Linear);
  return 0;
}

// Null when no texture is bound (RenderTexID -1) or the bound name is outside the table.
zglD3DTexture* Bound() {
  if (RenderTexID < 0 || RenderTexID >= d3dTexCount) return nullptr;
  return &d3dTexArray[RenderTexID];
}

bool InTable(GLuint number) { return number < static_cast<GLuint>(d3dTexCount); }

}  // namespace

// Keeps one system-memory surface per slot, remade only when the level's size or format differs,
// and copies the level's current contents into it. Returns that copy, or null when there is no
// device, no level, the slot is out of range or the copy could not be made.
platform::DevSurfacePtr d3d_SaveLevel(uint32_t Slot, const platform::DevSurfacePtr& Level) {
  if (!Dev() || !Level || Slot >= d3dResArray.size()) return nullptr;
  platform::DevSurfacePtr& saved = d3dResArray[Slot];
  if (!saved || saved->Width() != Level->Width() || saved->Height() != Level->Height() ||
      saved->Format() != Level->Format())
    saved = Dev()->CreateOffscreenPlainSurface(Level->Width(), Level->Height(), Level->Format(),
                                               platform::DevPool::SystemMem);
  if (saved) Dev()->GetRenderTargetData(Level, saved);
  return saved;
}

// The GL model-view matrix becomes the device's View transform; any other index falls back to View
// as well.
platform::DevTransform d3d_MatrixKind(int32_t index) {
  switch (index) {
    case 1:
      return platform::DevTransform::Projection;
    case 2:
      return platform::DevTransform::Texture0;
    default:
      return platform::DevTransform::View;
  }
}

// ---- collection ----

void glBegin(GLenum mode) {
  // Each begin starts a fresh batch. An unknown mode keeps the previous primitive type, but the
  // counts are still cleared.
  bTVCount = 0;
  bPVCount = 0;
  newTriangle = 0;
  switch (mode) {
    case GL_POINTS:
      RenderMode = platform::DevPrimitive::PointList;
      RenderQuad = false;
      break;
    case GL_LINES:
      RenderMode = platform::DevPrimitive::LineList;
      RenderQuad = false;
      break;
    case GL_TRIANGLES:
      RenderMode = platform::DevPrimitive::TriangleList;
      RenderQuad = false;
      break;
    case GL_TRIANGLE_STRIP:
      RenderMode = platform::DevPrimitive::TriangleStrip;
      RenderQuad = false;
      break;
    case GL_TRIANGLE_FAN:
      RenderMode = platform::DevPrimitive::TriangleFan;
      RenderQuad = false;
      break;
    case GL_QUADS:
      RenderMode = platform::DevPrimitive::TriangleList;
      RenderQuad = true;
      break;
    default:
      break;
  }
}

void glEnd() {
  bool textured = RenderTextured;
  int32_t& count = textured ? bTVCount : bPVCount;
  // Quads receive their extra vertex here, after the last quad is complete.
  if (RenderQuad && count > 0) {
    // One more copy of the first vertex; it falls outside the triangle count.
    if (textured) {
      Reserve(bTVertices, count, 1);
      bTVertices[count] = bTVertices[0];
    } else {
      Reserve(bPVertices, count, 1);
      bPVertices[count] = bPVertices[0];
    }
    ++count;
  }
  int32_t n = count;
  if (n == 0 || !Dev()) return;
  // Example: one quad gives 6 vertices plus the extra one, 7 in all; 7 / 3 = 2 triangles, so the
  // extra vertex is never drawn.
  uint32_t primitives = 0;
  switch (RenderMode) {
    case platform::DevPrimitive::LineList:
      primitives = n / 2;
      break;
    case platform::DevPrimitive::TriangleList:
      primitives = n / 3;
      break;
    case platform::DevPrimitive::TriangleFan:
    case platform::DevPrimitive::TriangleStrip:
      primitives = n >= 2 ? n - 2 : 0;
      break;
    case platform::DevPrimitive::PointList:
      primitives = n;
      break;
    case platform::DevPrimitive::LineStrip:
      primitives = n >= 1 ? n - 1 : 0;
      break;
  }
  // Too few vertices for one primitive (for example, a single line vertex) draw nothing.
  if (primitives == 0) return;
  // Which array is drawn depends on GL_TEXTURE_2D at glEnd time, so texturing must not be switched
  // between glBegin and glEnd.
  if (textured) {
    Dev()->SetVertexFormat(platform::DevVertexFormat::XyzDiffuseTex1);
    Dev()->DrawPrimitiveUP(RenderMode, primitives, bTVertices.data(), sizeof(zglTD3DTVertex));
  } else {
    Dev()->SetVertexFormat(platform::DevVertexFormat::XyzDiffuse);
    Dev()->DrawPrimitiveUP(RenderMode, primitives, bPVertices.data(), sizeof(zglTD3DPVertex));
  }
}

// Texturing selects the array, so the vertex gets the u and v already written by glTexCoord2f into
// the same slot.
void glVertex2f(GLfloat x, GLfloat y) {
  if (RenderTextured)
    AddVertex(bTVertices, bTVCount, x, y);
  else
    AddVertex(bPVertices, bPVCount, x, y);
}

void glVertex2fv(const GLfloat* v) { glVertex2f(v[0], v[1]); }

// Writes into the slot the next glVertex2f will fill; the position and colour come from that call.
void glTexCoord2f(GLfloat s, GLfloat t) {
  Reserve(bTVertices, bTVCount, 1);
  bTVertices[bTVCount].u = s;
  bTVertices[bTVCount].v = t;
}

void glTexCoord2fv(const GLfloat* v) { glTexCoord2f(v[0], v[1]); }

void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) {
  // Example: glColor4ub(255, 128, 0, 255) gives 0xFFFF8000.
  bColor = (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
}

void glColor4ubv(const GLubyte* v) { glColor4ub(v[0], v[1], v[2], v[3]); }

// ---- states ----

namespace {

// Switches the device state behind each GL capability this layer knows; any other capability does
// nothing.
void SwitchCap(GLenum cap, bool on) {
  switch (cap) {
    case GL_DEPTH_TEST:
      SetRS(platform::DevRenderState::ZEnable, on);
      break;
    case GL_ALPHA_TEST:
      SetRS(platform::DevRenderState::AlphaTestEnable, on);
      break;
    case GL_BLEND:
      SetRS(platform::DevRenderState::AlphaBlendEnable, on);
      break;
    // Turning scissoring off lets SetCurrentMode rebuild the full viewport and projection; turning
    // it on takes effect at the next glViewport or glScissor.
    case GL_SCISSOR_TEST:
      ScissorEnabled = on;
      if (!on) SetCurrentMode();
      break;
    // Turning texturing off also unbinds the device texture and forgets the bound name, so later
    // texture parameters go to no slot.
    case GL_TEXTURE_2D:
      RenderTextured = on;
      if (!on) {
        if (Dev()) Dev()->SetTexture(0, nullptr);
        RenderTexID = -1;
      }
      break;
    default:
      break;  // smoothing and the rest: drawn without
  }
}

}  // namespace

void glEnable(GLenum cap) { SwitchCap(cap, true); }
void glDisable(GLenum cap) { SwitchCap(cap, false); }

void glDepthMask(GLboolean flag) { SetRS(platform::DevRenderState::ZWriteEnable, flag != 0); }

void glAlphaFunc(GLenum func, GLfloat ref) {
  // The reference goes from 0..1 to 0..255 by truncation, clamped at 0 below. Example: 0.5 becomes
  // 127.
  double scaled = std::trunc(static_cast<double>(ref) * 255.0);
  SetRS(platform::DevRenderState::AlphaRef,
        scaled > 0 ? static_cast<uint32_t>(std::min(scaled, 4294967295.0)) : 0u);
  // The comparison is the GL enum less a fixed offset.
  SetRS(platform::DevRenderState::AlphaFunc, func - 511);
}

// GL_ZERO and GL_ONE are mapped one by one; every other factor is the GL value less a fixed
// offset.
uint32_t d3d_GetBlendFactor(GLenum factor) {
  if (factor == GL_ZERO) return uint32_t(platform::DevBlend::Zero);
  if (factor == GL_ONE) return uint32_t(platform::DevBlend::One);
  return factor - 765;
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
  // Turns separate alpha blending off, so these two factors apply to both colour and alpha.
  SetRS(platform::DevRenderState::SeparateAlphaBlendEnable, 0);
  SetRS(platform::DevRenderState::SrcBlend, d3d_GetBlendFactor(sfactor));
  SetRS(platform::DevRenderState::DestBlend, d3d_GetBlendFactor(dfactor));
}

void glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha) {
  SetRS(platform::DevRenderState::SrcBlend, d3d_GetBlendFactor(sfactorRGB));
  SetRS(platform::DevRenderState::DestBlend, d3d_GetBlendFactor(dfactorRGB));
  // Separate alpha blending is turned on here; glBlendFunc turns it off again.
  SetRS(platform::DevRenderState::SeparateAlphaBlendEnable, 1);
  SetRS(platform::DevRenderState::SrcBlendAlpha, d3d_GetBlendFactor(sfactorAlpha));
  SetRS(platform::DevRenderState::DestBlendAlpha, d3d_GetBlendFactor(dfactorAlpha));
}

void glClear(GLbitfield mask) {
  if (!Dev()) return;
  platform::DevSurfacePtr target = Dev()->GetRenderTarget(0);
  // The clear covers the whole window, clipped to the current render target, so it ignores any
  // scissor viewport.
  platform::DevViewport whole{
      0,    0,   static_cast<uint32_t>(std::max(wndWidth, 0)), static_cast<uint32_t>(std::max(wndHeight, 0)),
      0.0f, 1.0f};
  if (target) {
    whole.width = std::min(whole.width, target->Width());
    whole.height = std::min(whole.height, target->Height());
  }
  Dev()->SetViewport(whole);
  uint32_t flags = 0;
  if (mask & GL_DEPTH_BUFFER_BIT) flags |= platform::kDevClearZBuffer;
  if (mask & GL_STENCIL_BUFFER_BIT) flags |= platform::kDevClearStencil;
  if (mask & GL_COLOR_BUFFER_BIT) flags |= platform::kDevClearTarget;
  // Colour is cleared to 0, depth to 1.0 and stencil to 0.
  if (flags) Dev()->Clear(0, nullptr, flags, 0x00000000, 1.0f, 0);
  // Restores the viewport and projection that the full-window viewport replaced.
  SetCurrentMode();
}

namespace {

// The device viewport, cut to the render target (the device refuses one reaching beyond it).
void SetDeviceViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!Dev()) return;
  // With no render target, the target size counts as 0 and the viewport is empty.
  platform::DevSurfacePtr target = Dev()->GetRenderTarget(0);
  int32_t tw = target ? static_cast<int32_t>(target->Width()) : 0;
  int32_t th = target ? static_cast<int32_t>(target->Height()) : 0;
  int32_t x0 = std::clamp(x, 0, tw), y0 = std::clamp(y, 0, th);
  // The right and bottom edges are computed in 64 bits, so x + width cannot overflow. Example: a
  // 800-wide target with x -10 and width 100 gives x0 0 and x1 90, a viewport 90 wide.
  int64_t x1 = std::clamp<int64_t>(int64_t(x) + std::max(width, 0), x0, tw);
  int64_t y1 = std::clamp<int64_t>(int64_t(y) + std::max(height, 0), y0, th);
  platform::DevViewport vp;
  vp.x = static_cast<uint32_t>(x0);
  vp.y = static_cast<uint32_t>(y0);
  vp.width = static_cast<uint32_t>(x1 - x0);
  vp.height = static_cast<uint32_t>(y1 - y0);
  // Mode 3 passes the near and far planes as the depth range; other modes use -1..1.
  if (oglMode == 3) {
    vp.minZ = oglzNear;
    vp.maxZ = oglzFar;
  } else {
    vp.minZ = -1.0f;
    vp.maxZ = 1.0f;
  }
  Dev()->SetViewport(vp);
}

// The viewport and projection over the scissor rectangle, so logical coordinates keep their
// meaning while only the rectangle is drawn.
void ApplyScissorViewport() {
  // The camera's matrix comes off first, because the model-view is reloaded below; it is set again
  // at the end.
  cam2d_PopMatrix();
  // Depth testing is switched off while scissoring.
  SetRS(platform::DevRenderState::ZEnable, 0);
  bool target = oglTarget == TARGET_TEXTURE;
  if (ScissorW <= 0 || ScissorH <= 0) {
    // An empty region clips everything; no projection is built over a zero-sized rectangle.
    SetDeviceViewport(0, 0, 0, 0);
    if (cam2d->Apply) cam2d_Set(cam2d->Global);
    return;
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A texture target's projection keeps its bottom and top unflipped; the screen's puts the
  // rectangle's top at the top.
  if (target)
    glOrtho(ScissorX, ScissorX + ScissorW, ScissorY, ScissorY + ScissorH, -1, 1);
  else
    glOrtho(ScissorX, ScissorX + ScissorW, ScissorY + ScissorH, ScissorY, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // On the screen, the resolution correction's offset and scale are applied again, as
  // SetCurrentMode would.
  if (!target && (appFlags & CORRECT_RESOLUTION)) {
    glTranslatef(static_cast<float>(scrAddCX), static_cast<float>(scrAddCY), 0);
    glScalef(scrResCX, scrResCY, 1);
  }
  if (target) {
    // Drawing units per target pixel. Example: drawing 800x600 on a 400x300 target gives sx = sy =
    // 2; a scissor at X 100, Y 100, 200x200 becomes a viewport at x 50, y 300 - 150 = 150,
    // 100x100, with y counted from the target's other edge.
    double sx = static_cast<double>(oglWidth) / oglTargetW;
    double sy = static_cast<double>(oglHeight) / oglTargetH;
    SetDeviceViewport(platform::RoundToInt(ScissorX / sx),
                      platform::RoundToInt(oglTargetH - (ScissorY + ScissorH) / sy),
                      platform::RoundToInt(ScissorW / sx), platform::RoundToInt(ScissorH / sy));
  } else {
    SetDeviceViewport(ScissorX, ScissorY, ScissorW, ScissorH);
  }
  if (cam2d->Apply) cam2d_Set(cam2d->Global);
}

}  // namespace

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  // While scissoring, the arguments are ignored and the viewport comes from the stored scissor
  // rectangle.
  if (ScissorEnabled)
    ApplyScissorViewport();
  else
    SetDeviceViewport(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  // GL counts y from the bottom; this turns it to a top-based Y. Example: window height 600, y
  // 100, height 200 gives Y 300.
  int32_t X = x, Y = wndHeight - y - height, W = width, H = height;
  int32_t left = X, top = Y, right = X + W, bottom = Y + H;
  // Texture targets are cut to the drawing size; the screen to the window less the bars on each
  // side.
  if (oglTarget == TARGET_TEXTURE) {
    // Cut to the target, in drawing units.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, oglWidth);
    bottom = std::min(bottom, oglHeight);
  } else {
    left = std::max(left, scrAddCX);
    top = std::max(top, scrAddCY);
    right = std::min(right, wndWidth - scrAddCX);
    bottom = std::min(bottom, wndHeight - scrAddCY);
  }
  ScissorX = left;
  ScissorY = top;
  ScissorW = std::max(right - left, 0);
  ScissorH = std::max(bottom - top, 0);
  // Either side being empty clears both, which ApplyScissorViewport treats as "draw nothing".
  if (ScissorW == 0 || ScissorH == 0) ScissorW = ScissorH = 0;
  // Applies the rectangle at once when scissoring is on; otherwise it sets an empty device
  // viewport.
  glViewport(0, 0, 0, 0);
}

// ---- matrices ----

void glMatrixMode(GLenum mode) {
  // Unknown modes leave the current matrix mode unchanged.
  switch (mode) {
    case GL_MODELVIEW:
      d3dMatrixMode = 0;
      break;
    case GL_PROJECTION:
      d3dMatrixMode = 1;
      break;
    case GL_TEXTURE:
      d3dMatrixMode = 2;
      break;
    default:
      break;
  }
}

// These calls all change only the current mode's matrix and send it to the device at once.
void glLoadIdentity() {
  Current() = DevMatrix::Identity();
  SendMatrix(d3dMatrixMode);
}

void glPushMatrix() {
  // The stack grows 16 entries at a time and never shrinks.
  if (pushCount >= static_cast<int32_t>(popMatrices.size())) popMatrices.resize(popMatrices.size() + 16);
  popMatrices[pushCount][d3dMatrixMode] = Current();
  ++pushCount;
}

void glPopMatrix() {
  // A pop with nothing pushed does nothing.
  if (pushCount == 0) return;
  --pushCount;
  Current() = popMatrices[pushCount][d3dMatrixMode];
  SendMatrix(d3dMatrixMode);
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
  // Edges move by half a pixel: left and right by +0.5, bottom and top by -0.5 on a texture target
  // and +0.5 on the screen. The matrix replaces the current one, unlike GL, which multiplies.
  double l = left + 0.5, r = right + 0.5, b, t;
  if (oglTarget == TARGET_TEXTURE) {
    b = bottom - 0.5;
    t = top - 0.5;
  } else {
    b = bottom + 0.5;
    t = top + 0.5;
  }
  DevMatrix m;
  m.m[0][0] = static_cast<float>(2 / (r - l));
  m.m[1][1] = static_cast<float>(2 / (t - b));
  m.m[2][2] = static_cast<float>(2 / (zFar - zNear));
  // Row-vector layout: the translation sits in row 3.
  m.m[3][0] = static_cast<float>(-(r + l) / (r - l));
  m.m[3][1] = static_cast<float>(-(t + b) / (t - b));
  m.m[3][2] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
  m.m[3][3] = 1;
  Current() = m;
  SendMatrix(d3dMatrixMode);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  // f is the cotangent of half the field of view, given in degrees; example: fovy 90 gives f = 1.
  // The result replaces the current matrix.
  double f = 1 / std::tan(fovy * M_PI / 360);
  DevMatrix m;
  m.m[0][0] = static_cast<float>(f / aspect);
  m.m[1][1] = static_cast<float>(f);
  m.m[2][2] = static_cast<float>((zFar + zNear) / (zNear - zFar));
  // Puts -z into w for row vectors.
  m.m[2][3] = -1;
  m.m[3][2] = static_cast<float>(2 * zFar * zNear / (zNear - zFar));
  m.m[3][3] = 0;
  Current() = m;
  SendMatrix(d3dMatrixMode);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  // The angle is in degrees; c, s and k = 1 - c are the terms of the axis-angle rotation.
  double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a), k = 1 - c;
  // The published rotation, written for row vectors (its transpose).
  double g[3][3] = {{x * x * k + c, x * y * k - z * s, x * z * k + y * s},
                    {y * x * k + z * s, y * y * k + c, y * z * k - x * s},
                    {x * z * k - y * s, y * z * k + x * s, z * z * k + c}};
  // g is transposed into r's upper 3x3, with the rest left from the identity.
  DevMatrix r = DevMatrix::Identity();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = static_cast<float>(g[j][i]);
  const DevMatrix cur = Current();
  DevMatrix out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      // out = r * cur; with row vectors this applies the rotation before the current matrix, as
      // GL's right-hand multiply does.
      for (int n = 0; n < 4; ++n) sum += r.m[i][n] * cur.m[n][j];
      out.m[i][j] = sum;
    }
  Current() = out;
  SendMatrix(d3dMatrixMode);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  // Scaling rows 0 to 2 equals left-multiplying by diag(x, y, z, 1), so the scale is applied
  // first.
  const float f[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) Current().m[i][j] *= f[i];
  SendMatrix(d3dMatrixMode);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  DevMatrix& m = Current();
  // Adds x*row0 + y*row1 + z*row2 to row 3, that is, left-multiplies by a translation. Example:
  // identity then (5, 3, 0) gives row 3 = (5, 3, 0, 1).
  for (int j = 0; j < 4; ++j) m.m[3][j] += x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j];
  SendMatrix(d3dMatrixMode);
}

// ---- textures ----

void glGenTextures(GLsizei n, GLuint* textures) {
  // Fills only textures[0], with the lowest slot whose texture is empty, or a new slot at the end
  // of both tables.
  int32_t slot = 0;
  while (slot < d3dTexCount && d3dTexArray[slot].Texture) ++slot;
  if (slot == d3dTexCount) {
    ++d3dTexCount;
    d3dTexArray.resize(d3dTexCount);
    d3dResArray.resize(d3dTexCount);
  }
  d3dTexArray[slot] = zglD3DTexture{};
  d3dResArray[slot] = nullptr;
  textures[0] = static_cast<GLuint>(slot);
}

void glDeleteTextures(GLsizei n, GLuint* textures) {
  if (!InTable(textures[0])) return;
  // The device texture is unbound when it is the one being deleted; the slot becomes free for
  // glGenTextures.
  if (RenderTexID == static_cast<int32_t>(textures[0]) && Dev()) Dev()->SetTexture(0, nullptr);
  d3dTexArray[textures[0]].Texture = nullptr;
  d3dResArray[textures[0]] = nullptr;
  textures[0] = 0;
}

void glBindTexture(GLenum target, GLuint texture) {
  if (!InTable(texture)) {
    if (Dev()) Dev()->SetTexture(0, nullptr);
    return;
  }
  const zglD3DTexture& slot = d3dTexArray[texture];
  // The slot's saved filters are restored; a zero filter leaves the sampler as it is.
  if (slot.MagFilter != 0) SetSS(platform::DevSamplerState::MagFilter, slot.MagFilter);
  if (slot.MinFilter != 0) SetSS(platform::DevSamplerState::MinFilter, slot.MinFilter);
  if (slot.MipFilter != 0) SetSS(platform::DevSamplerState::MipFilter, slot.MipFilter);
  // The global anisotropy level goes to every bound texture while it is positive.
  if (oglAnisotropy > 0) SetSS(platform::DevSamplerState::MaxAnisotropy, oglAnisotropy);
  // Only the two known wrap modes are applied, to both U and V; any other stored value leaves the
  // address modes as they are.
  if (slot.Wrap == GL_REPEAT || slot.Wrap == GL_CLAMP_TO_EDGE) {
    uint32_t mode =
        uint32_t(slot.Wrap == GL_REPEAT ? platform::DevAddress::Wrap : platform::DevAddress::Clamp);
    SetSS(platform::DevSamplerState::AddressU, mode);
    SetSS(platform::DevSamplerState::AddressV, mode);
  }
  RenderTexID = static_cast<int32_t>(texture);
  if (Dev()) Dev()->SetTexture(0, slot.Texture);
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  if (pname == GL_TEXTURE_MAX_ANISOTROPY_EXT) {
    // Asking for anisotropy sets all three filters to anisotropic; the level comes from
    // oglAnisotropy, not from param.
    uint32_t aniso = uint32_t(platform::DevFilter::Anisotropic);
    SetSS(platform::DevSamplerState::MagFilter, aniso);
    SetSS(platform::DevSamplerState::MinFilter, aniso);
    SetSS(platform::DevSamplerState::MipFilter, aniso);
    SetSS(platform::DevSamplerState::MaxAnisotropy, static_cast<uint32_t>(std::max(oglAnisotropy, 0)));
    lMagFilter = lMinFilter = lMipFilter = aniso;
  } else if (pname == GL_TEXTURE_MAG_FILTER || pname == GL_TEXTURE_MIN_FILTER) {
    bool known = false;
    // The float is rounded to the GL enum it carries.
    GLenum value = static_cast<GLenum>(platform::RoundToInt(param));
    platform::DevFilter filter = GLFilter(value, known);
    if (!known) {
      log_Add("glTexParameterf: wrong param");
      return;
    }
    if (pname == GL_TEXTURE_MAG_FILTER) {
      SetSS(platform::DevSamplerState::MagFilter, uint32_t(filter));
      lMagFilter = uint32_t(filter);
    } else {
      SetSS(platform::DevSamplerState::MinFilter, uint32_t(filter));
      lMinFilter = uint32_t(filter);
      // Example: GL_LINEAR_MIPMAP_LINEAR gives linear min and mip filters; plain GL_LINEAR leaves
      // the mip filter as it was.
      if (uint32_t mip = GLMipFilter(value)) {
        SetSS(platform::DevSamplerState::MipFilter, mip);
        lMipFilter = mip;
      }
    }
  } else {
    log_Add("glTexParameterf: wrong pname");
    return;
  }
  // The last-set filters also go into the bound slot, so the next glBindTexture of that name
  // restores them.
  if (zglD3DTexture* bound = Bound()) {
    bound->MinFilter = lMinFilter;
    bound->MagFilter = lMagFilter;
    bound->MipFilter = lMipFilter;
  }
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
  if (pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) {
    platform::DevSamplerState state = pname == GL_TEXTURE_WRAP_S ? platform::DevSamplerState::AddressU
                                                                 : platform::DevSamplerState::AddressV;
    if (static_cast<GLenum>(param) == GL_REPEAT)
      SetSS(state, uint32_t(platform::DevAddress::Wrap));
    else if (static_cast<GLenum>(param) == GL_CLAMP_TO_EDGE)
      SetSS(state, uint32_t(platform::DevAddress::Clamp));
    else
      log_Add("glTexParameteri: wrong param");
    // Kept even when the value was not recognised, and later passed on to slots by
    // CreateBoundTexture and glBindTexture.
    lWrap = static_cast<uint32_t>(param);
    if (zglD3DTexture* bound = Bound()) bound->Wrap = static_cast<uint32_t>(param);
  } else if (pname == GL_GENERATE_MIPMAP) {
    // Recorded only; CreateBoundTexture reads it to ask for automatic mip generation.
    if (zglD3DTexture* bound = Bound()) bound->AutoMipMap = static_cast<uint8_t>(param);
  } else {
    log_Add("glTexParameteri: wrong pname");
  }
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
  if (target != GL_TEXTURE_ENV) return;
  using platform::DevStageState;
  using platform::DevTexArg;
  using platform::DevTexOp;
  if (pname == GL_TEXTURE_ENV_MODE) {
    // GL_MODULATE sets colour and alpha to texture times diffuse; other modes change nothing.
    if (static_cast<GLenum>(param) == GL_MODULATE) {
      SetTSS(DevStageState::ColorOp, uint32_t(DevTexOp::Modulate));
      SetTSS(DevStageState::ColorArg1, uint32_t(DevTexArg::Texture));
      SetTSS(DevStageState::ColorArg2, uint32_t(DevTexArg::Diffuse));
      SetTSS(DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
      SetTSS(DevStageState::AlphaArg1, uint32_t(DevTexArg::Texture));
      SetTSS(DevStageState::AlphaArg2, uint32_t(DevTexArg::Diffuse));
    }
    return;  // GL_COMBINE_ARB: nothing
  }
  // Each combine name maps to one stage state, and each value below to a texture argument or an
  // operation; anything else is logged and leaves the stage unchanged.
  DevStageState state;
  switch (pname) {
    case GL_COMBINE_RGB_ARB:
      state = DevStageState::ColorOp;
      break;
    case GL_COMBINE_ALPHA_ARB:
      state = DevStageState::AlphaOp;
      break;
    case GL_SOURCE0_RGB_ARB:
      state = DevStageState::ColorArg0;
      break;
    case GL_SOURCE1_RGB_ARB:
      state = DevStageState::ColorArg1;
      break;
    case GL_SOURCE2_RGB_ARB:
      state = DevStageState::ColorArg2;
      break;
    case GL_SOURCE0_ALPHA_ARB:
      state = DevStageState::AlphaArg0;
      break;
    case GL_SOURCE1_ALPHA_ARB:
      state = DevStageState::AlphaArg1;
      break;
    case GL_SOURCE2_ALPHA_ARB:
      state = DevStageState::AlphaArg2;
      break;
    default:
      log_Add("glTexEnvi: wrong pname");
      return;
  }
  uint32_t value;
  switch (static_cast<GLenum>(param)) {
    case GL_TEXTURE:
      value = uint32_t(DevTexArg::Texture);
      break;
    case GL_PRIMARY_COLOR_ARB:
      value = uint32_t(DevTexArg::Diffuse);
      break;
    case GL_MODULATE:
      value = uint32_t(DevTexOp::Modulate);
      break;
    case GL_REPLACE:
      value = uint32_t(DevTexOp::MultiplyAdd);
      break;
    default:
      log_Add("glTexEnvi: wrong param");
      return;
  }
  SetTSS(state, value);
}

void glPixelStorei(GLenum pname, GLint param) {
  // Only the unpack row length is kept; d3d_FillTexture uses it as the source row length in
  // pixels.
  if (pname == GL_UNPACK_ROW_LENGTH) psiUnpackRowLength = param;
}

void d3d_FillTexture(const void* source, void* destination, int32_t width, int32_t destStride,
                     int32_t height) {
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint8_t* dst = static_cast<uint8_t*>(destination);
  // Source rows are psiUnpackRowLength pixels when set, else width. Example: width 64 with row
  // length 256 reads rows of 1024 bytes and writes 256 bytes per row.
  int32_t srcRow = (psiUnpackRowLength > 0 ? psiUnpackRowLength : width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * srcRow;
    uint8_t* d = dst + static_cast<size_t>(y) * destStride;
    for (int32_t x = 0; x < width; ++x) {
      // Swaps the first and third byte of each pixel, turning RGBA bytes into the BGRA byte order
      // of an A8R8G8B8 texture.
      d[x * 4 + 0] = s[x * 4 + 2];
      d[x * 4 + 1] = s[x * 4 + 1];
      d[x * 4 + 2] = s[x * 4 + 0];
      d[x * 4 + 3] = s[x * 4 + 3];
    }
  }
}

namespace {

void CreateBoundTexture(GLsizei width, GLsizei height, bool fullChain, const void* pixels) {
  zglD3DTexture* bound = Bound();
  if (!bound || !Dev()) return;
  bound->Pool = 1;
  bound->MagFilter = lMagFilter;
  bound->MinFilter = lMinFilter;
  bound->MipFilter = lMipFilter;
  bound->Wrap = lWrap;
  bound->Texture = nullptr;
  // Automatic mip generation only for a single-level texture whose slot asked for it; a full chain
  // is filled by GenerateMipSubLevels instead.
  uint32_t usage = (!fullChain && bound->AutoMipMap) ? uint32_t{platform::kDevUsageAutoGenMipMap} : 0u;
  platform::DevTexturePtr texture;
  // A zero or negative size makes no texture and logs the failure; the slot then keeps no texture.
  if (width > 0 && height > 0)
    texture = Dev()->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                   fullChain ? 0 : 1, usage, platform::DevFormat::A8R8G8B8, d3dDefaultPool);
  if (!texture) {
    log_Add("Can't CreateTexture");
    return;
  }
  bound->Texture = texture;
  Dev()->SetTexture(0, texture);
  if (!pixels) return;
  // Written whole: the new texture's memory need not be cleared first.
  platform::DevLockedRect locked;
  if (texture->LockRect(0, locked, nullptr, platform::kDevLockDiscard) != platform::DevResult::Ok) return;
  d3d_FillTexture(pixels, locked.bits, width, locked.pitch, height);
  texture->UnlockRect(0);
  // Level 0 has been written, so the smaller levels are generated from it.
  if (fullChain) texture->GenerateMipSubLevels();
}

}  // namespace

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
  // Only 2D textures are handled; level, formats and border are ignored, and the data is taken as
  // 32-bit RGBA.
  if (target != GL_TEXTURE_2D) return;
  CreateBoundTexture(width, height, false, pixels);
}

GLint gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format,
                        GLenum type, const void* data) {
  if (target != GL_TEXTURE_2D) return -1;
  CreateBoundTexture(width, height, true, data);
  return 0;
}

void glCompressedTexImage2D(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*) {}

void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels) {
  zglD3DTexture* bound = Bound();
  if (!bound || !bound->Texture || !Dev() || !pixels) return;
  platform::DevSurfacePtr surface = bound->Texture->SurfaceLevel(static_cast<uint32_t>(std::max(level, 0)));
  if (!surface) return;
  platform::DevRect rect{xoffset, yoffset, xoffset + width, yoffset + height};
  // Textures outside the default pool are locked and written in place, in the given rectangle of
  // the given level.
  if (bound->Texture->Pool() != platform::DevPool::Default) {
    platform::DevLockedRect locked;
    if (bound->Texture->LockRect(static_cast<uint32_t>(level), locked, &rect, 0) != platform::DevResult::Ok)
      return;
    d3d_FillTexture(pixels, locked.bits, width, locked.pitch, height);
    bound->Texture->UnlockRect(static_cast<uint32_t>(level));
    return;
  }
  // A default-pool level goes through the slot's system-memory copy, which first reads the current
  // contents so pixels outside the rectangle survive, and is then copied back whole.
  platform::DevSurfacePtr copy = d3d_SaveLevel(static_cast<uint32_t>(RenderTexID), surface);
  if (!copy) return;
  platform::DevLockedRect locked;
  if (copy->LockRect(locked, &rect, 0) != platform::DevResult::Ok) return;
  d3d_FillTexture(pixels, locked.bits, width, locked.pitch, height);
  copy->UnlockRect();
  Dev()->UpdateSurface(copy, nullptr, surface, nullptr);
}

void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, void* pixels) {
  zglD3DTexture* bound = Bound();
  if (!bound || !bound->Texture || !Dev() || !pixels) return;
  platform::DevSurfacePtr surface = bound->Texture->SurfaceLevel(static_cast<uint32_t>(std::max(level, 0)));
  if (!surface) return;
  platform::DevSurfacePtr source = surface;
  // A default-pool level is read through a fresh system-memory copy.
  if (bound->Texture->Pool() == platform::DevPool::Default) {
    source = Dev()->CreateOffscreenPlainSurface(surface->Width(), surface->Height(), surface->Format(),
                                                platform::DevPool::SystemMem);
    if (!source || Dev()->GetRenderTargetData(surface, source) != platform::DevResult::Ok) return;
  }
  platform::DevLockedRect locked;
  if (source->LockRect(locked, nullptr, platform::kDevLockReadOnly) != platform::DevResult::Ok) return;
  // The output is packed at width * 4 bytes per row, with the bytes swapped back to RGBA, so
  // pixels must hold the level's width * height * 4 bytes.
  uint8_t* out = static_cast<uint8_t*>(pixels);
  for (uint32_t y = 0; y < source->Height(); ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
    for (uint32_t x = 0; x < source->Width(); ++x) {
      uint8_t* o = out + (static_cast<size_t>(y) * source->Width() + x) * 4;
      o[0] = row[x * 4 + 2];
      o[1] = row[x * 4 + 1];
      o[2] = row[x * 4 + 0];
      o[3] = row[x * 4 + 3];
    }
  }
  source->UnlockRect();
}

void d3d_ResetLayerState() {
  // The tables are cleared without unbinding; d3d_Destroy lets the textures go before calling
  // this.
  d3dTexArray.clear();
  d3dResArray.clear();
  d3dTexCount = 0;
  d3dMatrices = {DevMatrix::Identity(), DevMatrix::Identity(), DevMatrix::Identity()};
  d3dMatrixMode = 0;
  popMatrices.clear();
  pushCount = 0;
  RenderMode = platform::DevPrimitive::TriangleList;
  RenderQuad = false;
  RenderTextured = false;
  RenderTexID = -1;
  newTriangle = 0;
  bColor = 0xFFFFFFFF;
  bTVCount = 0;
  bPVCount = 0;
  ScissorEnabled = false;
  ScissorX = ScissorY = ScissorW = ScissorH = 0;
  lMagFilter = lMinFilter = lMipFilter = lWrap = 0;
  psiUnpackRowLength = 0;
}

}  // namespace zgl
