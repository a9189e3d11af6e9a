#pragma once

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) as a
// request to end, told to whoever runs the event loop through a descriptor.
// Signals that come while the program is ending are the same request (a
// logout sends SIGTERM and SIGHUP together), unless they come 3 s or more
// after the first: such a one ends the program at once, by that signal, the
// way out for a person whose program is stuck.
//
// The handler only writes a byte to a pipe; the event loop reads it and does
// the rest, between two events like any other input.

// Whoever started the program may have blocked these signals, and a blocked
// mask is inherited: they would wait, pending, for ever while the program ran
// on. Call first, before any thread is made, so that every thread inherits
// them unblocked. What each signal does stays as it was (one ignored under
// nohup stays ignored).
void UnblockEndingSignals();

// Catches the three (those not ignored) and gives the descriptor that becomes
// readable when an ending is asked; the same one when called again. -1 when no
// pipe could be made: the signals keep their default and end the program.
int CatchEndingSignals();

// Empties the descriptor, once the loop has seen it readable.
void TakeEndingRequest(int fd);
