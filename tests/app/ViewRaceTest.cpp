#include <gtest/gtest.h>

#include "AppHarness.h"
#include "app/ProgramRace.h"
#include "platform/Clock.h"

// A click in lane 2 races the cars to the end and leaves the board on screen.
TEST(ViewRace, ClickInLaneTwoRunsTheRaceToTheBoard)
{
    AfxSetClock([] { return 0; });
    AppHarness h;
    ASSERT_NE(h.View(), nullptr);
    EXPECT_EQ(h.Pixel(2, 50), 0xFFFFFFu) << "racer 2's white car at the start";

    h.Click(5, 50);
    ASSERT_TRUE(AppHarness::WaitFor([] { return TheRaceState().finishedCount >= 6; }));
    AppHarness::Settle();
    EXPECT_EQ(TheRaceState().chosenRacer, 2);
    // Racer 2 wins the race seeded with 0: its red name heads the board.
    bool redInFirstRow = false;
    for (int x = 200; x < 300; ++x)
        for (int y = 42; y < 58; ++y)
            redInFirstRow = redInFirstRow || h.Pixel(x, y) == 0xFF0000u;
    EXPECT_TRUE(redInFirstRow);
    AfxSetClock(nullptr);
}
