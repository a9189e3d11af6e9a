#pragma once

// The race as six lines of a terminal, one a lane, each car as its number in
// its colour.

#include <array>
#include <string>

#include "race/RaceState.h"

// The racers' names and the pick's mark, already in the terminal's encoding.
struct LaneTexts {
    std::array<std::string, RacerCount> names;
    std::array<int, RacerCount> nameColumns{};
    std::string mark;
};

struct LaneLayout {
    bool compact = false;   // the racer's number only, no name
    int nameColumns = 0;
    int trackColumns = 0;   // between the start bar and the finish bar
};

// The widest form that fits in a terminal this many columns wide, leaving its
// last column free (writing there makes some terminals wrap).
LaneLayout LayoutForColumns(int terminalColumns, const LaneTexts& texts);

// The columns one lane takes in that layout.
int LaneWidth(const LaneLayout& layout);

// Racer k's lane as it stands: name, start bar, the track with the car where
// the race has it, the finish bar, the car again behind it once it has
// finished, and the mark on the chosen racer's lane. Colours (the cars' own,
// the chosen name in red) only when colour is true.
std::string DrawLane(const RaceState& race, int racer, const LaneTexts& texts,
                     const LaneLayout& layout, bool colour);
