#include "platform/TerminalRaceHook.h"

namespace {
// Constant-initialised, so that an application object made before main() can
// register the race.
constinit TerminalRace g_terminalRace = nullptr;
}  // namespace

void AfxSetTerminalRace(TerminalRace race) { g_terminalRace = race; }

TerminalRace AfxGetTerminalRace() { return g_terminalRace; }
