// One colour cycle's presentation and one zoning step (composition and presentation) over grown
// cities at 1920x1080 and 3840x2160 for each zoom, on a private Xvfb: the present presenter
// beside the earlier one (row scans, every cycled pixel, a zoning step redrawn whole).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

#include "assets/colour_cycling.h"
#include "assets/palette.h"
#include "bench/x11/row_scan_present.h"
#include "city/grid.h"
#include "growth/scheduler.h"
#include "platform/x11/x11_window.h"
#include "render/frame_buffers.h"
#include "settings/settings.h"
#include "shell/city_step.h"
#include "shell/saver_parts.h"
#include "shell/startup.h"
#include "tests/x11/xvfb_harness.h"

namespace gw {
namespace {

XvfbServer server;
Display* display = nullptr;

struct Windows {
    X11Window Present{};
    rowscan::RowScanWindow Earlier{};
};
Windows windows;
int grownWidth = 0, grownHeight = 0, grownZoom = -1;

Window MakeWindow(int width, int height) {
    Window id = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display, id);
    XSync(display, False);
    return id;
}

void DropWindows() {
    if (windows.Present.Id) {
        FreeWindowImage(windows.Present);
        XFreeGC(display, windows.Present.Gc);
        XDestroyWindow(display, windows.Present.Id);
    }
    if (windows.Earlier.Id) {
        rowscan::FreeWindowImage(windows.Earlier);
        XFreeGC(display, windows.Earlier.Gc);
        XDestroyWindow(display, windows.Earlier.Id);
    }
    windows.Present.~X11Window();
    new (&windows.Present) X11Window{};
    windows.Earlier = {};
}

template <typename W>
void SetUpWindow(W& w, int width, int height) {
    int screen = DefaultScreen(display);
    w.Drawing = display;
    w.Id = MakeWindow(width, height);
    w.Width = width;
    w.Height = height;
    w.WindowVisual = DefaultVisual(display, screen);
    w.Depth = DefaultDepth(display, screen);
    w.Gc = XCreateGC(display, w.Id, 0, nullptr);
}

PresentColours Colours() {
    PresentColours colours;
    CopyColourTable(colours);
    return colours;
}

void PresentBoth(const PresentArea& area) {
    const PresentColours colours = Colours();
    windows.Present.Events = display;
    PlatformPresentFrame(&windows.Present, FrameViewOf(Buffers), area, colours);
    rowscan::RowScanPresent(windows.Earlier, FrameViewOf(Buffers), area, colours);
}

bool Grow(int width, int height, int zoom) {
    if (!display) {
        if (!StartXvfb(server, 3840, 2160)) return false;
        for (int tries = 0; tries < 50 && !display; ++tries) {
            display = XOpenDisplay(server.Name.c_str());
            if (!display) usleep(100 * 1000);
        }
        if (!display) return false;
    }
    if (grownWidth == width && grownHeight == height && grownZoom == zoom) return true;
    DropWindows();
    FreeFrameBuffers();
    DialogSettingsState settings;
    SetDefaultSettings(settings);
    settings.Zoom = zoom;
    settings.Disaster = 0;
    settings.HideDesktop = 1;
    // The sprites stay from the first city on.
    StartUp({.Seed = 12345, .NewCity = true, .Settings = &settings, .Width = width, .Height = height,
             .Palettes = true, .Sprites = grownZoom < 0});
    // Grown without frame buffers: nothing is composed while it grows.
    long long steps = 4000 + Grid.CellCount / 8;
    for (long long i = 0; i < steps; ++i) RunCityStep();
    CreateFrameBuffers(width, height, false);
    ClearToBackground({0, 0, 0, 0});
    Changes = {{0, 0, 0, 0}, true, true};
    ComposeCurrentFrame();
    SetUpWindow(windows.Present, width, height);
    SetUpWindow(windows.Earlier, width, height);
    PresentBoth({true, {0, 0, 0, 0}});
    grownWidth = width, grownHeight = height, grownZoom = zoom;
    return true;
}

void Present(bool earlier, const PresentArea& area) {
    const PresentColours colours = Colours();
    if (earlier)
        rowscan::RowScanPresent(windows.Earlier, FrameViewOf(Buffers), area, colours);
    else
        PlatformPresentFrame(&windows.Present, FrameViewOf(Buffers), area, colours);
}

void ColourCycle(benchmark::State& state, bool earlier) {
    if (!Grow(state.range(0), state.range(1), state.range(2))) return state.SkipWithError("no Xvfb");
    for (auto _ : state) {
        CycleColours();
        Present(earlier, {false, {0, 0, 0, 0}});
    }
}

// Steps on to the next zoning step, keeping both windows up to date with the steps between.
bool StepToZoning() {
    for (int i = 0; i < 20000; ++i) {
        bool changed = CityStep();
        if (changed && IsRectEmpty(Changes.DirtyRect) && !IsRectEmpty(Changes.ComposeHint)) return true;
        if (StepNeedsComposition(Changes)) ComposeCurrentFrame();
        if (changed) {
            const Rect area = ComposeArea(Changes);
            PresentBoth({IsRectEmpty(area), area});
        }
    }
    return false;
}

void ZoningStep(benchmark::State& state, bool earlier) {
    if (!Grow(state.range(0), state.range(1), state.range(2))) return state.SkipWithError("no Xvfb");
    for (auto _ : state) {
        state.PauseTiming();
        bool found = StepToZoning();
        state.ResumeTiming();
        if (!found) return state.SkipWithError("no zoning step");
        // The earlier way: the step names no area, so the whole frame is redrawn and presented.
        if (earlier) Changes.ComposeHint = {0, 0, 0, 0};
        ComposeCurrentFrame();
        const Rect area = ComposeArea(Changes);
        Present(earlier, {IsRectEmpty(area), area});
        // The other window catches up outside the measurement.
        state.PauseTiming();
        Present(!earlier, {true, {0, 0, 0, 0}});
        state.ResumeTiming();
    }
}


}  // namespace
}  // namespace gw

// Earlier and present side by side for each city: the city is grown once for the four.
static void Register() {
    for (auto size : {std::pair{1920, 1080}, std::pair{3840, 2160}})
        for (int zoom = 0; zoom <= 2; ++zoom) {
            auto args = [&](benchmark::internal::Benchmark* b) {
                b->Args({size.first, size.second, zoom})->ArgNames({"w", "h", "zoom"})->Unit(benchmark::kMicrosecond);
            };
            args(benchmark::RegisterBenchmark("ColourCycle/earlier", gw::ColourCycle, true));
            args(benchmark::RegisterBenchmark("ColourCycle/present", gw::ColourCycle, false));
            args(benchmark::RegisterBenchmark("ZoningStep/earlier", gw::ZoningStep, true)->Iterations(60));
            args(benchmark::RegisterBenchmark("ZoningStep/present", gw::ZoningStep, false)->Iterations(60));
        }
}

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gw::DropWindows();
    if (gw::display) XCloseDisplay(gw::display);
    gw::StopXvfb(gw::server);
    return 0;
}
