#include <vector>

#include "engine/zgl_timers.h"
#include "tests/engine/window_fixture.h"

using namespace zgl;
using platform::CursorShape;
using platform::Key;
using platform::WindowEventKind;
using ZglWindow_Headless = window_testing::HeadlessWindowTest;

namespace {

std::vector<bool> activations;
void RecordActivate(bool a) { activations.push_back(a); }
int closeQueries = 0;
bool closeAnswer = true;
bool CloseQuery() {
  ++closeQueries;
  return closeAnswer;
}
int draws = 0;
void CountDraw() { ++draws; }

}  // namespace

TEST_F(ZglWindow_Headless, FocusLossPausesAndRegainForgetsHeldInput) {
  app_PActivate = RecordActivate;
  activations.clear();
  Pump({KeyDown(Key::Left), Button(WindowEventKind::ButtonDown, platform::Button::Left)});
  ASSERT_TRUE(key_Down(K_LEFT));

  Pump({Event(WindowEventKind::FocusLost)});
  EXPECT_TRUE(appPause);
  EXPECT_FALSE(appFocus);
  EXPECT_TRUE(key_Down(K_LEFT));              // nothing forgotten yet
  Pump({Event(WindowEventKind::FocusLost)});  // already unfocused: no second call

  Pump({Event(WindowEventKind::FocusGained)});
  EXPECT_FALSE(appPause);
  EXPECT_TRUE(appFocus);
  EXPECT_FALSE(key_Down(K_LEFT));
  EXPECT_FALSE(key_Press(K_LEFT));
  EXPECT_FALSE(mouseDown[M_BLEFT]);
  EXPECT_FALSE(mouse_Click(M_BLEFT));
  EXPECT_EQ(activations, (std::vector<bool>{false, true}));

  // Without auto-pause the loop keeps running unfocused.
  zgl_Disable(APP_USE_AUTOPAUSE);
  Pump({Event(WindowEventKind::FocusLost)});
  EXPECT_FALSE(appPause);
  EXPECT_FALSE(appFocus);
}

TEST_F(ZglWindow_Headless, MinimisedIgnoresActivation) {
  app_PActivate = RecordActivate;
  activations.clear();
  Pump({Event(WindowEventKind::Minimized)});
  EXPECT_TRUE(appPause);
  EXPECT_TRUE(wndMinimized);
  Pump({Event(WindowEventKind::FocusGained)});  // ignored while minimised
  EXPECT_TRUE(appPause);
  Pump({Event(WindowEventKind::Restored)});
  EXPECT_FALSE(wndMinimized);
  EXPECT_FALSE(appPause);
  EXPECT_EQ(activations, (std::vector<bool>{false, true}));

  // Activation is handled even before the loop runs, but without the callback.
  appWork = false;
  Pump({Event(WindowEventKind::FocusLost)});
  EXPECT_TRUE(appPause);
  EXPECT_EQ(activations.size(), 2u);
}

TEST_F(ZglWindow_Headless, CloseQueryFromWindowAndAltF4) {
  app_PCloseQuery = CloseQuery;
  closeQueries = 0;
  closeAnswer = false;
  Pump({Event(WindowEventKind::Close)});
  EXPECT_TRUE(appWork);  // the query said no
  Pump({KeyDown(Key::F4)});
  EXPECT_EQ(closeQueries, 1);  // F4 alone asks nothing
  Pump({KeyDown(Key::F4, false, true)});
  EXPECT_EQ(closeQueries, 2);
  EXPECT_TRUE(appWork);
  closeAnswer = true;
  Pump({KeyDown(Key::F4, false, true)});
  EXPECT_FALSE(appWork);
  // Once the loop stopped, events other than activation are left alone.
  Pump({Event(WindowEventKind::Close), KeyDown(Key::A)});
  EXPECT_EQ(closeQueries, 3);
  EXPECT_FALSE(key_Down(K_A));
}

TEST_F(ZglWindow_Headless, PaintMovesAndTheMoveTimer) {
  app_PDraw = CountDraw;
  draws = 0;
  Pump({Event(WindowEventKind::Paint)});
  EXPECT_EQ(draws, 1);

  platform::WindowEvent moved = Event(WindowEventKind::Moved);
  moved.x = 40;
  moved.y = 30;
  double now = 1000;
  timer_SetClock([&] { return now; });
  appdt = 0;
  Pump({moved});
  EXPECT_EQ(wndX, 40);
  EXPECT_EQ(wndY, 30);
  EXPECT_EQ(appdt, 1000);  // auto-pause on: moving resets the timers

  Pump({Event(WindowEventKind::MoveSizeBegin)});
  EXPECT_EQ(window->MoveTimerInterval(), 0u);  // auto-pause on: no timer
  zgl_Disable(APP_USE_AUTOPAUSE);
  Pump({Event(WindowEventKind::MoveSizeBegin)});
  EXPECT_EQ(window->MoveTimerInterval(), 1u);
  Pump({Event(WindowEventKind::Timer), Event(WindowEventKind::Timer)});
  EXPECT_EQ(draws, 3);  // drawing goes on while the window is dragged
  Pump({Event(WindowEventKind::MoveSizeEnd)});
  EXPECT_EQ(window->MoveTimerInterval(), 0u);
  timer_SetClock({});
}

TEST_F(ZglWindow_Headless, CursorRule) {
  struct Case {
    bool focused, showCursor;
    int32_t x, y;
    uint32_t active;
    CursorShape shape;
  } cases[] = {
      {true, false, 10, 10, 0, CursorShape::Hidden},  {true, false, 10, 10, 5, CursorShape::Hidden},
      {false, false, 10, 10, 0, CursorShape::Arrow},  // unfocused: never hidden
      {true, false, -1, 10, 0, CursorShape::Arrow},   // outside the client area
      {true, false, 10, 600, 0, CursorShape::Arrow},  {true, true, 10, 10, 0, CursorShape::Arrow},
      {true, true, 10, 10, 1, CursorShape::Arrow},    {true, true, 10, 10, 2, CursorShape::Crosshair},
      {true, true, 10, 10, 3, CursorShape::Hand},     {true, true, 10, 10, 4, CursorShape::SizeNS},
      {true, true, 10, 10, 7, CursorShape::SizeWE},   {true, true, 10, 10, 8, CursorShape::SizeNWSE},
      {true, true, 10, 10, 9, CursorShape::SizeNESW}, {true, true, 10, 10, 11, CursorShape::SizeNWSE},
      {true, true, 10, 10, 12, CursorShape::Arrow},   {true, true, 10, 10, 0xFFFFFFFFu, CursorShape::Arrow},
  };
  zgl_Disable(WND_USE_AUTOCENTER);
  ASSERT_TRUE(wnd_Create(800, 600));
  for (const Case& c : cases) {
    appFocus = c.focused;
    wnd_ShowCursor(c.showCursor);
    ActiveCursor = c.active;
    window->SetPointer(c.x, c.y);
    app_ProcessOS();
    EXPECT_EQ(window->Cursor(), c.shape) << c.focused << c.showCursor << c.x << "," << c.y << " " << c.active;
  }
}

// A picture of another shape than the window leaves black bars beside it, where a program that
// draws its own cursor draws none: the system's shows there, and outside the window.
TEST_F(ZglWindow_Headless, CursorShowsOverTheBarsBesideThePicture) {
  struct Case {
    int32_t x, y;
    CursorShape shape;
  } cases[] = {
      {500, 0, CursorShape::Arrow},     {500, 95, CursorShape::Arrow},   // the bar above
      {500, 96, CursorShape::Hidden},   {0, 400, CursorShape::Hidden},   // the picture
      {1023, 671, CursorShape::Hidden}, {500, 672, CursorShape::Arrow},  // the bar below
      {500, 767, CursorShape::Arrow},   {-5, 400, CursorShape::Arrow},   // outside the window
  };
  zgl_Disable(WND_USE_AUTOCENTER);
  zgl_Enable(CORRECT_RESOLUTION);
  ASSERT_TRUE(wnd_Create(1024, 768));
  scr_CorrectResolution(1280, 720);
  ASSERT_EQ(scrAddCX, 0);
  ASSERT_EQ(scrAddCY, 96);  // 1280 x 720 drawn at 1024 x 576
  appFocus = true;
  wnd_ShowCursor(false);
  for (const Case& c : cases) {
    window->SetPointer(c.x, c.y);
    app_ProcessOS();
    EXPECT_EQ(window->Cursor(), c.shape) << c.x << "," << c.y;
  }
}

// The window manager's own switch to full screen and back reaches the program's callback, which
// places the window as it wants; without one nothing changes.
TEST_F(ZglWindow_Headless, FullScreenAskedByTheWindowManagerReachesTheProgram) {
  static std::vector<bool> asked;
  asked.clear();
  platform::WindowEvent full = Event(WindowEventKind::FullScreenAsked);
  full.fullScreen = true;
  platform::WindowEvent windowed = Event(WindowEventKind::FullScreenAsked);
  Pump({full});
  zgl_Reg(
      SYS_FULL_SCREEN, +[](bool FullScreen) { asked.push_back(FullScreen); });
  Pump({full, windowed});
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  zgl_Reg(SYS_FULL_SCREEN, nullptr);
  Pump({full});
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(ZglWindow_Headless, CreatePlacesAndUpdateFollowsFocus) {
  window->SetDesktopMode({1920, 1080, 32, 4, 60});
  scr_Init();
  wndCaption = "Quorin";
  ASSERT_TRUE(wnd_Create(1024, 768));
  EXPECT_EQ(window->Caption(), "Quorin");
  EXPECT_EQ(wndX, (1920 - 1024) / 2);
  EXPECT_EQ(wndY, (1080 - 768) / 2);
  EXPECT_EQ(window->Placement().x, wndX);
  EXPECT_FALSE(window->Placement().topmost);
  EXPECT_EQ(window->RaiseCount(), 1);
  EXPECT_TRUE(wnd_Create(10, 10));  // an existing window stays
  EXPECT_EQ(window->Placement().width, 1024);

  // Full screen is on top only while focused.
  wndFullScreen = true;
  wndWidth = 1920;
  wndHeight = 1080;
  wnd_Update();
  EXPECT_TRUE(window->Placement().fullScreen);
  EXPECT_TRUE(window->Placement().topmost);
  appFocus = false;
  wnd_Update();
  EXPECT_FALSE(window->Placement().fullScreen);
  EXPECT_FALSE(window->Placement().topmost);

  // A zgl_Exit earlier in the pass stands.
  appFocus = true;
  zgl_Exit();
  wnd_Update();
  EXPECT_FALSE(appWork);

  wnd_SetCaption("Other");
  EXPECT_EQ(window->Caption(), "Other");
  wnd_Destroy();
  EXPECT_FALSE(window->IsOpen());
}

TEST_F(ZglWindow_Headless, CreateFailureShowsTheError) {
  window->SetOpenFails(true);
  EXPECT_FALSE(wnd_Create(800, 600));
  EXPECT_FALSE(window->IsOpen());
}

TEST_F(ZglWindow_Headless, HooksServeTheCoreQueries) {
  ASSERT_TRUE(hooks.windowCreate());
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(zgl_Get(WINDOW_WIDTH), 800u);
  EXPECT_EQ(zgl_Get(WINDOW_X), static_cast<uint32_t>(wndX));
  hooks.windowSetFullScreen();
  EXPECT_TRUE(wndFullScreen);
  wndCaption = "Seam";
  hooks.windowApplyCaption();
  EXPECT_EQ(window->Caption(), "Seam");
  hooks.windowShowCursor(true);
  EXPECT_TRUE(appShowCursor);
  hooks.windowDestroy();
  EXPECT_FALSE(window->IsOpen());
}
