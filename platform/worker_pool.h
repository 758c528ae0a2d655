#pragma once
// A pool of threads that run the numbered pieces of one job at a time: the caller hands the job
// over, takes pieces itself like every worker, and gets control back once every piece is done.
// Pieces are taken in order of their numbers by whoever is free; a worker that wakes late for a
// job that is already done waits for the next one.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
 public:
  // threads counts the caller: a pool of 1 runs every piece on the caller. The workers start with
  // the first job that has more than one piece.
  explicit WorkerPool(uint32_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  uint32_t Threads() const { return threads_; }
  // Calls piece(i) once for every i in 0..count - 1, and returns when all are done. piece must not
  // throw.
  void Run(uint32_t count, const std::function<void(uint32_t)>& piece);

 private:
  void Work();
  void TakePieces(const std::function<void(uint32_t)>& piece);

  uint32_t threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  const std::function<void(uint32_t)>* job_ = nullptr;  // nullptr between jobs
  uint64_t generation_ = 0;
  uint32_t count_ = 0;
  uint32_t active_ = 0;  // workers inside the current job
  bool stop_ = false;
  std::atomic<uint32_t> next_{0};
};

// The threads the device draws with: requested when above 0, else TESSARY_RENDER_THREADS when it
// holds a number above 0, else one per processor this program may run on.
uint32_t DrawingThreads(uint32_t requested);

}  // namespace platform
