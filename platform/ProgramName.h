#pragma once

// The program's names, which the program gives the layer before main() runs,
// as it gives its resources; the layer uses them wherever a name is needed and
// knows none of its own.

#include <string>

struct ProgramName {
    // The command users type. The data folder installed with the program and
    // the temporary folders of its runs are named after it.
    const char* command = "";
    // The desktop entry the program's windows belong to (a reverse-DNS id):
    // what docks and task bars match them against.
    const char* desktopEntry = "";
};

// The texts must live as long as the program (literals do).
void AfxSetProgramName(const ProgramName& name);
// Empty texts while the program gave none.
const ProgramName& AfxGetProgramName();

// The name the program was started by, as a user would type it again: the
// last part of argv0, or the program's command where argv0 is missing or
// empty.
std::string AfxCommandName(const char* argv0);
