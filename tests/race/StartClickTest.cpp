#include <gtest/gtest.h>

#include "race/Race.h"

namespace {

struct ClickCase {
    int x;
    int y;
    bool starts;
    int chosen;  // chosenRacer afterwards, from a fresh state
};

bool SameRacers(const RaceState& a, const RaceState& b)
{
    for (int i = 0; i < RacerCount; ++i) {
        const RacerState& p = a.racers[static_cast<std::size_t>(i)];
        const RacerState& q = b.racers[static_cast<std::size_t>(i)];
        if (p.position != q.position || p.speed != q.speed || p.settled != q.settled ||
            p.place != q.place)
            return false;
    }
    return true;
}

}  // namespace

// The strip's and the lanes' strict bounds, as a table of points.
TEST(StartClick, StripAndLaneBounds)
{
    const ClickCase cases[] = {
        {24, 12, true, 1},  {25, 12, false, 0}, {0, 10, false, 0}, {0, 170, false, 0},
        {0, 11, true, 0},   {0, 37, true, 1},   {0, 38, true, 0},  {0, 39, true, 2},
        {0, 64, true, 2},   {0, 65, true, 0},   {0, 66, true, 3},  {0, 91, true, 3},
        {0, 92, true, 0},   {0, 93, true, 4},   {0, 118, true, 4}, {0, 119, true, 0},
        {0, 120, true, 5},  {0, 145, true, 5},  {0, 146, true, 0}, {0, 147, true, 6},
        {0, 169, true, 6},  {-5, 50, true, 2},  {0, -3, false, 0}, {500, 50, false, 0},
    };
    for (const ClickCase& c : cases) {
        RaceState race;
        RaceRandom random;
        EXPECT_EQ(StartClick(race, random, c.x, c.y, 7), c.starts) << c.x << "," << c.y;
        EXPECT_EQ(race.chosenRacer, c.chosen) << c.x << "," << c.y;
    }
}

// A click outside the strip must not disturb a race in progress.
TEST(StartClick, OutsideTheStripChangesNothingDuringARace)
{
    RaceState race;
    RaceRandom random;
    ASSERT_TRUE(StartClick(race, random, 0, 50, 3));
    for (int i = 0; i < 40; ++i)
        Tick(race, random);
    const RaceState before = race;
    RaceRandom randomBefore = random;

    EXPECT_FALSE(StartClick(race, random, 25, 50, 99));
    EXPECT_FALSE(StartClick(race, random, 10, 170, 99));
    EXPECT_TRUE(SameRacers(race, before));
    EXPECT_EQ(race.chosenRacer, before.chosenRacer);
    EXPECT_EQ(race.finishedCount, before.finishedCount);
    EXPECT_EQ(random.Next(), randomBefore.Next());
}

// A second click in the strip during a race, or after it, starts a fresh race:
// otherwise places would be given twice and the race would never end.
TEST(StartClick, RestartDuringAndAfterARaceBeginsAFreshRace)
{
    for (int ticksBefore : {10, 170, 400}) {
        RaceState race;
        RaceRandom random;
        ASSERT_TRUE(StartClick(race, random, 0, 12, 5));
        for (int i = 0; i < ticksBefore; ++i)
            Tick(race, random);

        ASSERT_TRUE(StartClick(race, random, 3, 100, 0));
        EXPECT_EQ(race.chosenRacer, 4);
        EXPECT_EQ(race.finishedCount, 0);
        for (const RacerState& r : race.racers) {
            EXPECT_EQ(r.position, 0.0f);
            EXPECT_EQ(r.speed, 0);
            EXPECT_EQ(r.settled, 0);
            EXPECT_EQ(r.place, 0);
        }
        // The fresh race replays the race seeded with 0 exactly.
        int ticks = 1;
        while (!Tick(race, random))
            ++ticks;
        EXPECT_EQ(ticks, 182) << "after " << ticksBefore << " ticks";
    }
}

TEST(StartClick, BoundaryRowDuringARaceKeepsThePreviousChoice)
{
    RaceState race;
    RaceRandom random;
    ASSERT_TRUE(StartClick(race, random, 0, 130, 1));
    Tick(race, random);
    ASSERT_TRUE(StartClick(race, random, 0, 38, 1));
    EXPECT_EQ(race.chosenRacer, 5);
}
