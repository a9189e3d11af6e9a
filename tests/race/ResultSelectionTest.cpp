/*
 * Plays whole races from a fixed seed and checks what SelectResult makes of the finished state.
 * The seed fixes the finishing order and the click row fixes the chosen racer. All cases use seed
 * 0, so only the row differs between them.
 */
#include <gtest/gtest.h>

#include "race/Race.h"
#include "race/ResultSelection.h"
#include "race/Roster.h"

namespace {

// clickY has to lie inside the strip, 11 to 169, because StartClick's answer is not checked here.
// Row 50 chooses racer 2, row 130 racer 5, and row 146 nobody.
RaceState FinishedRace(std::uint32_t seed, int clickY)
{
    RaceState race;
    RaceRandom random;
    StartClick(race, random, 0, clickY, seed);
    while (!Tick(race, random)) {
    }
    return race;
}

int HighlightedCount(const ResultSelection& s)
{
    int n = 0;
    for (const auto& row : s.rows)
        n += row.highlighted ? 1 : 0;
    return n;
}

}  // namespace

// Seed 0: racer 2 wins and racer 5 comes last.
TEST(ResultSelection, ChosenWinnerGetsTheBestFortuneInTheRightColumn)
{
    const ResultSelection s = SelectResult(FinishedRace(0, 50));
    EXPECT_TRUE(s.rows[1].highlighted);
    EXPECT_EQ(s.rows[1].place, 1);
    EXPECT_EQ(HighlightedCount(s), 1);
    EXPECT_EQ(s.fortune, FortuneTable[0]);
    EXPECT_FALSE(s.fortuneInLeftColumn);
}

TEST(ResultSelection, ChosenLastGetsThePlaceSixTextInTheLeftColumn)
{
    const ResultSelection s = SelectResult(FinishedRace(0, 130));
    EXPECT_TRUE(s.rows[4].highlighted);
    EXPECT_EQ(s.rows[4].place, 6);
    EXPECT_EQ(s.fortune, FortuneTable[5]);
    EXPECT_TRUE(s.fortuneInLeftColumn);
}

TEST(ResultSelection, ChosenFourthGetsTheFourthFortune)
{
    // Seed 0: racer 1 finishes fourth.
    const ResultSelection s = SelectResult(FinishedRace(0, 20));
    EXPECT_EQ(s.fortune, FortuneForPlace(4));
}

// A race started on a boundary row has nobody chosen: no red name, no fortune.
TEST(ResultSelection, NoChosenRacerHighlightsNobodyAndHasNoFortune)
{
    const ResultSelection s = SelectResult(FinishedRace(0, 146));
    EXPECT_EQ(HighlightedCount(s), 0);
    EXPECT_TRUE(s.fortune.empty());
    EXPECT_FALSE(s.fortuneInLeftColumn);
    // Rows stay in racer order, not finishing order, so rows[k] belongs to racer k + 1.
    for (int k = 0; k < RacerCount; ++k)
        EXPECT_EQ(s.rows[static_cast<std::size_t>(k)].racer, k + 1);
}
