/*
 * Tests for the screen module on a headless window. scr_CorrectResolution scales a logical
 * 1280x720 into the client size, with bars on the axes allowed by the correction bits, and pushes
 * the drawing size, clip size and mode through hooks. scr_SetViewPort keeps the bars outside the
 * viewport unless drawing goes to a target. Other tests cover the resolution list, which drops
 * repeated sizes, scr_Create's desktop-depth check and its error box, and scr_SetOptions before
 * and while running.
 */
#include <string>
#include <vector>

#include "engine/zgl_screen.h"
#include "platform/message_box.h"
#include "tests/engine/window_fixture.h"

using namespace zgl;
using ZglScreen_Headless = window_testing::HeadlessWindowTest;

namespace {

// One table row: client size and correction bits as input, expected scale, bar offsets and drawing
// size as output.
struct Correction {
  int32_t clientW, clientH;
  uint32_t bits;  // CORRECT_WIDTH / CORRECT_HEIGHT
  float resCX, resCY;
  int32_t addCX, addCY;
  int32_t drawW, drawH;
};

}  // namespace

TEST_F(ZglScreen_Headless, CorrectionTable) {
  const uint32_t both = CORRECT_WIDTH | CORRECT_HEIGHT;
  const float k768 = 768.0f / 720.0f;
  // With both bits set, the scale is the smaller ratio. For 1024x768 it is min(0.8, 1.067) = 0.8,
  // so the drawn height is 576 and the bar is (768 - 576) / 2 = 96. The drawing size is 1024 / 0.8
  // by 768 / 0.8, which gives 1280x960. Bars appear only when their axis has its bit. Otherwise
  // each axis is stretched separately: 1280x1024 with only CORRECT_WIDTH stretches height by 1024
  // / 720.
  const Correction cases[] = {
      {1280, 1024, both, 1.0f, 1.0f, 0, 152, 1280, 1024},
      {1280, 1024, CORRECT_WIDTH, 1.0f, 1024.0f / 720.0f, 0, 0, 1280, 720},
      {1280, 1024, CORRECT_HEIGHT, 1.0f, 1.0f, 0, 152, 1280, 1024},
      {1280, 1024, 0, 1.0f, 1024.0f / 720.0f, 0, 0, 1280, 720},
      {1920, 1080, both, 1.5f, 1.5f, 0, 0, 1280, 720},
      {1920, 1080, 0, 1.5f, 1.5f, 0, 0, 1280, 720},
      {1366, 768, both, k768, k768, 0, 0, 1281, 720},
      {1366, 768, CORRECT_HEIGHT, 1366.0f / 1280.0f, k768, 0, 0, 1280, 720},
      {1024, 768, both, 0.8f, 0.8f, 0, 96, 1280, 960},
      {1024, 768, CORRECT_WIDTH, 0.8f, k768, 0, 0, 1280, 720},
      {800, 600, both, 0.625f, 0.625f, 0, 75, 1280, 960},
      {800, 600, 0, 0.625f, 600.0f / 720.0f, 0, 0, 1280, 720},
      // Bars wider than tall, and halves rounded to even: 0.5 -> 0, 1.5 -> 2.
      {1600, 720, both, 1.0f, 1.0f, 160, 0, 1600, 720},
      {1281, 720, both, 1.0f, 1.0f, 0, 0, 1281, 720},
      {1283, 720, both, 1.0f, 1.0f, 2, 0, 1283, 720},
  };
  // The hooks capture what each correction pushes to the device and the 2D clipper.
  int32_t drawW = 0, drawH = 0, clipW = 0, clipH = 0;
  hooks.deviceSetDrawingSize = [&](int32_t w, int32_t h) { drawW = w, drawH = h; };
  hooks.render2dSetClipSize = [&](int32_t w, int32_t h) { clipW = w, clipH = h; };
  int modeApplied = 0;
  hooks.deviceSetCurrentMode = [&] { ++modeApplied; };
  for (const Correction& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clientW << "x" << c.clientH << " bits " << c.bits);
    // The row's axis bits replace the previous row's. CORRECT_RESOLUTION is set in the word
    // directly, because zgl_Enable would force both axes on.
    appFlags = (appFlags & ~(CORRECT_WIDTH | CORRECT_HEIGHT)) | c.bits | CORRECT_RESOLUTION;
    wndWidth = c.clientW;
    wndHeight = c.clientH;
    modeApplied = 0;
    scr_CorrectResolution(1280, 720);
    EXPECT_FLOAT_EQ(scrResCX, c.resCX);
    EXPECT_FLOAT_EQ(scrResCY, c.resCY);
    EXPECT_EQ(scrAddCX, c.addCX);
    EXPECT_EQ(scrAddCY, c.addCY);
    EXPECT_EQ(drawW, c.drawW);
    EXPECT_EQ(drawH, c.drawH);
    // The share beyond the logical size: for 1280x1024 with both bits, 1024 - 720 = 304.
    EXPECT_EQ(scrSubCX, c.drawW - 1280);
    EXPECT_EQ(scrSubCY, c.drawH - 720);
    EXPECT_EQ(clipW, 1280);
    EXPECT_EQ(clipH, 720);
    // Each correction applies the device mode exactly once.
    EXPECT_EQ(modeApplied, 1);
  }
}

// After correcting 1280x1024, the viewport starts below the 152-pixel bar, is 720 high and clips
// to 1280x720. While drawing to a target, the viewport is the target's full size at the origin.
// Disabling correction at once zeroes the bar and resets the scale to 1, so the viewport and clip
// cover the full client.
TEST_F(ZglScreen_Headless, ViewportKeepsTheBarsOutside) {
  struct Viewport {
    int32_t x, y, w, h;
  } applied{};
  int32_t clipW = 0, clipH = 0;
  hooks.deviceSetViewport = [&](int32_t x, int32_t y, int32_t w, int32_t h) { applied = {x, y, w, h}; };
  hooks.render2dSetClipSize = [&](int32_t w, int32_t h) { clipW = w, clipH = h; };
  wndWidth = 1280;
  wndHeight = 1024;
  zgl_Enable(CORRECT_RESOLUTION);
  scr_CorrectResolution(1280, 720);
  scr_SetViewPort();
  EXPECT_EQ(applied.y, 152);
  EXPECT_EQ(applied.h, 720);
  EXPECT_EQ(clipW, 1280);
  EXPECT_EQ(clipH, 720);

  hooks.deviceDrawingToTarget = [] { return true; };
  hooks.deviceTargetWidth = [] { return 256; };
  hooks.deviceTargetHeight = [] { return 128; };
  scr_SetViewPort();
  EXPECT_EQ(applied.x, 0);
  EXPECT_EQ(applied.w, 256);
  EXPECT_EQ(applied.h, 128);

  hooks.deviceDrawingToTarget = [] { return false; };
  zgl_Disable(CORRECT_RESOLUTION);
  EXPECT_EQ(scrAddCY, 0);
  EXPECT_FLOAT_EQ(scrResCX, 1.0f);
  scr_SetViewPort();
  EXPECT_EQ(applied.y, 0);
  EXPECT_EQ(applied.h, 1024);
  EXPECT_EQ(clipH, 1024);
}

TEST_F(ZglScreen_Headless, ResolutionListDropsRepeatedSizes) {
  // Six modes that repeat sizes across refresh rates and depths reduce to three sizes, in
  // first-seen order. The RESOLUTION_LIST query points at the same list.
  window->SetDisplayModes({{1920, 1080, 32, 4, 60},
                           {1920, 1080, 32, 4, 75},
                           {1280, 720, 32, 4, 60},
                           {1920, 1080, 16, 2, 60},
                           {800, 600, 32, 4, 60},
                           {1280, 720, 32, 4, 144}});
  scr_GetResList();
  ASSERT_EQ(scrResList.Count, 3);
  EXPECT_EQ(scrResList.Width, (std::vector<int32_t>{1920, 1280, 800}));
  EXPECT_EQ(scrResList.Height, (std::vector<int32_t>{1080, 720, 600}));
  EXPECT_EQ(zgl_GetPointer<zglTResolutionList>(RESOLUTION_LIST)->Count, 3);
}

// Holds the last box as title, a bar, then text. Each case clears it first.
std::string lastScreenBox;
void RecordScreenBox(platform::BoxKind, const std::string& title, const std::string& text) {
  lastScreenBox = title + "|" + text;
}

// A desktop of another depth is not switched to 32 bits: the window converts the device's frames
// to its pixels, so start-up goes on wherever the window can show them (packed colour of 15 bits
// and more) and ends with its message only on a desktop it cannot (a palette, a format not told).
TEST_F(ZglScreen_Headless, CreateGoesOnWhereverTheWindowShowsTheFrames) {
  struct Case {
    platform::DisplayMode mode;
    bool goesOn;
  } cases[] = {{{1366, 768, 24, 4, 60}, true},  // X11's 24-bit depth comes in 4-byte pixels
               {{1366, 768, 32, 4, 60}, true}, {{1366, 768, 16, 2, 60}, true}, {{1366, 768, 15, 2, 60}, true},
               {{1366, 768, 8, 1, 60}, false}, {{1366, 768, 0, 0, 60}, false}};
  // The recording hook captures the message. The previous hook is restored at the end so later
  // tests find it unchanged.
  const platform::MessageBoxHook previous = platform::SetMessageBoxHook(RecordScreenBox);
  for (const Case& c : cases) {
    window->SetDesktopMode(c.mode);
    appWork = true;
    lastScreenBox.clear();
    // On an 8-bit or unknown depth, scr_Create returns false, clears appWork and shows the error
    // box. On success it records the desktop size, fills the resolution list and answers the
    // desktop queries.
    EXPECT_EQ(scr_Create(), c.goesOn) << c.mode.bitsPerPixel;
    EXPECT_EQ(appWork, c.goesOn) << c.mode.bitsPerPixel;  // start-up ends where it fails
    EXPECT_EQ(lastScreenBox, c.goesOn ? "" : "ERROR!|Desktop doesn't support 32-bit color mode.")
        << c.mode.bitsPerPixel;
    if (!c.goesOn) continue;
    EXPECT_EQ(scrDesktop.Width, 1366);
    EXPECT_GT(scrResList.Count, 0);
    EXPECT_EQ(zgl_Get(DESKTOP_WIDTH), 1366u);
    EXPECT_EQ(zgl_Get(DESKTOP_HEIGHT), 768u);
  }
  platform::SetMessageBoxHook(previous);
}

// Before initialization, scr_SetOptions stores the window size and passes it to both the
// drawing-size and target-size hooks. A windowed screen keeps the desktop's 1920 width. Once
// running, the window is resized and centred: (1920 - 800) / 2 = 560. The refresh becomes the
// desktop's 60, and the last argument turns vertical sync on.
TEST_F(ZglScreen_Headless, OptionsBeforeAndWhileRunning) {
  window->SetDesktopMode({1920, 1080, 32, 4, 60});
  int32_t drawW = 0, targetW = 0;
  hooks.deviceSetDrawingSize = [&](int32_t w, int32_t) { drawW = w; };
  hooks.deviceSetTargetSize = [&](int32_t w, int32_t) { targetW = w; };
  appInitialized = false;
  EXPECT_TRUE(scr_SetOptions(1024, 768, 0, false, false));
  EXPECT_FALSE(wndFullScreen);
  EXPECT_EQ(wndWidth, 1024);
  EXPECT_EQ(scrWidth, 1920);  // windowed: the desktop's size
  EXPECT_EQ(drawW, 1024);
  EXPECT_EQ(targetW, 1024);

  // A height reaching the desktop's forces full screen.
  EXPECT_TRUE(scr_SetOptions(1920, 1080, 0, false, false));
  EXPECT_TRUE(wndFullScreen);
  EXPECT_EQ(scrWidth, 1920);

  // While running, the window follows and the refresh becomes the desktop's.
  appInitialized = true;
  appWork = true;
  ASSERT_TRUE(wnd_Create(1920, 1080));
  EXPECT_TRUE(window->Placement().fullScreen);
  EXPECT_TRUE(scr_SetOptions(800, 600, 0, false, true));
  EXPECT_FALSE(window->Placement().fullScreen);
  EXPECT_EQ(window->Placement().width, 800);
  EXPECT_EQ(window->Placement().x, (1920 - 800) / 2);
  EXPECT_EQ(scrRefresh, 60);
  EXPECT_TRUE(scrVSync);
}
