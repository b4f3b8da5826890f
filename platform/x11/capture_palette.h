// The colours a full-colour desktop is reduced to before it is fitted into the program's palette.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace gw {

// The display's usual fixed colours at 0..9 and 246..255, a 6 x 6 x 6 colour cube at 10..225 and
// twenty greys between the cube's levels at 226..245.
void BuildCapturePalette(PaletteEntry entries[256]);

// For each 15-bit colour (5 bits of red, green, blue, red highest), the index of the nearest of
// the 256 entries by the saver's colour distance; ties to the lowest index.
std::vector<uint8_t> BuildReductionTable(const PaletteEntry entries[256]);

inline int ReductionKey(int red, int green, int blue) {
    return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

}  // namespace gw
