// gridwitch-artgen: draws the built-in sprites, palette, about picture and icon.
//   gridwitch-artgen [--resources DIR] [--sheets DIR] [--show ID FILE.png] [--animate RAW W H FILE.gif]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "tools/artgen/art.h"
#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sets.h"

// Turns the command line into picture files and an exit code: 0 for success, 1 for a failed read,
// draw or write, 2 for bad usage. --animate and --show do their one job and return at once, so
// switches after them are not read. --resources and --sheets only record a directory; the sprite
// sets are built once the whole line has been parsed, and both outputs share them. main wraps Run
// so that a standard exception also ends in exit code 1.
int Run(int argc, char** argv) {
    using namespace gw::art;
    std::string resources, sheets;
    for (int i = 1; i < argc; ++i) {
        // A switch matches only when its operands follow it, so a trailing --resources falls
        // through to the usage message.
        if (!std::strcmp(argv[i], "--resources") && i + 1 < argc) resources = argv[++i];
        else if (!std::strcmp(argv[i], "--sheets") && i + 1 < argc) sheets = argv[++i];
        else if (!std::strcmp(argv[i], "--animate") && i + 4 < argc) {
            // A raw frame (one byte a pixel, rows from the top) as a cycling GIF.
            Picture pic;
            pic.Width = std::atoi(argv[i + 2]);
            pic.Height = std::atoi(argv[i + 3]);
            FILE* f = std::fopen(argv[i + 1], "rb");
            // atoi gives 0 for text that is not a number, so this also stops malformed sizes
            // before they reach the allocation.
            if (!f || pic.Width <= 0 || pic.Height <= 0) return 1;
            std::vector<uint8_t> raw(static_cast<std::size_t>(pic.Width) * pic.Height);
            // A file shorter than W * H bytes fails; extra bytes at the end are ignored.
            bool read = std::fread(raw.data(), 1, raw.size(), f) == raw.size();
            std::fclose(f);
            if (!read) return 1;
            pic.Pixels.assign(raw.begin(), raw.end());
            return WriteCyclingGif(pic, 1, 8, argv[i + 4]) ? 0 : 1;
        }
        else if (!std::strcmp(argv[i], "--show") && i + 2 < argc) {
            // One sprite, drawn 4 times as large, for a close look.
            int id = std::atoi(argv[i + 1]);
            // The range test comes first, so an id outside 0 to 1499 is never drawn.
            bool ok = id >= 0 && id < 1500 && WritePng(DrawSpriteById(id), 4, 124, argv[i + 2]);
            return ok ? 0 : 1;
        }
        else {
            std::fprintf(stderr, "usage: gridwitch-artgen [--resources DIR] [--sheets DIR] [--show ID FILE.png] [--animate RAW W H FILE.gif]\n");
            return 2;
        }
    }
    if (resources.empty() && sheets.empty()) resources = ".";
    std::vector<std::vector<uint8_t>> sets;
    for (int s = 0; s < 3; ++s) sets.push_back(BuildSpriteSet(s));
    // &= does not short-circuit, so one failed write still lets the remaining files be tried.
    bool ok = true;
    if (!resources.empty()) {
        for (int s = 0; s < 3; ++s)
            ok &= WriteFile(resources + "/spriteset" + std::to_string(s) + ".bin", sets[s]);
        ok &= WriteFile(resources + "/palette.pal", BuildPaletteFile());
        ok &= WriteFile(resources + "/about.bmp", BuildAboutBitmap());
        ok &= WriteFile(resources + "/gridwitch.ico", BuildIcon());
    }
    if (!sheets.empty()) {
        const char* names[3] = {"small", "medium", "large"};
        const int scales[3] = {3, 2, 1};
        for (int z = 0; z < 3; ++z)
            ok &= WriteContactSheet(sets, z, scales[z], sheets + "/sprites-" + names[z] + ".png");
        // 4 >> z gives scales 4, 2 and 1, enlarging the smaller sizes more.
        for (int z = 0; z < 3; ++z) ok &= WriteCyclingGif(RoadSample(z), 4 >> z, 8, sheets + "/roads-" + names[z] + ".gif");
    }
    if (!ok) std::fprintf(stderr, "gridwitch-artgen: could not write every file\n");
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gridwitch-artgen: %s\n", e.what());
        return 1;
    }
}
