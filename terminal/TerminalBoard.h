#pragma once

#include <array>
#include <string>
#include <string_view>

#include "race/RaceState.h"

// The window's result board as lines, in its Shift-JIS texts in the user's
// language: the heading,
// the six names in finishing order (the chosen one marked, as the board's
// reading marks it), and the fortune for the chosen racer's place.
struct TerminalBoard {
    struct Row {
        std::string text;  // the mark and the name for the chosen racer
        bool chosen = false;
    };
    std::string_view heading;
    std::array<Row, RacerCount> rows{};  // by place, first place first
    std::string_view fortune;            // empty without a chosen racer
};

TerminalBoard BoardOfRace(const RaceState& race);
