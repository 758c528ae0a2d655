/*
 * Checks the layer that turns GL-style calls into calls on a software device. Most tests build a
 * DeviceFixture of a given size, issue GL, fx, camera or scissor calls, and read the result back
 * through f.Dev(): the draws it logged, its render, stage and sampler states, its transforms and
 * viewport, or its pixels. Table-driven tests build a new fixture for each case, so a state left
 * by one case cannot satisfy the next. Engine globals that a test changes, such as the unpack row
 * length, the bar offset, the camera and the fx state, are put back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>

#include "engine/zgl_camera_2d.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_log.h"
#include "platform/rounding.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/device_fixture.h"

namespace {

using namespace zgl;
using device_testing::DeviceFixture;
using device_testing::DrawRect;
using platform::DevRenderState;
using platform::DevSamplerState;
using platform::DevStageState;

// ---- immediate-mode layer ----

TEST(ZglD3DAll_Collect, QuadsBecomeTwoTrianglesEach) {
  DeviceFixture f(16, 16);
  // Drops the calls logged while the fixture was set up, so draws holds only the batch below.
  f.Dev().ClearLog();
  glBegin(GL_QUADS);
  // Ten quads of four vertices give one TriangleList draw of 10 × 2 = 20 triangles, or 60
  // vertices.
  for (int q = 0; q < 10; ++q) {
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
  }
  glEnd();
  ASSERT_EQ(f.Dev().draws.size(), 1u);
  EXPECT_EQ(f.Dev().draws[0].type, platform::DevPrimitive::TriangleList);
  EXPECT_EQ(f.Dev().draws[0].primitiveCount, 20u);
  // A B C C D A.
  const float expectX[6] = {0, 1, 1, 1, 0, 0}, expectY[6] = {0, 0, 1, 1, 1, 0};
  // Only the first quad's six vertices are checked, because the other nine quads are identical.
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(f.Dev().draws[0].Vertex(i).x, expectX[i]) << i;
    EXPECT_EQ(f.Dev().draws[0].Vertex(i).y, expectY[i]) << i;
  }
  // An empty Begin/End pair must not add a draw.
  glBegin(GL_TRIANGLES);
  glEnd();
  EXPECT_EQ(f.Dev().draws.size(), 1u);  // nothing collected, nothing drawn
}

TEST(ZglD3DAll_Collect, TexturedVerticesTakeTheCoordinatesSetBeforeThem) {
  DeviceFixture f(16, 16);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // A 2×2 texture with no pixel data is enough to give the draw a textured vertex format.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glEnable(GL_TEXTURE_2D);
  f.Dev().ClearLog();
  // The colour bytes r=1, g=2, b=3, a=4 are packed with alpha on top and then red, green, blue,
  // which gives the 0x04010203 checked below.
  glColor4ub(1, 2, 3, 4);
  glBegin(GL_TRIANGLE_FAN);
  glTexCoord2f(0.25f, 0.5f);
  glVertex2f(1, 2);
  glTexCoord2f(1, 0);
  glVertex2f(3, 4);
  glTexCoord2f(0, 1);
  glVertex2f(5, 6);
  glEnd();
  ASSERT_EQ(f.Dev().draws.size(), 1u);
  EXPECT_EQ(f.Dev().draws[0].format, platform::DevVertexFormat::XyzDiffuseTex1);
  // Three vertices of a fan make one triangle.
  EXPECT_EQ(f.Dev().draws[0].primitiveCount, 1u);
  platform::DevVertexTex v = f.Dev().draws[0].Vertex(0);
  EXPECT_EQ(v.u, 0.25f);
  EXPECT_EQ(v.v, 0.5f);
  EXPECT_EQ(v.color, 0x04010203u);
  EXPECT_EQ(f.Dev().draws[0].Vertex(2).x, 5.0f);
}

// One GL call run on a new device, and the one render state with the value it must leave.
struct StateCase {
  const char* what;
  void (*call)();
  DevRenderState state;
  uint32_t value;
};

TEST(ZglD3DAll_States, EnumerationsTranslateToDeviceStates) {
  // Values are device enumeration numbers. The cases imply GL_ZERO → 1, GL_ONE → 2, GL_SRC_COLOR →
  // 3, GL_ONE_MINUS_SRC_ALPHA → 6 and GL_DST_COLOR → 9. An alpha reference of 0.5 becomes 127 (0.5
  // × 255 = 127.5), not 128.
  const StateCase cases[] = {
      {"blend zero", [] { glBlendFunc(GL_ZERO, GL_ONE); }, DevRenderState::SrcBlend, 1},
      {"blend one", [] { glBlendFunc(GL_ZERO, GL_ONE); }, DevRenderState::DestBlend, 2},
      {"src colour", [] { glBlendFunc(GL_SRC_COLOR, GL_ONE); }, DevRenderState::SrcBlend, 3},
      {"inv src alpha", [] { glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE); }, DevRenderState::SrcBlend, 6},
      {"dst colour", [] { glBlendFunc(GL_DST_COLOR, GL_ONE); }, DevRenderState::SrcBlend, 9},
      {"saturate", [] { glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE); }, DevRenderState::SrcBlend, 11},
      {"no separate", [] { glBlendFunc(GL_ONE, GL_ONE); }, DevRenderState::SeparateAlphaBlendEnable, 0},
      {"separate", [] { glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_DST_ALPHA); },
       DevRenderState::SeparateAlphaBlendEnable, 1},
      {"separate dst", [] { glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_DST_ALPHA); },
       DevRenderState::DestBlendAlpha, 7},
      {"alpha never", [] { glAlphaFunc(GL_NEVER, 0); }, DevRenderState::AlphaFunc, 1},
      {"alpha greater", [] { glAlphaFunc(GL_GREATER, 0.5f); }, DevRenderState::AlphaFunc, 5},
      {"alpha ref", [] { glAlphaFunc(GL_GREATER, 0.5f); }, DevRenderState::AlphaRef, 127},
      {"alpha always", [] { glAlphaFunc(GL_ALWAYS, 1); }, DevRenderState::AlphaFunc, 8},
      {"blend on", [] { glEnable(GL_BLEND); }, DevRenderState::AlphaBlendEnable, 1},
      {"alpha test on", [] { glEnable(GL_ALPHA_TEST); }, DevRenderState::AlphaTestEnable, 1},
      {"depth on", [] { glEnable(GL_DEPTH_TEST); }, DevRenderState::ZEnable, 1},
      {"depth mask", [] { glDepthMask(GL_FALSE); }, DevRenderState::ZWriteEnable, 0},
  };
  for (const StateCase& c : cases) {
    DeviceFixture f(4, 4);
    c.call();
    EXPECT_EQ(f.Dev().GetRenderState(c.state), c.value) << c.what;
  }
}

// state holds a DevStageState or a DevSamplerState value as a plain number, and stage says which
// of the two it is.
struct SamplerCase {
  const char* what;
  void (*call)();
  bool stage;  // a stage state rather than a sampler state
  uint32_t state;
  uint32_t value;
};

TEST(ZglD3DAll_States, TextureEnvironmentFiltersAndWrapTranslate) {
  // Target 0 leaves ColorOp at 4, not the 25 that the same call under GL_TEXTURE_ENV sets. The
  // invalid filter 7 and the invalid wrap 5 are each expected to leave the state at 1.
  const SamplerCase cases[] = {
      {"modulate colour", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }, true,
       uint32_t(DevStageState::ColorOp), 4},
      {"modulate alpha arg", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }, true,
       uint32_t(DevStageState::AlphaArg2), 0},
      {"replace is multiply-add", [] { glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE); }, true,
       uint32_t(DevStageState::ColorOp), 25},
      {"source 0 primary", [] { glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PRIMARY_COLOR_ARB); }, true,
       uint32_t(DevStageState::ColorArg0), 0},
      {"source 2 alpha texture", [] { glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA_ARB, GL_TEXTURE); }, true,
       uint32_t(DevStageState::AlphaArg2), 2},
      {"other target ignored", [] { glTexEnvi(0, GL_COMBINE_RGB_ARB, GL_REPLACE); }, true,
       uint32_t(DevStageState::ColorOp), 4},
      {"nearest", [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST); }, false,
       uint32_t(DevSamplerState::MagFilter), 1},
      {"linear", [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); }, false,
       uint32_t(DevSamplerState::MinFilter), 2},
      {"trilinear mip",
       [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR); }, false,
       uint32_t(DevSamplerState::MipFilter), 2},
      {"wrong filter", [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 7); }, false,
       uint32_t(DevSamplerState::MagFilter), 1},
      {"anisotropic", [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4); }, false,
       uint32_t(DevSamplerState::MinFilter), 3},
      {"repeat", [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT); }, false,
       uint32_t(DevSamplerState::AddressU), 1},
      {"clamp", [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE); }, false,
       uint32_t(DevSamplerState::AddressV), 3},
      {"wrong wrap", [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 5); }, false,
       uint32_t(DevSamplerState::AddressV), 1},
  };
  for (const SamplerCase& c : cases) {
    DeviceFixture f(4, 4);
    c.call();
    // Both readings are taken on stage or sampler 0, the one the GL calls set up.
    uint32_t got = c.stage ? f.Dev().GetTextureStageState(0, DevStageState(c.state))
                           : f.Dev().GetSamplerState(0, DevSamplerState(c.state));
    EXPECT_EQ(got, c.value) << c.what;
  }
}

TEST(ZglD3DAll_States, WrongValuesAreLogged) {
  testing_support::TempDir dir;
  std::string name = dir.file("log.txt");
  // logFile points into name's buffer, so name has to live until log_Close below.
  logFile = name.data();
  log_Init(true);
  {
    // The fixture gets its own block so it is torn down before log_Close. The device creation it
    // performs writes the renderer, texture-size, caps and vertex-processing lines that are
    // searched for below.
    DeviceFixture f(4, 4);
    // Going by the expected messages, glTexParameterf takes filter names and glTexParameteri takes
    // wrap names. Each function is therefore given one bad value and one name of the other kind.
    // glTexEnvi is given the bad name 5 and the bad source 5.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 7);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 3);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 3);
    glTexEnvi(GL_TEXTURE_ENV, 5, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, 5);
  }
  log_Close();
  std::string text = dir.read("log.txt");
  for (const char* line :
       {"glTexParameterf: wrong param", "glTexParameterf: wrong pname", "glTexParameteri: wrong param",
        "glTexParameteri: wrong pname", "glTexEnvi: wrong pname", "glTexEnvi: wrong param",
        "D3D9_RENDERER: ", "D3D9_MAX_TEXTURE_SIZE: 8192", "D3DPMISCCAPS_SEPARATEALPHABLEND: TRUE",
        "D3DCREATE_HARDWARE_VERTEXPROCESSING"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Each translation is the usual one moved by half a pixel, −1/width in x and +1/height in y. For
// the screen that is −1 − 1/800 = −801/800 and 1 + 1/600 = 601/600. For the 64×32 target, where y
// is not flipped, it is −65/64 and −1 + 1/32 = −31/32.
TEST(ZglD3DAll_Matrices, OrthographicForTheScreenAndForARenderTarget) {
  DeviceFixture f(800, 600);
  glMatrixMode(GL_PROJECTION);
  glOrtho(0, 800, 600, 0, -1, 1);
  platform::DevMatrix m;
  f.Dev().GetTransform(platform::DevTransform::Projection, m);
  EXPECT_FLOAT_EQ(m.m[0][0], 2.0f / 800);
  EXPECT_FLOAT_EQ(m.m[1][1], -2.0f / 600);
  EXPECT_FLOAT_EQ(m.m[2][2], 1.0f);
  EXPECT_FLOAT_EQ(m.m[3][0], -801.0f / 800);
  EXPECT_FLOAT_EQ(m.m[3][1], 601.0f / 600);
  EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
  oglTarget = TARGET_TEXTURE;
  glOrtho(0, 64, 0, 32, -1, 1);
  f.Dev().GetTransform(platform::DevTransform::Projection, m);
  EXPECT_FLOAT_EQ(m.m[1][1], 2.0f / 32);
  EXPECT_FLOAT_EQ(m.m[3][0], -65.0f / 64);
  EXPECT_FLOAT_EQ(m.m[3][1], -31.0f / 32);
  oglTarget = TARGET_SCREEN;
  // Pop without a push leaves the matrix; perspective as written.
  glPopMatrix();
  f.Dev().GetTransform(platform::DevTransform::Projection, m);
  EXPECT_FLOAT_EQ(m.m[1][1], 2.0f / 32);
  // With a 90° field of view, tan 45° = 1: m00 = 1/aspect = 0.5, m11 = 1, m22 = (3+1)/(1−3) = −2,
  // m32 = 2·3·1/(1−3) = −3, and m23 = −1 makes w = −z. EXPECT_NEAR allows for tan of 45° not being
  // exactly 1 in float.
  gluPerspective(90, 2, 1, 3);
  f.Dev().GetTransform(platform::DevTransform::Projection, m);
  EXPECT_NEAR(m.m[0][0], 0.5f, 1e-6);
  EXPECT_NEAR(m.m[1][1], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(m.m[2][2], -2.0f);
  EXPECT_FLOAT_EQ(m.m[2][3], -1.0f);
  EXPECT_FLOAT_EQ(m.m[3][2], -3.0f);
  EXPECT_FLOAT_EQ(m.m[3][3], 0.0f);
}

TEST(ZglD3DAll_Textures, TableReusesFreedSlotsAndBindingOutsideUnbinds) {
  DeviceFixture f(4, 4);
  GLuint a = 0, b = 0, c = 0;
  // Ids are slot indices in d3dTexArray and start at 0, so a = 0 and b = 1.
  glGenTextures(1, &a);
  glBindTexture(GL_TEXTURE_2D, a);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenTextures(1, &b);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 1u);
  glBindTexture(GL_TEXTURE_2D, b);
  uint8_t rgba[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The bytes 5,6,7,8 are stored as 0x08050607, which is A=8, R=5, G=6, B=7; in little-endian
  // memory that is 07 06 05 08, so B G R A.
  EXPECT_EQ(d3dTexArray[b].Texture->SurfaceLevel(0)->Pixels()[1], 0x08050607u);  // BGRA in memory
  uint8_t back[8] = {};
  // Reading the texture back undoes the reordering and returns the RGBA bytes exactly as uploaded.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
  EXPECT_EQ(std::string(back, back + 8), std::string(rgba, rgba + 8));
  uint8_t one[4] = {9, 9, 9, 9};
  // The sub-image replaces only texel x=1, the second pixel of the row.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, one);
  EXPECT_EQ(d3dTexArray[b].Texture->SurfaceLevel(0)->Pixels()[1], 0x09090909u);
  glDeleteTextures(1, &b);
  EXPECT_EQ(b, 0u);
  // Slot 0 still holds a's texture, so the freed slot 1 is the one that gets reused.
  glGenTextures(1, &c);
  EXPECT_EQ(c, 1u);                 // the first slot without a device texture
  // Id 2 is past the end of the two-slot table, and binding it leaves device stage 0 with no
  // texture.
  glBindTexture(GL_TEXTURE_2D, 2);  // the table has 2 slots
  EXPECT_EQ(f.Dev().GetTexture(0), nullptr);
}

TEST(ZglD3DAll_Textures, UnpackRowLengthSkipsSourcePixels) {
  uint8_t src[16];
  for (int i = 0; i < 16; ++i) src[i] = static_cast<uint8_t>(i);
  uint8_t dst[8] = {};
  psiUnpackRowLength = 2;
  // With a row length of 2 pixels, each source row spans 8 bytes, so the second output pixel comes
  // from bytes 8–11 rather than 4–7. Each pixel's first and third bytes swap, so 0,1,2,3 becomes
  // 2,1,0,3.
  d3d_FillTexture(src, dst, 1, 4, 2);
  // The row length is a global, so it is reset here to keep later uploads from being affected.
  psiUnpackRowLength = 0;
  const uint8_t expect[8] = {2, 1, 0, 3, 10, 9, 8, 11};
  EXPECT_EQ(std::string(dst, dst + 8), std::string(expect, expect + 8));
}

// ---- drawing through the whole stack ----

TEST(ZglD3D_Pixels, InfiniteVertexDrawsNothing) {
  DeviceFixture f(8, 8);
  const float inf = std::numeric_limits<float>::infinity();
  glColor4ub(255, 255, 255, 255);
  glBegin(GL_TRIANGLES);
  glVertex2f(0, 0);
  glVertex2f(inf, 4);
  glVertex2f(4, 8);
  glVertex2f(0, 0);
  glVertex2f(std::numeric_limits<float>::quiet_NaN(), 4);
  glVertex2f(4, 8);
  glEnd();
  // Both triangles hold a non-finite vertex, and all 64 pixels are expected to stay 0.
  EXPECT_EQ(f.CountPixels(0), 64);
}

TEST(ZglD3D_Pixels, BlendedOutlineOfLinesHasNoDoubledCorner) {
  DeviceFixture f(10, 10);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColor4ub(0x30, 0x30, 0x30, 255);
  glBegin(GL_LINES);
  // Logical coordinates shifted by half a pixel land on pixel centres.
  const float x0 = 1.5f, y0 = 1.5f, x1 = 7.5f, y1 = 6.5f;
  // The rectangle spans pixels 1–7 across and 1–6 down, so its outline has 2·7 + 2·6 − 4 = 22
  // pixels. The colour is added to the destination (source alpha, one), so a corner hit by two
  // lines would read 0x60 instead of 0x30.
  const float pts[8][2] = {{x0, y0}, {x1, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y1}, {x0, y0}};
  for (const auto& p : pts) glVertex2f(p[0], p[1]);
  glEnd();
  EXPECT_EQ(f.CountPixels(0xFF303030u), 22);
  EXPECT_EQ(f.CountPixels(0xFF606060u), 0);
}

// ---- scissor ----

TEST(ZglRender_Scissor, NestedRegionsRestoreTheOuterOne) {
  DeviceFixture f(16, 16);
  scissor_Begin(2, 2, 10, 10, false);
  scissor_Begin(4, 5, 3, 2, false);
  platform::DevViewport vp;
  f.Dev().GetViewport(vp);
  // The inner region replaces the viewport. A full-screen rectangle then lights only its 3 × 2 = 6
  // pixels.
  EXPECT_EQ(vp.x, 4u);
  EXPECT_EQ(vp.y, 5u);
  EXPECT_EQ(vp.width, 3u);
  EXPECT_EQ(vp.height, 2u);
  DrawRect(0, 0, 16, 16, 255, 255, 255, 255);
  EXPECT_EQ(f.CountPixels(0xFFFFFFFFu), 6);
  EXPECT_EQ(f.Pixel(4, 5), 0xFFFFFFFFu);
  // Ending the inner region restores the outer one: clip x = 2 and right edge 2 + 10 = 12.
  scissor_End();
  EXPECT_TRUE(ScissorEnabled);
  f.Dev().GetViewport(vp);
  EXPECT_EQ(vp.x, 2u);
  EXPECT_EQ(vp.width, 10u);
  EXPECT_EQ(render2dClipX, 2);
  EXPECT_EQ(render2dClipXW, 12);
  // Ending the last region turns scissoring off and gives the viewport back the full 16 pixels.
  scissor_End();
  EXPECT_FALSE(ScissorEnabled);
  f.Dev().GetViewport(vp);
  EXPECT_EQ(vp.width, 16u);
}

TEST(ZglRender_Scissor, EmptyOrNegativeRegionClipsEverythingAndPopsOnlyItself) {
  DeviceFixture f(16, 16);
  scissor_Begin(2, 2, 10, 10, false);
  for (int32_t width : {0, -5}) {
    // A zero or negative width clips all drawing. Its End pops only itself, leaving the count at
    // 1, so the outer 10 × 10 = 100 pixels draw afterwards.
    scissor_Begin(4, 4, width, 3, false);
    DrawRect(0, 0, 16, 16, 255, 255, 255, 255);
    EXPECT_EQ(f.CountPixels(0xFFFFFFFFu), 0) << width;
    scissor_End();
    EXPECT_TRUE(ScissorEnabled);
    EXPECT_EQ(tSCount, 1);
  }
  DrawRect(0, 0, 16, 16, 255, 255, 255, 255);
  EXPECT_EQ(f.CountPixels(0xFFFFFFFFu), 100);
  scissor_End();
}

TEST(ZglRender_Scissor, RegionInTheBarsIsEmptyAndOneReachingIntoThemIsCut) {
  DeviceFixture f(16, 16);
  // A left bar of 3 pixels. A region at x 0–1 lies wholly inside it and gets width 0. A region at
  // x 1–5 is cut to x 3–5, so x = 3 and width = 3.
  scrAddCX = 3;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 2, 16);  // wholly inside the left bar
  EXPECT_EQ(ScissorW, 0);
  glScissor(1, 0, 5, 16);  // reaches into the bar
  EXPECT_EQ(ScissorX, 3);
  EXPECT_EQ(ScissorW, 3);
  scrAddCX = 0;
  glDisable(GL_SCISSOR_TEST);
}

// ---- camera ----

// Where the model-view matrix takes a logical point.
void Apply(const platform::DevMatrix& m, float x, float y, float& ox, float& oy) {
  // Row-vector convention: the translation sits in row 3 of the matrix.
  ox = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
  oy = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
}

TEST(ZglCam2D_Set, ZoomedCameraScalesAboutItsCentre) {
  DeviceFixture f(200, 100);
  zglTCamera2D camera;
  cam2d_Init(camera);
  EXPECT_EQ(camera.Center.X, 100);
  EXPECT_EQ(camera.Center.Y, 50);
  // Zoom 2 about the centre (100, 50), with the camera moved 10 to the right. Logical (110, 50)
  // lands on the centre. (120, 55) is 10 right and 5 down of it, scaled to 20 and 10, so it lands
  // at (120, 60).
  camera.Zoom = zglTPoint2D{2, 2};
  camera.X = 10;
  cam2d_Set(&camera);
  EXPECT_FALSE(cam2d->OnlyXY);
  EXPECT_EQ(sprite2d_InScreen, &sprite2d_InScreenCamera);
  EXPECT_EQ(render2dClipR, platform::RoundToInt(std::sqrt(100.0 * 100 + 50.0 * 50) / 1.5));
  float x, y;
  Apply(d3dMatrices[0], 110, 50, x, y);  // the centre, moved with the camera
  EXPECT_NEAR(x, 100, 1e-4);
  EXPECT_NEAR(y, 50, 1e-4);
  Apply(d3dMatrices[0], 120, 55, x, y);
  EXPECT_NEAR(x, 120, 1e-4);
  EXPECT_NEAR(y, 60, 1e-4);
  // Re-applying the mode keeps exactly one camera matrix on the stack.
  SetCurrentMode();
  SetCurrentMode();
  Apply(d3dMatrices[0], 120, 55, x, y);
  EXPECT_NEAR(x, 120, 1e-4);
  // Clearing the camera pops its matrix: pushCount drops to 0, points map unchanged, and the
  // simple in-screen test is restored.
  cam2d_Set(nullptr);
  EXPECT_EQ(pushCount, 0);
  Apply(d3dMatrices[0], 120, 55, x, y);
  EXPECT_NEAR(x, 120, 1e-4);
  EXPECT_NEAR(y, 55, 1e-4);
  EXPECT_EQ(sprite2d_InScreen, &sprite2d_InScreenSimple);
}

TEST(ZglCam2D_InScreen, MovingCameraShiftsTheBoxTestAndZoomUsesTheRadius) {
  DeviceFixture f(100, 100);
  render2d_SetClipSize(100, 100);
  // The clip is 100 × 100. A box at 90,90 overlaps it. A 20-wide box at x = 100 starts on the
  // right edge and counts as outside unless a 45° angle widens its test.
  EXPECT_TRUE(sprite2d_InScreenSimple(90, 90, 20, 20, 0));
  EXPECT_FALSE(sprite2d_InScreenSimple(100, 0, 20, 20, 0));
  EXPECT_TRUE(sprite2d_InScreenSimple(100, 0, 20, 20, 45));  // widened when rotated
  zglTCamera2D camera;
  cam2d_Init(camera);
  // With the camera moved 50 to the right the view covers x 50–150, so a box at 120 is inside and
  // one at 20–40 is not.
  camera.X = 50;
  cam2d_Set(&camera);
  EXPECT_TRUE(cam2d->OnlyXY);
  EXPECT_TRUE(sprite2d_InScreen(120, 0, 20, 20, 0));
  EXPECT_FALSE(sprite2d_InScreen(20, 0, 20, 20, 0));
  camera.Zoom = zglTPoint2D{2, 2};
  cam2d_Set(&camera);
  EXPECT_TRUE(sprite2d_InScreen(100, 50, 10, 10, 0));
  EXPECT_FALSE(sprite2d_InScreen(300, 50, 10, 10, 0));
  cam2d_Set(nullptr);
}

// ---- effects and batching ----

TEST(ZglFx_Blend, ModesSetTheirFactorsAndOnlyAChangeFlushes) {
  struct Case {
    uint8_t mode;
    uint32_t src, dst;
  } cases[] = {{FX_BLEND_NORMAL, 5, 6},
               {FX_BLEND_ADD, 5, 2},
               {FX_BLEND_MULT, 1, 3},
               {FX_BLEND_BLACK, 3, 4},
               {FX_BLEND_WHITE, 4, 3},
               {FX_BLEND_MASK, 1, 3},
               {77, 5, 6}};
  // The alpha factors are 2 and 6 in every mode. The unknown mode 77 gets the same colour factors
  // as FX_BLEND_NORMAL, 5 and 6.
  for (const Case& c : cases) {
    DeviceFixture f(4, 4);
    fx_SetBlendMode(c.mode);
    EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::SrcBlend), c.src) << int(c.mode);
    EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::DestBlend), c.dst) << int(c.mode);
    EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::SrcBlendAlpha), 2u);
    EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::DestBlendAlpha), 6u);
  }
  DeviceFixture f(4, 4);
  batch2d_Begin();
  fx_SetBlendMode(FX_BLEND_NORMAL);
  // The first check asks for a new batch. Once glBegin has opened one, the same primitive and mode
  // continue it.
  EXPECT_TRUE(batch2d_Check(GL_TRIANGLES, FX_BLEND, nullptr));
  glBegin(GL_TRIANGLES);
  EXPECT_FALSE(batch2d_Check(GL_TRIANGLES, FX_BLEND, nullptr));
  // Setting the mode already in force does not flush, but a different mode closes the open batch.
  fx_SetBlendMode(FX_BLEND_NORMAL);
  EXPECT_EQ(b2dBatches, 0u);
  fx_SetBlendMode(FX_BLEND_ADD);
  EXPECT_EQ(b2dBatches, 1u);
  EXPECT_TRUE(batch2d_Check(GL_TRIANGLES, FX_BLEND, nullptr));
  // A different primitive also starts a new batch, which is the second flush.
  EXPECT_TRUE(batch2d_Check(GL_LINES, FX_BLEND, nullptr));  // another mode
  EXPECT_EQ(b2dBatches, 2u);
  // The second argument turns separate alpha blending off.
  fx_SetBlendMode(FX_BLEND_ADD, false);
  EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::SeparateAlphaBlendEnable), 0u);
  batch2d_End();
}

TEST(ZglFx_Color, SetModeGivesDiffusePlusTextureTimesDiffuse) {
  DeviceFixture f(4, 4);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  uint8_t texel[4] = {0xFF, 0x40, 0x00, 0x80};  // r, g, b, a
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  fx_SetColorMode(FX_COLOR_SET);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, id);
  glColor4ub(0x80, 0x40, 0x20, 0x80);
  glBegin(GL_QUADS);
  glVertex2f(0, 0);
  glVertex2f(4, 0);
  glVertex2f(4, 4);
  glVertex2f(0, 4);
  glEnd();
  // Colour is diffuse + texel × diffuse, clamped: R 0x80 + 0xFF·0x80/255 = 256 → 0xFF, G 0x40 +
  // 0x40·0x40/255 ≈ 0x50, B 0x20 + 0 = 0x20. Alpha is texel × diffuse: 0x80·0x80/255 ≈ 0x40.
  // Blending is off, so the result is written unchanged.
  EXPECT_EQ(f.Pixel(1, 1), 0x40FF5020u);
  fx_SetColorMode(FX_COLOR_MIX);
  EXPECT_EQ(f.Dev().GetTextureStageState(0, DevStageState::ColorOp), 4u);
}

TEST(ZglFx_Color, EffectColourAndVertexColoursTakeTheirBytes) {
  // 0x123456 is split into bytes with red first: [0] = 0x12, [1] = 0x34, [2] = 0x56.
  fx2d_SetColor(0x123456);
  EXPECT_EQ(fx2dColor[0], 0x12);
  EXPECT_EQ(fx2dColor[2], 0x56);
  fx2d_SetVCA(0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 1, 2, 3, 4);
  EXPECT_EQ(fx2dVCA2[1], 0xFF);
  EXPECT_EQ(fx2dVCA4[2], 0x03);
  EXPECT_EQ(fx2dVCA4[3], 4);
  EXPECT_EQ(*fx2dAlphaDef, 255);
  // The fx colours are globals, so they are reset here to keep later tests from seeing them.
  fx_ResetState();
}

// ---- the device ----

TEST(ZglD3D_Create, FallsBackThroughTheVertexProcessingModes) {
  platform::SoftwareDeviceConfig config;
  // Creation still succeeds with hardware and software vertex processing both refused. Refusing
  // the pure-device flag as well leaves it nothing, and creation fails.
  config.refusedBehaviourFlags =
      platform::kDevCreateHardwareVertexProcessing | platform::kDevCreateSoftwareVertexProcessing;
  {
    DeviceFixture f(8, 8, config);
    EXPECT_TRUE(f.created);
  }
  platform::SoftwareDeviceConfig none;
  none.refusedBehaviourFlags = platform::kDevCreateHardwareVertexProcessing |
                               platform::kDevCreateSoftwareVertexProcessing | platform::kDevCreatePureDevice;
  {
    DeviceFixture g(8, 8, none);
    EXPECT_FALSE(g.created);
  }
  platform::SoftwareDeviceConfig unknown;
  // An unknown desktop format also prevents creation.
  unknown.desktop.format = platform::DevFormat::Unknown;
  DeviceFixture h(8, 8, unknown);
  EXPECT_FALSE(h.created);
}

TEST(ZglD3D_Create, MultisampleSearchStartsAtTheLevelAndStopsAtOne) {
  struct Case {
    uint8_t level;
    std::set<uint32_t> accepted;
    uint32_t expected;
  } cases[] = {{1, {0, 2, 4}, 0}, {0, {0}, 0}, {24, {0, 16}, 16}, {8, {0, 4}, 4}, {8, {0}, 1}, {2, {0}, 1}};
  for (const Case& c : cases) {
    platform::SoftwareDeviceConfig config;
    config.multiSampleTypes = c.accepted;
    DeviceFixture f(8, 8, config);
    oglFSAA = c.level;
    EXPECT_EQ(d3d_CheckFSAA(), c.expected) << int(c.level);
  }
}

TEST(ZglD3D_Create, FormatIds) {
  EXPECT_EQ(d3d_GetFormatID(platform::DevFormat::A8R8G8B8), 5u);
  EXPECT_EQ(d3d_GetFormatID(platform::DevFormat::X8R8G8B8), 4u);
  EXPECT_EQ(d3d_GetFormatID(platform::DevFormat::R5G6B5), 0u);
}

TEST(ZglD3D_Frames, ThreeDModeDrawsWithDepth) {
  DeviceFixture f(32, 32);
  // A 90° view at 32 × 32: the 2-unit quad at distance 5 covers the centre pixel (16, 16) but not
  // the corner pixel (1, 1), which keeps the cleared value 0.
  Set3DMode(90);
  EXPECT_EQ(oglMode, 3);
  EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::ZEnable), 1u);
  glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, 0, -5);
  glColor4ub(255, 0, 0, 255);
  glBegin(GL_QUADS);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
  EXPECT_EQ(f.Pixel(16, 16), 0xFFFF0000u);
  EXPECT_EQ(f.Pixel(1, 1), 0x00000000u);
  Set2DMode();
  // Returning to 2D turns the depth test off again.
  EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::ZEnable), 0u);
}

}  // namespace

namespace {

// A small scene: a gradient background, a blended textured disc turned by a zoomed, rotated
// camera, additive squares and a blended outline.
void DrawTestScene() {
  using namespace zgl;
  // The top two vertices take one colour and the bottom two another, so the background is a
  // vertical gradient.
  glBegin(GL_QUADS);
  glColor4ub(20, 30, 90, 255);
  glVertex2f(0, 0);
  glVertex2f(160, 0);
  glColor4ub(90, 20, 40, 255);
  glVertex2f(160, 120);
  glVertex2f(0, 120);
  glEnd();
  std::vector<uint8_t> disc(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // d is each texel centre's distance from the disc's centre in radii of 16 texels. Alpha
      // falls from near 255 in the middle to 0 at and beyond the rim.
      float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
      uint8_t* p = &disc[(y * 32 + x) * 4];
      p[0] = 255;
      // y·8 and x·8 reach at most 31·8 = 248, so they fit in a byte.
      p[1] = static_cast<uint8_t>(y * 8);
      p[2] = static_cast<uint8_t>(x * 8);
      p[3] = d >= 1 ? 0 : static_cast<uint8_t>(255 * (1 - d));
    }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, disc.data());
  zglTCamera2D camera;
  cam2d_Init(camera);
  camera.Zoom = zglTPoint2D{1.5f, 1.5f};
  camera.Angle = 20;
  cam2d_Set(&camera);
  glEnable(GL_BLEND);
  fx_SetBlendMode(FX_BLEND_NORMAL);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, id);
  glColor4ub(255, 255, 255, 255);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex2f(60, 40);
  glTexCoord2f(1, 1);
  glVertex2f(100, 40);
  glTexCoord2f(1, 0);
  glVertex2f(100, 80);
  glTexCoord2f(0, 0);
  glVertex2f(60, 80);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  // The camera is cleared before the squares and the outline, so those are drawn in screen
  // coordinates.
  cam2d_Set(nullptr);
  fx_SetBlendMode(FX_BLEND_ADD);
  // The squares are 12 wide and 8.5 apart, so neighbours overlap by 3.5 and the additive blend
  // shows in the overlaps.
  for (int i = 0; i < 5; ++i) device_testing::DrawRect(10 + i * 8.5f, 95, 12, 12, 200, 120, 40, 160);
  fx_SetBlendMode(FX_BLEND_NORMAL);
  glColor4ub(255, 255, 255, 200);
  glBegin(GL_LINES);
  const float pts[8][2] = {{5.5f, 5.5f},     {150.5f, 5.5f}, {150.5f, 5.5f}, {150.5f, 110.5f},
                           {150.5f, 110.5f}, {5.5f, 110.5f}, {5.5f, 110.5f}, {5.5f, 5.5f}};
  for (const auto& p : pts) glVertex2f(p[0], p[1]);
  glEnd();
  glDisable(GL_BLEND);
}

}  // namespace

TEST(ZglD3D_Frames, PresentedFramesAreCapturedAsNumberedPngs) {
  testing_support::TempDir dir;
  // TESSARY_CAPTURE names the folder that frames are written to.
  testing_support::ScopedEnv capture("TESSARY_CAPTURE", dir.path().c_str());
  DeviceFixture f(160, 120, {}, false);
  d3d_SetFactory(nullptr);  // the real software device over the headless window
  ASSERT_TRUE(d3d_Create());
  SetCurrentMode();
  ASSERT_TRUE(d3d_BeginScene());
  glClear(GL_COLOR_BUFFER_BIT);
  DrawTestScene();
  d3d_EndScene();
  // One presented frame gives exactly one file, numbered 000001. Bytes 1–3 of a PNG file spell
  // "PNG".
  std::string png = dir.read("frame_000001.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_TRUE(dir.read("frame_000002.png").empty());
}

// The software device over a window that converts its frames: on a desktop of 16 bits it is made
// and its frames reach the window; on one the window cannot show them on it is not.
TEST(ZglD3D_Frames, ADesktopOfAnotherDepthTakesTheDevicesFramesWhereTheWindowConverts) {
  device_testing::HeadlessScreen screen(160, 120, nullptr, false);
  auto& window = dynamic_cast<platform::HeadlessWindow&>(wnd_Backend());
  // The desktop is 16 bits deep, unlike the device's frames, which the window converts before it
  // shows them.
  window.SetDesktopMode({1366, 768, 16, 2, 60});
  d3d_SetFactory(nullptr);  // the real software device over the headless window
  ASSERT_TRUE(d3d_Create());
  SetCurrentMode();
  ASSERT_TRUE(d3d_BeginScene());
  d3d_EndScene();
  EXPECT_EQ(window.PresentCount(), 1);
  EXPECT_EQ(window.FrameWidth(), 160);
  // The first device is destroyed before the second one is tried on an 8-bit desktop, where
  // creation fails.
  d3d_Destroy();

  window.SetDesktopMode({1366, 768, 8, 1, 60});
  d3d_SetFactory(nullptr);
  EXPECT_FALSE(d3d_Create());
}

TEST(ZglD3D_Hooks, CoreAndScreenReachTheDeviceThroughTheirHooks) {
  DeviceFixture f(8, 8);
  DrawRect(0, 0, 8, 8, 255, 255, 255, 255);
  // The clear hook erases the white rectangle, leaving all 64 pixels at 0.
  hooks.deviceClear(COLOR_BUFFER_CLEAR);
  EXPECT_EQ(f.CountPixels(0), 64);
  f.Dev().ClearLog();
  // Present is reached once, and the device then opens the next scene.
  hooks.devicePresent();
  EXPECT_EQ(f.Dev().CountCalls("Present"), 1u);
  EXPECT_TRUE(d3dCanDraw);  // the next scene is open
  hooks.deviceDepthTest(true);
  EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::ZEnable), 1u);
  hooks.deviceDepthMask(false);
  EXPECT_EQ(f.Dev().GetRenderState(DevRenderState::ZWriteEnable), 0u);
  batch2d_Begin();
  // Begin has just opened the first batch, so the query reports 1.
  EXPECT_EQ(hooks.query[RENDER_BATCHES_2D](), 1u);
  EXPECT_EQ(hooks.query[GAPI_MAX_TEXTURE_SIZE](), 8192u);
  EXPECT_EQ(hooks.query[RENDER_CURRENT_TARGET](), uintptr_t(TARGET_SCREEN));
  hooks.render2dSetClip(true);
  EXPECT_TRUE(render2dClip);
  // The drawing-size hook sets oglWidth and oglHeight directly.
  hooks.deviceSetDrawingSize(4, 6);
  EXPECT_EQ(oglWidth, 4);
  EXPECT_EQ(oglHeight, 6);
  batch2d_End();
}
