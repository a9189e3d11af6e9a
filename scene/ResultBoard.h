#pragma once

#include <string_view>

#include "platform/CDC.h"
#include "race/RaceState.h"

// The board's heading, as Shift-JIS bytes. Like the race's texts, it is
// drawn and read in the user's language (platform/Translation.h).
extern const std::string_view ResultHeading;

// The result of a finished race over the last frame, text only, over a
// transparent background: the heading in red, the names in finishing order
// with the chosen racer's in red and the others in black, and the fortune for
// the chosen racer's place in dark red. When no racer was chosen there is no
// fortune, and noChoiceLine (Shift-JIS: why, and how to choose a car) stands
// in its place, drawn as the fortune would be.
void DrawResultBoard(CDC& windowDC, const RaceState& race, std::string_view noChoiceLine);
