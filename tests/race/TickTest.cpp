#include <gtest/gtest.h>

#include <set>

#include "race/Race.h"

namespace {

// A random generator positioned so that its next draw gives the wanted speed
// for the first racer; searching seeds keeps the test free of the generator's
// internals.
RaceRandom RandomWhoseFirstSpeedIs(int speed)
{
    for (std::uint32_t seed = 0;; ++seed) {
        RaceRandom probe;
        probe.Seed(seed);
        if (SpeedFromDraw(probe.Next()) == speed) {
            RaceRandom r;
            r.Seed(seed);
            return r;
        }
    }
}

}  // namespace

// The settle comparison is strict: 725 is not past the line, 726 is.
TEST(Tick, SettlesOnlyPastTheSettleLine)
{
    struct Case {
        int speed;
        float position;
        int settled;
        int speedAfter;
    };
    const Case cases[] = {{5, 725.0f, 0, 5}, {6, 726.0f, 1, 5}, {10, 730.0f, 1, 5}};
    for (const Case& c : cases) {
        RaceState race;
        race.racers[0].position = 720.0f;
        RaceRandom random = RandomWhoseFirstSpeedIs(c.speed);
        Tick(race, random);
        EXPECT_EQ(race.racers[0].position, c.position) << "speed " << c.speed;
        EXPECT_EQ(race.racers[0].settled, c.settled) << "speed " << c.speed;
        EXPECT_EQ(race.racers[0].speed, c.speedAfter) << "speed " << c.speed;
    }
}

// The finish comparison is strict too: 790 is still on the track.
TEST(Tick, FinishesOnlyPastTheFinishLine)
{
    RaceState race;
    RaceRandom random;
    race.racers[0] = {785.0f, 5, 1, 0};
    Tick(race, random);
    EXPECT_EQ(race.racers[0].position, 790.0f);
    EXPECT_EQ(race.racers[0].place, 0);

    Tick(race, random);
    EXPECT_EQ(race.racers[0].position, -25.0f);
    EXPECT_EQ(race.racers[0].place, 1);
    EXPECT_EQ(race.racers[0].speed, 0);
    EXPECT_EQ(race.finishedCount, 1);
}

// Settled racers draw nothing: a tick takes one value per unsettled racer.
TEST(Tick, DrawsOncePerUnsettledRacerInRacerOrder)
{
    RaceState race;
    race.racers[1] = {730.0f, 5, 1, 0};
    race.racers[4] = {740.0f, 5, 1, 0};
    RaceRandom random;
    random.Seed(1);
    RaceRandom reference;
    reference.Seed(1);

    Tick(race, random);
    const int expected[] = {0, -1, 1, 2, -1, 3};
    int draws[4];
    for (int& d : draws)
        d = SpeedFromDraw(reference.Next());
    for (int k = 0; k < RacerCount; ++k) {
        if (expected[k] < 0)
            continue;
        EXPECT_EQ(race.racers[static_cast<std::size_t>(k)].speed, draws[expected[k]])
            << "racer " << k + 1;
    }
    EXPECT_EQ(random.Next(), reference.Next());
}

// Over many seeds, after every tick, the record keeps the rules' invariants.
TEST(Tick, InvariantsHoldAfterEveryTickOverManySeeds)
{
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        RaceState race;
        RaceRandom random;
        ASSERT_TRUE(StartClick(race, random, 0, 12 + 27 * static_cast<int>(seed % 6), seed));
        bool over = false;
        for (int tick = 1; tick <= 400 && !over; ++tick) {
            over = Tick(race, random);
            std::set<int> places;
            for (const RacerState& r : race.racers) {
                ASSERT_EQ(r.position, static_cast<float>(static_cast<int>(r.position)));
                if (r.place != 0) {
                    places.insert(r.place);
                    ASSERT_EQ(r.settled, 1);
                    ASSERT_EQ(r.speed, 0);
                    ASSERT_EQ(r.position, -25.0f);
                } else if (r.settled == 0) {
                    ASSERT_LE(r.position, 725.0f);
                    ASSERT_GE(r.speed, 0);
                    ASSERT_LE(r.speed, 10);
                } else {
                    ASSERT_GE(r.position, 726.0f);
                    ASSERT_LE(r.position, 790.0f);
                    ASSERT_EQ(r.speed, 5);
                }
            }
            ASSERT_EQ(static_cast<int>(places.size()), race.finishedCount) << "seed " << seed;
            for (int p = 1; p <= race.finishedCount; ++p)
                ASSERT_TRUE(places.count(p)) << "seed " << seed << " tick " << tick;
        }
        ASSERT_TRUE(over) << "seed " << seed;
    }
}
