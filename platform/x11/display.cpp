// A true-colour X display has no palette to read or to animate: the saver's colours are its own
// colour table, shown by converting every presented pixel. What it reports as the display's
// palette is the set of colours the desktop is captured in.
#include <cstring>
#include <new>

#include "platform/display.h"
#include "assets/desktop_capture.h"
#include "platform/x11/desktop_picture.h"

namespace gw {

struct PlatformPalette {
    PaletteEntry Entries[256];
};

int PlatformReadDisplayPalette(PaletteEntry* entries, int first, int count) {
    if (first < 0 || count <= 0 || first >= 256) return 0;
    PaletteEntry all[256];
    // Without the memory to sort the picture's colours, it is captured in the fixed ones.
    try {
        BuildCaptureColours(&DesktopPicture, all);
    } catch (const std::bad_alloc&) {
        BuildCaptureColours(nullptr, all);
    }
    int n = first + count > 256 ? 256 - first : count;
    std::memcpy(entries, all + first, sizeof(PaletteEntry) * n);
    return n;
}

PlatformPalette* PlatformCreatePalette(const PaletteEntry* entries) {
    auto* palette = new (std::nothrow) PlatformPalette{};
    if (!palette) return nullptr;
    std::memcpy(palette->Entries, entries, sizeof palette->Entries);
    return palette;
}

void PlatformDeletePalette(PlatformPalette* palette) { delete palette; }

void PlatformSetPaletteEntries(PlatformPalette* palette, const PaletteEntry* entries) {
    if (palette) std::memcpy(palette->Entries, entries, sizeof palette->Entries);
}

void PlatformAnimatePalette(PlatformPalette* palette, const PaletteEntry* entries) {
    PlatformSetPaletteEntries(palette, entries);
}

void PlatformSelectWindowPalette(PlatformPalette*) {}
void PlatformRestoreWindowPalette() {}

}  // namespace gw
