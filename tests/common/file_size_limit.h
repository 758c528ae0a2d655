#pragma once
// Makes every write of this process into a regular file past Bytes fail (EFBIG, "File too large"),
// for the scope of the object: a disk that fills up under a save, which even a test run as root
// meets. The signal the system sends with the failure is ignored meanwhile.
#include <cstdint>

namespace testing_support {

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(uint64_t Bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  uint64_t oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace testing_support
