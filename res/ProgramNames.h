#pragma once

// The program's names, as the build gives them, which the program hands to
// the layer with its resources.

#include "platform/ProgramName.h"

// Its command and its desktop entry; constant, so they may be handed over
// before main().
ProgramName TheProgramName();
