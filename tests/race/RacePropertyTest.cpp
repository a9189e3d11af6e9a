#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "race/Race.h"
#include "race/ResultSelection.h"
#include "race/Roster.h"

namespace {

bool SameRace(const RaceState& a, const RaceState& b)
{
    if (a.finishedCount != b.finishedCount || a.chosenRacer != b.chosenRacer)
        return false;
    for (std::size_t i = 0; i < a.racers.size(); ++i) {
        const RacerState& p = a.racers[i];
        const RacerState& q = b.racers[i];
        if (p.position != q.position || p.speed != q.speed || p.settled != q.settled ||
            p.place != q.place)
            return false;
    }
    return true;
}

// Two generators that will give the same draws from here on.
bool SameDraws(RaceRandom a, RaceRandom b)
{
    for (int i = 0; i < 4; ++i)
        if (a.Next() != b.Next())
            return false;
    return true;
}

// The lane a click row picks, from the table of rows rather than the rule's
// arithmetic: 0 for a boundary row.
int LaneOfRow(int y)
{
    const int firstRows[] = {12, 39, 66, 93, 120, 147};
    for (int k = 1; k <= RacerCount; ++k)
        if (y >= firstRows[k - 1] && y <= firstRows[k - 1] + 25)
            return k;
    return 0;
}

std::string Invariants(const RaceState& r)
{
    if (r.chosenRacer < 0 || r.chosenRacer > RacerCount)
        return "chosen racer out of range";
    std::set<int> places;
    for (const RacerState& s : r.racers) {
        if (s.place != 0) {
            places.insert(s.place);
            if (s.settled != 1 || s.speed != 0 || s.position != -25.0f)
                return "a finished racer is not parked";
        } else if (s.settled == 0 ? s.position > 725.0f || s.speed < 0 || s.speed > 10
                                  : s.position < 726.0f || s.position > 790.0f || s.speed != 5) {
            return "a racer off its stretch";
        }
    }
    if (static_cast<int>(places.size()) != r.finishedCount ||
        (!places.empty() && (*places.begin() != 1 || *places.rbegin() != r.finishedCount)))
        return "places are not 1 to finishedCount";
    return "";
}

}  // namespace

// Many seeded runs of start clicks anywhere (the strip's edges, the lanes'
// boundary rows, far outside the view) between runs of ticks. A click outside
// the strip changes nothing, not even the coming draws; one inside starts a
// fresh race with the lane's racer (a boundary row keeps the choice); a tick
// takes one draw per unsettled racer, moves every racer on by its speed and
// parks those past the line with the next places in racer order; a race left
// alone ends, and its board names the chosen racer's fortune. Guards against
// states that only an unusual mix of clicks and ticks reaches.
TEST(RaceProperty, RandomClicksAndTicksKeepTheRules)
{
    const int columns[] = {-32768, -1, 0, 1, 24, 25, 26, 790, 32767};
    const int rows[] = {-32768, 10, 11, 12, 37, 38, 39, 64, 65, 66, 91, 92, 93,
                        118, 119, 120, 145, 146, 147, 169, 170, 32767};
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        std::mt19937 pick(seed);
        auto below = [&pick](int n) { return static_cast<int>(pick() % static_cast<unsigned>(n)); };
        RaceState race;
        RaceRandom random;
        bool running = false;
        int ticksSinceStart = 0;
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            if (below(3) == 0) {
                const int x = below(2) ? columns[below(std::size(columns))] : below(60) - 20;
                const int y = below(2) ? rows[below(std::size(rows))] : below(200) - 10;
                const RaceState before = race;
                const RaceRandom randomBefore = random;
                const auto clock = static_cast<std::uint32_t>(pick());
                const bool inStrip = x < 25 && y > 10 && y < 170;
                ASSERT_EQ(StartClick(race, random, x, y, clock), inStrip) << x << "," << y;
                if (!inStrip) {
                    ASSERT_TRUE(SameRace(race, before));
                    ASSERT_TRUE(SameDraws(random, randomBefore));
                    continue;
                }
                RaceState fresh;
                fresh.chosenRacer = LaneOfRow(y) != 0 ? LaneOfRow(y) : before.chosenRacer;
                ASSERT_TRUE(SameRace(race, fresh)) << x << "," << y;
                RaceRandom seeded;
                seeded.Seed(clock);
                ASSERT_TRUE(SameDraws(random, seeded));
                running = true;
                ticksSinceStart = 0;
                continue;
            }
            for (int n = 1 + below(80); n > 0 && running; --n) {
                const RaceState before = race;
                RaceRandom expectedDraws = random;
                const bool over = Tick(race, random);
                ++ticksSinceStart;
                int nextPlace = before.finishedCount;
                for (std::size_t i = 0; i < race.racers.size(); ++i) {
                    const RacerState& a = before.racers[i];
                    const RacerState& b = race.racers[i];
                    if (a.settled == 0)
                        expectedDraws.Next();
                    if (a.place != 0) {
                        ASSERT_EQ(b.place, a.place);
                    } else if (b.place != 0) {
                        ASSERT_EQ(b.place, ++nextPlace) << "racer " << i + 1;
                    } else {
                        ASSERT_GE(b.position, a.position) << "racer " << i + 1;
                        ASSERT_LE(b.position, a.position + 10) << "racer " << i + 1;
                    }
                }
                ASSERT_EQ(race.finishedCount, nextPlace);
                ASSERT_TRUE(SameDraws(random, expectedDraws));
                ASSERT_EQ(Invariants(race), "");
                ASSERT_EQ(over, race.finishedCount == RacerCount);
                // A race seldom takes much more than 200 ticks.
                ASSERT_LE(ticksSinceStart, 400) << "the race does not end";
                if (over) {
                    running = false;
                    const RaceState done = race;
                    ASSERT_TRUE(Tick(race, random));
                    ASSERT_TRUE(SameRace(race, done));
                    const ResultSelection board = SelectResult(race);
                    int highlighted = 0;
                    for (const ResultSelection::Row& row : board.rows) {
                        ASSERT_EQ(row.place, race.racers[row.racer - 1].place);
                        highlighted += row.highlighted ? 1 : 0;
                    }
                    ASSERT_EQ(highlighted, race.chosenRacer != 0 ? 1 : 0);
                    ASSERT_EQ(board.fortune,
                              race.chosenRacer != 0
                                  ? FortuneForPlace(race.racers[race.chosenRacer - 1].place)
                                  : std::string_view());
                }
            }
        }
    }
}
