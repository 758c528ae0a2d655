#pragma once
// A look taken again and again, on a thread of its own, for as long as the object lives: what a
// thread cannot see for itself while it waits, or runs on (a call deaf to a stop signal, a frame
// that never ends), another looks at for it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class PeriodicWatch {
 public:
  // Calls Look once every Period from now on. Returns once the thread is under way: a copy of the
  // process (fork) taken while a thread still starts (allocating what it needs) would find its
  // memory allocator locked for good.
  PeriodicWatch(std::chrono::milliseconds Period, std::function<void()> Look);
  // Returns once the thread has ended: Look is neither running nor called again.
  ~PeriodicWatch();
  PeriodicWatch(const PeriodicWatch&) = delete;
  PeriodicWatch& operator=(const PeriodicWatch&) = delete;

 private:
  void Run();

  const std::chrono::milliseconds period_;
  const std::function<void()> look_;
  std::mutex mutex_;  // guards the two below
  std::condition_variable changed_;
  bool running_ = false;
  bool ending_ = false;
  std::thread thread_;  // last: it reads the others
};

}  // namespace platform
