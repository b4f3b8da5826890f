// Colour cycling: two ranges of the ProgramPalette and the ColourTable are permuted a little at
// every step, so that pixels drawn in those indices move without being redrawn.
#pragma once
#include <cstdint>

#include "platform/display.h"

namespace gw {

struct ColourRange {
    int Base;
    int Length;
    const uint8_t* Table;  // position i takes the old colour of position Table[i]
};

extern const uint8_t RotatingCycleTable[49];  // entries 171..219
extern const uint8_t BlinkingCycleTable[10];  // entries 224..233
constexpr ColourRange RotatingRange = {171, 49, RotatingCycleTable};
constexpr ColourRange BlinkingRange = {224, 10, BlinkingCycleTable};

void CycleRange(const ColourRange& range);
// One step over the ProgramPalette, shown through its palette object.
void CycleColours();
// The same step shown through another palette object (the about box has its own).
void CycleColoursFor(PlatformPalette* palette);

}  // namespace gw
