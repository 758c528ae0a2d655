/*
 * Lowers the soft file size limit for the object's scope; the destructor puts back the saved soft
 * limit and SIGXFSZ handler.
 */
#include "tests/common/file_size_limit.h"

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

ScopedFileSizeLimit::ScopedFileSizeLimit(uint64_t Bytes) {
  // Ignored before the limit drops, so a write past it fails with EFBIG instead of ending the
  // process.
  oldHandler_ = signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  oldSoft_ = limit.rlim_cur;
  limit.rlim_cur = Bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = oldSoft_;
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, oldHandler_);
}

}  // namespace testing_support
