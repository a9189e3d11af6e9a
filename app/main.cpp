// A text demo of one race, until the window exists.
#include <cstdio>
#include <ctime>

#include "race/Race.h"

int main()
{
    RaceState race;
    RaceRandom random;
    StartClick(race, random, 0, 12, static_cast<std::uint32_t>(std::time(nullptr)));
    int ticks = 1;
    while (!Tick(race, random))
        ++ticks;
    std::printf("race over after %d ticks; places of racers 1-6:", ticks);
    for (const RacerState& r : race.racers)
        std::printf(" %d", r.place);
    std::printf("\n");
    return 0;
}
