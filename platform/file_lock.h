#pragma once
// A lock on a file that one process holds at a time, for as long as the object lives. The system
// lets go of it when the process ends, however it ends, so a program that crashed never keeps the
// next one out.
#include <string>

namespace platform {

class FileLock {
 public:
  enum class Outcome {
    Taken,          // this object holds it now
    HeldElsewhere,  // another holder has it (another process, or another object of this one)
    Failed,         // no lock can be had there (Error() tells why); nobody was found holding it
  };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on the file, made when missing, without waiting. A lock already held by this
  // object is let go of first.
  Outcome Take(const std::string& name);
  void Release();
  bool Held() const { return fd_ >= 0; }
  // The system's error number of the last Take that did not give the lock.
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
