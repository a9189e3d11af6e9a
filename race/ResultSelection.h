#pragma once

#include <array>
#include <string_view>

#include "race/RaceState.h"

// What the result board shows for a finished race, read from the record only.
struct ResultSelection {
    // Board row of racer k (its place, 1..6) and whether its name is red.
    struct Row {
        int racer = 0;
        int place = 0;
        bool highlighted = false;
    };
    std::array<Row, RacerCount> rows{};  // in racer order
    std::string_view fortune;            // empty when no racer was chosen
    bool fortuneInLeftColumn = false;    // the place-6 text only
};

ResultSelection SelectResult(const RaceState& race);
