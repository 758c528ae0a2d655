#pragma once
// A fresh engine state driven by a hand-moved clock: every test of the application core starts
// from the program-start values and puts the real clock back when it ends.
#include <gtest/gtest.h>

#include "engine/zgl_application.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_main.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_timers.h"

namespace spine_testing {

class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zgl::timer_SetClock([this] { return now; });
    zgl::zgl_StartUp();
  }
  void TearDown() override {
    zgl::zgl_StartUp();
    zgl::timer_SetClock({});
  }

  double now = 0;
};

}  // namespace spine_testing
