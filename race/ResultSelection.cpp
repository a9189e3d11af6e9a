/*
 * Turns a race record into board rows, kept in racer order, and picks the fortune by the chosen
 * racer's place.
 */
#include "race/ResultSelection.h"

#include "race/Roster.h"

ResultSelection SelectResult(const RaceState& race)
{
    ResultSelection result;
    for (int k = 1; k <= RacerCount; ++k) {
        const RacerState& racer = race.racers[static_cast<std::size_t>(k - 1)];
        result.rows[static_cast<std::size_t>(k - 1)] = {k, racer.place, race.chosenRacer == k};
    }
    // Guards the index below; without a valid choice the fortune stays empty.
    if (race.chosenRacer >= 1 && race.chosenRacer <= RacerCount)
        result.fortune =
            FortuneForPlace(race.racers[static_cast<std::size_t>(race.chosenRacer - 1)].place);
    result.fortuneInLeftColumn = IsSixthPlaceFortune(result.fortune);
    return result;
}
