// CityStep over a grown city, without composition (no frame buffers and no sprites), as time per
// step and as a share of the default 25 ms step interval.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "growth/development.h"
#include "settings/settings.h"
#include "shell/startup.h"

namespace gw {
namespace {

constexpr double DefaultIntervalMs = 25.0;

// Grows a city with roads, zones, buildings and one fire, so that the measured steps run over
// a full grid rather than an empty one.
void GrowCity(int width, int height, int zoom) {
    FreeGrid();
    DialogSettingsState settings;
    SetDefaultSettings(settings);
    settings.Zoom = zoom;
    StartUp({.Seed = 12345, .NewCity = true, .Settings = &settings, .Width = width, .Height = height});
    long long cells = Grid.CellCount;
    long long steps = 4000 + cells / 8;
    bool fired = false;
    for (long long i = 0; i < steps; ++i) {
        CityStep();
        if (!fired && i > steps / 2 && Scheduler.StepPhase == Phase::Landmarks) {
            for (uint32_t seed = 1;; ++seed) {
                SeedRandom(seed);
                if (Draw() % 48 == 0 && (Draw() & 31) != 0) {
                    SeedRandom(seed);
                    break;
                }
            }
            Scheduler.StepPhase = Phase::Development;
            Scheduler.StepBudget = 0;
            fired = true;
        }
    }
}

void CityStepBench(benchmark::State& state) {
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    int zoom = static_cast<int>(state.range(2));
    GrowCity(width, height, zoom);
    double total = 0, worst = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CityStep());
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    int built = 0;
    for (int i = 0; i < Grid.CellCount; ++i) built += Grid.TilePlane[i] != 0;
    state.counters["cells"] = Grid.CellCount;
    state.counters["built_cells"] = built;
    state.counters["mean_pct_of_25ms"] = 100.0 * total / state.iterations() / DefaultIntervalMs;
    state.counters["worst_pct_of_25ms"] = 100.0 * worst / DefaultIntervalMs;
    FreeGrid();
}

BENCHMARK(CityStepBench)
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->ArgsProduct({{3840}, {2160}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000);

}  // namespace
}  // namespace gw

BENCHMARK_MAIN();
