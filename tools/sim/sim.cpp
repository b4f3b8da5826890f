/*
 * Turns command-line options into a running engine and reports its state as text. ParseSimOptions
 * fills a SimOptions, SetUpSimulation builds the city from it, and the trace, dump and summary
 * functions read the engine's globals (Grid, Scheduler, Demand and others) without changing them.
 * Those readers need a successful SetUpSimulation first, and TearDownSimulation releases the
 * buffers, so nothing may be read after it. Failures come back as false with a one-line reason
 * that the caller prints.
 */
#include "tools/sim/sim.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include <unistd.h>

#include "assets/palette.h"
#include "files/atomic_write.h"
#include "assets/sprite_table.h"
#include "assets/tileset_file.h"
#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"
#include "growth/scheduler.h"
#include "city/zoning.h"
#include "growth/development.h"
#include "png/png_file.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"
#include "shell/startup.h"
#include "tools/sim/frame_file.h"
#include "tools/sim/picture_scale.h"
#include "tools/sim/timelapse.h"

namespace gw {

// The ranges and defaults here are written out by hand. A change to the table in ParseSimOptions
// or to the initialisers in SimOptions has to be repeated in this text.
const char* const SimUsage =
    "usage: gridwitch-sim [--width W] [--height H] [--zoom Z] [--seed S] [--steps N] [--disasters 0|1]\n"
    "                     [--sprites DIR] [--tileset FILE] [--dump FILE] [--frame FILE] [--cycle N]\n"
    "                     [--gif FILE] [--every K] [--scale N] [--desktop FILE.png] [--fit] [--trace]\n"
    "                     [--summary]\n"
    "  --width W, --height H   screen size in pixels, 16..16384 (default 640 x 480)\n"
    "  --zoom Z                tile size: 0 small, 1 medium, 2 large (default 2)\n"
    "  --seed S                random seed, 0..4294967295 (default 1)\n"
    "  --steps N               city steps to run (default 0)\n"
    "  --disasters 0|1         allow fires and floods (default 1)\n"
    "  --sprites DIR           load DIR/spriteset0.bin, spriteset1.bin, spriteset2.bin\n"
    "  --tileset FILE          load a tile-set file over the sprites, as the saver's Tileset Name does\n"
    "  --dump FILE             write the grid after the last step\n"
    "  --frame FILE            write the visible frame after the last step: an indexed PNG when FILE\n"
    "                          ends in .png, else one byte per pixel, rows from the top\n"
    "  --cycle N               colour-cycling steps applied before the frame is written (default 0)\n"
    "  --gif FILE              write an animated GIF of the growth, colours cycling as in the saver\n"
    "  --every K               a GIF frame every K steps, 1..1000000 (default 4)\n"
    "  --scale N               each frame pixel N x N pixels (nearest neighbour) in the --gif and a\n"
    "                          --frame FILE.png, 1..4 (default 1): crisp pixel art on dense screens\n"
    "  --desktop FILE.png      grow the city over a picture, its top-left part as the saver takes a\n"
    "                          desktop of the screen's size\n"
    "  --fit                   scale the --desktop picture to cover the frame, centred, instead\n"
    "                          (a wallpaper of another size than --width x --height)\n"
    "  --trace                 print one line per step\n"
    "  --summary               print a short summary of the city after the last step\n";

namespace {

// Accepts a decimal number that fills the whole text and lies within low..high, both included.
// "12x" is refused because end does not stop at the terminator, and an empty text before strtoll
// sees it. As strtoll skips leading blanks and takes a sign, " +5" is read as 5. On failure value
// keeps what it had.
bool ParseInteger(const char* text, long long low, long long high, long long& value) {
    if (!text || !*text) return false;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text, &end, 10);
    if (errno || *end || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// One option that takes a whole number. Low and High are both allowed values, and Accepts finishes
// the sentence "it accepts ..." in the error messages, so it must be kept in step with them.
struct IntegerOption {
    const char* Name;
    long long Low, High;
    const char* Accepts;
};

// The value after an option, or nullptr when it is missing.
const char* OptionValue(int argc, char** argv, int& i) { return i + 1 < argc ? argv[++i] : nullptr; }

// Owns the bytes that a SpriteContainerSet only points to. They stay here until
// TearDownSimulation, or until another sprite folder is read.
std::vector<std::vector<unsigned char>> LoadedContainers;

// No sprite container comes near this; a device such as /dev/zero never ends.
constexpr std::uintmax_t MaxContainerSize = 64u << 20;

// Reads a whole file into bytes, or returns false with the reason in why. The kind and size of the
// file are checked before it is opened, so the buffer is never sized from something without a real
// length.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        why = "there is no such file";
        return false;
    }
    // Checked before fopen, since opening a named pipe for reading would wait until something
    // writes to it.
    if (!std::filesystem::is_regular_file(status)) {
        why = std::filesystem::is_directory(status) ? "it is a directory" : "it is not a regular file";
        return false;
    }
    // The limit itself is allowed: 67108864 bytes pass and one more is refused. A failed size
    // query gives the same reason.
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxContainerSize) {
        why = "it is larger than any sprite container";
        return false;
    }
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken gives a short read and fails. An empty file
    // succeeds with empty bytes, as zero were asked for and zero read.
    bool read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    if (!read) why = "it could not be read whole";
    std::fclose(in);
    return read;
}

}  // namespace

// Walks the arguments once, writing into o as it goes, so after a failure o may be partly filled.
// A value is the argument that follows its option, whatever it looks like; "--steps=5" is an
// unknown option. When an option is repeated the last value stands.
bool ParseSimOptions(int argc, char** argv, SimOptions& o, std::string& error) {
    static const IntegerOption integers[] = {
        {"--width", 16, 16384, "a whole number from 16 to 16384"},
        {"--height", 16, 16384, "a whole number from 16 to 16384"},
        {"--zoom", 0, 2, "0, 1 or 2"},
        {"--seed", 0, 4294967295LL, "a whole number from 0 to 4294967295"},
        {"--steps", 0, (1LL << 62), "a whole number of 0 or more"},
        {"--disasters", 0, 1, "0 or 1"},
        {"--cycle", 0, 1000000000, "a whole number from 0 to 1000000000"},
        {"--every", 1, 1000000, "a whole number from 1 to 1000000"},
        {"--scale", 1, 4, "1, 2, 3 or 4"},
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Parsing continues after --help, so a bad argument further on is still an error. Only the
        // checks after the loop are waived.
        if (arg == "--help" || arg == "-h") { o.Help = true; continue; }
        if (arg == "--trace") { o.Trace = true; continue; }
        if (arg == "--summary") { o.Summary = true; continue; }
        if (arg == "--fit") { o.Fit = true; continue; }
        if (arg == "--gif" || arg == "--desktop") {
            const char* value = OptionValue(argc, argv, i);
            if (!value || !*value) {
                error = arg + ": missing value; it accepts a file name";
                return false;
            }
            (arg == "--gif" ? o.GifFile : o.DesktopFile) = value;
            continue;
        }
        if (arg == "--frame" || arg == "--tileset") {
            const char* value = OptionValue(argc, argv, i);
            if (!value || !*value) {
                error = arg + ": missing value; it accepts a file name";
                return false;
            }
            // SetUpSimulation copies at most TilesetNameSize - 1 characters into a fixed array.
            // Refusing a longer path here keeps it from being cut into the name of a different
            // file.
            if (arg == "--tileset" && std::strlen(value) >= TilesetNameSize) {
                error = "--tileset: the path is longer than " + std::to_string(TilesetNameSize - 1) + " characters";
                return false;
            }
            (arg == "--frame" ? o.FrameFile : o.TilesetFile) = value;
            continue;
        }
        if (arg == "--sprites" || arg == "--dump") {
            const char* value = OptionValue(argc, argv, i);
            if (!value || !*value) {
                error = arg + ": missing value; it accepts " + (arg == "--dump" ? "a file name" : "a folder");
                return false;
            }
            (arg == "--dump" ? o.DumpFile : o.SpriteDir) = value;
            continue;
        }
        // What is left must be in the number table. An argument that is no option at all, such as
        // a bare file name, also ends as unknown here.
        const IntegerOption* option = nullptr;
        for (const IntegerOption& candidate : integers)
            if (arg == candidate.Name) option = &candidate;
        if (!option) {
            error = "unknown option '" + arg + "'; see --help";
            return false;
        }
        const char* value = OptionValue(argc, argv, i);
        long long parsed = 0;
        // Only an absent value is called missing. An empty one goes on to ParseInteger and is
        // reported as not accepted.
        if (!value) {
            error = arg + ": missing value; it accepts " + option->Accepts;
            return false;
        }
        if (!ParseInteger(value, option->Low, option->High, parsed)) {
            error = arg + ": '" + value + "' is not accepted; it accepts " + option->Accepts;
            return false;
        }
        // The table's limits make the narrowing casts lossless. The last branch takes whatever the
        // others do not name, which is --disasters; a new table entry needs a branch of its own,
        // or its value would land in Disasters.
        if (arg == "--width") o.Width = static_cast<int>(parsed);
        else if (arg == "--height") o.Height = static_cast<int>(parsed);
        else if (arg == "--zoom") o.Zoom = static_cast<int>(parsed);
        else if (arg == "--seed") o.Seed = static_cast<uint32_t>(parsed);
        else if (arg == "--steps") o.Steps = parsed;
        else if (arg == "--cycle") o.CycleSteps = parsed;
        else if (arg == "--every") o.GifEvery = parsed, o.GifEveryGiven = true;
        else if (arg == "--scale") o.Scale = static_cast<int>(parsed), o.ScaleGiven = true;
        else o.Disasters = static_cast<int>(parsed);
    }
    // Rules between options wait until the loop is over, so --every may stand before or after
    // --gif. The separate flag is needed because an explicit "--every 4" leaves the same number as
    // the default.
    if (o.GifEveryGiven && o.GifFile.empty() && !o.Help) {
        error = "--every: it sets the frames of a time-lapse; give --gif FILE as well";
        return false;
    }
    if (o.ScaleGiven && o.GifFile.empty() && !IsPngPath(o.FrameFile) && !o.Help) {
        error = "--scale: it enlarges the pictures of --gif FILE and --frame FILE.png; give one of them";
        return false;
    }
    if (o.Fit && o.DesktopFile.empty() && !o.Help) {
        error = "--fit: it fits the --desktop picture to the frame; give --desktop FILE.png as well";
        return false;
    }
    return true;
}

// Loads the three sprite sets of a folder and points containers at them. It stops at the first
// file that fails, with the later entries not filled in, so containers is of use only after true.
static bool ReadSpriteDir(const std::string& dir, SpriteContainerSet& containers, std::string& error) {
    // The outer vector gets its three elements before any pointer is taken. Growing or resizing it
    // later would leave containers.Bytes pointing at freed memory.
    LoadedContainers.assign(3, {});
    for (int set = 0; set < 3; ++set) {
        std::string path = dir + "/spriteset" + std::to_string(set) + ".bin";
        std::string why;
        if (!ReadFile(path, LoadedContainers[set], why)) {
            error = "--sprites: cannot read " + path + ": " + why;
            return false;
        }
        containers.Bytes[set] = LoadedContainers[set].data();
        containers.Sizes[set] = LoadedContainers[set].size();
    }
    return true;
}

// The first part that start-up could not build, by the name the user is told.
static bool CheckStartUp(std::string& error) {
    // The background buffer is required only when HideDesktop is off, which SetUpSimulation
    // arranges for a --desktop run. A plain run may do without it.
    if (!Buffers.Frame.Memory || (!ActiveSettings.HideDesktop && !Buffers.Background.Memory))
        error = "not enough memory for the frame buffers";
    else if (!Sprites.Entries)
        error = "not enough memory for the sprite table";
    else if (!Grid.TilePlane || !Grid.FlagPlane)
        error = "not enough memory for the grid";
    else
        return true;
    return false;
}

// Set when reading, fitting or capturing the --desktop picture ran out of memory, so that this can
// be told from a bad picture. Each SetUpSimulation clears it first.
bool SetUpShortOfMemory = false;

// The --desktop picture read, fitted and made the display's colours; false with the reason.
static bool TakeDesktopPicture(const SimOptions& o, std::string& error) {
    std::string why;
    try {
        if (!ReadDesktopPicture(o.DesktopFile, why)) {
            SetUpShortOfMemory = PngShortOfMemory(why);
            error = "--desktop: cannot read '" + o.DesktopFile + "' as a PNG picture: " + why;
            return false;
        }
        // CoverFrame returns a new vector before SimDesktop is replaced, so the picture can be
        // both source and target. For a 1920 x 1080 picture on a 640 x 480 frame the step is
        // min(3, 2.25) = 2.25, which uses 1440 columns and leaves out 240 on either side.
        if (o.Fit)
            SimDesktop = {o.Width, o.Height, CoverFrame(SimDesktop.Rgb, SimDesktop.Width, SimDesktop.Height,
                                                        o.Width, o.Height)};
        // A picture is captured in the colours of a full-colour display, as a desktop is.
        UseCaptureDisplayPalette(true);
    } catch (const std::bad_alloc&) {
        // Dropping the picture first gives its memory back before the message, which needs some
        // itself, is put together.
        SimDesktop = {0, 0, {}};
        SetUpShortOfMemory = true;
        error = "--desktop: not enough memory to take the picture '" + o.DesktopFile + "'";
        return false;
    }
    return true;
}

// Builds the engine in a fixed order: settings, display palette, sprite files, StartUp, then the
// desktop or plain colours. The files are read before StartUp, so a bad picture or sprite folder
// is reported before any buffers are made.
bool SetUpSimulation(const SimOptions& o, std::string& error) {
    SetUpShortOfMemory = false;
    DialogSettingsState settings;
    SetDefaultSettings(settings);
    settings.Zoom = o.Zoom;
    settings.Disaster = o.Disasters;
    settings.HideDesktop = o.DesktopFile.empty() ? 1 : 0;
    // A named tile-set file puts every sprite into a block of its own, as in the saver.
    std::strncpy(settings.TilesetName, o.TilesetFile.c_str(), TilesetNameSize - 1);
    // Both branches set the display palette, so one chosen by an earlier set-up does not carry
    // over. It has to be in place before StartUp, which is asked for the palettes.
    if (o.DesktopFile.empty()) {
        UseCaptureDisplayPalette(false);
    } else if (!TakeDesktopPicture(o, error)) {
        return false;
    }
    SpriteContainerSet containers = {};
    if (!o.SpriteDir.empty() && !ReadSpriteDir(o.SpriteDir, containers, error)) return false;
    // A simulation is a program start: no crawler yet and the demand at its first values.
    StartUp({.Seed = o.Seed, .NewCity = true, .Settings = &settings, .Width = o.Width, .Height = o.Height,
             .Palettes = true, .FrameBuffers = true, .Sprites = true,
             .Containers = o.SpriteDir.empty() ? nullptr : &containers});
    // The result of StartUp is judged by the memory it left behind. This has to pass before the
    // colours are fitted and the frame is cleared, which work on those buffers.
    if (!CheckStartUp(error)) return false;
    // What the saver does once it runs: the colours made current and the frame cleared to the
    // plain background.
    if (o.DesktopFile.empty()) {
        FitDesktopColours(nullptr, o.Width, o.Height, 0);
    } else {
        // The capture waits until here because it writes into the background buffer that StartUp
        // makes, and without that buffer it would return having done nothing. It can run out of
        // memory by itself, hence a second handler beside the one in TakeDesktopPicture.
        try {
            CaptureDesktopPicture();
        } catch (const std::bad_alloc&) {
            SetUpShortOfMemory = true;
            error = "--desktop: not enough memory to take the picture '" + o.DesktopFile + "'";
            return false;
        }
    }
    ClearToBackground({0, 0, 0, 0});
    return true;
}

// Sprites are released first and the container bytes last, so the bytes outlive the sprites loaded
// from them.
void TearDownSimulation() {
    ReleaseSprites();
    FreeFrameBuffers();
    ReleasePalettes();
    FreeGrid();
    LoadedContainers.clear();
}

// Formats the state left by the step just run: phase and budget are read after it, so they are the
// values the next step begins with.
std::string TraceLine(long long step, bool changed) {
    Rect r = Changes.DirtyRect;
    // An empty rectangle can hold any coordinates. Writing it as zeros keeps leftover numbers out
    // of the trace, so that equal runs give equal lines.
    if (IsRectEmpty(r)) r = {0, 0, 0, 0};
    // The longest line, with every 32-bit number at full width and a 64-bit step, is 126
    // characters, so snprintf does not cut it.
    char line[160];
    std::snprintf(line, sizeof line, "step %lld phase %d budget %d changed %d dirty %d %d %d %d", step,
                  Scheduler.StepPhase, Scheduler.StepBudget, changed ? 1 : 0, r.left, r.top, r.right, r.bottom);
    return line;
}

// Writes a plane as one text line per grid row. Each cell takes three characters, two hex digits
// and a separator, so the cells 0, 112 and 255 become "00 70 ff" and a newline, nine bytes in all.
// Write errors are left to the stream's error flag.
static void WritePlane(std::FILE* out, const uint8_t* plane) {
    static const char hex[] = "0123456789abcdef";
    std::vector<char> line(static_cast<size_t>(Grid.Columns) * 3);
    for (int row = 0; row < Grid.Rows; ++row) {
        const uint8_t* cells = plane + static_cast<size_t>(row) * Grid.Columns;
        for (int column = 0; column < Grid.Columns; ++column) {
            line[column * 3] = hex[cells[column] >> 4];
            line[column * 3 + 1] = hex[cells[column] & 15];
            line[column * 3 + 2] = column + 1 < Grid.Columns ? ' ' : '\n';
        }
        std::fwrite(line.data(), 1, line.size(), out);
    }
}

bool WriteGridDump(std::FILE* out, const SimOptions& o) {
    std::fprintf(out, "gridwitch-grid 1\n");
    std::fprintf(out, "size %d %d zoom %d\n", o.Width, o.Height, o.Zoom);
    std::fprintf(out, "grid %d %d\n", Grid.Columns, Grid.Rows);
    std::fprintf(out, "phase %d budget %d\n", Scheduler.StepPhase, Scheduler.StepBudget);
    std::fprintf(out, "demand %d %d %d\n", Demand.ZoneDemand[0], Demand.ZoneDemand[1], Demand.ZoneDemand[2]);
    std::fprintf(out, "crawler %d %d %d %d\n", Crawler.Row, Crawler.Column, Crawler.Direction,
                 Crawler.LastDirection);
    std::fprintf(out, "zoneblocks %d\n", Zoning.ZoneBlockCount);
    std::fprintf(out, "band %d\n", Scheduler.DevelopmentBand);
    // The generator's state shows up runs that drew different random numbers even where their
    // grids happen to agree.
    std::fprintf(out, "rng %u\n", static_cast<unsigned>(Random.State));
    std::fprintf(out, "tiles\n");
    WritePlane(out, Grid.TilePlane);
    std::fprintf(out, "flags\n");
    WritePlane(out, Grid.FlagPlane);
    // One check covers all the writes above, since the stream's error flag stays set once a write
    // has failed.
    return std::ferror(out) == 0;
}

// Once BeginAtomicWrite has succeeded, every path out ends in exactly one of AbandonAtomicWrite
// and FinishAtomicWrite. A return added in between has to keep to that.
bool WriteGridDumpFile(const std::string& path, const SimOptions& o, std::string& error) {
    AtomicWrite write;
    if (!BeginAtomicWrite(write, path, 0666, error)) return false;
    if (!WriteGridDump(write.File, o)) {
        error = std::strerror(errno ? errno : EIO);
        AbandonAtomicWrite(write);
        return false;
    }
    return FinishAtomicWrite(write, error);
}

// Counts the city in one pass over the cells, each cell adding to at most one total. The order of
// the tests matters, because the early ones decide whether the flags and tile may be read in the
// usual way.
void PrintCitySummary(std::FILE* out, long long steps) {
    int roads = 0, homes = 0, shops = 0, factories = 0, sites = 0, abandoned = 0, lots = 0, forests = 0,
        landmarks = 0, burning = 0, flooded = 0;
    for (int i = 0; i < Grid.CellCount; ++i) {
        uint8_t tile = Grid.TilePlane[i], flags = Grid.FlagPlane[i];
        // Burning and flooded are whole values of the flag byte, not single bits. They are
        // compared before the zone and anchor bits are looked at, which would otherwise be read
        // out of a mark.
        if (flags == BurningMark) { ++burning; continue; }
        if (flags == FloodedMark) { ++flooded; continue; }
        if (tile == 0) { lots += (flags & ZoneMask) != 0; continue; }
        // Only the anchor cell of a piece is counted, so a building that covers several cells adds
        // one and not one per cell.
        if (!(flags & AnchorFlag)) continue;
        // Roads are picked out first, then tiles by number: 6 to 12, 112 to 197, and 200 upwards.
        // A tile outside these, such as 198, is left out of every total.
        if (IsRoad(tile)) ++roads;
        else if (tile >= 6 && tile <= 12) ++forests;
        else if (tile >= 200) ++landmarks;
        else if (tile >= 112 && tile <= 197) {
            int state = BuildingStateOf(tile);
            if (state == BuildingState::UnderConstruction) ++sites;
            else if (state == BuildingState::Abandoned) ++abandoned;
            else {
                // The flat index becomes a row and a column: with 10 columns, cell 23 is row 2,
                // column 3. Zone groups then pair up by (group - 1) / 2, so 1 and 2 are homes, 3
                // and 4 shops, and 5 and 6 factories. A building without a group counts as a home.
                int group = (FlagsAt(i / Grid.Columns, i % Grid.Columns) & ZoneMask);
                int kind = group ? (group - 1) / 2 : 0;
                (kind == 0 ? homes : kind == 1 ? shops : factories) += 1;
            }
        }
    }
    std::fprintf(out, "After %lld steps on a %d x %d grid (%d x %d px tiles):\n", steps, Grid.Columns, Grid.Rows,
                 Grid.TileWidth, Grid.TileHeight);
    std::fprintf(out, "  road pieces %d, empty zoned lots %d\n", roads, lots);
    std::fprintf(out, "  homes %d, shops and offices %d, factories %d\n", homes, shops, factories);
    std::fprintf(out, "  building sites %d, abandoned %d\n", sites, abandoned);
    std::fprintf(out, "  forests %d, landmarks %d\n", forests, landmarks);
    // This line appears only during a disaster, so the summary has six lines or seven.
    if (burning || flooded) std::fprintf(out, "  burning cells %d, flooded cells %d\n", burning, flooded);
    std::fprintf(out, "  demand: residential %d, commercial %d, industrial %d\n", Demand.ZoneDemand[0],
                 Demand.ZoneDemand[1], Demand.ZoneDemand[2]);
}

}  // namespace gw
