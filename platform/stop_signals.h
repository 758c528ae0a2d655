#pragma once
// SIGINT and SIGTERM as a request to stop: a program that catches them ends through its own
// orderly stop (saving what it must) instead of being killed where it stands. Headless runs have
// no window to close, so these signals are how they are asked to end.
namespace platform {

// From now on SIGINT and SIGTERM only record the request.
void CatchStopSignals();
// Whether one of them has arrived since CatchStopSignals, or RequestStop was called.
bool StopSignalled();
// The same request from inside the program (the display it shows on went away).
void RequestStop();

}  // namespace platform
