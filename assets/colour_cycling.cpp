/*
 * Moves colours among palette entries. CycleRange applies one permutation to both the
 * ProgramPalette and the ColourTable, which keeps them in step, and CycleColoursFor runs it over
 * both ranges before it hands the entries to a palette object, if there is one.
 */
#include "assets/colour_cycling.h"

#include "assets/palette.h"

namespace gw {

// Position 0 takes colour 1 and position 7 takes colour 0, a loop of eight; position 28 (entry
// 199) keeps its own colour.
const uint8_t RotatingCycleTable[49] = {1,  2,  3,  4,  5,  6,  7,  0,  9,  10, 11, 12, 13, 14, 15, 8,  17,
                                        18, 19, 20, 21, 22, 23, 16, 25, 26, 27, 24, 28, 36, 29, 30, 31, 32,
                                        33, 34, 35, 40, 37, 38, 39, 48, 41, 42, 43, 44, 45, 46, 47};
const uint8_t BlinkingCycleTable[10] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8};

void CycleRange(const ColourRange& range) {
    // Old colours are copied out first because the permutation overwrites its own sources; 49
    // holds the longer of the two ranges.
    PaletteEntry oldEntries[49];
    ColourQuad oldQuads[49];
    PaletteEntry* entries = Palettes.ProgramPalette.Entries + range.Base;
    ColourQuad* quads = Palettes.ColourTable + range.Base;
    for (int i = 0; i < range.Length; ++i) {
        oldEntries[i] = entries[i];
        oldQuads[i] = quads[i];
    }
    for (int i = 0; i < range.Length; ++i) {
        entries[i] = oldEntries[range.Table[i]];
        quads[i] = oldQuads[range.Table[i]];
    }
}

void CycleColoursFor(PlatformPalette* palette) {
    CycleRange(RotatingRange);
    CycleRange(BlinkingRange);
    // The buffers show the ColourTable at their next presentation; a realised palette shows
    // the new colours at once.
    if (palette) PlatformAnimatePalette(palette, Palettes.ProgramPalette.Entries);
}

void CycleColours() { CycleColoursFor(Palettes.ProgramPalette.Object); }

}  // namespace gw
