#include <gtest/gtest.h>

#include "race/Race.h"
#include "race/Roster.h"
#include "scene/RaceFrame.h"
#include "scene/ResultBoard.h"
#include "tests/scene/ScenePixels.h"

using namespace ScenePixels;

namespace {

// Any Shift-JIS text will do: the board draws the one it is given.
constexpr std::string_view NoChoiceLine = "\x8E\xD4 no car";

// Click y of a start click that picks racer k, or of a boundary row for none.
constexpr int ClickY(int racer)
{
    return racer == 0 ? 38 : 24 + 27 * (racer - 1);
}

// The last tick of a whole race: its frame, then the board over it.
struct Board {
    RaceState race;
    Surface surface;
    Board(std::uint32_t seed, int chosen)
    {
        RaceRandom random;
        StartClick(race, random, 0, ClickY(chosen), seed);
        while (!Tick(race, random)) {
        }
        ScenePictures pictures(surface.dc);
        DrawRaceFrame(surface.dc, pictures, race);
        DrawResultBoard(surface.dc, race, NoChoiceLine);
    }
    QRect Ink(const QRect& area, QRgb colour) const { return InkBounds(surface.image, area, colour); }
};

std::string_view Name(int racer)
{
    return RacerRoster[static_cast<std::size_t>(racer - 1)];
}

QRect Row(int place)
{
    return QRect(200, 26 + 16 * place, 540, 16);
}

}  // namespace

// The heading must reach the screen as the full-width Shift-JIS letters, red.
TEST(ResultBoard, HeadingIsRedFullWidthResult)
{
    EXPECT_EQ(ResultHeading, "\x82\x71\x82\x64\x82\x72\x82\x74\x82\x6B\x82\x73");
    Board board(0, 2);
    EXPECT_EQ(board.Ink(QRect(0, 10, 790, 16), Red), ExpectedInk(ResultHeading, 200, 10));
}

// Seeded 0, racer 2 wins: chosen, its name is the one red row, at place 1,
// and the first fortune stands in the board column.
TEST(ResultBoard, ChosenWinnerIsRedInTheFirstRowWithTheFirstFortune)
{
    Board board(0, 2);
    ASSERT_EQ(board.race.chosenRacer, 2);
    EXPECT_EQ(board.Ink(Row(1), Red), ExpectedInk(Name(2), 200, 42));
    EXPECT_TRUE(board.Ink(QRect(0, 58, 740, 80), Red).isEmpty());
    EXPECT_EQ(board.Ink(QRect(0, 142, 790, 16), DarkRed), ExpectedInk(FortuneTable[0], 200, 142));
}

// Racer 5 comes last with seed 0: the long place-6 text starts at x 30.
TEST(ResultBoard, SixthPlaceFortuneStartsInTheLeftColumn)
{
    Board board(0, 5);
    EXPECT_EQ(board.Ink(Row(6), Red), ExpectedInk(Name(5), 200, 122));
    EXPECT_EQ(board.Ink(QRect(0, 142, 790, 16), DarkRed), ExpectedInk(FortuneTable[5], 30, 142));
}

// With no racer chosen every name is black, no fortune is printed, and the
// line that says why stands where the fortune would, in its colour; a line
// only given for that case must not show on a board that has a fortune.
TEST(ResultBoard, NoChoiceListsSixBlackNamesAndSaysWhyInTheFortunesPlace)
{
    Board board(0, 0);
    ASSERT_EQ(board.race.chosenRacer, 0);
    const int racerAtPlace[] = {2, 4, 6, 1, 3, 5};  // seed 0: places 4, 1, 5, 2, 6, 3
    for (int place = 1; place <= 6; ++place)
        EXPECT_EQ(board.Ink(Row(place), Black), ExpectedInk(Name(racerAtPlace[place - 1]), 200, 26 + 16 * place))
            << "place " << place;
    EXPECT_TRUE(board.Ink(QRect(0, 40, 740, 100), Red).isEmpty());
    EXPECT_TRUE(board.Ink(QRect(0, 0, 790, 142), DarkRed).isEmpty());
    EXPECT_EQ(board.Ink(QRect(0, 142, 790, 16), DarkRed), ExpectedInk(NoChoiceLine, 200, 142));

    Board chosen(0, 2);
    EXPECT_EQ(chosen.Ink(QRect(0, 142, 790, 16), DarkRed), ExpectedInk(FortuneTable[0], 200, 142));
}

// Rows follow the place, not the racer number: seeded 1, racer 4 wins.
TEST(ResultBoard, RowFollowsThePlaceWhateverTheRacer)
{
    Board board(1, 1);
    ASSERT_EQ(board.race.racers[3].place, 1);
    EXPECT_EQ(board.Ink(Row(1), Black), ExpectedInk(Name(4), 200, 42));
    EXPECT_EQ(board.Ink(Row(6), Red), ExpectedInk(Name(1), 200, 122));
}

// The tick that ends the race shows no car: the board stands on the bare track.
TEST(ResultBoard, FinalFrameShowsNoCar)
{
    Board board(0, 2);
    const QImage track = Picture(130);
    EXPECT_EQ(board.surface.image.copy(0, 0, 30, 180), track.copy(0, 0, 30, 180));
}
