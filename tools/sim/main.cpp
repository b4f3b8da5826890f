#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/colour_cycling.h"
#include "growth/scheduler.h"
#include "shell/city_step.h"
#include "settings/settings.h"
#include "tools/sim/frame_file.h"
#include "tools/sim/sim.h"
#include "tools/sim/timelapse.h"

int main(int argc, char** argv) {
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
    static std::vector<char> outBuffer(1 << 20);
    std::setvbuf(stdout, outBuffer.data(), _IOFBF, outBuffer.size());
    const bool timelapse = !options.GifFile.empty();
    // The bar shares a terminal with nothing: a trace printed to the same screen would tear it.
    const bool progress = isatty(2) && !(options.Trace && isatty(1));
    if (timelapse && !gw::BeginTimelapse(options.GifFile, options.GifEvery, options.Steps,
                                         gw::ActiveSettings.StepInterval, progress, options.Scale)) {
        std::fprintf(stderr, "gridwitch-sim: --gif: cannot write '%s'\n", options.GifFile.c_str());
        return 2;
    }
    for (long long step = 1; step <= options.Steps; ++step) {
        bool changed = gw::RunCityStep();
        if (options.Trace) std::printf("%s\n", gw::TraceLine(step, changed).c_str());
        if (timelapse && !gw::TimelapseAfterStep(step)) break;
    }
    if (timelapse && !gw::FinishTimelapse()) {
        std::fprintf(stderr, "gridwitch-sim: --gif: cannot write '%s'\n", options.GifFile.c_str());
        return 2;
    }
    if (!options.DumpFile.empty() && !gw::WriteGridDumpFile(options.DumpFile, options)) {
        std::fprintf(stderr, "gridwitch-sim: --dump: cannot write '%s'\n", options.DumpFile.c_str());
        return 2;
    }
    for (long long i = 0; i < options.CycleSteps; ++i) gw::CycleColours();
    if (!options.FrameFile.empty() && !gw::WriteFrameFile(options.FrameFile, options.Scale)) {
        std::fprintf(stderr, "gridwitch-sim: --frame: cannot write '%s'\n", options.FrameFile.c_str());
        return 2;
    }
    if (options.Summary) gw::PrintCitySummary(stdout, options.Steps);
    std::fflush(stdout);
    gw::TearDownSimulation();
    return 0;
}
