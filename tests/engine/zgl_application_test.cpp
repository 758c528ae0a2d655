#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "engine/zgl_log.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_types.h"
#include "platform/stop_signals.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/spine_fixture.h"

namespace {

using namespace zgl;

// ---- the frame-time rule ----

struct FrameTimeCase {
  bool vsync;
  int32_t refresh;
  uint32_t fps;
  uint32_t flags;
  double expected;
};

TEST(ZglApplication_FrameTime, FixedStepOnlyWhenTheRateMatchesTheRefreshUnderVSync) {
  const double now = 1234.5, since = 1200;
  const double measured = now - since;
  const double step60 = 1000.0f / 60.0f;  // computed in single precision, as the rule says
  const FrameTimeCase cases[] = {
      {true, 60, 60, APP_DEFAULT_FLAGS, step60},
      {true, 60, 59, APP_DEFAULT_FLAGS, measured},                           // drifted
      {false, 60, 60, APP_DEFAULT_FLAGS, measured},                          // no vertical sync
      {true, 60, 60, APP_DEFAULT_FLAGS & ~APP_USE_DT_CORRECTION, measured},  // correction off
      {true, 0, 0, APP_DEFAULT_FLAGS, measured},                             // first second
  };
  for (const FrameTimeCase& c : cases) {
    EXPECT_EQ(app_FrameTime(c.vsync, c.refresh, c.fps, c.flags, now, since), c.expected)
        << c.vsync << " " << c.refresh << " " << c.fps << " " << c.flags;
  }
  EXPECT_NE(step60, 1000.0 / 60.0);
}

// ---- one run of the engine with every module faked ----

// What the fakes and callbacks record, and the script they follow.
struct RunRecord {
  double* now = nullptr;
  std::vector<std::string> journal;
  std::vector<double> updates;  // elapsed times the update callback received
  int pass = 0;
  int updateCount = 0;
};
RunRecord* run = nullptr;

void Note(const std::string& what) { run->journal.push_back(what); }

void OnLoad() {
  Note("load");
  *run->now += 500;  // a long load must not reach the first update
}
void OnDraw() {
  Note("draw");
  *run->now += 100;
}
void OnUpdate(double dt) {
  run->updates.push_back(dt);
  if (++run->updateCount == 6) {
    // A screen shown after a long load resets the clock from inside the update.
    *run->now += 3000;
    timer_Reset();
  }
}
void OnExit() { Note("exit"); }

class ZglApplication_Run : public spine_testing::FakeClockTest {
 protected:
  void SetUp() override {
    FakeClockTest::SetUp();
    state.now = &now;
    run = &state;
    logName = dir.file("engine.log");
    *zgl_GetPointer<char*>(LOG_FILENAME) = logName.data();
    FillHooks();
    zgl_Reg(SYS_LOAD, OnLoad);
    zgl_Reg(SYS_DRAW, OnDraw);
    zgl_Reg(SYS_UPDATE, OnUpdate);
    zgl_Reg(SYS_EXIT, OnExit);
  }
  void TearDown() override {
    if (zgl::log != FILE_ERROR) log_Close();
    logFile = nullptr;
    run = nullptr;
    FakeClockTest::TearDown();
  }

  static std::function<void()> Step(const std::string& what) {
    return [what] { Note(what); };
  }
  static std::function<bool()> Answer(const std::string& what, bool answer) {
    return [what, answer] {
      Note(what);
      return answer;
    };
  }
  static zglTManagerHook Manager(const std::string& what, int32_t count) {
    return zglTManagerHook{[what, count] {
                             Note(what + " count");
                             return count;
                           },
                           Step(what + " free")};
  }

  void FillHooks() {
    hooks.deviceRequest = [](uint8_t fsaa, uint8_t stencil) {
      Note("request " + std::to_string(fsaa) + " " + std::to_string(stencil));
    };
    hooks.screenCreate = Answer("screen", true);
    hooks.windowSetFullScreen = Step("full screen");
    hooks.windowCreate = Answer("window", true);
    hooks.deviceCreate = Answer("device", true);
    hooks.oggLoad = Answer("ogg", true);
    hooks.theoraLoad = Answer("theora", false);
    hooks.windowShowCursor = [](bool show) { Note(show ? "cursor on" : "cursor off"); };
    hooks.windowApplyCaption = Step("caption");
    hooks.deviceBeginScene = Answer("begin", true);
    hooks.deviceEndScene = Step("end scene");
    hooks.textureCreateZero = Step("zero texture");
    hooks.deviceSetCurrentMode = Step("mode");
    hooks.screenClear = Step("clear");
    hooks.screenFlush = Step("flush");
    hooks.query[WINDOW_HEIGHT] = [] { return uintptr_t{600}; };
    hooks.query[DESKTOP_HEIGHT] = [] { return uintptr_t{1080}; };
    // The window's message pump scripts the run: focus lost on pass 4, a long absence, focus
    // back on pass 8, the window closed on pass 20.
    hooks.windowProcessOS = [this] {
      ++state.pass;
      if (state.pass == 4) appPause = true;
      if (state.pass == 6) now += 5000;
      if (state.pass == 8) appPause = false;
      if (state.pass == 20) appWork = false;
    };
    hooks.clockSleep = [this](uint32_t ms) {
      Note("sleep " + std::to_string(ms));
      now += ms;
    };
    hooks.fontManager = Manager("fonts", 2);
    hooks.renderTargetManager = Manager("targets", 0);
    hooks.textureForgetZero = Step("forget zero");
    hooks.textureManager = Manager("textures", 3);
    hooks.spriteEngineClearAll = Step("sprites");
    hooks.emitterManager = Manager("emitters", 0);
    hooks.particleEngineClearAll = Step("particles");
    hooks.soundFree = Step("sound free");
    hooks.videoManager = Manager("videos", 0);
    hooks.screenDestroy = Step("screen destroy");
    hooks.windowDestroy = Step("window destroy");
    hooks.deviceDestroy = Step("device destroy");
    hooks.oggUnload = Step("ogg unload");
    hooks.theoraUnload = Step("theora unload");
  }

  // The log's lines without their stamps.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::string text = dir.read("engine.log");
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      std::string line = text.substr(start, end - start);
      if (line.rfind("[", 0) == 0) line = line.substr(line.find("] ") + 2);
      lines.push_back(line);
    }
    return lines;
  }

  testing_support::TempDir dir;
  std::string logName;
  RunRecord state;
};

TEST_F(ZglApplication_Run, StartsRunsPausesClosesAndShutsDownInOrder) {
  zgl_Init(4, 8);

  const std::vector<std::string>& j = state.journal;
  const std::vector<std::string> startUp = {"request 4 8", "screen",     "window",  "device", "ogg",
                                            "theora",      "cursor off", "caption", "begin",  "zero texture",
                                            "mode",        "clear",      "load",    "flush"};
  ASSERT_GE(j.size(), startUp.size());
  EXPECT_EQ(std::vector<std::string>(j.begin(), j.begin() + startUp.size()), startUp);

  const std::vector<std::string> shutDown = {
      "end scene",      "exit",           "fonts count",   "fonts free",  "targets count",  "targets free",
      "forget zero",    "textures count", "textures free", "sprites",     "emitters count", "emitters free",
      "particles",      "sound free",     "videos count",  "videos free", "screen destroy", "window destroy",
      "device destroy", "ogg unload",     "theora unload"};
  ASSERT_GE(j.size(), startUp.size() + shutDown.size());
  EXPECT_EQ(std::vector<std::string>(j.end() - shutDown.size(), j.end()), shutDown);

  // Passes 1-3 draw, 4-7 sleep (paused), 8-19 draw, the pass that closes draws too.
  const std::vector<std::string> passes(j.begin() + startUp.size(), j.end() - shutDown.size());
  EXPECT_EQ(std::count(passes.begin(), passes.end(), "sleep 10"), 4);
  EXPECT_EQ(std::count(passes.begin(), passes.end(), "draw"), 16);
  EXPECT_EQ(std::count(passes.begin(), passes.end(), "begin"), 16);

  // Loading time never reaches the first update; after the pause the update gets only the time
  // since the last paused pass; a reset made inside the update holds.
  const std::vector<double> expected = {0,   100, 100, 10,  100, 100, 100, 100,
                                        100, 100, 100, 100, 100, 100, 100, 100};
  EXPECT_EQ(state.updates, expected);
  EXPECT_FALSE(appInitialized);

  std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "=== Tessary 0.3.4 (2012.09.23) ===");
  EXPECT_EQ(lines[3], "Begin");
  std::vector<std::string> after(lines.begin() + 4, lines.end());
  // The frame-rate timer, restarted by the pause and by the reset in the update, completes its
  // one second on the last pass, after the 15 frames drawn before it.
  const std::vector<std::string> expectedLines = {"Ogg: Initialized",
                                                  "Theora: Error while loading library: libtheoradec.so.1",
                                                  "Average FPS: 15",
                                                  "Timers to free: 1",
                                                  "Fonts to free: 2",
                                                  "Textures to free: 3",
                                                  "End"};
  EXPECT_EQ(after, expectedLines);
}

TEST_F(ZglApplication_Run, TallWindowGoesFullScreenAndAMissingLibraryDoesNotStopStartUp) {
  hooks.query[WINDOW_HEIGHT] = [] { return uintptr_t{1080}; };
  hooks.oggLoad = [] { return false; };
  hooks.windowProcessOS = [] { zgl_Exit(); };
  zgl_Init();
  EXPECT_EQ(std::count(state.journal.begin(), state.journal.end(), "full screen"), 1);
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(lines[4], "Ogg: Error while loading libraries: libogg.so.0, libvorbis.so.0, libvorbisfile.so.3");
  EXPECT_EQ(lines.back(), "End");
  EXPECT_EQ(std::count(state.journal.begin(), state.journal.end(), "load"), 1);
}

TEST_F(ZglApplication_Run, FailedStartUpStepsStopAtOnce) {
  struct Case {
    const char* failing;
    bool initialized;
  };
  for (const Case& c : {Case{"screen", false}, Case{"window", true}, Case{"device", true}}) {
    zgl_StartUp();
    FillHooks();
    zgl_Reg(SYS_LOAD, OnLoad);
    zgl_Reg(SYS_EXIT, OnExit);
    state.journal.clear();
    if (std::string(c.failing) == "screen") hooks.screenCreate = Answer("screen", false);
    if (std::string(c.failing) == "window") hooks.windowCreate = Answer("window", false);
    if (std::string(c.failing) == "device") hooks.deviceCreate = Answer("device", false);
    zgl_Init();
    EXPECT_EQ(state.journal.back(), c.failing);
    EXPECT_EQ(appInitialized, c.initialized) << c.failing;
    EXPECT_FALSE(appWork);
    EXPECT_EQ(std::count(state.journal.begin(), state.journal.end(), "load"), 0);
    EXPECT_EQ(std::count(state.journal.begin(), state.journal.end(), "exit"), 0);
  }
}

// A stop asked while the program starts (a stop signal while its window waits to be shown, say) is
// taken after the step under way, as the loop would take it: the rest of start-up, the load
// callback and the loop never run, the shutdown does, and the log says why.
TEST_F(ZglApplication_Run, AStopAskedDuringStartUpEndsItInOrder) {
  struct Case {
    const char* askedIn;  // the step during which it is asked; empty: before the start
    const char* notRun;   // the first step that does not run
  };
  for (const Case& c : {Case{"", "screen"}, Case{"window", "device"}, Case{"device", "begin"}}) {
    zgl_StartUp();
    FillHooks();
    zgl_Reg(SYS_LOAD, OnLoad);
    zgl_Reg(SYS_EXIT, OnExit);
    state.journal.clear();
    platform::CatchStopSignals();
    const std::string askedIn = c.askedIn;
    const auto asking = [askedIn](const std::string& Step) {
      return [askedIn, Step] {
        Note(Step);
        if (Step == askedIn) platform::RequestStop(platform::StopCause::Terminate);
        return true;
      };
    };
    hooks.windowCreate = asking("window");
    hooks.deviceCreate = asking("device");
    if (askedIn.empty()) platform::RequestStop(platform::StopCause::Terminate);
    EXPECT_TRUE(zgl_Init()) << askedIn;
    const auto ran = [&](const char* Step) {
      return std::count(state.journal.begin(), state.journal.end(), Step);
    };
    EXPECT_EQ(ran(c.askedIn), askedIn.empty() ? 0 : 1) << askedIn;
    EXPECT_EQ(ran(c.notRun), 0) << askedIn;
    EXPECT_EQ(ran("load"), 0) << askedIn;
    EXPECT_EQ(ran("exit"), 1) << askedIn;
    EXPECT_EQ(ran("device destroy"), 1) << askedIn;
    EXPECT_FALSE(appInitialized);
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Stopping: SIGTERM received"), 1) << askedIn;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "End");
  }
  // Stop signals end the test's process again.
  platform::CatchStopSignals();
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
}

TEST_F(ZglApplication_Run, LostDeviceSkipsTheFrameAndTheTimers) {
  static int ticks = 0;
  ticks = 0;
  hooks.deviceBeginScene = [] { return false; };
  hooks.windowProcessOS = [this] {
    now += 1000;
    if (++state.pass == 5) zgl_Exit();
  };
  appWork = true;
  app_Init();
  timer_Add(
      +[] { ++ticks; }, 100, false, nullptr);
  app_MainLoop();
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(state.updates.empty());
  EXPECT_EQ(std::count(state.journal.begin(), state.journal.end(), "draw"), 0);
}

}  // namespace
