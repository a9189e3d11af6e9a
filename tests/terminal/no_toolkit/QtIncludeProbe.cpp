// Compiled only by terminal_builds_without_toolkit, which passes when this
// does not compile: the race in a terminal runs before any toolkit starts and
// is written with POSIX calls alone, so the toolkit is not even on its path.
#include "terminal/LaneDrawing.h"
#include "terminal/RaceChoice.h"
#include "terminal/TerminalBoard.h"
#include "terminal/TerminalRace.h"
#include "terminal/TerminalSession.h"
#include "terminal/TerminalText.h"

#include <QtCore/QString>
