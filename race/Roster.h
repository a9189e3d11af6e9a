#pragma once

#include <array>
#include <string_view>

#include "race/RaceState.h"

// The race's texts, held as Shift-JIS (CP932) bytes: the encoding in which
// they are drawn, byte for byte.

// Racer k's name is RacerRoster[k - 1]; it starts with the racer's number.
extern const std::array<std::string_view, RacerCount> RacerRoster;

// The prompt line of the waiting picture.
extern const std::string_view PromptText;

// The fortune for the chosen racer's place p is FortuneTable[p - 1].
extern const std::array<std::string_view, RacerCount> FortuneTable;

// The table's text for a place 1..6, the empty text for any other value.
std::string_view FortuneForPlace(int place);

// True only for the place-6 text, byte for byte; the board prints that one
// text further left because it is so long.
bool IsSixthPlaceFortune(std::string_view text);
