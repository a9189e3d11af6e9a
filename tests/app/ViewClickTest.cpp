#include <gtest/gtest.h>

#include <QPoint>

#include "SceneReference.h"
#include "ViewFixture.h"

namespace {

struct OutsidePoint {
    const char* what;
    int x, y;
};

// Points of the view that are not in the start strip, and one on its sunken
// edge, left of the client area, beside racer 2's car.
const OutsidePoint OutsidePoints[] = {
    {"right of the strip", 25, 50},
    {"on the strip's top row", 5, 10},
    {"on the strip's bottom row", 5, 170},
    {"in the middle of the track", 400, 100},
    {"below the track", 5, 200},
    {"on the view's left edge", -1, 50},
};

using ViewClicks = ViewFixture;

}  // namespace

// Guards against clicks outside the strip that start or redraw anything, and
// against a press on the border reaching the view as a press at a negative x.
TEST_F(ViewClicks, ClickOutsideTheStripChangesNothingWhenIdle)
{
    const QImage before = H().Surface().copy();
    for (const OutsidePoint& p : OutsidePoints) {
        SCOPED_TRACE(p.what);
        H().ClickInWindow(H().ViewPointInWindow(p.x, p.y));
        AppHarness::Settle();
        EXPECT_EQ(H().ViewTimer(1), 0);
        EXPECT_EQ(Race().chosenRacer, 0);
        EXPECT_EQ(Positions(Race()), Positions(RaceState{}));
        EXPECT_EQ(DifferingPixels(H().Surface(), before, before.rect()), 0);
    }
}

// Guards against clicks outside the strip that stop, reset or reseed a race.
TEST_F(ViewClicks, ClickOutsideTheStripLeavesARunningRaceAlone)
{
    H().Click(StripX, LaneY(2));
    ASSERT_TRUE(RunUntilAllPast(100));
    for (const OutsidePoint& p : OutsidePoints) {
        SCOPED_TRACE(p.what);
        const auto before = Positions(Race());
        H().ClickInWindow(H().ViewPointInWindow(p.x, p.y));
        EXPECT_NE(H().ViewTimer(1), 0) << "the timer was stopped";
        EXPECT_EQ(Race().chosenRacer, 2);
        const auto after = Positions(Race());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_GE(after[i], before[i]) << "racer " << i + 1 << " was sent back";
    }
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(Places(), PlacesSeed0) << "the race was disturbed";
}

// Guards against a click during a race that only reseeds (racers keep their
// positions and places, and the race may never end) or is ignored.
TEST_F(ViewClicks, ClickInTheStripDuringARaceStartsAFreshRace)
{
    H().Click(StripX, LaneY(2));
    ASSERT_TRUE(RunUntilAllPast(300));

    m_seconds = 1;
    H().Click(StripX, LaneY(5));
    EXPECT_NE(H().ViewTimer(1), 0);
    EXPECT_EQ(Race().chosenRacer, 5);
    EXPECT_EQ(Race().finishedCount, 0);
    for (const RacerState& r : Race().racers) {
        EXPECT_LE(r.position, 10.0f) << "a racer kept its position";
        EXPECT_EQ(r.settled, 0);
        EXPECT_EQ(r.place, 0);
    }
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(Places(), PlacesSeed1);
}

// Guards against a click after the race that leaves the parked racers parked,
// with a timer that then runs for ever over an empty track.
TEST_F(ViewClicks, ClickInTheStripAfterARaceStartsAFreshRace)
{
    H().Click(StripX, LaneY(2));
    ASSERT_TRUE(RunToTheEnd());
    ASSERT_EQ(Places(), PlacesSeed0);

    m_seconds = 1;
    H().Click(StripX, LaneY(3));
    EXPECT_NE(H().ViewTimer(1), 0);
    ASSERT_TRUE(RunToTheEnd()) << "the second race never ended";
    EXPECT_EQ(Places(), PlacesSeed1);
    EXPECT_EQ(Race().chosenRacer, 3);
}

// Guards against the second press of a double click starting the race again
// (as a press, or as a double click the view would treat as one).
TEST_F(ViewClicks, DoubleClickStartsOneRace)
{
    H().DoubleClick(StripX, LaneY(2));
    EXPECT_EQ(m_clockReads, 1) << "the view handled more than one press";
    EXPECT_NE(H().ViewTimer(1), 0);
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(Places(), PlacesSeed0);
}

// Guards against double-click detection that swallows an ordinary second click.
TEST_F(ViewClicks, SeparateClicksAreEachAPress)
{
    H().Click(StripX, LaneY(2));
    H().Click(StripX, LaneY(2));
    EXPECT_EQ(m_clockReads, 2);
}
