#pragma once

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) end the
// program as File > Exit does: the modal boxes that are open are closed, the
// main window is closed, and the program ends through its usual exit, which
// writes the profile, with status 0. A second such signal while it is ending
// ends it at once, by that signal.
//
// The handler only writes a byte to a pipe; the toolkit's event loop reads it
// and does the rest, between two events like any other input.

// Call once, with the application object made.
void CatchTerminationSignals();
