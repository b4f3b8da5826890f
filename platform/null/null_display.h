// Test hooks of the null platform's display and buffer memory.
#pragma once
#include "platform/display.h"

namespace gw {

// The display palette that PlatformReadDisplayPalette reports; count 0 (the default) is a
// display without a hardware palette.
void NullPlatformSetDisplayPalette(const PaletteEntry* entries, int count);
// The palette last selected into the window (nullptr after the window's own was put back).
PlatformPalette* NullPlatformWindowPalette();
// The entries a palette object holds now; how many times it was animated.
const PaletteEntry* NullPlatformPaletteEntries(PlatformPalette* palette);
int NullPlatformAnimationCount(PlatformPalette* palette);

}  // namespace gw
