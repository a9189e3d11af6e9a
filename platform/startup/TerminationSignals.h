#pragma once

// An ending signal (platform/process/EndingSignals.h) ends the program as
// File > Exit does: the modal boxes that are open are closed, the main window
// is closed, and the program ends through its usual exit, which writes the
// profile, with status 0.

// Call once, with the application object made.
void CatchTerminationSignals();
