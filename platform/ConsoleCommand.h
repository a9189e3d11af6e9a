#pragma once

// Switches the program answers in the console instead of opening its window.
// The program registers each before main() runs, as it registers its
// resources; they are looked for before the toolkit starts, so a command runs
// where there is no display, and the toolkit never starts for it.

// Runs the command for the command line, whose argument argv[at] asked for
// it, and gives the process's exit code.
using ConsoleCommand = int (*)(int argc, char** argv, int at);

// An argument asks for the command when it is exactly the switch (say
// "--name") or the switch followed by '=' and a value ("--name=value"). A
// switch registered again gets the new command.
void AfxRegisterConsoleCommand(const char* switchName, ConsoleCommand command);

// The command the argument asks for; nullptr when it asks for none.
ConsoleCommand AfxFindConsoleCommand(const char* argument);
