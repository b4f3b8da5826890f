// The colours a full-colour desktop is reduced to before it is fitted into the program's palette.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace gw {

// The display's usual fixed colours at 0..9 and 246..255; at 10..245 the desktop picture's own
// colours by a median cut, or where it has fewer (or there is none) a 6 x 6 x 6 colour cube and
// twenty greys between the cube's levels.
void BuildCapturePalette(PaletteEntry entries[256]);

// Colours are looked up by 6 bits of red, green and blue (red highest): fine enough to keep the
// close shades of a wallpaper apart.
constexpr int ReductionKeys = 1 << 18;
inline int ReductionKey(int red, int green, int blue) {
    return ((red >> 2) << 12) | ((green >> 2) << 6) | (blue >> 2);
}

// For each key, the index of the nearest of the 256 entries by the saver's colour distance; ties
// to the lowest index.
std::vector<uint8_t> BuildReductionTable(const PaletteEntry entries[256]);

}  // namespace gw
