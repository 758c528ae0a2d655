#pragma once
// SIGINT and SIGTERM as a request to stop: a program that catches them ends through its own
// orderly stop (saving what it must) instead of being killed where it stands. Headless runs have
// no window to close, so these signals are how they are asked to end. A display or a window that
// goes away under the program asks for the same stop.
#include <string>

namespace platform {

// Why the stop was asked, the first request's.
enum class StopCause { None, Interrupt, Terminate, DisplayLost, WindowLost };

// From now on SIGINT and SIGTERM only record the request.
void CatchStopSignals();
// Whether one of them has arrived since CatchStopSignals, or RequestStop was called.
bool StopSignalled();
// The same request from inside the program (the display it shows on, or its window, went away);
// any thread may ask.
void RequestStop(StopCause Cause);
StopCause StopRequestCause();
// The cause in words ("SIGTERM received", "the display was lost", ...); empty for None.
std::string StopReason();

}  // namespace platform
