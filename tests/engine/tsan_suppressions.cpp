// ThreadSanitizer reads these suppressions from the test program itself, whatever environment the
// test runner hands it. OpenAL Soft is not built with the sanitizer: its mixer thread and its
// callers meet through atomics the sanitizer cannot see, so its own memory traffic shows as races.
extern "C" const char* __tsan_default_suppressions() { return "race:libopenal.so.1\n"; }
