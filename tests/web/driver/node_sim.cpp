// gridwitch-sim's main loop without the parts that need libpng or giflib: the same options,
// start-up, steps, trace, dump and colour cycles, and the frame as raw indices.
#include <cstdio>
#include <string>

#include "assets/colour_cycling.h"
#include "files/atomic_write.h"
#include "platform/null/null_display.h"
#include "render/frame_buffers.h"
#include "shell/city_step.h"
#include "tools/sim/frame_file.h"
#include "tools/sim/sim.h"
#include "tools/sim/timelapse.h"

namespace gw {

// The picture reader and the PNG frame writer need libpng; this driver refuses --desktop and
// PNG frames before either is asked for, and names PNG paths as the simulator does.
DesktopRgbPicture SimDesktop = {0, 0, {}};
// The last four characters are lower-cased by hand for ASCII letters only, so the locale plays no
// part: "out.PNG" and a bare ".png" both match.
bool IsPngPath(const std::string& path) {
    // Must come first: size() is unsigned, so for a shorter path size() - 4 would wrap and substr
    // would throw.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}
bool ReadDesktopPicture(const std::string&, std::string& error) {
    error = "this driver reads no pictures";
    return false;
}
bool PngShortOfMemory(const std::string&) { return false; }
// The flag is ignored: true and false both hand the null platform no palette.
void UseCaptureDisplayPalette(bool) { NullPlatformSetDisplayPalette(nullptr, 0); }
void CaptureDesktopPicture() {}

}  // namespace gw

namespace {

// Joins Buffers.H rows of Buffers.W bytes, one index per pixel, with no header or padding, so a
// reader must know the size. Each row's start is looked up afresh, so rows need not be adjacent in
// memory.
bool WriteRawFrame(const std::string& path, std::string& error) {
    using namespace gw;
    std::string rows;
    for (int y = 0; y < Buffers.H; ++y)
        rows.append(reinterpret_cast<const char*>(BufferPixel(Buffers.Frame, FrameOriginX, FrameOriginY + y)),
                    static_cast<std::size_t>(Buffers.W));
    return WriteFileAtomically(path, rows.data(), rows.size(), 0644, error);
}

// Returns true when an option must be refused. The first match sets the message, and error stays
// untouched on false. An empty FrameFile passes because it is too short to be a PNG path.
bool Unsupported(const gw::SimOptions& o, std::string& error) {
    if (!o.GifFile.empty()) error = "--gif is not built into this driver";
    else if (!o.DesktopFile.empty()) error = "--desktop is not built into this driver";
    else if (gw::IsPngPath(o.FrameFile))
        error = "--frame writes raw indices only in this driver";
    else return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    gw::SimOptions options;
    std::string error;
    // Unsupported runs only on options that parsed. Whichever call fails has left its message in
    // error.
    if (!gw::ParseSimOptions(argc, argv, options, error) || Unsupported(options, error)) {
        std::fprintf(stderr, "gridwitch-sim-node: %s\n", error.c_str());
        return 2;
    }
    if (!gw::SetUpSimulation(options, error)) {
        std::fprintf(stderr, "gridwitch-sim-node: %s\n", error.c_str());
        return 2;
    }
    for (long long step = 1; step <= options.Steps; ++step) {
        bool changed = gw::RunCityStep();
        if (options.Trace) std::printf("%s\n", gw::TraceLine(step, changed).c_str());
    }
    // Written after the last step but before the colour cycles below.
    if (!options.DumpFile.empty() && !gw::WriteGridDumpFile(options.DumpFile, options, error)) {
        std::fprintf(stderr, "gridwitch-sim-node: --dump: cannot write '%s': %s\n", options.DumpFile.c_str(),
                     error.c_str());
        return 2;
    }
    // These come before the frame is written, so the frame is taken after the last cycle.
    for (long long i = 0; i < options.CycleSteps; ++i) gw::CycleColours();
    if (!options.FrameFile.empty() && !WriteRawFrame(options.FrameFile, error)) {
        std::fprintf(stderr, "gridwitch-sim-node: --frame: cannot write '%s': %s\n", options.FrameFile.c_str(),
                     error.c_str());
        return 2;
    }
    if (options.Summary) gw::PrintCitySummary(stdout, options.Steps);
    std::fflush(stdout);
    gw::TearDownSimulation();
    return 0;
}
