#pragma once

// The program's race in a terminal ("--race K"), which runs without the
// toolkit. The layer only knows where to hand the command line over; the
// program registers the race before main() runs, as it registers its
// resources, so that the layer depends on nothing above it.

// Runs the race for the command line, whose argument argv[at] asked for it,
// and gives the process's exit code.
using TerminalRace = int (*)(int argc, char** argv, int at);

void AfxSetTerminalRace(TerminalRace race);
// nullptr while the program registered none.
TerminalRace AfxGetTerminalRace();
