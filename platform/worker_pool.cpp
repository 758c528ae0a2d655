/*
 * Runs each job's numbered pieces on the caller and on workers started by the first job of two or
 * more pieces, all claiming numbers from one atomic counter. A generation number lets a worker
 * join each job once, and Run returns only once no worker remains inside the job. DrawingThreads
 * sizes the pool.
 */
#include "platform/worker_pool.h"

#include <sched.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {

WorkerPool::WorkerPool(uint32_t threads) : threads_(threads < 1 ? 1 : threads) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::TakePieces(const std::function<void(uint32_t)>& piece) {
  // fetch_add gives each number to one taker only; with count_ 3, every fetch from the fourth on
  // ends its taker's loop.
  for (uint32_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) piece(i);
}

void WorkerPool::Run(uint32_t count, const std::function<void(uint32_t)>& piece) {
  if (threads_ == 1 || count < 2) {
    for (uint32_t i = 0; i < count; ++i) piece(i);
    return;
  }
  if (workers_.empty())
    for (uint32_t i = 1; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &piece;
    count_ = count;
    next_.store(0);
    ++generation_;
  }
  wake_.notify_all();
  TakePieces(piece);
  // Every piece is taken; those a worker holds are done once no worker is inside the job.
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return active_ == 0; });
  job_ = nullptr;
}

void WorkerPool::Work() {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A worker that wakes after the job ended finds job_ nullptr and waits on for the next
    // generation.
    wake_.wait(lock, [&] { return stop_ || (job_ != nullptr && generation_ != seen); });
    if (stop_) return;
    seen = generation_;
    const std::function<void(uint32_t)>* job = job_;
    ++active_;
    lock.unlock();
    TakePieces(*job);
    lock.lock();
    if (--active_ == 0) idle_.notify_one();
  }
}

uint32_t DrawingThreads(uint32_t requested) {
  if (requested > 0) return requested;
  if (const char* text = std::getenv("TESSARY_RENDER_THREADS")) {
    uint32_t n = 0;
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, n);
    // Trailing text such as "4x", or 0, falls back to the processor count.
    if (error == std::errc() && stop == end && n > 0) return n;
  }
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<uint32_t>(CPU_COUNT(&set));
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

}  // namespace platform
