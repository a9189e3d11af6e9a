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

const BoardWords Words = {{"p1", "p2", "p3", "p4", "p5", "p6"}, "mine"};

// Guards against a reading that is not the board's text byte for byte: the
// heading, the rows from the top, each with its place's word, the word for
// the user's car and the mark before the chosen name only, and the fortune.
TEST(ViewReading, TheBoardReadsItsRowsFromTheTopWithTheirPlacesAndThenTheFortune)
{
    const RaceState race = FinishedSeed0(5, 24 + 27 * 3);  // racer 4, second
    const ViewReading reading = ReadResultBoard(race, "no car", Words);
    EXPECT_EQ(reading.name, ResultHeading);
    EXPECT_FALSE(reading.busy);
    const std::string expected = "p1 " + Name(2) + "\np2 mine " + std::string(ChosenRacerMark) +
                                 Name(4) + "\np3 " + Name(6) + "\np4 " + Name(1) + "\np5 " +
                                 Name(3) + "\np6 " + Name(5) + "\n" +
                                 std::string(FortuneTable[1]);
    EXPECT_EQ(reading.description, expected);
    EXPECT_EQ(ChosenRacerMark, "\x81\x9D");  // ◎ in CP932
}

// Guards against a mark, a word for the user's car or a fortune for a race
// that was started on a boundary row and so has no chosen racer, as the
// board draws neither, and against a reading that leaves out the line the
// board draws instead.
TEST(ViewReading, ABoardWithoutAChosenRacerHasNoMarkAndEndsWithTheLineThatSaysWhy)
{
    const RaceState race = FinishedSeed0(5, 11);
    ASSERT_EQ(race.chosenRacer, 0);
    const ViewReading reading = ReadResultBoard(race, "no car", Words);
    EXPECT_EQ(reading.description, "p1 " + Name(2) + "\np2 " + Name(4) + "\np3 " + Name(6) +
                                       "\np4 " + Name(1) + "\np5 " + Name(3) + "\np6 " +
                                       Name(5) + "\nno car");
    EXPECT_EQ(ReadRace(race).name, "");
    EXPECT_TRUE(ReadRace(race).busy);
}

// A row for each case the board has: a word missing from the table leaves
// no stray separator, and a place or racer out of range adds nothing.
TEST(ViewReading, ARowSaysOnlyTheWordsItHas)
{
    const std::string mark(ChosenRacerMark);
    struct Case {
        BoardWords words;
        int place;
        int racer;
        bool chosen;
        std::string row;
    };
    const Case cases[] = {
        {Words, 6, 1, false, "p6 " + Name(1)},
        {Words, 1, 6, true, "p1 mine " + mark + Name(6)},
        {BoardWords{}, 3, 2, true, mark + Name(2)},
        {BoardWords{}, 3, 2, false, Name(2)},
        {BoardWords{{"p1", "p2", "p3", "p4", "p5", "p6"}, ""}, 2, 5, true, "p2 " + mark + Name(5)},
        {Words, 0, 5, false, Name(5)},
        {Words, 7, 5, true, "mine " + mark + Name(5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardRowReading(c.words, c.place, c.racer, c.chosen), c.row)
            << c.place << " " << c.racer;
}

TEST(ViewReading, TheWaitingPictureReadsThePromptTheNamesInLaneOrderAndTheKeys)
{
    const ViewReading reading = ReadIdleScene("keys");
    EXPECT_EQ(reading.name, PromptText);
    EXPECT_FALSE(reading.busy);
    EXPECT_EQ(reading.description, Name(1) + "\n" + Name(2) + "\n" + Name(3) + "\n" + Name(4) +
                                       "\n" + Name(5) + "\n" + Name(6) + "\nkeys");
}
