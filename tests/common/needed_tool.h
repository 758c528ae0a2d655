#pragma once
// A program or extension a test needs beside itself (Xvfb, openbox, the X test extension) that is
// missing or did not come up. On a developer's machine the test is skipped, saying why; in CI (the
// environment's CI is "true"), where scripts/deps installed every one of them, the test fails: a
// skip there would hide a broken run, and a slow machine's tool taken for a missing one.
#include <gtest/gtest.h>

namespace testing_support {

// Whether a missing tool fails the test (CI) instead of skipping it.
bool ToolsRequired();

}  // namespace testing_support

// Ends the test (or its SetUp) when Ready is false: skipped, or failed in CI, with Why.
#define NEED_TOOL(Ready, Why)                                                    \
  do {                                                                           \
    if (!(Ready)) {                                                              \
      if (testing_support::ToolsRequired()) GTEST_FAIL() << (Why) << " (in CI)"; \
      GTEST_SKIP() << (Why);                                                     \
    }                                                                            \
  } while (false)
