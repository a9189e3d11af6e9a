#pragma once

#include <cstdint>

#include "race/RaceRandom.h"
#include "race/RaceState.h"

// The car a command line bets on: "--race K" or "--race=K" at argv[at], K one
// digit from 1 to 6. 0 when K is missing or anything else.
int RaceChoiceFromArguments(int argc, char** argv, int at);

// Starts a race with racer k (1..6) as the key k does in the window: a click
// in the middle of lane k's start square, seeded with the clock's second.
void StartRaceWith(RaceState& race, RaceRandom& random, int racer, std::uint32_t seed);
