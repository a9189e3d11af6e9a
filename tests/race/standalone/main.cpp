// Runs one whole race with nothing but the race library and the standard library.
#include "race/Race.h"

int main()
{
    RaceState race;
    RaceRandom random;
    StartClick(race, random, 0, 12, 0);
    int ticks = 0;
    while (!Tick(race, random))
        ++ticks;
    return ticks == 181 ? 0 : 1;
}
