// The display's palette: reading its entries and the palette objects that the saver
// realises in its window and animates.
#pragma once
#include <cstdint>

namespace gw {

// A palette entry in the platform's order: red, green, blue, flags.
struct PaletteEntry {
    uint8_t Red, Green, Blue, Flags;
};
// An entry of a bitmap's colour table: blue, green, red and a zero byte.
struct ColourQuad {
    uint8_t Blue, Green, Red, Reserved;
};

// Flags of an entry that palette animation may change.
constexpr uint8_t AnimatedEntryFlag = 1;

struct PlatformPalette;

// Reads count entries of the display's palette from index first into entries; returns how many
// were read: 0 on a display without a hardware palette, and then entries keep what they held.
int PlatformReadDisplayPalette(PaletteEntry* entries, int first, int count);
// A palette object of 256 entries, or nullptr when none can be made.
PlatformPalette* PlatformCreatePalette(const PaletteEntry* entries);
void PlatformDeletePalette(PlatformPalette* palette);
// Gives the object all 256 entries, without showing them.
void PlatformSetPaletteEntries(PlatformPalette* palette, const PaletteEntry* entries);
// Gives the object all 256 entries and, where it is realised, shows the animated ones at once.
void PlatformAnimatePalette(PlatformPalette* palette, const PaletteEntry* entries);
// Selects the palette into the saver window and realises it; the palette the window had before
// its first selection is kept until PlatformRestoreWindowPalette puts it back.
void PlatformSelectWindowPalette(PlatformPalette* palette);
void PlatformRestoreWindowPalette();

}  // namespace gw
