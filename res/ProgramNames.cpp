/*
 * Pairs the command and application id that the build defines.
 */
#include "res/ProgramNames.h"

ProgramName TheProgramName() { return {TEKRUM_COMMAND, TEKRUM_APP_ID}; }
