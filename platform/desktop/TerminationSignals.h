#pragma once

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) end the
// program as File > Exit does: the modal boxes that are open are closed, the
// main window is closed, and the program ends through its usual exit, which
// writes the profile, with status 0. Signals that come while it is ending are
// the same request (a logout sends SIGTERM and SIGHUP together), unless they
// come 3 s or more after the first: such a one ends the program at once, by
// that signal, the way out for a person whose program is stuck.
//
// The handler only writes a byte to a pipe; the toolkit's event loop reads it
// and does the rest, between two events like any other input.

// Call once, with the application object made.
void CatchTerminationSignals();

// Whoever started the program may have blocked these signals, and a blocked
// mask is inherited: they would wait, pending, for ever while the program ran
// on. Call first, before any thread is made, so that every thread inherits
// them unblocked. What each signal does stays as it was (one ignored under
// nohup stays ignored).
void UnblockEndingSignals();
