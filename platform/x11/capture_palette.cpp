/*
 * Builds a fixed 256-colour palette and, for any such palette, a table that gives the nearest
 * entry for a coarse colour key. The costly search over the entries is done once per key, so that
 * reducing a pixel can be a plain lookup.
 */
#include "platform/x11/capture_palette.h"

namespace gw {

namespace {

// Written as 0xRRGGBB. The order matters: the first ten go to the bottom of the palette and the
// last ten to the top.
constexpr uint32_t FixedColours[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA4C8F0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

PaletteEntry FromRgb(uint32_t rgb) {
    return PaletteEntry{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                        static_cast<uint8_t>(rgb), 0};
}

// A squared distance weighted 2, 4 and 1 for red, green and blue: an error of 10 costs 400 in
// green but 100 in blue. The largest sum, 7 * 255 * 255, fits an int easily.
uint32_t Distance(int red, int green, int blue, const PaletteEntry& e) {
    int b = blue - e.Blue, g = green - e.Green, r = red - e.Red;
    return static_cast<uint32_t>(b * b + 4 * g * g + 2 * r * r);
}

}  // namespace

void BuildCapturePalette(PaletteEntry entries[256]) {
    for (int i = 0; i < 10; ++i) entries[i] = FromRgb(FixedColours[i]);
    for (int i = 0; i < 10; ++i) entries[246 + i] = FromRgb(FixedColours[10 + i]);
    // The cube's 216 colours and the 20 greys fill 10 to 245 exactly, ending where the upper fixed
    // colours begin. Red 1, green 2, blue 3 lands at 10 + 36 + 12 + 3 = 61 as (51, 102, 153).
    int at = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries[at++] = PaletteEntry{static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                             static_cast<uint8_t>(b * 51), 0};
    // Desktops are full of greys; the cube alone has six.
    for (int i = 0; i < 20; ++i) {
        // Dividing by 21 leaves out black and white, which the fixed colours already hold: the
        // levels run from 12 to 242, and none equals a cube level.
        uint8_t level = static_cast<uint8_t>((i + 1) * 255 / 21);
        entries[at++] = PaletteEntry{level, level, level, 0};
    }
}

std::vector<uint8_t> BuildReductionTable(const PaletteEntry entries[256]) {
    std::vector<uint8_t> table(32768);
    for (int key = 0; key < 32768; ++key) {
        // The middle of the 8 x 8 x 8 cell that the key stands for.
        int red = ((key >> 10) & 31) * 8 + 4, green = ((key >> 5) & 31) * 8 + 4, blue = (key & 31) * 8 + 4;
        int best = 0;
        uint32_t bestDistance = Distance(red, green, blue, entries[0]);
        // An exact match ends the search early, since nothing can beat distance 0. The strict
        // comparison below keeps the lowest index on a tie.
        for (int i = 1; i < 256 && bestDistance; ++i) {
            uint32_t d = Distance(red, green, blue, entries[i]);
            if (d < bestDistance) bestDistance = d, best = i;
        }
        table[key] = static_cast<uint8_t>(best);
    }
    return table;
}

}  // namespace gw
