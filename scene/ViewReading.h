#pragma once

// What the view tells assistive technology it shows, in the texts it draws:
// Shift-JIS bytes, the same strings byte for byte.

#include <string>
#include <string_view>

#include "race/RaceState.h"
#include "scene/BoardWords.h"

struct ViewReading {
    std::string name;
    std::string description;  // lines separated by \n
    bool busy = false;        // a race is on
};

// The waiting picture: the prompt line, then the six names in lane order and
// keysLine (how the keys choose a car).
ViewReading ReadIdleScene(std::string_view keysLine);

// A race under way: busy, named by the chosen racer's name (empty when the
// race has none).
ViewReading ReadRace(const RaceState& race);

// The result board: its heading, then a row for each place as the board
// lists them, each with its place in words, the chosen one said to be the
// user's and marked, and the fortune, or, when the race has no chosen racer,
// noChoiceLine, which the board draws in its place.
ViewReading ReadResultBoard(const RaceState& race, std::string_view noChoiceLine,
                            const BoardWords& words);

// Put before the chosen racer's name in the board's reading, where the board
// draws it in red.
extern const std::string_view ChosenRacerMark;
