#pragma once

#include "race/RaceRandom.h"
#include "race/RaceState.h"

// The one race of the program: it lives for the whole run and is never
// replaced; the view drives it.
RaceState& TheRaceState();
RaceRandom& TheRaceRandom();
