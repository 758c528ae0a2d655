/*
 * Thin wrappers passing thread, critical-section and event calls to the platform layer. Critical
 * sections and events are heap objects made by the Init and Create calls, which must come before
 * Enter, Set or Wait. They are freed by Done and Destroy, which also null the handle.
 */
#include "engine/zgl_threads.h"

namespace zgl {

void thread_Create(zglTThread& Thread, zglTThreadCallback Callback, void* Data) {
  Thread.Handle = platform::ThreadStart(Callback, Data, Thread.ID);
}

void thread_Close(zglTThread& Thread) {
  platform::ThreadClose(Thread.Handle);
  Thread.Handle = 0;
}

void thread_CSInit(zglTCriticalSection& CS) { CS = new platform::CriticalSection; }

void thread_CSDone(zglTCriticalSection& CS) {
  delete CS;
  CS = nullptr;
}

void thread_CSEnter(zglTCriticalSection& CS) { CS->Enter(); }

void thread_CSLeave(zglTCriticalSection& CS) { CS->Leave(); }

void thread_EventCreate(zglTEvent& Event) { Event = new platform::Event; }

void thread_EventDestroy(zglTEvent& Event) {
  delete Event;
  Event = nullptr;
}

void thread_EventSet(zglTEvent& Event) { Event->Set(); }

void thread_EventReset(zglTEvent& Event) { Event->Reset(); }

uint32_t thread_EventWait(zglTEvent& Event, uint32_t Milliseconds) { return Event->Wait(Milliseconds); }

}  // namespace zgl
