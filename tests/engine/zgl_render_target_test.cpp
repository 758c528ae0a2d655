/*
 * Tests for render targets on a device fixture. rtarget_Add wraps a texture with flags for
 * clearing, saving content and depth. rtarget_Set moves drawing onto that texture or, with
 * nullptr, back to the screen, updating oglTarget and oglWidth and oglHeight. Setting a target
 * outside a scene opens one, and returning to the screen presents it. Other tests cover device
 * loss, scissor clipping to the target's size, deletion and manager shutdown. TargetFixture starts
 * the module in its constructor and resets it in its destructor, so each test begins with an empty
 * target list.
 */
#include <gtest/gtest.h>

#include "engine/zgl_hooks.h"
#include "engine/zgl_render_target.h"
#include "engine/zgl_textures.h"
#include "tests/engine/device_fixture.h"

namespace {

using namespace zgl;
using device_testing::DeviceFixture;
using device_testing::DrawRect;

// The device fixture with the render-target module started.
struct TargetFixture : DeviceFixture {
  // The device's width and height are both size.
  explicit TargetFixture(int32_t size) : DeviceFixture(size, size) { rtarget_StartUp(); }
  ~TargetFixture() { rtarget_ResetState(); }
};

// ---- render targets ----

struct TargetTexture {
  zglTTexture texture;
  // Creates a GL texture with no pixel data and fills zglTTexture by hand, so the target module
  // gets a texture without the texture manager.
  explicit TargetTexture(uint16_t size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    texture.ID = id;
    texture.Width = size;
    texture.Height = size;
    texture.U = 1;
    texture.V = 1;
  }
};

// Draws the texture over (x, y, size, size) as the sprite drawing does: top-left takes t = 1.
void DrawTexture(const zglTTexture& t, float x, float y, float size) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, t.ID);
  glColor4ub(255, 255, 255, 255);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex2f(x, y);
  glTexCoord2f(1, 1);
  glVertex2f(x + size, y);
  glTexCoord2f(1, 0);
  glVertex2f(x + size, y + size);
  glTexCoord2f(0, 0);
  glVertex2f(x, y + size);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

// An 8x8 target drawn 1:1 at (4, 4). The red bar covers screen pixels (4, 4) and (5, 4), and the
// green pixel lands at (4, 5). The target's row order combined with DrawTexture's top t = 1 keeps
// the marker upright. RT_CLEAR_COLOR leaves the rest transparent.
TEST(ZglRTarget_Draw, MarkerDrawnTopLeftAppearsUprightTopLeftOnScreen) {
  TargetFixture f(16);
  TargetTexture t(8);
  zglPRenderTarget target = rtarget_Add(&t.texture, RT_CLEAR_COLOR);
  rtarget_Set(target);
  EXPECT_EQ(oglTarget, TARGET_TEXTURE);
  DrawRect(0, 0, 2, 1, 255, 0, 0, 255);  // a red bar along the top
  DrawRect(0, 1, 1, 1, 0, 255, 0, 255);  // a green pixel below its left end
  rtarget_Set(nullptr);
  EXPECT_EQ(oglTarget, TARGET_SCREEN);
  EXPECT_EQ(oglWidth, 16);
  DrawTexture(t.texture, 4, 4, 8);
  EXPECT_EQ(f.Pixel(4, 4), 0xFFFF0000u);
  EXPECT_EQ(f.Pixel(5, 4), 0xFFFF0000u);
  EXPECT_EQ(f.Pixel(4, 5), 0xFF00FF00u);
  EXPECT_EQ(f.Pixel(6, 4), 0x00000000u);  // cleared to transparent black
  EXPECT_EQ(f.Pixel(11, 11), 0x00000000u);
}

// After d3d_EndScene no scene is open. Clearing the log means the single Present counted comes
// from returning to the screen.
TEST(ZglRTarget_Draw, OutsideAnOpenSceneSettingOpensOneAndUnsettingPresents) {
  TargetFixture f(16);
  TargetTexture t(4);
  zglPRenderTarget target = rtarget_Add(&t.texture, RT_DEFAULT);
  d3d_EndScene();
  f.Dev().ClearLog();
  rtarget_Set(target);
  EXPECT_TRUE(d3dCanDraw);
  rtarget_Set(nullptr);
  EXPECT_FALSE(d3dCanDraw);
  EXPECT_EQ(f.Dev().CountCalls("Present"), 1u);
}

// Switching from ta straight to tb and then to nullptr restores the 16x16 screen size and the back
// buffer, not ta's size. Because ta has RT_SAVE_CONTENT, its pixels are copied into d3dResArray
// under its texture ID, first pixel blue as drawn.
TEST(ZglRTarget_Draw, SecondTargetWithoutReturningKeepsTheScreenStateAndSavesTheFirst) {
  TargetFixture f(16);
  TargetTexture a(8), b(4);
  zglPRenderTarget ta = rtarget_Add(&a.texture, RT_SAVE_CONTENT | RT_CLEAR_COLOR);
  zglPRenderTarget tb = rtarget_Add(&b.texture, RT_DEFAULT);
  rtarget_Set(ta);
  DrawRect(0, 0, 8, 8, 0, 0, 255, 255);
  rtarget_Set(tb);  // no return to the screen in between
  EXPECT_EQ(oglWidth, 4);
  rtarget_Set(nullptr);
  EXPECT_EQ(oglWidth, 16);
  EXPECT_EQ(oglHeight, 16);
  EXPECT_EQ(f.Dev().GetRenderTarget(0), f.Dev().BackBuffer());
  ASSERT_TRUE(d3dResArray[a.texture.ID]);
  EXPECT_EQ(d3dResArray[a.texture.ID]->Pixels()[0], 0xFF0000FFu);  // the first target was saved
}

// SimulateLoss(1): the first BeginScene fails while the device is lost, the second resets it once
// and still skips the frame, and the third draws. The saved target returns in the default pool
// with its pixels kept. Index 5 is row 1, column 1 of the 4-wide texture. It also keeps its depth
// buffer because of RT_USE_DEPTH.
TEST(ZglRTarget_Loss, LostDeviceSkipsFramesAndSavedTargetKeepsItsPixels) {
  TargetFixture f(16);
  TargetTexture t(4);
  zglPRenderTarget target = rtarget_Add(&t.texture, RT_SAVE_CONTENT | RT_USE_DEPTH);
  rtarget_Set(target);
  DrawRect(0, 0, 4, 4, 0, 255, 0, 255);
  rtarget_Set(nullptr);
  d3d_EndScene();
  f.Dev().ClearLog();
  f.Dev().SimulateLoss(1);
  EXPECT_FALSE(d3d_BeginScene());  // lost
  EXPECT_FALSE(d3d_BeginScene());  // ready: reset, frame still skipped
  EXPECT_EQ(f.Dev().CountCalls("Reset"), 1u);
  EXPECT_TRUE(d3d_BeginScene());
  ASSERT_TRUE(d3dTexArray[t.texture.ID].Texture);
  EXPECT_EQ(d3dTexArray[t.texture.ID].Texture->Pool(), platform::DevPool::Default);
  EXPECT_EQ(d3dTexArray[t.texture.ID].Texture->SurfaceLevel(0)->Pixels()[5], 0xFF00FF00u);
  EXPECT_TRUE(target->Handle->Depth);
}

// A 100x100 region from (4, 4) on an 8x8 target is cut to 8 - 4 = 4 each way, so the full-target
// rectangle writes 4 * 4 = 16 of the 64 pixels.
TEST(ZglRTarget_Scissor, RegionOnATargetIsCutToTheTarget) {
  TargetFixture f(16);
  TargetTexture t(8);
  zglPRenderTarget target = rtarget_Add(&t.texture, RT_CLEAR_COLOR);
  rtarget_Set(target);
  scissor_Begin(4, 4, 100, 100, false);
  EXPECT_EQ(ScissorW, 4);
  EXPECT_EQ(ScissorH, 4);
  DrawRect(0, 0, 8, 8, 255, 255, 255, 255);
  scissor_End();
  rtarget_Set(nullptr);
  const uint32_t* px = d3dTexArray[t.texture.ID].Texture->SurfaceLevel(0)->Pixels();
  int drawn = 0;
  for (int i = 0; i < 64; ++i) drawn += px[i] == 0xFFFFFFFFu;
  EXPECT_EQ(drawn, 16);
}

// Deleting the current target returns drawing to the screen and nulls the caller's pointer. It
// also unlinks the target, leaving b first in the list. The manager hook's FreeAll removes the
// remaining target.
TEST(ZglRTarget_Del, DeletingTheCurrentTargetReturnsToTheScreenAndShutdownFreesTheRest) {
  TargetFixture f(16);
  zglPRenderTarget a = rtarget_Add(tex_CreateZero(8, 8, 0xFFFFFFFF, 0), RT_DEFAULT);
  zglPRenderTarget b = rtarget_Add(tex_CreateZero(4, 4, 0xFFFFFFFF, 0), RT_DEFAULT);
  EXPECT_EQ(managerRTarget.Count, 2);
  rtarget_Set(a);
  rtarget_Del(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(oglTarget, TARGET_SCREEN);
  EXPECT_EQ(f.Dev().GetRenderTarget(0), f.Dev().BackBuffer());
  EXPECT_EQ(managerRTarget.Count, 1);
  EXPECT_EQ(managerRTarget.First.next, b);
  EXPECT_EQ(hooks.renderTargetManager.Count(), 1);
  hooks.renderTargetManager.FreeAll();
  EXPECT_EQ(managerRTarget.Count, 0);
  EXPECT_EQ(managerRTarget.First.next, nullptr);
}

}  // namespace
