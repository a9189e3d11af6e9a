// One tick and one whole race, with a count of heap allocations per iteration
// (a tick must allocate nothing).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "race/Race.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

static void BM_Tick(benchmark::State& state)
{
    RaceState race;
    RaceRandom random;
    StartClick(race, random, 0, 12, 0);
    int ticks = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (Tick(race, random) || ++ticks > 150) {
            state.PauseTiming();
            StartClick(race, random, 0, 12, static_cast<std::uint32_t>(ticks));
            ticks = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(race);
    }
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tick);

static void BM_WholeRace(benchmark::State& state)
{
    std::uint32_t seed = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        RaceState race;
        RaceRandom random;
        StartClick(race, random, 0, 12, seed++);
        while (!Tick(race, random)) {
        }
        benchmark::DoNotOptimize(race);
    }
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRace);

BENCHMARK_MAIN();
