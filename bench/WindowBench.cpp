// The race in its window on a real X server: its pace (the intervals between
// the view's ticks and between the paints that present them, over whole
// races; goal: median 10 ms, 99th percentile at most 12 ms), and its resident
// memory over 1,000 races in one process (goal: flat after the first hundred).
// The racing CPU against a naive Qt program and the idle program are measured
// from outside, by bench/race_measure.
//
// Run it under an X server, e.g. through bench/measure-race, which starts one.
// Options of its own: --races=N a run (default 10); --gaps=FILE writes every
// tick interval of every race to FILE (which, race, tick, interval ms, paints
// since the tick before), to see where the slow ticks of a race fall;
// --memory-races=N races for the memory figure (default 1000).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "Intervals.h"
#include "ProgramWindow.h"
#include "app/ProgramRace.h"
#include "platform/Clock.h"
#include "tests/support/PrivateHome.h"

namespace {

int g_races = 10;
std::ofstream g_gaps;

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int g_memoryRaces = 1000;

struct RacingFigures {
    std::vector<double> tickGaps;   // ms
    std::vector<double> paintGaps;  // ms
    std::size_t ticks = 0;
    double cpu = 0;  // s, this process
};

RacingFigures g_program;
// Resident memory after every hundredth race of the long run, in kB.
std::vector<long> g_residentKb;
// The chosen racer's places in the first hundred races: each is a fortune
// drawn, so memory after race 100 has seen every text the board shows.
std::array<bool, RacerCount> g_placesSeen{};

void NoteChosenRacersPlace()
{
    const RaceState& race = TheRaceState();
    if (race.chosenRacer < 1 || race.chosenRacer > RacerCount)
        return;
    const int place = race.racers[static_cast<std::size_t>(race.chosenRacer - 1)].place;
    if (place >= 1 && place <= RacerCount)
        g_placesSeen[static_cast<std::size_t>(place - 1)] = true;
}

long ResidentKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Made once, on first use, and gone before the application object.
std::unique_ptr<ProgramWindow> g_window;

ProgramWindow& Program()
{
    if (!g_window)
        g_window = std::make_unique<ProgramWindow>();
    return *g_window;
}

void WriteGaps(const char* which, const std::vector<long long>& ticks,
               const std::vector<long long>& paints)
{
    static int races = 0;
    if (!g_gaps.is_open())
        return;
    ++races;
    std::size_t paint = 0;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        int painted = 0;
        for (; paint < paints.size() && paints[paint] < ticks[i]; ++paint)
            painted += paints[paint] >= ticks[i - 1];
        g_gaps << which << ' ' << races << ' ' << i << ' '
               << static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6 << ' ' << painted << '\n';
    }
}

// Adds one race to this run's figures and to the whole program's.
void Record(const char* which, RacingFigures& run, RacingFigures& all,
            const std::vector<long long>& ticks, const std::vector<long long>& paints, double cpu)
{
    WriteGaps(which, ticks, paints);
    for (RacingFigures* f : {&run, &all}) {
        AppendIntervals(ticks, f->tickGaps);
        AppendIntervals(paints, f->paintGaps);
        f->ticks += ticks.size();
        f->cpu += cpu;
    }
}

void SetCounters(benchmark::State& state, const RacingFigures& run)
{
    state.counters["ticks"] = static_cast<double>(run.ticks);
    state.counters["cpu_us_per_tick"] =
        run.ticks ? run.cpu * 1e6 / static_cast<double>(run.ticks) : 0;
    state.counters["median_tick_ms"] = Summarise(run.tickGaps).median;
}

void BM_ProgramRace(benchmark::State& state)
{
    AfxSetClock([] { return 0; });  // the same race every time: 182 ticks
    ProgramWindow& window = Program();
    RacingFigures run;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        window.RunRace();
        Record("program", run, g_program, window.m_tickTimes, window.m_paintTimes,
               ProcessCpuSeconds() - cpu0);
    }
    SetCounters(state, run);
    AfxSetClock(nullptr);
}

void BM_ThousandRaces(benchmark::State& state)
{
    ProgramWindow& window = Program();
    // A race's seed is the second it starts in, and these races take a few
    // milliseconds each: on the real clock a whole run would be a handful of
    // seeds, and a fortune first drawn after race 100 (its glyphs read from
    // the font file then) would look like growth. One second a race, as
    // anybody racing by hand gets.
    const std::int64_t start = AfxCurrentTime();
    int race = 0;
    AfxSetClock([&] { return start + race; });
    for (auto _ : state) {
        g_residentKb.clear();
        g_placesSeen.fill(false);
        for (race = 1; race <= g_memoryRaces; ++race) {
            window.RunRaceWithoutWaiting();
            if (race <= 100)
                NoteChosenRacersPlace();
            if (race % 100 == 0)
                g_residentKb.push_back(ResidentKb());
        }
    }
    AfxSetClock(nullptr);
    if (!g_residentKb.empty()) {
        state.counters["rss_kb_100"] = static_cast<double>(g_residentKb.front());
        state.counters["rss_kb_last"] = static_cast<double>(g_residentKb.back());
    }
}

void PrintPace(const char* what, const RacingFigures& f)
{
    const IntervalSummary ticks = Summarise(f.tickGaps);
    const IntervalSummary paints = Summarise(f.paintGaps);
    std::printf("%-12s tick interval  mean %6.2f  median %6.2f  p99 %6.2f  max %6.2f ms  (%zu)\n",
                what, ticks.mean, ticks.median, ticks.p99, ticks.max, ticks.count);
    if (paints.count)
        std::printf("%-12s paint interval mean %6.2f  median %6.2f  p99 %6.2f  max %6.2f ms  (%zu)\n",
                    what, paints.mean, paints.median, paints.p99, paints.max, paints.count);
}

double PerTick(double seconds, std::size_t ticks)
{
    return ticks ? seconds * 1e6 / static_cast<double>(ticks) : 0;
}

void PrintSummary()
{
    std::printf("\n--- the race in its window under X ---\n");
    PrintPace("program", g_program);
    const IntervalSummary pace = Summarise(g_program.tickGaps);
    std::printf("pace goal (median 10 ms, p99 <= 12 ms): %s\n",
                pace.count && pace.median >= 9.5 && pace.median <= 10.5 && pace.p99 <= 12
                    ? "met"
                    : "MISSED");
    std::printf("CPU per tick in this process, for reference: %.1f us\n",
                PerTick(g_program.cpu, g_program.ticks));
    if (!g_residentKb.empty()) {
        // Flat: after the first hundred races, no reading more than 1% (or
        // 256 kB, whichever is more) above the reading after the hundredth.
        const long first = g_residentKb.front();
        const long highest = *std::max_element(g_residentKb.begin(), g_residentKb.end());
        const long allowed = std::max(256L, first / 100);
        std::printf("resident memory over %zu00 races: after 100 %ld kB, highest after %ld kB, "
                    "last %ld kB, growth %ld kB (goal: flat, at most %ld kB: %s)\n",
                    g_residentKb.size(), first, highest, g_residentKb.back(), highest - first,
                    allowed, highest - first <= allowed ? "met" : "MISSED");
        std::printf("the chosen racer's places in the first 100 races: %td of %d\n",
                    std::count(g_placesSeen.begin(), g_placesSeen.end(), true), RacerCount);
        std::printf("resident memory every 100 races (kB):");
        for (const long kb : g_residentKb)
            std::printf(" %ld", kb);
        std::printf("\n");
    }
}

// Takes this program's own options out of argv.
void ReadOwnOptions(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--races=", 0) == 0)
            g_races = std::max(1, std::atoi(argv[i] + 8));
        else if (arg.rfind("--memory-races=", 0) == 0)
            g_memoryRaces = std::max(100, std::atoi(argv[i] + 15));
        else if (arg.rfind("--gaps=", 0) == 0)
            g_gaps.open(argv[i] + 7);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv)
{
    ReadOwnOptions(argc, argv);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "window_bench: needs an X server; run bench/measure-race\n");
        return 1;
    }
    // The program's settings go to a folder of its own, never the user's.
    const PrivateHome home;
    home.UseInThisProcess();

    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_ProgramRace", BM_ProgramRace)
        ->Iterations(g_races)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_ThousandRaces", BM_ThousandRaces)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    PrintSummary();
    std::fflush(stdout);
    return 0;
}
