#pragma once
// The immediate-mode drawing calls the engine is written against (OpenGL names and enumeration
// values), carried out on the drawing device: vertices are collected between glBegin and glEnd
// and drawn with one user-pointer draw; matrices, states, blend factors, texture environment and
// sampler settings are translated into device states; the scissor test is emulated by narrowing
// the viewport; and the table of device textures that the texture manager addresses by number
// lives here. Only the calls and values below exist; anything else is ignored or logged.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/device.h"

namespace zgl {

using GLenum = uint32_t;
using GLbitfield = uint32_t;
using GLuint = uint32_t;
using GLint = int32_t;
using GLsizei = int32_t;
using GLfloat = float;
using GLdouble = double;
using GLubyte = uint8_t;
using GLboolean = uint8_t;

constexpr GLboolean GL_FALSE = 0;
constexpr GLboolean GL_TRUE = 1;

// Primitive modes.
constexpr GLenum GL_POINTS = 0x0000;
constexpr GLenum GL_LINES = 0x0001;
constexpr GLenum GL_LINE_LOOP = 0x0002;
constexpr GLenum GL_LINE_STRIP = 0x0003;
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
constexpr GLenum GL_TRIANGLE_FAN = 0x0006;
constexpr GLenum GL_QUADS = 0x0007;

// Capabilities.
constexpr GLenum GL_LINE_SMOOTH = 0x0B20;
constexpr GLenum GL_POLYGON_SMOOTH = 0x0B41;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_ALPHA_TEST = 0x0BC0;
constexpr GLenum GL_BLEND = 0x0BE2;
constexpr GLenum GL_SCISSOR_TEST = 0x0C11;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;

// Comparison functions.
constexpr GLenum GL_NEVER = 0x0200;
constexpr GLenum GL_LESS = 0x0201;
constexpr GLenum GL_EQUAL = 0x0202;
constexpr GLenum GL_LEQUAL = 0x0203;
constexpr GLenum GL_GREATER = 0x0204;
constexpr GLenum GL_NOTEQUAL = 0x0205;
constexpr GLenum GL_GEQUAL = 0x0206;
constexpr GLenum GL_ALWAYS = 0x0207;

// Blend factors.
constexpr GLenum GL_ZERO = 0;
constexpr GLenum GL_ONE = 1;
constexpr GLenum GL_SRC_COLOR = 0x0300;
constexpr GLenum GL_ONE_MINUS_SRC_COLOR = 0x0301;
constexpr GLenum GL_SRC_ALPHA = 0x0302;
constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GLenum GL_DST_ALPHA = 0x0304;
constexpr GLenum GL_ONE_MINUS_DST_ALPHA = 0x0305;
constexpr GLenum GL_DST_COLOR = 0x0306;
constexpr GLenum GL_ONE_MINUS_DST_COLOR = 0x0307;
constexpr GLenum GL_SRC_ALPHA_SATURATE = 0x0308;

// Clear bits.
constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x00000100;
constexpr GLbitfield GL_STENCIL_BUFFER_BIT = 0x00000400;
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x00004000;

// Matrices.
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_TEXTURE = 0x1702;

// Textures.
constexpr GLenum GL_NEAREST = 0x2600;
constexpr GLenum GL_LINEAR = 0x2601;
constexpr GLenum GL_NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr GLenum GL_LINEAR_MIPMAP_NEAREST = 0x2701;
constexpr GLenum GL_NEAREST_MIPMAP_LINEAR = 0x2702;
constexpr GLenum GL_LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr GLenum GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr GLenum GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum GL_TEXTURE_WRAP_S = 0x2802;
constexpr GLenum GL_TEXTURE_WRAP_T = 0x2803;
constexpr GLenum GL_REPEAT = 0x2901;
constexpr GLenum GL_CLAMP_TO_EDGE = 0x812F;
constexpr GLenum GL_GENERATE_MIPMAP = 0x8191;
constexpr GLenum GL_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FE;
constexpr GLenum GL_UNPACK_ROW_LENGTH = 0x0CF2;
constexpr GLenum GL_RGBA = 0x1908;
constexpr GLenum GL_BGRA = 0x80E1;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;

// Texture environment.
constexpr GLenum GL_TEXTURE_ENV = 0x2300;
constexpr GLenum GL_TEXTURE_ENV_MODE = 0x2200;
constexpr GLenum GL_MODULATE = 0x2100;
constexpr GLenum GL_REPLACE = 0x1E01;
constexpr GLenum GL_COMBINE_ARB = 0x8570;
constexpr GLenum GL_COMBINE_RGB_ARB = 0x8571;
constexpr GLenum GL_COMBINE_ALPHA_ARB = 0x8572;
constexpr GLenum GL_PRIMARY_COLOR_ARB = 0x8577;
constexpr GLenum GL_SOURCE0_RGB_ARB = 0x8580;
constexpr GLenum GL_SOURCE1_RGB_ARB = 0x8581;
constexpr GLenum GL_SOURCE2_RGB_ARB = 0x8582;
constexpr GLenum GL_SOURCE0_ALPHA_ARB = 0x8588;
constexpr GLenum GL_SOURCE1_ALPHA_ARB = 0x8589;
constexpr GLenum GL_SOURCE2_ALPHA_ARB = 0x858A;

// One slot of the device texture table.
struct zglD3DTexture {
  platform::DevTexturePtr Texture;  // nullptr when the slot is free
  uint32_t Pool = 1;                // 0 default (render targets), 1 managed
  uint8_t AutoMipMap = 0;
  uint32_t MagFilter = 0;
  uint32_t MinFilter = 0;
  uint32_t MipFilter = 0;
  uint32_t Wrap = 0;  // the wrap value last set
};

// Vertex records as the device takes them.
using zglTD3DTVertex = platform::DevVertexTex;    // 24 bytes
using zglTD3DPVertex = platform::DevVertexColor;  // 16 bytes

// ---- state ----
extern std::vector<zglD3DTexture> d3dTexArray;
extern int32_t d3dTexCount;
extern std::vector<platform::DevSurfacePtr> d3dResArray;

// The matrices by kind: 0 view (model-view), 1 projection, 2 texture 0.
extern std::array<platform::DevMatrix, 3> d3dMatrices;
extern int32_t d3dMatrixMode;
extern std::vector<std::array<platform::DevMatrix, 3>> popMatrices;
extern int32_t pushCount;

extern platform::DevPrimitive RenderMode;
extern bool RenderQuad;
extern bool RenderTextured;
extern int32_t RenderTexID;
extern int32_t newTriangle;
extern uint32_t bColor;
extern std::vector<zglTD3DTVertex> bTVertices;
extern int32_t bTVCount;
extern std::vector<zglTD3DPVertex> bPVertices;
extern int32_t bPVCount;

extern bool ScissorEnabled;
extern int32_t ScissorX, ScissorY, ScissorW, ScissorH;

extern uint32_t lMagFilter, lMinFilter, lMipFilter, lWrap;
extern int32_t psiUnpackRowLength;

// ---- calls ----
void glBegin(GLenum mode);
void glEnd();
void glVertex2f(GLfloat x, GLfloat y);
void glVertex2fv(const GLfloat* v);
void glTexCoord2f(GLfloat s, GLfloat t);
void glTexCoord2fv(const GLfloat* v);
void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
void glColor4ubv(const GLubyte* v);
void glEnable(GLenum cap);
void glDisable(GLenum cap);
void glDepthMask(GLboolean flag);
void glAlphaFunc(GLenum func, GLfloat ref);
void glBlendFunc(GLenum sfactor, GLenum dfactor);
void glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha);
void glClear(GLbitfield mask);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void glMatrixMode(GLenum mode);
void glLoadIdentity();
void glPushMatrix();
void glPopMatrix();
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glGenTextures(GLsizei n, GLuint* textures);
void glDeleteTextures(GLsizei n, GLuint* textures);
void glBindTexture(GLenum target, GLuint texture);
void glTexParameterf(GLenum target, GLenum pname, GLfloat param);
void glTexParameteri(GLenum target, GLenum pname, GLint param);
void glTexEnvi(GLenum target, GLenum pname, GLint param);
void glPixelStorei(GLenum pname, GLint param);
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels);
GLint gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format,
                        GLenum type, const void* data);
void glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                            GLint border, GLsizei imageSize, const void* data);
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels);
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, void* pixels);

uint32_t d3d_GetBlendFactor(GLenum factor);
// Copies width x height RGBA pixels into the device's BGRA layout (destination rows destStride
// bytes apart; source rows psiUnpackRowLength pixels apart when it is set).
void d3d_FillTexture(const void* source, void* destination, int32_t width, int32_t destStride,
                     int32_t height);

// Copies a device texture level into the slot's system-memory surface (made, or made again when
// its size or format differs) and returns that surface; nullptr when it cannot.
platform::DevSurfacePtr d3d_SaveLevel(uint32_t Slot, const platform::DevSurfacePtr& Level);
// The current matrix kind's device transform.
platform::DevTransform d3d_MatrixKind(int32_t index);
// Puts the layer's state back to its program-start values (the texture table emptied).
void d3d_ResetLayerState();

}  // namespace zgl
