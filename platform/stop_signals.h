#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to stop: a program that catches them ends through its
// own orderly stop (saving what it must) instead of being killed where it stands. Headless runs
// have no window to close, so these signals are how they are asked to end; SIGHUP comes when the
// terminal the program was started from goes. A display or a window that goes away under the
// program, or a close its window is asked for, asks for the same stop. Once one of the signals has
// asked for it, the next one ends the process at once, as terminal programs do: a stop that hangs
// is ended with a second Ctrl+C.
#include <string>

namespace platform {

// Why the stop was asked, the first request's.
enum class StopCause { None, Interrupt, Terminate, Hangup, DisplayLost, WindowLost, WindowClosed };

// From now on SIGINT, SIGTERM and SIGHUP only record the request, the first of them; the next one
// ends the process by its own default action.
void CatchStopSignals();
// Whether one of them has arrived since CatchStopSignals, or RequestStop was called.
bool StopSignalled();
// The same request from inside the program (the display it shows on, or its window, went away;
// the window was asked to close); any thread may ask.
void RequestStop(StopCause Cause);
StopCause StopRequestCause();
// The cause in words ("SIGTERM received", "the display was lost", ...); empty for None.
std::string StopReason();

}  // namespace platform
