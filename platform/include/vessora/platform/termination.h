#pragma once

// Requests from outside to end the program: Ctrl+C, a polite kill, the
// terminal or the session going away. Programs that run a tool treat them as
// an abort, so that the tool ends and no half-written file is left behind.

namespace vessora::platform {

// Calls `handler` (with the signal's number, or 0 where the OS has none) when
// the program is asked to end: SIGINT, SIGTERM and SIGHUP on POSIX. The
// handler runs in signal context: it may only set a lock-free atomic flag or
// write(2) to a pipe. Replaces any earlier handler for these requests.
// On Windows the requests are the console's Ctrl+C, Ctrl+Break, close,
// logoff and shutdown events; the handler then runs on a thread the system
// starts for the event. After a close, logoff or shutdown the system ends
// the program once that thread returns, which it does when the program
// calls CleanUpFinished() (or the system's own time is up, about five
// seconds). A console program only hears of logoff and shutdown while it
// has not loaded user32 (nor shell32, which loads it).
void OnTerminationRequest(void (*handler)(int));

// Says that the program has done what a termination request made it do
// (the tool stopped, unfinished files removed): a close, logoff or
// shutdown may end it now. Nothing on POSIX.
void CleanUpFinished();

// Whether standard error goes to a terminal (and so may take progress lines
// that rewrite themselves with CR).
bool StandardErrorIsTerminal();

}  // namespace vessora::platform
