#pragma once

#include <string_view>

#include "platform/CDC.h"
#include "race/RaceState.h"

// The board's heading, as Shift-JIS bytes.
extern const std::string_view ResultHeading;

// The result of a finished race over the last frame, text only, over a
// transparent background: the heading in red, the names in finishing order
// with the chosen racer's in red and the others in black, and the fortune for
// the chosen racer's place in dark red (nothing when no racer was chosen).
void DrawResultBoard(CDC& windowDC, const RaceState& race);
