// The entry of every test program. The environment the tests need is set here rather than by
// ctest, so that a test program run by hand behaves as it does under ctest: no display, no sound
// card. A value already set from outside wins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

// OpenAL Soft is not built with ThreadSanitizer: its mixer thread and its callers meet through
// atomics the sanitizer cannot see, so its own memory traffic shows as races.
extern "C" const char* __tsan_default_suppressions() { return "race:libopenal.so.1\n"; }

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("TESSARY_VIDEO", "headless", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
