/*
 * Builds each object on its first call; later calls share it.
 */
#include "app/ProgramRace.h"

RaceState& TheRaceState()
{
    static RaceState race;
    return race;
}

RaceRandom& TheRaceRandom()
{
    static RaceRandom random;
    return random;
}
