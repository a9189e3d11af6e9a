// One tick and one whole race, with a count of heap allocations per iteration
// (a tick must allocate nothing).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "race/Race.h"

// One race lives on across iterations, so each pass times a single Tick; restarts happen off the
// clock.
static void BM_Tick(benchmark::State& state)
{
    RaceState race;
    RaceRandom random;
    StartClick(race, random, 0, 12, 0);
    int ticks = 0;
    const long before = AllocationCount();
    for (auto _ : state) {
        // A finishing Tick skips the increment: a race ending on its 120th call restarts with seed
        // 119, one cut off here with 151.
        if (Tick(race, random) || ++ticks > 150) {
            state.PauseTiming();
            StartClick(race, random, 0, 12, static_cast<std::uint32_t>(ticks));
            ticks = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(race);
    }
    // Restarts count here too, as pausing stops only the timing; one allocation in 1000 iterations
    // shows as 0.001.
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tick);

static void BM_WholeRace(benchmark::State& state)
{
    std::uint32_t seed = 0;
    const long before = AllocationCount();
    for (auto _ : state) {
        RaceState race;
        RaceRandom random;
        // The start is timed with the race, and each iteration takes the next seed.
        StartClick(race, random, 0, 12, seed++);
        while (!Tick(race, random)) {
        }
        benchmark::DoNotOptimize(race);
    }
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRace);

BENCHMARK_MAIN();
