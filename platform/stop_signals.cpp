#include "platform/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void RecordStop(int) { stopSignalled = 1; }

}  // namespace

void CatchStopSignals() {
  stopSignalled = 0;
  struct sigaction action {};
  action.sa_handler = RecordStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalled() { return stopSignalled != 0; }

void RequestStop() { stopSignalled = 1; }

}  // namespace platform
