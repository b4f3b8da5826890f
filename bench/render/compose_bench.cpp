// ComposeFrame over grown cities at 1920x1080 and 3840x2160 for each zoom: a full redraw (what
// a zoning step and the end of a disaster cost), and the dirty areas of typical steps
// replayed, also without passing over rows and columns outside the clip, side by side.
#include <benchmark/benchmark.h>

#include <vector>

#include "shell/city_step.h"
#include "shell/startup.h"
#include "assets/sprite_table.h"
#include "bench_sprites.h"
#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "growth/development.h"
#include "render/compose.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"

namespace gw {
namespace {

struct GrownCity {
    int Width = 0, Height = 0, Zoom = -1;
    // The change tracking of steps that composed: with a dirty area, and zoning steps, which
    // leave the DirtyRect empty and so redraw every cell.
    std::vector<ChangeTracking> Steps;
    int ZoningSteps = 0;
};

GrownCity city;

// Grows the city without frame buffers (nothing is composed while it grows), then makes the
// buffers, draws the whole frame and records the dirty areas of the steps that follow.
void Grow(int width, int height, int zoom) {
    if (city.Width == width && city.Height == height && city.Zoom == zoom) return;
    static bool spritesLoaded = false;
    if (!spritesLoaded) spritesLoaded = LoadBenchSprites();
    FreeFrameBuffers();
    FreeGrid();
    DialogSettingsState settings;
    SetDefaultSettings(settings);
    settings.Zoom = zoom;
    settings.Disaster = 0;
    settings.HideDesktop = 1;
    // The sprites are the benchmark's own, loaded once; the buffers come after the growth.
    StartUp({.Seed = 12345, .NewCity = true, .Settings = &settings, .Width = width, .Height = height});
    long long steps = 4000 + Grid.CellCount / 8;
    for (long long i = 0; i < steps; ++i) RunCityStep();
    CreateFrameBuffers(width, height, !ActiveSettings.HideDesktop);
    ClearToBackground({0, 0, 0, 0});
    Changes = {{0, 0, 0, 0}, true, true};
    ComposeCurrentFrame();
    city = {width, height, zoom, {}};
    for (int i = 0; i < 2000 && city.Steps.size() < 400; ++i) {
        bool changed = RunCityStep();
        if (!IsRectEmpty(Changes.DirtyRect))
            city.Steps.push_back(Changes);
        else if (changed)
            ++city.ZoningSteps;
    }
}

void ComposeBench(benchmark::State& state, bool fullRedraw, bool skipRows) {
    Grow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    std::size_t next = 0;
    for (auto _ : state) {
        if (fullRedraw)
            Changes = {{0, 0, 0, 0}, true, true};
        else
            Changes = city.Steps[next++ % city.Steps.size()];
        skipRows ? ComposeCurrentFrame() : ComposeFrameUnskipped(FrameViewOf(Buffers), BackgroundViewOf(Buffers), Changes);
    }
    int built = 0;
    for (int i = 0; i < Grid.CellCount; ++i) built += Grid.FlagPlane[i] != 0;
    state.counters["cells"] = Grid.CellCount;
    state.counters["drawn_cells"] = built;
    state.counters["zoning_steps"] = city.ZoningSteps;
    state.counters["dirty_steps"] = static_cast<double>(city.Steps.size());
}

void BM_ComposeFullRedraw(benchmark::State& state) { ComposeBench(state, true, true); }
void BM_ComposeTypicalStep(benchmark::State& state) { ComposeBench(state, false, true); }
void BM_ComposeTypicalStepVisitingEveryCell(benchmark::State& state) { ComposeBench(state, false, false); }

#define GRIDWITCH_SIZES ArgsProduct({{1920}, {1080}, {0, 1, 2}})->ArgsProduct({{3840}, {2160}, {0, 1, 2}})
BENCHMARK(BM_ComposeFullRedraw)->GRIDWITCH_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeTypicalStep)->GRIDWITCH_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeTypicalStepVisitingEveryCell)->GRIDWITCH_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gw
