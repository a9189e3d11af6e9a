// The race in its window on a real X server: its pace (the intervals between
// the view's ticks and between the paints that present them, over whole
// races), the process's CPU time per tick against a naive Qt port of the same
// picture in the same run on the same server (goal: at most 0.8 of it), and
// what the program does while idle after a race (goal: no timer, no wake-ups).
//
// Run it under an X server, e.g. through bench/measure-race, which starts one.
// Options of its own: --races=N a run (default 10); --xserver-pid=PID adds the X
// server's CPU time per tick, read from /proc; --gaps=FILE writes every tick
// interval of every race to FILE (which, race, tick, interval ms, paints
// since the tick before), to see where the slow ticks of a race fall.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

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
#include "NaivePortWindow.h"
#include "ProgramWindow.h"
#include "app/ProgramRace.h"
#include "platform/Clock.h"
#include "tests/support/PrivateHome.h"

namespace {

int g_races = 10;
long g_xserverPid = 0;
std::ofstream g_gaps;

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// User and system time of another process, from /proc/PID/stat.
double OtherProcessCpuSeconds(long pid)
{
    if (pid <= 0)
        return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct RacingFigures {
    std::vector<double> tickGaps;   // ms
    std::vector<double> paintGaps;  // ms
    std::size_t ticks = 0;
    double cpu = 0;      // s, this process
    double xserver = 0;  // s, the X server
};

RacingFigures g_program;
RacingFigures g_naive;
long g_idleWakeUps = 0;
int g_idleEvents = 0;
std::size_t g_idleTicks = 0;
double g_idleCpu = 0;
double g_idleSeconds = 0;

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
            const std::vector<long long>& ticks, const std::vector<long long>& paints, double cpu,
            double xserver)
{
    WriteGaps(which, ticks, paints);
    for (RacingFigures* f : {&run, &all}) {
        AppendIntervals(ticks, f->tickGaps);
        AppendIntervals(paints, f->paintGaps);
        f->ticks += ticks.size();
        f->cpu += cpu;
        f->xserver += xserver;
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
        const double x0 = OtherProcessCpuSeconds(g_xserverPid);
        window.RunRace();
        Record("program", run, g_program, window.m_tickTimes, window.m_paintTimes,
               ProcessCpuSeconds() - cpu0, OtherProcessCpuSeconds(g_xserverPid) - x0);
    }
    SetCounters(state, run);
    AfxSetClock(nullptr);
}

void BM_NaivePortRace(benchmark::State& state)
{
    Program();  // present, as in the program's run, but idle
    NaivePortWindow window;
    window.show();
    window.activateWindow();
    static_cast<void>(QTest::qWaitForWindowExposed(&window));
    RacingFigures run;
    for (auto _ : state) {
        window.m_tickTimes.clear();
        window.m_paintTimes.clear();
        const double cpu0 = ProcessCpuSeconds();
        const double x0 = OtherProcessCpuSeconds(g_xserverPid);
        window.RunFrames(182);
        Record("naive", run, g_naive, window.m_tickTimes, window.m_paintTimes,
               ProcessCpuSeconds() - cpu0, OtherProcessCpuSeconds(g_xserverPid) - x0);
    }
    SetCounters(state, run);
}

void BM_IdleAfterRace(benchmark::State& state)
{
    ProgramWindow& window = Program();
    AfxSetClock([] { return 1; });
    window.RunRace();
    AfxSetClock(nullptr);
    // The race's last replies from the server arrive in its first moments.
    window.RunIdle(200);
    long wakeUps = 0;
    int events = 0;
    std::size_t ticks = 0;
    for (auto _ : state) {
        window.m_tickTimes.clear();
        const double cpu0 = ProcessCpuSeconds();
        const ProgramWindow::Idle idle = window.RunIdle(1000);
        wakeUps += idle.wakeUps;
        events += idle.events;
        g_idleCpu += ProcessCpuSeconds() - cpu0;
        ticks += window.m_tickTimes.size();
        g_idleSeconds += 1;
    }
    g_idleWakeUps += wakeUps;
    g_idleEvents += events;
    g_idleTicks += ticks;
    state.counters["wake_ups"] = static_cast<double>(wakeUps);
    state.counters["events"] = events;
    state.counters["ticks"] = static_cast<double>(ticks);
}

void PrintPace(const char* what, const RacingFigures& f)
{
    const IntervalSummary ticks = Summarise(f.tickGaps);
    const IntervalSummary paints = Summarise(f.paintGaps);
    std::printf("%-12s tick interval  mean %6.2f  median %6.2f  p99 %6.2f  max %6.2f ms  (%zu)\n",
                what, ticks.mean, ticks.median, ticks.p99, ticks.max, ticks.count);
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
    PrintPace("naive port", g_naive);
    const IntervalSummary pace = Summarise(g_program.tickGaps);
    std::printf("pace goal (median 10 ms, p99 <= 12 ms): %s\n",
                pace.count && pace.median >= 9.5 && pace.median <= 10.5 && pace.p99 <= 12
                    ? "met"
                    : "MISSED");
    const double program = PerTick(g_program.cpu, g_program.ticks);
    const double naive = PerTick(g_naive.cpu, g_naive.ticks);
    std::printf("CPU per tick: program %.1f us, naive port %.1f us, ratio %.2f (goal <= 0.80: %s)\n",
                program, naive, naive > 0 ? program / naive : 0,
                naive > 0 && program / naive <= 0.8 ? "met" : "MISSED");
    if (g_xserverPid > 0) {
        const double xp = PerTick(g_program.xserver, g_program.ticks);
        const double xn = PerTick(g_naive.xserver, g_naive.ticks);
        std::printf("X server CPU per tick: program %.1f us, naive port %.1f us, ratio %.2f\n", xp,
                    xn, xn > 0 ? xp / xn : 0);
    }
    if (g_idleSeconds > 0)
        std::printf("idle after a race: %zu ticks, %.1f wake-ups/s, %.1f events/s, CPU %.1f us/s "
                    "(goal: no timer, no wake-ups: %s)\n",
                    g_idleTicks, static_cast<double>(g_idleWakeUps) / g_idleSeconds,
                    g_idleEvents / g_idleSeconds, g_idleCpu * 1e6 / g_idleSeconds,
                    g_idleTicks == 0 && g_idleWakeUps == 0 && g_idleEvents == 0 ? "met" : "MISSED");
}

// Takes this program's own options out of argv.
void ReadOwnOptions(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--races=", 0) == 0)
            g_races = std::max(1, std::atoi(argv[i] + 8));
        else if (arg.rfind("--xserver-pid=", 0) == 0)
            g_xserverPid = std::atol(argv[i] + 14);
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
    benchmark::RegisterBenchmark("BM_NaivePortRace", BM_NaivePortRace)
        ->Iterations(g_races)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_IdleAfterRace", BM_IdleAfterRace)
        ->Iterations(2)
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
