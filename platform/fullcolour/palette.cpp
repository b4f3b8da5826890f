// The palette object of a full-colour display: a colour table the presenter converts pixels
// through. There is no hardware palette to animate or to give a window, so setting entries and
// animating them are the same copy, and a window's palette is nothing to select.
#include <cstring>
#include <new>

#include "platform/display.h"

namespace gw {

struct PlatformPalette {
    PaletteEntry Entries[256];
};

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
