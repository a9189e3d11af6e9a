#include <gtest/gtest.h>

#include "race/Race.h"
#include "race/RaceRandom.h"

// Guards the generator's constants and the 15-bit mask: a different sequence
// would replay different races for the same seed.
TEST(RaceRandom, SeedOneGivesTheKnownFirstResultsAndSpeeds)
{
    RaceRandom random;
    random.Seed(1);
    const int first = random.Next();
    EXPECT_EQ(first, 41);

    RaceRandom again;
    again.Seed(1);
    const int expectedSpeeds[] = {0, 5, 1, 8, 5};
    for (int speed : expectedSpeeds)
        EXPECT_EQ(SpeedFromDraw(again.Next()), speed);
}

TEST(RaceRandom, ResultsStayWithinFifteenBits)
{
    RaceRandom random;
    random.Seed(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        const int r = random.Next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RaceRandom::MaxValue);
    }
}

// The truncation of r * (10 / 32767) in double precision: the boundaries are
// where a float product or a rounding would differ.
TEST(SpeedFromDraw, BoundariesOfTheTruncatedProduct)
{
    struct Case {
        int draw;
        int speed;
    };
    const Case cases[] = {
        {0, 0}, {3276, 0}, {3277, 1}, {6553, 1}, {6554, 2},
        {32766, 9}, {32767, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeedFromDraw(c.draw), c.speed) << "draw " << c.draw;
}

// Every draw agrees with the integer quotient 10r / 32767.
TEST(SpeedFromDraw, EqualsTheIntegerQuotientForEveryDraw)
{
    for (int r = 0; r <= RaceRandom::MaxValue; ++r)
        ASSERT_EQ(SpeedFromDraw(r), 10 * r / 32767) << "draw " << r;
}
