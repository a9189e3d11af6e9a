#pragma once

// What "--race K" must print for a second: the race model's race for that
// second as the window's key K starts it, read as the window's board reads
// (its heading, the names by place with the pick marked, the fortune), each
// text decoded by the layer's toolkit decoder, in UTF-8, a line each.

#include <cstdint>
#include <string>

std::string ExpectedBoard(int racer, std::uint32_t second);

// The same board in English, from this test's own copy of the English texts.
std::string ExpectedEnglishBoard(int racer, std::uint32_t second);

// The place the chosen racer finishes in, in that race.
int ChosenPlace(int racer, std::uint32_t second);

// How many steps that race takes, its last one included.
int RaceTicks(int racer, std::uint32_t second);
