/*
 * Replays races from known seeds and compares them with worked results: tick counts, places and,
 * for seed 0, the number of draws. RunRace plays a race through and gathers these figures, while
 * the test of simultaneous finishes steps by hand to stop at chosen ticks. The last test ticks a
 * finished race once more to show that the end state is stable.
 */
#include <gtest/gtest.h>

#include <array>

#include "race/Race.h"

namespace {

// ticks includes the tick that ends the race, and places[k] is the place of racer k + 1.
struct RaceRun {
    int ticks = 0;
    int draws = 0;
    std::array<int, RacerCount> places{};
    RaceState state;
};

// Runs a race from the initial state to its end; one draw is taken for each
// racer that is unsettled when its turn comes.
RaceRun RunRace(std::uint32_t seed, int clickY = 12)
{
    RaceRun run;
    RaceRandom random;
    StartClick(run.state, random, 0, clickY, seed);
    bool over = false;
    while (!over) {
        // Counted before Tick, which may settle a racer in the same tick that it draws; counting
        // afterwards would miss that last draw.
        for (const RacerState& r : run.state.racers)
            run.draws += r.settled == 0 ? 1 : 0;
        over = Tick(run.state, random);
        ++run.ticks;
    }
    for (int k = 0; k < RacerCount; ++k)
        run.places[static_cast<std::size_t>(k)] = run.state.racers[static_cast<std::size_t>(k)].place;
    return run;
}

}  // namespace

TEST(WorkedRaces, SeedZeroEndsInTick182After940Draws)
{
    const RaceRun run = RunRace(0);
    EXPECT_EQ(run.ticks, 182);
    EXPECT_EQ(run.draws, 940);
    // Read by racer: racer 2 wins, then come 4, 6, 1 and 3, with racer 5 last.
    EXPECT_EQ(run.places, (std::array<int, RacerCount>{4, 1, 5, 2, 6, 3}));
    for (const RacerState& r : run.state.racers) {
        EXPECT_EQ(r.position, -25.0f);
        EXPECT_EQ(r.settled, 1);
        EXPECT_EQ(r.speed, 0);
    }
}

TEST(WorkedRaces, SeedOneEndsInTick188)
{
    const RaceRun run = RunRace(1);
    EXPECT_EQ(run.ticks, 188);
    EXPECT_EQ(run.places, (std::array<int, RacerCount>{6, 2, 5, 1, 3, 4}));
}

// Simultaneous finishers are placed in racer order, however far past the
// line each one is.
TEST(WorkedRaces, SeedZeroSimultaneousFinishesTakePlacesInRacerOrder)
{
    RaceState race;
    RaceRandom random;
    StartClick(race, random, 0, 12, 0);
    for (int tick = 1; tick < 166; ++tick)
        Tick(race, random);
    // After 165 ticks racer 4 stands at 787 and racer 6 at 790, which is not yet past the line.
    // The next step of 5 takes both over it, and racer 4 gets the better place although racer 6 is
    // further ahead.
    EXPECT_EQ(race.racers[3].position + 5.0f, 792.0f);
    EXPECT_EQ(race.racers[5].position + 5.0f, 795.0f);
    Tick(race, random);  // tick 166
    EXPECT_EQ(race.racers[3].place, 2);
    EXPECT_EQ(race.racers[5].place, 3);

    for (int tick = 167; tick < 172; ++tick)
        Tick(race, random);
    EXPECT_EQ(race.racers[0].place, 0);
    EXPECT_EQ(race.racers[2].place, 0);
    Tick(race, random);  // tick 172
    EXPECT_EQ(race.racers[0].place, 4);
    EXPECT_EQ(race.racers[2].place, 5);
}

TEST(WorkedRaces, TickAfterTheEndChangesNothingAndStillReportsTheEnd)
{
    // Row 100 chooses racer 4, whose number must survive the extra tick.
    RaceRun run = RunRace(0, 100);
    RaceRandom random;
    random.Seed(123);
    const RaceState before = run.state;
    EXPECT_TRUE(Tick(run.state, random));
    EXPECT_EQ(run.state.finishedCount, before.finishedCount);
    EXPECT_EQ(run.state.chosenRacer, 4);
    for (int k = 0; k < RacerCount; ++k) {
        EXPECT_EQ(run.state.racers[static_cast<std::size_t>(k)].place,
                  before.racers[static_cast<std::size_t>(k)].place);
        EXPECT_EQ(run.state.racers[static_cast<std::size_t>(k)].position, -25.0f);
    }
}
