/*
 * Calls a function every period on its own thread: the constructor waits until Run sets running_,
 * Run sleeps each period on the condition variable, and the destructor sets ending_, wakes Run and
 * joins it.
 */
#include "platform/periodic_watch.h"

#include <utility>

namespace platform {

PeriodicWatch::PeriodicWatch(std::chrono::milliseconds Period, std::function<void()> Look)
    : period_(Period), look_(std::move(Look)), thread_([this] { Run(); }) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return running_; });
}

PeriodicWatch::~PeriodicWatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PeriodicWatch::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  running_ = true;
  changed_.notify_all();
  // The predicate is checked on each wake, so a wake before the period ends and ending_ is still
  // false waits on; once ending_ is true the loop ends with no further look.
  while (!changed_.wait_for(lock, period_, [this] { return ending_; })) {
    // The end is asked for, and waited for, while a look runs.
    lock.unlock();
    look_();
    lock.lock();
  }
}

}  // namespace platform
