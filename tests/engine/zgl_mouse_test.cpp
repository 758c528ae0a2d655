#include <utility>
#include <vector>

#include "engine/zgl_mouse.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/window_fixture.h"

using namespace zgl;
using platform::Button;
using platform::WindowEventKind;
using ZglMouse_Headless = window_testing::HeadlessWindowTest;

namespace {

std::vector<std::pair<int32_t, int32_t>> moves;
void RecordMove(int32_t x, int32_t y) { moves.emplace_back(x, y); }
std::vector<int> presses, releases, wheels;
void RecordButtonPress(uint8_t b) { presses.push_back(b); }
void RecordButtonRelease(uint8_t b) { releases.push_back(b); }
void RecordWheel(uint8_t a) { wheels.push_back(a); }

}  // namespace

TEST_F(ZglMouse_Headless, PointerToLogicalPixels) {
  mouse_PMove = RecordMove;
  moves.clear();
  ASSERT_TRUE(wnd_Create(1280, 1024));
  platform::WindowPlacement at = window->Placement();
  at.x = 100;
  at.y = 50;
  window->Place(at);
  zgl_Enable(CORRECT_RESOLUTION);
  scr_CorrectResolution(1280, 720);
  ASSERT_EQ(scrAddCY, 152);

  // The global position minus the window's position gives client pixels.
  window->SetPointer(100 + 10, 50 + 152);
  app_ProcessOS();
  EXPECT_EQ(mouse_X(), 10);
  EXPECT_EQ(mouse_Y(), 0);
  EXPECT_EQ(mouseDX, 10 - 640);
  EXPECT_EQ(mouseDY, -512);
  app_ProcessOS();  // unchanged: no second move call
  EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{10, 0}}));

  // Scale 2: halves go to even.
  scr_CorrectResolution(640, 360);
  struct Case {
    int32_t clientX, clientY, x, y, dx;
  } cases[] = {
      {5, 152 + 5, 2, 2, -318}, {7, 152 + 7, 4, 4, -316}, {3, 152 + 1, 2, 0, -318}, {0, 0, 0, -76, -320}};
  for (const Case& c : cases) {
    window->SetPointer(100 + c.clientX, 50 + c.clientY);
    app_ProcessOS();
    EXPECT_EQ(mouse_X(), c.x) << c.clientX;
    EXPECT_EQ(mouse_Y(), c.y) << c.clientY;
    EXPECT_EQ(mouseDX, c.dx) << c.clientX;
  }

  // Without the correction the position stays in device pixels.
  zgl_Disable(CORRECT_RESOLUTION);
  window->SetPointer(100 + 33, 50 + 44);
  app_ProcessOS();
  EXPECT_EQ(mouse_X(), 33);
  EXPECT_EQ(mouse_Y(), 44);
  EXPECT_EQ(mouseDY, 44 - 512);
}

TEST_F(ZglMouse_Headless, ButtonsClicksDoubleClicksAndWheel) {
  mouse_PPress = RecordButtonPress;
  mouse_PRelease = RecordButtonRelease;
  mouse_PWheel = RecordWheel;
  presses.clear();
  releases.clear();
  wheels.clear();
  Pump({Button(WindowEventKind::ButtonDown, Button::Left)});
  EXPECT_TRUE(mouse_Click(M_BLEFT));
  EXPECT_TRUE(mouseDown[M_BLEFT]);
  EXPECT_FALSE(mouseDblClick[M_BLEFT]);
  Pump({Button(WindowEventKind::ButtonUp, Button::Left),
        Button(WindowEventKind::ButtonDown, Button::Left, 2)});
  EXPECT_TRUE(mouse_Up(M_BLEFT));
  EXPECT_TRUE(mouseDblClick[M_BLEFT]);
  mouse_ClearState();
  EXPECT_FALSE(mouse_Click(M_BLEFT));
  EXPECT_FALSE(mouse_Up(M_BLEFT));
  EXPECT_FALSE(mouseDblClick[M_BLEFT]);
  EXPECT_TRUE(mouseDown[M_BLEFT]);  // the clear leaves the held state

  // A third click is a plain press again, as the system counts them.
  Pump({Button(WindowEventKind::ButtonUp, Button::Left),
        Button(WindowEventKind::ButtonDown, Button::Left, 3)});
  EXPECT_TRUE(mouse_Click(M_BLEFT));
  EXPECT_FALSE(mouseDblClick[M_BLEFT]);

  platform::WindowEvent up = Event(WindowEventKind::Wheel);
  up.wheel = 2;
  platform::WindowEvent down = Event(WindowEventKind::Wheel);
  down.wheel = -1;
  Pump({up});
  EXPECT_TRUE(mouseWheel[M_WUP]);
  EXPECT_FALSE(mouseWheel[M_WDOWN]);
  Pump({down});
  EXPECT_FALSE(mouseWheel[M_WUP]);
  EXPECT_TRUE(mouseWheel[M_WDOWN]);
  Pump({Button(WindowEventKind::ButtonDown, Button::Right)});
  EXPECT_EQ(presses, (std::vector<int>{M_BLEFT, M_BLEFT, M_BLEFT, M_BRIGHT}));
  EXPECT_EQ(releases, (std::vector<int>{M_BLEFT, M_BLEFT}));
  EXPECT_EQ(wheels, (std::vector<int>{M_WUP, M_WDOWN}));
  EXPECT_FALSE(mouse_Click(7));
}

TEST_F(ZglMouse_Headless, DownAsksTheButtonStateNow) {
  window->SetButton(Button::Left, true);
  EXPECT_TRUE(mouse_Down(M_BLEFT));  // no message needed
  EXPECT_FALSE(mouseDown[M_BLEFT]);
  EXPECT_FALSE(mouse_Down(M_BRIGHT));
  window->SetButtonsSwapped(true);
  EXPECT_FALSE(mouse_Down(M_BLEFT));
  EXPECT_TRUE(mouse_Down(M_BRIGHT));
  window->SetButton(Button::Middle, true);
  EXPECT_TRUE(mouse_Down(M_BMIDDLE));
  EXPECT_FALSE(mouse_Down(3));
}

// A tap reports its press and its release before the program's next frame: the button counts as
// held until the frame's clear, and as let go after it. A held button is held through the clears.
TEST_F(ZglMouse_Headless, ATapCountsAsHeldUntilTheNextClear) {
  using Kind = WindowEventKind;
  Pump({Button(Kind::ButtonDown, Button::Left), Button(Kind::ButtonUp, Button::Left)});
  EXPECT_TRUE(mouse_Down(M_BLEFT));
  EXPECT_FALSE(mouse_Down(M_BRIGHT));
  mouse_ClearState();
  EXPECT_FALSE(mouse_Down(M_BLEFT));

  window->SetButton(Button::Left, true);
  Pump({Button(Kind::ButtonDown, Button::Left)});
  mouse_ClearState();
  Pump({});
  EXPECT_TRUE(mouse_Down(M_BLEFT));
  window->SetButton(Button::Left, false);
  Pump({Button(Kind::ButtonUp, Button::Left)});
  EXPECT_FALSE(mouse_Down(M_BLEFT)) << "let go in this frame, pressed in an earlier one";

  // With the buttons swapped a tap of the right-hand button is the left one's.
  window->SetButtonsSwapped(true);
  Pump({Button(Kind::ButtonDown, Button::Right), Button(Kind::ButtonUp, Button::Right)});
  EXPECT_TRUE(mouse_Down(M_BLEFT));
  EXPECT_FALSE(mouse_Down(M_BRIGHT));
  mouse_ClearState();
  EXPECT_FALSE(mouse_Down(M_BLEFT));
}

// Asked before the program opens its window (a tool that plays levels through the GUI does), the
// button state makes no window backend: the window made later follows the environment of then.
TEST(ZglMouse, DownBeforeAnyWindowLeavesTheWindowBackendToBeMade) {
  wnd_SetBackend(nullptr);
  {
    testing_support::ScopedEnv early("TESSARY_DESKTOP", "1920x1080");
    for (uint8_t button : {M_BLEFT, M_BMIDDLE, M_BRIGHT}) EXPECT_FALSE(mouse_Down(button));
    EXPECT_EQ(wnd_BackendIfMade(), nullptr);
  }
  testing_support::ScopedEnv later("TESSARY_DESKTOP", "1280x720");
  EXPECT_EQ(wnd_Backend().DesktopMode().width, 1280);
  EXPECT_EQ(wnd_BackendIfMade(), &wnd_Backend());
  wnd_SetBackend(nullptr);
}
