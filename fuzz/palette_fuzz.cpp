// The RIFF palette reader and the desktop fit over hostile bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gw;
    PaletteEntry entries[256];
    std::memset(entries, 0, sizeof entries);
    uint16_t version = 0;
    int count = ReadRiffPalette(data, size, &version, entries);
    if (count < 0 || count > 256) __builtin_trap();
    std::memcpy(Palettes.SystemPaletteCopy.Entries, entries, sizeof entries);
    std::memcpy(Palettes.ProgramPalette.Entries, entries, sizeof entries);
    // The same bytes as a captured desktop, 16 pixels a row.
    std::vector<uint8_t> pixels(data, data + size);
    int rows = static_cast<int>(size / 16);
    if (rows > 0) FitDesktopColours(pixels.data(), 16, rows, 16);
    for (int i = 0; i < 256; ++i) {
        uint8_t mapped = NearestColour(Palettes.ColourTable[i], 0, 256);
        if (IsAnimatedIndex(mapped) && mapped != 0) __builtin_trap();
    }
    return 0;
}
