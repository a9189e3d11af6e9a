#pragma once

// The two questions a command line may ask without starting the program:
// "--help" and "--version", each one exact word anywhere among the
// arguments. They are answered on standard output before the toolkit starts,
// so they work where there is no display. Every other argument belongs to
// the program's command line.

// When the arguments ask one of them (the first that does counts): answers
// it, waiting for standard output to take all of it, and gives the process's
// exit code (1, with a message on stderr, when standard output failed).
// Otherwise -1, and nothing is printed.
int AnswerHelpOrVersion(int argc, char** argv);
