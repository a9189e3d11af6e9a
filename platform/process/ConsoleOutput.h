#pragma once

// The program's messages on standard error (and its box answers on standard
// output) never wait: a pipe nobody reads, a terminal held with Ctrl+S or a
// stuck log reader must not hold up the program, least of all its exit, where
// a signal could no longer end it. What does not fit at once is dropped.
// The answers to --help and --version are another matter: they are the whole
// of what was asked, and wait for a slow reader. Platform-internal.

#include <string_view>

// Gives standard output and standard error each a non-blocking open of its
// own where it is a pipe, a FIFO or a terminal, so that every write to them
// in the process, the toolkit's and the libraries' included, returns at once.
// A terminal that cannot be opened again by its name (another user's, as
// after su) is opened as the controlling terminal where it is that one. A
// file keeps its descriptor (it never waits, and shares its offset); the
// descriptions the program started with are left as they were, so whoever
// shares them keeps them blocking. Call before anything is written.
void KeepStandardStreamsFromBlocking();

// Writes the text to standard error, or standard output, in one write: as
// much as fits at once, the rest dropped; never waits, whatever descriptor
// start-up was left with. True when all of it went out.
bool WriteToStandardError(std::string_view text);
bool WriteToStandardOutput(std::string_view text);

// Writes all of the text to standard output, waiting for room as long as
// the reader takes; an ending signal still ends the process meanwhile (its
// default action: call before the program catches it). False on an error.
bool WriteWholeToStandardOutput(std::string_view text);
