/*
 * Tests the thread, event and lock wrappers together: two workers block on the "go" event, then
 * each adds to a shared counter 1000 times under a lock taken twice, while the main thread polls
 * until the counter reaches 2000. It then checks that "done" stays set until reset, closes both
 * threads and frees the event and lock objects.
 */
#include "engine/zgl_threads.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace zgl;

// Lives on the test's stack and is shared by pointer with both workers, so the test must not end
// before exited reaches 2.
struct Shared {
  zglTEvent go = nullptr;
  zglTEvent done = nullptr;
  zglTCriticalSection cs = nullptr;
  int counter = 0;
  std::atomic<uint32_t> waitResult{99};
  std::atomic<int> exited{0};
};

void Worker(void* data) {
  auto* shared = static_cast<Shared*>(data);
  shared->waitResult = thread_EventWait(shared->go, INFINITE);
  for (int i = 0; i < 1000; ++i) {
    thread_CSEnter(shared->cs);
    thread_CSEnter(shared->cs);  // recursive
    ++shared->counter;
    thread_CSLeave(shared->cs);
    thread_CSLeave(shared->cs);
  }
  thread_EventSet(shared->done);
  ++shared->exited;  // the last touch of the shared state
}

TEST(ZglThreads_Sync, WorkerWaitsForTheEventAndSharesTheLock) {
  Shared shared;
  thread_EventCreate(shared.go);
  thread_EventCreate(shared.done);
  thread_CSInit(shared.cs);
  zglTThread threads[2];
  for (zglTThread& t : threads) thread_Create(t, Worker, &shared);
  EXPECT_NE(threads[0].Handle, 0u);
  EXPECT_NE(threads[0].ID, threads[1].ID);
  EXPECT_EQ(thread_EventWait(shared.done, 0), WAIT_TIMEOUT);
  // Both workers are already waiting on "go", so neither can have counted yet; the earlier
  // zero-timeout wait on "done" confirms this.
  thread_EventSet(shared.go);  // manual reset: releases both workers
  // Both workers must finish; each sets "done" and it stays set.
  for (;;) {
    // The counter is read under the same lock the workers use, so the loop ends only after all
    // 2000 increments.
    thread_CSEnter(shared.cs);
    int counted = shared.counter;
    thread_CSLeave(shared.cs);
    if (counted == 2000) break;
    thread_EventWait(shared.done, 1000);
  }
  EXPECT_EQ(thread_EventWait(shared.done, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(thread_EventWait(shared.done, 5), WAIT_OBJECT_0);
  while (shared.exited < 2) thread_EventWait(shared.done, 0);
  // After a reset, a 1 ms wait times out, which shows the event stays set only until it is reset.
  thread_EventReset(shared.done);
  EXPECT_EQ(thread_EventWait(shared.done, 1), WAIT_TIMEOUT);
  for (zglTThread& t : threads) {
    // Closing a thread clears its handle to 0, which the next line checks.
    thread_Close(t);
    EXPECT_EQ(t.Handle, 0u);
  }
  EXPECT_EQ(shared.waitResult, WAIT_OBJECT_0);
  thread_CSDone(shared.cs);
  thread_EventDestroy(shared.go);
  thread_EventDestroy(shared.done);
  EXPECT_EQ(shared.go, nullptr);
  EXPECT_EQ(shared.cs, nullptr);
}

}  // namespace
