#pragma once

// What a command line may ask without starting the program's window: the
// program's console commands (platform/ConsoleCommand.h), and "--help" and
// "--version", each one exact word anywhere among the arguments. They are
// answered on the console before the toolkit starts, so they work where there
// is no display. Every other argument belongs to the program's command line.

// When the arguments ask one of them (the first that does counts): answers
// it and gives the process's exit code. Help and version wait for standard
// output to take all of their answer, and give 1, with a message on stderr,
// when it failed. Otherwise -1, and nothing is printed.
int AnswerOnConsole(int argc, char** argv);
