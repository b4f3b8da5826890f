/*
 * Keeps the display's colours and the palette objects in plain memory, so that a test can read
 * back what was done to them. Reads of the display palette see only what the hook last set.
 * Selecting a palette stores just its pointer; the object stays the creator's to delete.
 */
#include <cstring>

#include "platform/display.h"
#include "platform/null/null_display.h"

namespace gw {

struct PlatformPalette {
    PaletteEntry Entries[256];
    int Animations;
};

namespace {
PaletteEntry displayEntries[256];
int displayCount = 0;
PlatformPalette* windowPalette = nullptr;
}  // namespace

void NullPlatformSetDisplayPalette(const PaletteEntry* entries, int count) {
    // A count of 300 keeps 256 entries and -1 keeps none; with none, entries is not read.
    displayCount = count < 0 ? 0 : (count > 256 ? 256 : count);
    if (displayCount) std::memcpy(displayEntries, entries, sizeof(PaletteEntry) * displayCount);
}

PlatformPalette* NullPlatformWindowPalette() { return windowPalette; }
const PaletteEntry* NullPlatformPaletteEntries(PlatformPalette* palette) { return palette->Entries; }
int NullPlatformAnimationCount(PlatformPalette* palette) { return palette->Animations; }

int PlatformReadDisplayPalette(PaletteEntry* entries, int first, int count) {
    if (first < 0 || count <= 0 || first >= displayCount) return 0;
    // With displayCount 20, first 16 and count 10, only the 4 entries from 16 to 19 are copied.
    int n = first + count > displayCount ? displayCount - first : count;
    std::memcpy(entries, displayEntries + first, sizeof(PaletteEntry) * n);
    return n;
}

PlatformPalette* PlatformCreatePalette(const PaletteEntry* entries) {
    auto* palette = new PlatformPalette{};
    std::memcpy(palette->Entries, entries, sizeof palette->Entries);
    return palette;
}

void PlatformDeletePalette(PlatformPalette* palette) {
    // Without this the hook would hand out a pointer to freed memory.
    if (palette == windowPalette) windowPalette = nullptr;
    delete palette;
}

void PlatformSetPaletteEntries(PlatformPalette* palette, const PaletteEntry* entries) {
    if (palette) std::memcpy(palette->Entries, entries, sizeof palette->Entries);
}

void PlatformAnimatePalette(PlatformPalette* palette, const PaletteEntry* entries) {
    if (!palette) return;
    std::memcpy(palette->Entries, entries, sizeof palette->Entries);
    // Only this count tells an animation from PlatformSetPaletteEntries, as both replace all 256
    // entries.
    ++palette->Animations;
}

void PlatformSelectWindowPalette(PlatformPalette* palette) { windowPalette = palette; }
void PlatformRestoreWindowPalette() { windowPalette = nullptr; }

}  // namespace gw
