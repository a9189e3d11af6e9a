#pragma once

// Test helper: the program started afresh for each test, its race back at the
// start and its clock under the test's control; the clock counts its readings,
// so a test sees how often the view took a seed.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QCoreApplication>

#include "AppHarness.h"
#include "app/CTekRumPalvoView.h"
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
    // Delivers the race's ticks to the view one after another, as its timer
    // would, with the events each tick posts handled in between, until cond
    // holds: these tests are about what the program does with its ticks, not
    // about the timer's pace, which the layer's and the desktop's tests keep.
    // While the race's timer is not running the event loop runs instead.
    bool DriveTicksUntil(const std::function<bool()>& cond, int timeoutMs = 20000)
    {
        // A whole race is 182 ticks; the bound only stops a race that never ends.
        for (int tick = 0; tick < 5000 && !cond(); ++tick) {
            if (m_harness->ViewTimer(CTekRumPalvoView::RaceTimerId) == 0)
                return AppHarness::WaitFor(cond, timeoutMs);
            m_harness->View()->SendMessage(WM_TIMER, CTekRumPalvoView::RaceTimerId);
            QCoreApplication::processEvents();
        }
        return cond();
    }
    // Runs the race until it has ended and its board is presented.
    bool RunToTheEnd()
    {
        const bool over = DriveTicksUntil([this] { return RaceOver(); });
        AppHarness::Settle();
        return over;
    }
    // Runs the race until every racer has gone at least x pixels.
    bool RunUntilAllPast(float x)
    {
        return DriveTicksUntil([x] {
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
