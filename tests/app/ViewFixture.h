#pragma once

// Test helper: the program started afresh for each test, its race back at the
// start and its clock under the test's control; the clock counts its readings,
// so a test sees how often the view took a seed.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "AppHarness.h"
#include "app/ProgramRace.h"
#include "platform/Clock.h"
#include "race/RaceState.h"

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheRaceState() = RaceState{};
        AfxSetClock([this] {
            ++m_clockReads;
            return m_seconds;
        });
        m_harness = std::make_unique<AppHarness>();
        ASSERT_NE(m_harness->View(), nullptr);
    }
    void TearDown() override
    {
        m_harness.reset();
        AfxSetClock(nullptr);
    }

    AppHarness& H() { return *m_harness; }
    static RaceState& Race() { return TheRaceState(); }

    bool RaceOver() const
    {
        return TheRaceState().finishedCount >= 6 && m_harness->ViewTimer(1) == 0;
    }
    // Runs the event loop until the race has ended and its board is presented.
    bool RunToTheEnd()
    {
        const bool over = AppHarness::WaitFor([this] { return RaceOver(); }, 20000);
        AppHarness::Settle();
        return over;
    }
    // Runs the event loop until every racer has gone at least x pixels.
    bool RunUntilAllPast(float x)
    {
        return AppHarness::WaitFor([x] {
            for (const RacerState& r : TheRaceState().racers)
                if (r.position < x)
                    return false;
            return true;
        });
    }

    static std::array<int, 6> Places()
    {
        std::array<int, 6> places{};
        for (std::size_t i = 0; i < places.size(); ++i)
            places[i] = TheRaceState().racers[i].place;
        return places;
    }

    // A click in the start strip on racer k's car.
    static constexpr int StripX = 5;
    static constexpr int LaneY(int k) { return 24 + 27 * (k - 1); }

    // Places of racers 1..6 in the races seeded with 0 and with 1.
    static constexpr std::array<int, 6> PlacesSeed0{4, 1, 5, 2, 6, 3};
    static constexpr std::array<int, 6> PlacesSeed1{6, 2, 5, 1, 3, 4};

    std::int64_t m_seconds = 0;
    int m_clockReads = 0;

private:
    std::unique_ptr<AppHarness> m_harness;
};
