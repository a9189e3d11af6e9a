#include "race/Race.h"

using namespace RaceRules;

std::int32_t SpeedFromDraw(int draw)
{
    // Formed in double precision and truncated: speed 10 comes only from the
    // largest draw, every other speed from about a tenth of the draws.
    return static_cast<std::int32_t>(draw * SpeedScale);
}

bool StartClick(RaceState& race, RaceRandom& random, std::int32_t x, std::int32_t y,
                std::uint32_t seed)
{
    if (x >= StartStripRight || y <= StartStripTop || y >= StartStripBottom)
        return false;

    // Both bounds are strict, so a click on a boundary row picks nobody and
    // keeps the previous choice; the race starts all the same.
    for (int k = 1; k <= RacerCount; ++k) {
        const int offset = LanePitch * (k - 1);
        if (LaneClickTop + offset < y && y < LaneClickBottom + offset)
            race.chosenRacer = k;
    }

    // Every click in the strip starts a fresh race, also while one runs or
    // after one is over; otherwise places would be handed out twice and the
    // race (and its timer) would never end.
    race.racers.fill(RacerState{});
    random.Seed(seed);
    race.finishedCount = 0;
    return true;
}

bool Tick(RaceState& race, RaceRandom& random)
{
    // Racer order matters: one draw per unsettled racer, upper lanes first,
    // and simultaneous finishers are placed upper lane first.
    for (RacerState& racer : race.racers) {
        if (racer.settled == 0)
            racer.speed = SpeedFromDraw(random.Next());
        racer.position += static_cast<float>(racer.speed);
        if (racer.position > SettleLine && racer.settled == 0) {
            racer.speed = SettledSpeed;
            racer.settled = 1;
        }
        if (racer.position > FinishLine) {
            race.finishedCount += 1;
            racer.place = race.finishedCount;
            racer.speed = 0;
            racer.position = ParkingPosition;
        }
    }
    return race.finishedCount >= RacerCount;
}
