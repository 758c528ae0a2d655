#include "platform/threads.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace platform {

namespace {

struct Running {
  std::thread thread;
  std::atomic<bool> finished{false};
};

std::mutex tableLock;
std::map<uint32_t, std::shared_ptr<Running>> table;
uint32_t nextHandle = 1;
std::atomic<uint32_t> nextId{1};

}  // namespace

uint32_t ThreadStart(void (*callback)(void*), void* data, uint32_t& id) {
  auto running = std::make_shared<Running>();
  id = nextId++;
  std::lock_guard<std::mutex> guard(tableLock);
  uint32_t handle = nextHandle++;
  if (nextHandle == 0) nextHandle = 1;
  running->thread = std::thread([running, callback, data] {
    callback(data);
    running->finished = true;
  });
  table[handle] = running;
  return handle;
}

namespace {

// Removes the handle from the table and hands back its thread; nullptr for an unknown handle.
std::shared_ptr<Running> Take(uint32_t handle) {
  std::lock_guard<std::mutex> guard(tableLock);
  auto found = table.find(handle);
  if (found == table.end()) return nullptr;
  std::shared_ptr<Running> running = found->second;
  table.erase(found);
  return running;
}

}  // namespace

void ThreadClose(uint32_t handle) {
  std::shared_ptr<Running> running = Take(handle);
  if (!running) return;
  // A thread that has finished its work is joined, so nothing is left behind; one still at work
  // runs on by itself.
  if (running->finished)
    running->thread.join();
  else
    running->thread.detach();
}

void ThreadJoin(uint32_t handle) {
  if (std::shared_ptr<Running> running = Take(handle)) running->thread.join();
}

void Event::Set() {
  std::lock_guard<std::mutex> guard(mutex_);
  set_ = true;
  changed_.notify_all();
}

void Event::Reset() {
  std::lock_guard<std::mutex> guard(mutex_);
  set_ = false;
}

uint32_t Event::Wait(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (milliseconds == INFINITE) {
    changed_.wait(lock, [this] { return set_; });
    return WAIT_OBJECT_0;
  }
  bool set = changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return set_; });
  return set ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

}  // namespace platform
