#include <gtest/gtest.h>

#include <string>

#include "race/Race.h"
#include "race/Roster.h"
#include "scene/ResultBoard.h"
#include "scene/ViewReading.h"

namespace {

std::string Name(int racer) { return std::string(RacerRoster[static_cast<std::size_t>(racer - 1)]); }

// The race seeded with 0, run to its end: places 4, 1, 5, 2, 6, 3.
RaceState FinishedSeed0(int x, int y)
{
    RaceState race;
    RaceRandom random;
    EXPECT_TRUE(StartClick(race, random, x, y, 0));
    while (!Tick(race, random)) {
    }
    return race;
}

}  // namespace

// Guards against a reading that is not the board's text byte for byte: the
// heading, the rows from the top and the fortune, the mark before the chosen
// name only.
TEST(ViewReading, TheBoardReadsItsRowsFromTheTopAndThenTheFortune)
{
    const RaceState race = FinishedSeed0(5, 24 + 27 * 3);  // racer 4, second
    const ViewReading reading = ReadResultBoard(race, "no car");
    EXPECT_EQ(reading.name, ResultHeading);
    EXPECT_FALSE(reading.busy);
    const std::string expected = Name(2) + "\n" + std::string(ChosenRacerMark) + Name(4) + "\n" +
                                 Name(6) + "\n" + Name(1) + "\n" + Name(3) + "\n" + Name(5) +
                                 "\n" + std::string(FortuneTable[1]);
    EXPECT_EQ(reading.description, expected);
    EXPECT_EQ(ChosenRacerMark, "\x81\x9D");  // ◎ in CP932
}

// Guards against a mark or a fortune for a race that was started on a
// boundary row and so has no chosen racer, as the board draws neither, and
// against a reading that leaves out the line the board draws instead.
TEST(ViewReading, ABoardWithoutAChosenRacerHasNoMarkAndEndsWithTheLineThatSaysWhy)
{
    const RaceState race = FinishedSeed0(5, 11);
    ASSERT_EQ(race.chosenRacer, 0);
    const ViewReading reading = ReadResultBoard(race, "no car");
    EXPECT_EQ(reading.description, Name(2) + "\n" + Name(4) + "\n" + Name(6) + "\n" + Name(1) +
                                       "\n" + Name(3) + "\n" + Name(5) + "\nno car");
    EXPECT_EQ(ReadRace(race).name, "");
    EXPECT_TRUE(ReadRace(race).busy);
}

TEST(ViewReading, TheWaitingPictureReadsThePromptTheNamesInLaneOrderAndTheKeys)
{
    const ViewReading reading = ReadIdleScene("keys");
    EXPECT_EQ(reading.name, PromptText);
    EXPECT_FALSE(reading.busy);
    EXPECT_EQ(reading.description, Name(1) + "\n" + Name(2) + "\n" + Name(3) + "\n" + Name(4) +
                                       "\n" + Name(5) + "\n" + Name(6) + "\nkeys");
}
