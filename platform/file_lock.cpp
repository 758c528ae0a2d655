#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace platform {

FileLock::~FileLock() { Release(); }

FileLock::Outcome FileLock::Take(const std::string& name) {
  Release();
  const std::string path = ResolveName(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder the user may not write to still has its lock file from an earlier run, and a lock
  // needs no more than reading.
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return Outcome::Failed;
  }
  // flock, not a record lock: it belongs to this open file and not to the process, so a second
  // object of the same process is kept out too, and no other close of that file lets it go.
  int taken;
  do {
    taken = flock(fd, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken != 0) {
    error_ = errno;
    close(fd);
    return error_ == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
  }
  fd_ = fd;
  error_ = 0;
  return Outcome::Taken;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

}  // namespace platform
