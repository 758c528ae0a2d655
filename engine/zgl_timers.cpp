#include "engine/zgl_timers.h"

#include <utility>

#include "engine/zgl_application.h"
#include "platform/clock.h"

namespace zgl {

namespace {

// The first reading, so the clock counts from program start. Kept in a function so that a reading
// made while other modules start up already sees it.
double TimerStart() {
  static const double start = platform::MonotonicMs();
  return start;
}
[[maybe_unused]] const double timerStartTaken = TimerStart();

std::function<double()>& ClockSource() {
  static std::function<double()> source;
  return source;
}

}  // namespace

double timer_GetTicks() {
  const std::function<double()>& source = ClockSource();
  if (source) return source();
  return platform::MonotonicMs() - TimerStart();
}

void timer_SetClock(std::function<double()> source) { ClockSource() = std::move(source); }

// ---- timers ----

zglTTimerManager managerTimer;
bool canKillTimers = true;
std::vector<zglPTimer> aTimersToKill;
uint32_t timerResets = 0;

namespace {

zglPTimer LastTimer() {
  zglPTimer last = &managerTimer.First;
  while (last->next) last = last->next;
  return last;
}

void Fire(zglPTimer Timer) {
  if (Timer->Custom) {
    if (Timer->OnTimerEx) Timer->OnTimerEx(Timer);
  } else if (Timer->OnTimer) {
    Timer->OnTimer();
  }
}

// Fires a due timer until it has caught up with the clock. A callback that outlasts one
// interval stops the catching up for this pass. A zero interval fires once a pass: with it the
// catch-up test would hold for as long as the clock reads the same value.
void CatchUp(zglPTimer Timer) {
  double t = timer_GetTicks();
  while (Timer->LastTick + Timer->Interval <= t) {
    Timer->LastTick += Timer->Interval;
    Fire(Timer);
    if (Timer->Interval == 0 || timer_GetTicks() - Timer->Interval > t) break;
    t = timer_GetTicks();
  }
}

void Unlink(zglPTimer Timer) {
  if (Timer->prev) Timer->prev->next = Timer->next;
  if (Timer->next) Timer->next->prev = Timer->prev;
  delete Timer;
  --managerTimer.Count;
}

}  // namespace

zglPTimer timer_Add(const void* OnTimer, uint32_t Interval, bool UseSenderForCallback, void* UserData) {
  auto* timer = new zglTTimer;
  timer->Active = true;
  timer->Custom = UseSenderForCallback;
  timer->UserData = UserData;
  timer->Interval = Interval;
  timer->LastTick = timer_GetTicks();
  void* proc = const_cast<void*>(OnTimer);
  if (UseSenderForCallback)
    timer->OnTimerEx = reinterpret_cast<void (*)(zglPTimer)>(proc);
  else
    timer->OnTimer = reinterpret_cast<void (*)()>(proc);
  zglPTimer last = LastTimer();
  last->next = timer;
  timer->prev = last;
  ++managerTimer.Count;
  return timer;
}

void timer_Del(zglPTimer& Timer) {
  if (!Timer) return;
  if (!canKillTimers)
    aTimersToKill.push_back(Timer);
  else
    Unlink(Timer);
  Timer = nullptr;
}

void timer_MainLoop() {
  canKillTimers = false;
  zglPTimer timer = &managerTimer.First;
  const int32_t count = managerTimer.Count;
  for (int32_t i = 0; i <= count && timer; ++i, timer = timer->next) {
    if (timer->Active)
      CatchUp(timer);
    else
      timer->LastTick = timer_GetTicks();
  }
  canKillTimers = true;
  std::vector<zglPTimer> toKill;
  toKill.swap(aTimersToKill);
  for (zglPTimer dead : toKill) Unlink(dead);
}

void timer_Reset() {
  ++timerResets;
  appdt = timer_GetTicks();
  for (zglPTimer timer = &managerTimer.First; timer; timer = timer->next) timer->LastTick = timer_GetTicks();
}

void timer_ResetState() {
  canKillTimers = true;
  aTimersToKill.clear();
  while (zglPTimer first = managerTimer.First.next) {
    managerTimer.First.next = first->next;
    delete first;
  }
  managerTimer = zglTTimerManager{};
  timerResets = 0;
}

}  // namespace zgl
