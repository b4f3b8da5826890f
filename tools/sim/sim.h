// gridwitch-sim: grows a city headless, deterministically from a seed.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace gw {

struct SimOptions {
    int Width = 640;
    int Height = 480;
    int Zoom = 2;
    uint32_t Seed = 1;
    long long Steps = 0;
    int Disasters = 1;
    std::string SpriteDir;  // empty: the built-in sets
    std::string DumpFile;
    std::string FrameFile;    // --frame: the visible frame after the last step
    std::string TilesetFile;  // --tileset: loaded as `Tileset Name` would be
    long long CycleSteps = 0;  // --cycle: colour-cycling steps before the frame is written
    std::string GifFile;       // --gif: a time-lapse of the growth
    long long GifEvery = 4;    // --every: city steps per time-lapse frame
    bool GifEveryGiven = false;
    std::string DesktopFile;   // --desktop: a PNG picture the city grows over
    bool Fit = false;          // --fit: the picture scaled to cover the frame, centred
    int Scale = 1;             // --scale: GIF and PNG pixels per frame pixel, across and down
    bool ScaleGiven = false;
    bool Trace = false;
    bool Summary = false;
    bool Help = false;
};

// Parses the command line; on a bad argument returns false with a one-line message.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);
extern const char* const SimUsage;

// Sets the engine up as the saver does for a window of that size with a plain background,
// the generator seeded with the given seed. False with a message when sprites cannot be read.
bool SetUpSimulation(const SimOptions& options, std::string& error);
void TearDownSimulation();

// One line of the step trace, without the newline.
std::string TraceLine(long long step, bool changed);
// The grid dump; false when writing failed.
bool WriteGridDump(std::FILE* out, const SimOptions& options);
// Writes the dump to a temporary file beside `path` and renames it into place.
bool WriteGridDumpFile(const std::string& path, const SimOptions& options, std::string& error);
void PrintCitySummary(std::FILE* out, long long steps);

}  // namespace gw
