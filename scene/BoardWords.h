#pragma once

// The words a board's reading says beside each name, so that the place and
// the user's own car are heard in words and not only seen: a voice that
// drops symbols would leave the mark alone unspoken. Shift-JIS bytes, loaded
// from the program's string table by whoever reads the board.

#include <array>
#include <string>
#include <string_view>

#include "race/RaceState.h"

struct BoardWords {
    std::array<std::string, RacerCount> places;  // first place first
    std::string yourCar;                          // said before the chosen name
};

// One row of a board's reading: the place's word, then for the chosen racer
// the word for the user's car and the mark, then the name. Without a word
// for the place (an empty table) the row is the mark and the name alone.
std::string BoardRowReading(const BoardWords& words, int place, int racer, bool chosen);

// The words from the program's string table, in the reader's language.
BoardWords LoadBoardWords();
