// One race tick's work (the race step and its frame: seven picture loads, a
// memory context and seven opaque copies onto a 790 x 180 32-bit surface) and
// one idle paint, each against copying one 790 x 180 32-bit frame with memcpy
// in the same run. The tick is measured twice: as the window does it, on a
// surface that knows which picture it already holds (so the track's copy
// restores only the squares the cars left) and with a fresh window context
// each tick that works out the area to present; and as the whole frame, the
// track copied in full every tick. The goal for the window's tick is at most
// 1.5 times the memcpy.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QRegion>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/drawing/PictureOnSurface.h"
#include "race/Race.h"
#include "scene/IdleScene.h"
#include "scene/Layout.h"
#include "scene/PictureIds.h"
#include "scene/RaceFrame.h"

namespace {

constexpr int FrameWidth = SceneLayout::TrackWidth;
constexpr int FrameHeight = SceneLayout::TrackHeight;
const char* const Baseline = "BM_FrameMemcpy";

// A figure of copies that copied nothing would flatter: the pictures must be there.
bool PicturesMissing(benchmark::State& state)
{
    CBitmap track;
    if (track.LoadBitmap(IDB_TRACK))
        return false;
    state.SkipWithError("the program's pictures are missing");
    return true;
}

// Races one after another, a tick at a time; a new race every ~180 ticks
// costs next to nothing beside a frame.
struct EndlessRace {
    RaceState race;
    RaceRandom random;
    std::uint32_t seed = 0;
    EndlessRace() { StartClick(race, random, 0, 24, seed); }
    void Step()
    {
        if (Tick(race, random))
            StartClick(race, random, 0, 24, ++seed);
    }
};

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<std::uint32_t> from(FrameWidth * FrameHeight, 0xFF808080u);
    std::vector<std::uint32_t> to(FrameWidth * FrameHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

// The window's path: a device context made for each tick on the window's
// surface and its picture record, and the area it presents.
void BM_RaceTick(benchmark::State& state)
{
    if (PicturesMissing(state))
        return;
    QImage surface(FrameWidth, FrameHeight, QImage::Format_RGB32);
    PictureOnSurface held;
    EndlessRace races;
    for (auto _ : state) {
        races.Step();
        CDC windowDC;
        windowDC.AttachSurface(&surface, nullptr, &held);
        {
            ScenePictures pictures(windowDC);
            DrawRaceFrame(windowDC, pictures, races.race);
        }
        QRegion presented = windowDC.TouchedRegion();
        benchmark::DoNotOptimize(presented);
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaceTick)->Unit(benchmark::kMicrosecond);

// The whole frame: the same drawing on a surface that remembers nothing.
void BM_RaceTickWholeFrame(benchmark::State& state)
{
    if (PicturesMissing(state))
        return;
    QImage surface(FrameWidth, FrameHeight, QImage::Format_RGB32);
    CDC windowDC;
    windowDC.AttachSurface(&surface, nullptr);
    EndlessRace races;
    for (auto _ : state) {
        races.Step();
        ScenePictures pictures(windowDC);
        DrawRaceFrame(windowDC, pictures, races.race);
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaceTickWholeFrame)->Unit(benchmark::kMicrosecond);

void BM_IdlePaint(benchmark::State& state)
{
    if (PicturesMissing(state))
        return;
    QImage surface(FrameWidth, FrameHeight, QImage::Format_RGB32);
    CDC paintDC;
    paintDC.AttachSurface(&surface, nullptr);
    for (auto _ : state) {
        DrawIdleScene(paintDC);
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IdlePaint)->Unit(benchmark::kMicrosecond);

// Prints each benchmark's time as a multiple of the memcpy baseline's, the
// medians' when the benchmarks are repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; without, its one run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[name] = run.GetAdjustedRealTime();
                m_medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !m_medians.count(name)) {
                m_times[name] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto baseline = m_times.find(Baseline);
        if (baseline == m_times.end() || baseline->second <= 0)
            return;
        for (const auto& [name, time] : m_times) {
            if (name != Baseline)
                GetOutputStream() << name << " / " << Baseline << " = " << time / baseline->second
                                  << "\n";
        }
    }

private:
    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);  // the idle paint draws text
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
