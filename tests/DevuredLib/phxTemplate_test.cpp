/*
 * Tests the screen manager and the application loop. Each logging screen records its calls as
 * "ident:call" in a vector owned by the fixture, so a test can compare that order with the
 * screen's transition state and position. The fixture counts clock resets through the manager's
 * reset hook, and one test instead reads the engine timer counter directly. Other tests cover
 * event routing, unknown idents, shutdown order on Clear and a Run loop driven by the shared event
 * queue.
 */
#include "DevuredLib/phxTemplate.h"

#include <gtest/gtest.h>

#include "engine/zgl_timers.h"
#include "platform/exception.h"

#include <string>
#include <vector>

using namespace phxTemplate;

namespace {

// A screen that writes every call into a shared log as "ident:call".
struct LoggedScreen : TPHXGameScreen {
  // Comes from the void* data the manager passes to each screen it makes; Add hands it &log.
  std::vector<std::string>* log;
  LoggedScreen(TPHXScreenManager* manager, uint32_t ident, void* data)
      : TPHXGameScreen(manager, ident, data), log(static_cast<std::vector<std::string>*>(data)) {}
  void Note(const std::string& what) { log->push_back(std::to_string(GetIdent()) + ":" + what); }
  void Init() override { Note("init"); }
  void Shutdown() override { Note("shutdown"); }
  void Update(float) override { Note("update"); }
  void Render() override { Note("render"); }
  void Show() override { Note("show"); }
  void Hide() override { Note("hide"); }
  void MousePressed(int32_t X, int32_t Y, TPHXShiftStates, int32_t Button) override {
    Note("press " + std::to_string(X) + "," + std::to_string(Y) + "," + std::to_string(Button));
  }
  void KeyReleased(int32_t Key, TPHXShiftStates Shift) override {
    Note("key " + std::to_string(Key) + "/" + std::to_string(Shift));
  }
};

struct PhxTemplate_Screens : testing::Test {
  std::vector<std::string> log;
  int clockResets = 0;
  // Declared after log, so it is destroyed before log, and any screen call made while it is torn
  // down can still write to the log.
  TPHXScreenManager manager;
  LoggedScreen* Add(uint32_t ident) { return manager.Add<LoggedScreen>(ident, &log); }
  void SetUp() override {
    // Counts each clock reset the manager asks for, one per ShowScreen in these tests.
    manager.SetClockReset([this] { ++clockResets; });
  }
};

}  // namespace

TEST_F(PhxTemplate_Screens, FadeInOverTime) {
  LoggedScreen* screen = Add(1);
  // A 4-second fade-in: each Update(1) adds 1/4, so the position goes 0.25, 0.5, 0.75, 1.0, and
  // only the fourth update moves the state to scActive.
  screen->SetTransitionOnTime(4);
  // A screen is in scTransitionOn from the moment it is added, before it is shown.
  EXPECT_EQ(scTransitionOn, screen->GetState());
  manager.ShowScreen(1);
  EXPECT_EQ(1, clockResets);
  // A screen counts as active while it is still fading in.
  EXPECT_TRUE(screen->IsActive());
  const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (float position : expected) {
    EXPECT_EQ(scTransitionOn, screen->GetState());
    manager.Update(1);
    EXPECT_FLOAT_EQ(position, screen->GetTransitionPosition());
  }
  EXPECT_EQ(scActive, screen->GetState());
  EXPECT_EQ((std::vector<std::string>{"1:init", "1:show", "1:update", "1:update", "1:update", "1:update"}),
            log);
}

TEST_F(PhxTemplate_Screens, FadeOutThenTheNextScreen) {
  LoggedScreen* first = Add(1);
  Add(5);
  manager.ShowScreen(1);
  manager.Update(2);  // fully shown
  log.clear();
  // ExitScreen(5) names the screen to show once the fade-out ends. With a 1-second off time, two
  // half-second updates take the position 1 → 0.5 → 0.
  first->ExitScreen(5);
  EXPECT_TRUE(first->isExiting);
  EXPECT_FALSE(first->IsActive());
  manager.Update(0.5f);
  EXPECT_FLOAT_EQ(0.5f, first->GetTransitionPosition());
  manager.Update(0.5f);
  EXPECT_EQ(0.0f, first->GetTransitionPosition());
  EXPECT_EQ(scHidden, first->GetState());
  // The leaving screen still updates in the frame it left; the next one starts on the next frame.
  EXPECT_EQ((std::vector<std::string>{"1:update", "1:hide", "5:show", "1:update"}), log);
  EXPECT_TRUE(manager.IsActive(5));
  EXPECT_FALSE(manager.IsVisible(1));
  // Once the hand-over is done, the stored next ident is back to 0.
  EXPECT_EQ(0u, first->GetNextIdent());
  // Showing screen 5 made the second clock reset.
  EXPECT_EQ(2, clockResets);
}

TEST_F(PhxTemplate_Screens, LeavingWithoutFadeOut) {
  LoggedScreen* first = Add(1);
  Add(5);
  // A zero off time makes ExitScreen hide the screen and show the next one within the call itself,
  // with no Update.
  first->SetTransitionOffTime(0);
  manager.ShowScreen(1);
  log.clear();
  first->ExitScreen(5);
  EXPECT_EQ((std::vector<std::string>{"1:hide", "5:show"}), log);
  EXPECT_EQ(1u, manager.Stack().size());
  EXPECT_TRUE(manager.IsActive(5));

  // Without an ident the screen only leaves the stack.
  LoggedScreen* fifth = nullptr;
  TPHXGameScreen* found = nullptr;
  ASSERT_TRUE(manager.Find(5, found));
  fifth = static_cast<LoggedScreen*>(found);
  fifth->SetTransitionOffTime(0);
  log.clear();
  // With no ident and a zero off time, the screen is dropped from the stack without a hide call,
  // which leaves nothing active.
  fifth->ExitScreen();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(nullptr, manager.GetActive());
}

TEST_F(PhxTemplate_Screens, LeavingToItselfAndKeepingPosition) {
  LoggedScreen* screen = Add(3);
  manager.ShowScreen(3);
  manager.Update(0.5f);
  // A fade-out leading back to the same screen: it leaves, then comes back fading in from 0.
  screen->ExitScreen(3);
  manager.Update(0.25f);
  manager.Update(0.5f);
  EXPECT_EQ(1u, manager.Stack().size());
  EXPECT_EQ(scTransitionOn, screen->GetState());
  EXPECT_EQ(0.0f, screen->GetTransitionPosition());
  // Leaving at once keeps the position the screen had.
  manager.Update(0.5f);
  screen->SetTransitionOffTime(0);
  // Leaving at once to itself keeps the position 0.5 and the state scTransitionOn, unlike the
  // faded exit above, which restarted at 0.
  screen->ExitScreen(3);
  EXPECT_FLOAT_EQ(0.5f, screen->GetTransitionPosition());
  EXPECT_EQ(scTransitionOn, screen->GetState());
  EXPECT_EQ(1u, manager.Stack().size());
}

TEST_F(PhxTemplate_Screens, ZeroTransitionTimesFinishAtOnce) {
  LoggedScreen* screen = Add(1);
  // With a zero on time, the first update jumps straight to position 1 and scActive.
  screen->SetTransitionOnTime(0);
  manager.ShowScreen(1);
  manager.Update(0.1f);
  EXPECT_EQ(scActive, screen->GetState());
  EXPECT_EQ(1.0f, screen->GetTransitionPosition());
  screen->ExitScreen();  // starts a fade-out of 1 second
  // The off time is read on each update rather than when leaving, so setting it to 0 here ends the
  // 1-second fade-out in the next update; otherwise the position would be 0.9.
  screen->SetTransitionOffTime(0);
  manager.Update(0.1f);
  EXPECT_EQ(scHidden, screen->GetState());
  EXPECT_EQ(0.0f, screen->GetTransitionPosition());
  // An exit with no ident leaves the stack empty.
  EXPECT_TRUE(manager.Stack().empty());
}

TEST_F(PhxTemplate_Screens, StackingUpdatesTopRendersAll) {
  Add(1);
  LoggedScreen* second = Add(2);
  manager.ShowScreen(1);
  manager.ShowScreen(2);
  log.clear();
  manager.Update(0.1f);
  manager.Render();
  // Only the top screen updates, while every visible screen renders from bottom to top.
  EXPECT_EQ((std::vector<std::string>{"2:update", "1:render", "2:render"}), log);
  EXPECT_TRUE(manager.IsVisible(1));
  EXPECT_FALSE(manager.IsActive(1));
  EXPECT_EQ(second, manager.GetActive());

  TPHXEvent press{};
  press.Event = PHX_MOUSE_PRESSED;
  press.Mouse = {10, 20, 1};
  TPHXEvent key{};
  key.Event = PHX_KEY_RELEASED;
  // The shift set reaches the screen unchanged and is logged as its numeric value.
  key.Shift = ssCtrl | ssShift;
  key.Keyboard.Key = 257;
  TPHXEvent other{};
  other.Event = PHX_DEVICE_RESIZED;
  log.clear();
  manager.HandleEvent(press);
  manager.HandleEvent(key);
  manager.HandleEvent(other);
  // Input goes only to the top screen. PHX_DEVICE_RESIZED leads to no screen call at all.
  EXPECT_EQ((std::vector<std::string>{"2:press 10,20,1", "2:key 257/5"}), log);
}

TEST(PhxTemplate_Clock, ShowingResetsTheEngineClock) {
  std::vector<std::string> log;
  TPHXScreenManager manager;
  manager.Add<LoggedScreen>(1, &log);
  // This fixture sets no reset hook, so ShowScreen is checked against the engine's own reset
  // counter.
  uint32_t before = zgl::timerResets;
  manager.ShowScreen(1);
  EXPECT_EQ(before + 1, zgl::timerResets);
}

TEST_F(PhxTemplate_Screens, UnknownIdentLeavesTheStack) {
  Add(1);
  manager.ShowScreen(1);
  try {
    // An unknown ident throws platform::Exception naming the ident, and it leaves both the stack
    // and the clock-reset count as they were.
    manager.ShowScreen(42);
    ADD_FAILURE() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ("Unknown screen ident: 42", e.what());
  }
  EXPECT_EQ(1u, manager.Stack().size());
  EXPECT_EQ(1, clockResets);
}

TEST_F(PhxTemplate_Screens, ClearShutsDownInOrder) {
  Add(2);
  Add(1);
  // A screen the test owns, added by pointer instead of being built by the manager.
  struct Outside : LoggedScreen {
    using LoggedScreen::LoggedScreen;
  } outside(&manager, 9, &log);
  manager.Add(&outside, 9);
  manager.ShowScreen(9);
  log.clear();
  manager.Clear();
  // Shutdown follows the order screens were added (2, 1, 9), not ident order or stack order.
  EXPECT_EQ((std::vector<std::string>{"2:shutdown", "1:shutdown", "9:shutdown"}), log);
  // Clear also empties the list of known screens, not only the stack.
  EXPECT_TRUE(manager.Screens().empty());
  EXPECT_EQ(nullptr, manager.GetActive());
}

namespace {

struct CountingApp : TPHXApplication {
  std::vector<std::string> log;
  int frames = 0;
  void Init() override { log.push_back("init"); }
  void Shutdown() override { log.push_back("shutdown"); }
  void Update(float frameTime) override {
    EXPECT_GE(frameTime, 0.0f);
    if (++frames == 3) Terminate();
  }
  void Render() override { log.push_back("render"); }
  void HandleResized(int32_t w, int32_t h) override {
    log.push_back("resized " + std::to_string(w) + "x" + std::to_string(h));
  }
  void MouseMoved(int32_t X, int32_t Y, TPHXShiftStates) override { log.push_back("moved"); }
};

}  // namespace

TEST(PhxTemplate_Application, RunUntilTerminated) {
  // Events() is a queue shared by the whole process, so it is cleared to keep events from other
  // tests out.
  Events().Clear();
  CountingApp app;
  TPHXEvent resized{};
  resized.Event = PHX_DEVICE_RESIZED;
  resized.Device = {800, 600};
  Events().Push(resized);
  TPHXEvent moved{};
  moved.Event = PHX_MOUSE_MOVED;
  Events().Push(moved);
  // Run resets Terminated before it loops, so starting with true still runs frames.
  app.Terminated = true;  // Run clears it
  app.Run();
  // Terminate only queues the quit event: the pass that asked for it ends, one more pass runs.
  EXPECT_EQ(4, app.frames);
  // Init runs first. Both queued events are handled before the first render, there is one render
  // per frame, and shutdown comes last.
  EXPECT_EQ((std::vector<std::string>{"init", "resized 800x600", "moved", "render", "render", "render",
                                      "render", "shutdown"}),
            app.log);
  EXPECT_TRUE(app.Terminated);
  // The quit event that Terminate queued has been consumed by the time Run returns.
  EXPECT_EQ(0, Events().GetCount());
}
