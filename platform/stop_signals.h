#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to stop: a program that catches them ends through its
// own orderly stop (saving what it must) instead of being killed where it stands. Headless runs
// have no window to close, so these signals are how they are asked to end; SIGHUP comes when the
// terminal the program was started from goes. A display or a window that goes away under the
// program, or a close its window is asked for, asks for the same stop.
//
// Signals that come together are one request: a terminal that closes sends SIGHUP several times
// within a millisecond (to the process group, through the shell, by the hang-up of the terminal
// device), and a service manager sends SIGTERM and SIGHUP at once. A SIGINT or SIGTERM that comes
// later than StopSignalGrace after the first signal is a person asking again, as a second Ctrl+C
// to a stop that hangs: it ends the process at once, by the signal's own default action. SIGHUP
// never does (a terminal that has gone asks nothing of anybody), and a SIGHUP the program was
// started with ignored (nohup) stays ignored.
//
// A write to a pipe whose reader has gone fails instead of killing the program (SIGPIPE). From
// the first stop signal on, the terminal may be gone: standard error can no longer stop the
// program (SIGTTOU) or hold it up (a pipe or a terminal nobody reads); what is written there from
// then on is given up where it cannot be written at once.
#include <chrono>
#include <string>

namespace platform {

// Why the stop was asked, the first request's.
enum class StopCause { None, Interrupt, Terminate, Hangup, DisplayLost, WindowLost, WindowClosed };

// How long after the first stop signal the others count as the same request. Far above the time
// the machinery takes to pass one on (a shell forwarding it, a service manager's second signal,
// within milliseconds even on a loaded machine), below the time a person takes to see that a stop
// hangs and press Ctrl+C again.
constexpr std::chrono::milliseconds StopSignalGrace{500};

// From now on SIGINT, SIGTERM and SIGHUP only record the request, the first of them; a SIGINT or
// SIGTERM past the grace ends the process by its own default action. SIGPIPE is ignored.
void CatchStopSignals();
// Whether one of them has arrived since CatchStopSignals, or RequestStop was called.
bool StopSignalled();
// The same request from inside the program (the display it shows on, or its window, went away;
// the window was asked to close); any thread may ask. It starts no grace: the first Ctrl+C that
// follows is recorded, not taken as a repeat.
void RequestStop(StopCause Cause);
StopCause StopRequestCause();
// The cause in words ("SIGTERM received", "the display was lost", ...); empty for None.
std::string StopReason();

}  // namespace platform
