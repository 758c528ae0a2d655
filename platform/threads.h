#pragma once
// Threads, recursive critical sections and manual-reset events, the few primitives the streamed
// sound needs. Threads are known by small numeric handles, as the engine stores them in 32 bits.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// Starts Callback(Data) on a new thread. Returns its handle (never 0) and stores its id.
uint32_t ThreadStart(void (*callback)(void*), void* data, uint32_t& id);
// Gives up the handle without stopping or waiting for the thread; unknown handles are ignored.
void ThreadClose(uint32_t handle);
// Waits until the thread's callback has returned, then gives up the handle; unknown handles are
// ignored. Never called by the thread itself.
void ThreadJoin(uint32_t handle);

// A lock the owning thread may take again; it is free once left as often as entered.
class CriticalSection {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

// A manual-reset event: once set it stays set, releasing every waiter, until reset.
class Event {
 public:
  static constexpr uint32_t WAIT_OBJECT_0 = 0;
  static constexpr uint32_t WAIT_TIMEOUT = 258;
  static constexpr uint32_t INFINITE = 0xFFFFFFFF;

  void Set();
  void Reset();
  // WAIT_OBJECT_0 when the event is (or becomes) set within the time, else WAIT_TIMEOUT.
  uint32_t Wait(uint32_t milliseconds);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

}  // namespace platform
