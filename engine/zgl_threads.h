#pragma once
// Thin wrappers over threads, critical sections and events, one system call each. They serve the
// streamed sound, the only engine work that runs off the main thread.
#include <cstdint>

#include "platform/threads.h"

namespace zgl {

struct zglTThread {
  uint32_t ID = 0;
  uint32_t Handle = 0;
};

using zglTThreadCallback = void (*)(void* Data);
using zglTCriticalSection = platform::CriticalSection*;
using zglTEvent = platform::Event*;

// Results of thread_EventWait.
constexpr uint32_t WAIT_OBJECT_0 = platform::Event::WAIT_OBJECT_0;
constexpr uint32_t WAIT_TIMEOUT = platform::Event::WAIT_TIMEOUT;
constexpr uint32_t INFINITE = platform::Event::INFINITE;

// Starts Callback(Data) on a new thread and stores its id and handle.
void thread_Create(zglTThread& Thread, zglTThreadCallback Callback, void* Data = nullptr);
// Closes the handle; the thread itself goes on until its callback returns.
void thread_Close(zglTThread& Thread);
void thread_CSInit(zglTCriticalSection& CS);
void thread_CSDone(zglTCriticalSection& CS);
void thread_CSEnter(zglTCriticalSection& CS);
void thread_CSLeave(zglTCriticalSection& CS);
// A manual-reset event, not set.
void thread_EventCreate(zglTEvent& Event);
// Closes the event and sets the variable to nullptr.
void thread_EventDestroy(zglTEvent& Event);
void thread_EventSet(zglTEvent& Event);
void thread_EventReset(zglTEvent& Event);
// WAIT_OBJECT_0 (0) when the event is set within the time, else WAIT_TIMEOUT (258).
uint32_t thread_EventWait(zglTEvent& Event, uint32_t Milliseconds);

}  // namespace zgl
