/*
 * Runs one headless city simulation from the command line and writes out what was asked for.
 * RunSim parses the options, sets up the engine, steps the city, and then writes the grid dump,
 * the frame picture and the summary in that order. All of these work on the engine's global state,
 * so setting up must come before the first step and tearing down after the last output. A
 * time-lapse brackets the step loop: it is begun before step 1, offered a frame after each step
 * and finished before the dump.
 */
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <exception>
#include <new>

#include "assets/colour_cycling.h"
#include "assets/tileset_file.h"
#include "files/atomic_write.h"
#include "growth/scheduler.h"
#include "shell/city_step.h"
#include "settings/settings.h"
#include "tools/sim/frame_file.h"
#include "tools/sim/sim.h"
#include "tools/sim/timelapse.h"

namespace {

int RunSim(int argc, char** argv) {
    gw::SimOptions options;
    std::string error;
    if (!gw::ParseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "gridwitch-sim: %s\n", error.c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(gw::SimUsage, stdout);
        return 0;
    }
    if (!gw::SetUpSimulation(options, error)) {
        std::fprintf(stderr, "gridwitch-sim: %s\n", error.c_str());
        return 2;
    }
    // A tile set that cannot be loaded is a warning and not a failure: the run goes on and can
    // still return 0.
    if (!options.TilesetFile.empty() && gw::TileSetLoad.Problem)
        std::fprintf(stderr, "gridwitch-sim: --tileset: '%s' %s; the built-in tiles are used\n",
                     options.TilesetFile.c_str(), gw::TileSetLoad.Problem);
    // setvbuf keeps a pointer to these 1048576 bytes and copies nothing, so the buffer is static
    // rather than a local that dies with RunSim. It must be installed before the first trace line
    // is printed.
    static std::vector<char> outBuffer(1 << 20);
    std::setvbuf(stdout, outBuffer.data(), _IOFBF, outBuffer.size());
    const bool timelapse = !options.GifFile.empty();
    // The bar shares a terminal with nothing: a trace printed to the same screen would tear it.
    const bool progress = isatty(2) && !(options.Trace && isatty(1));
    if (timelapse && !gw::BeginTimelapse(options.GifFile, options.GifEvery, options.Steps,
                                         gw::ActiveSettings.StepInterval, progress, options.Scale)) {
        std::fprintf(stderr, "gridwitch-sim: --gif: cannot write '%s': %s\n", options.GifFile.c_str(),
                     gw::Timelapse.Error.c_str());
        return 2;
    }
    // The time-lapse already holds the city before step 1. With --steps 10 and --every 4 the GIF
    // gets that frame and those after steps 4, 8 and 10.
    for (long long step = 1; step <= options.Steps; ++step) {
        bool changed = gw::RunCityStep();
        if (options.Trace) std::printf("%s\n", gw::TraceLine(step, changed).c_str());
        // Leaving the loop is enough on failure: FinishTimelapse then returns false and the
        // message is printed there.
        if (timelapse && !gw::TimelapseAfterStep(step)) break;
    }
    if (timelapse && !gw::FinishTimelapse()) {
        std::fprintf(stderr, "gridwitch-sim: --gif: cannot write '%s': %s\n", options.GifFile.c_str(),
                     gw::Timelapse.Error.c_str());
        return 2;
    }
    if (!options.DumpFile.empty() && !gw::WriteGridDumpFile(options.DumpFile, options, error)) {
        std::fprintf(stderr, "gridwitch-sim: --dump: cannot write '%s': %s\n", options.DumpFile.c_str(),
                     error.c_str());
        return 2;
    }
    // These cycles come on top of those the time-lapse made while stepping. They run after the GIF
    // is closed, so they do not reach it.
    for (long long i = 0; i < options.CycleSteps; ++i) gw::CycleColours();
    if (!options.FrameFile.empty() && !gw::WriteFrameFile(options.FrameFile, error, options.Scale)) {
        std::fprintf(stderr, "gridwitch-sim: --frame: cannot write '%s': %s\n", options.FrameFile.c_str(),
                     error.c_str());
        return 2;
    }
    if (options.Summary) gw::PrintCitySummary(stdout, options.Steps);
    std::fflush(stdout);
    gw::TearDownSimulation();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // An interrupted time-lapse or picture leaves nothing of itself.
    gw::RemoveTemporariesOnSignals();
    // Whatever the reading and writing below could not foresee ends here as one line.
    try {
        return RunSim(argc, argv);
    } catch (const std::bad_alloc&) {
        // An exception jumps past the finishing calls in RunSim, so temporaries still open are
        // removed here.
        gw::RemoveOpenTemporaries();
        std::fprintf(stderr, "gridwitch-sim: not enough memory\n");
        return 1;
    } catch (const std::exception& failure) {
        gw::RemoveOpenTemporaries();
        std::fprintf(stderr, "gridwitch-sim: %s\n", failure.what());
        return 2;
    }
}
