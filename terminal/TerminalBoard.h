#pragma once

#include <array>
#include <string>
#include <string_view>

#include "race/RaceState.h"
#include "scene/BoardWords.h"

// The window's result board as lines, in its Shift-JIS texts in the user's
// language: the heading, the six names in finishing order, each with its place
// in words and the chosen one said to be the user's and marked, as the board's
// reading gives them, and the fortune for the chosen racer's place.
struct TerminalBoard {
    struct Row {
        std::string text;  // the place's word, the words and mark for the chosen racer, the name
        bool chosen = false;
    };
    std::string_view heading;
    std::array<Row, RacerCount> rows{};  // by place, first place first
    std::string_view fortune;            // empty without a chosen racer
};

TerminalBoard BoardOfRace(const RaceState& race, const BoardWords& words);

