#pragma once

// "--race K": one race of the program's own model in a terminal, with the
// window's board and fortune at its end, and no toolkit, display, bus or
// font. Drawn as it runs on a terminal; only the board's lines where the
// output is a pipe or a file.

// Where the race reads keys and writes; a process's own are 0, 1 and 2.
struct TerminalStreams {
    int in = 0;
    int out = 1;
    int err = 2;
};

// argv[at] is the "--race" or "--race=K" that asked for the race. Gives the
// process's exit code: 0 after the race, 2 when no car was chosen where none
// can be asked for, 1 when the locale cannot show the texts or the output
// failed. Ends by the signal when interrupted, hung up or terminated.
int RaceInTerminal(int argc, char** argv, int at, const TerminalStreams& streams);

// The same on the process's own streams, under the environment's locale: the
// race the program registers with the layer.
int RunTerminalRace(int argc, char** argv, int at);
