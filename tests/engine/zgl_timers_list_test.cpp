/*
 * Tests the timer list against a fake clock. Each test adds timers, sets now and runs
 * timer_MainLoop passes. A global Recorder lets the shared callback record firings, move the clock
 * on each call, delete timers or reset during a pass. The checks pin catch-up on missed intervals,
 * one firing per pass for slow callbacks, deletion deferred to the end of a pass, timers added
 * mid-pass waiting for the next pass, and how timer_Reset restarts every tick.
 */
#include <algorithm>
#include <vector>

#include "engine/zgl_timers.h"
#include "tests/engine/spine_fixture.h"

namespace {

using spine_testing::FakeClockTest;
using zgl::zglPTimer;

// What the callbacks see: the test in progress, how often each timer fired, and the clock.
struct Recorder {
  double* now = nullptr;
  double stepPerCall = 0;           // how far one call moves the clock
  std::vector<zglPTimer> fired;     // in firing order
  std::vector<zglPTimer> toDelete;  // deleted by the first call of the first timer
  bool deleted = false;
  bool resetInside = false;
};
// Global because the callbacks receive only the timer; SetUp points it at the fixture's Recorder
// and TearDown clears it.
Recorder* recorder = nullptr;

void OnTimerEx(zglPTimer Timer) {
  recorder->fired.push_back(Timer);
  *recorder->now += recorder->stepPerCall;
  // The deleted flag makes the deletions happen only on the first call of OnTimerEx, whichever
  // timer that is.
  if (!recorder->deleted && !recorder->toDelete.empty()) {
    recorder->deleted = true;
    for (zglPTimer& victim : recorder->toDelete) {
      // timer_Del clears the caller's pointer, so a copy is kept to restore it afterwards.
      zglPTimer copy = victim;
      zgl::timer_Del(victim);
      EXPECT_EQ(victim, nullptr) << "the caller's pointer is cleared at once";
      victim = copy;  // keep it for the test's checks of what fired
    }
  }
  // Needed for the reset test, where the reset has to happen inside a running pass.
  if (recorder->resetInside) zgl::timer_Reset();
}

int plainCalls = 0;
void OnTimerPlain() { ++plainCalls; }

class ZglTimers_List : public FakeClockTest {
 protected:
  void SetUp() override {
    FakeClockTest::SetUp();
    rec.now = &now;
    recorder = &rec;
    plainCalls = 0;
  }
  void TearDown() override {
    FakeClockTest::TearDown();
    recorder = nullptr;
  }
  // Passing true makes a Custom timer whose callback receives the timer itself; the plain timers
  // here pass false.
  zglPTimer Add(uint32_t interval) { return zgl::timer_Add(OnTimerEx, interval, true, nullptr); }
  size_t Fired(zglPTimer t) const { return std::count(rec.fired.begin(), rec.fired.end(), t); }

  Recorder rec;
};

TEST_F(ZglTimers_List, CatchesUpOnMissedIntervalsWhenTheCallbackIsFast) {
  zglPTimer t = Add(100);
  // With interval 100 starting from 0, the ticks 100, 200 and 300 are due by 350, giving three
  // calls and LastTick 300; the next tick is due at 400.
  now = 350;
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(t), 3u);
  EXPECT_DOUBLE_EQ(t->LastTick, 300);
  now = 399;
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(t), 3u) << "not due before 400";
}

TEST_F(ZglTimers_List, FiresOncePerPassWhenTheCallbackOutlastsTheInterval) {
  zglPTimer t = Add(100);
  // Each call moves the clock 150: pass one fires at tick 100 and leaves now at 600, pass two
  // fires at tick 200 and leaves now at 750, so LastTick advances one interval per pass.
  rec.stepPerCall = 150;
  now = 450;
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(t), 1u);
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(t), 2u);
  EXPECT_DOUBLE_EQ(t->LastTick, 200);
}

TEST_F(ZglTimers_List, PlainCallbackAndInactiveTimerDoNotBurst) {
  zglPTimer plain = zgl::timer_Add(OnTimerPlain, 50, false, nullptr);
  EXPECT_FALSE(plain->Custom);
  // While inactive, the timer does not fire but its LastTick follows the clock to 1000, so at 1060
  // only the tick at 1050 is due: one call, not twenty.
  plain->Active = false;
  now = 1000;
  zgl::timer_MainLoop();
  EXPECT_EQ(plainCalls, 0);
  EXPECT_DOUBLE_EQ(plain->LastTick, 1000) << "an inactive timer's tick follows the clock";
  plain->Active = true;
  now = 1060;
  zgl::timer_MainLoop();
  EXPECT_EQ(plainCalls, 1);
}

TEST_F(ZglTimers_List, DeletionInsideACallbackWaitsForTheEndOfThePass) {
  zglPTimer first = Add(100);
  zglPTimer second = Add(100);
  // The first timer's first call deletes both timers; the second still fires, and only at the end
  // of the pass is the list emptied and canKillTimers set again.
  rec.toDelete = {first, second};
  now = 100;
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(first), 1u);
  EXPECT_EQ(Fired(second), 1u) << "a timer deleted during the pass still fires in it when due";
  EXPECT_EQ(zgl::managerTimer.Count, 0);
  EXPECT_EQ(zgl::managerTimer.First.next, nullptr);
  EXPECT_TRUE(zgl::aTimersToKill.empty());
  EXPECT_TRUE(zgl::canKillTimers);
}

TEST_F(ZglTimers_List, TwoThousandDeletionsInOnePass) {
  zglPTimer killer = Add(100);
  // The 2000 plain timers have a 5000 interval and are never due at 100; all of them are deleted
  // in one pass, leaving only the killer linked.
  for (int i = 0; i < 2000; ++i) rec.toDelete.push_back(zgl::timer_Add(OnTimerPlain, 5000, false, nullptr));
  now = 100;
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(killer), 1u);
  EXPECT_EQ(zgl::managerTimer.Count, 1);
  EXPECT_EQ(zgl::managerTimer.First.next, killer);
  EXPECT_EQ(killer->next, nullptr);
}

TEST_F(ZglTimers_List, DeletionOutsideAPassIsImmediateAndNilIsIgnored) {
  zglPTimer a = Add(10);
  zglPTimer b = Add(10);
  zglPTimer c = Add(10);
  // Outside a pass, deletion unlinks at once, so a and c become neighbours.
  zgl::timer_Del(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->prev, a);
  EXPECT_EQ(zgl::managerTimer.Count, 2);
  zglPTimer none = nullptr;
  zgl::timer_Del(none);
  EXPECT_EQ(zgl::managerTimer.Count, 2);
}

TEST_F(ZglTimers_List, TimersAddedDuringAPassWaitForTheNext) {
  static zglPTimer added = nullptr;
  added = nullptr;
  // The unary plus turns the capture-free lambda into a plain function pointer; added is static so
  // the lambda can reach it without capturing.
  auto adder = +[] {
    if (!added) added = zgl::timer_Add(OnTimerPlain, 0, false, nullptr);
  };
  zgl::timer_Add(adder, 10, false, nullptr);
  now = 10;
  zgl::timer_MainLoop();
  ASSERT_NE(added, nullptr);
  // The timer added during the first pass is not run in it; the second pass fires it, with the
  // clock still at 10.
  EXPECT_EQ(plainCalls, 0);
  zgl::timer_MainLoop();
  EXPECT_EQ(plainCalls, 1) << "a zero interval fires once a pass, even on a clock that stands";
}

TEST_F(ZglTimers_List, ResetRestartsEveryTimerAndTheTimeBase) {
  zglPTimer t = Add(100);
  now = 250;
  // Reset sets appdt and every LastTick to the current clock, 250, so the next tick is due at 350
  // and 349 fires nothing.
  zgl::timer_Reset();
  EXPECT_DOUBLE_EQ(zgl::appdt, 250);
  EXPECT_DOUBLE_EQ(t->LastTick, 250);
  now = 349;
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(t), 0u);
}

TEST_F(ZglTimers_List, ResetInsideACallbackEndsTheCatchUp) {
  zglPTimer t = Add(100);
  // The reset inside the first call sets LastTick to the clock, 1000, so catch-up stops after one
  // call instead of ten.
  rec.resetInside = true;
  now = 1000;
  zgl::timer_MainLoop();
  EXPECT_EQ(Fired(t), 1u);
  EXPECT_DOUBLE_EQ(t->LastTick, 1000);
}

}  // namespace
