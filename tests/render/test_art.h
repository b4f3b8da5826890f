// Stand-in art for composition tests: a sprite for every id the grid can show, at all three
// sizes, that keeps inside the areas the grid marks for redrawing (the sizes of the art
// guide), with transparent corners so that drawing order shows, and KeyColour lanes on the
// road pieces so that overlays show.
#pragma once
#include <vector>

#include "assets/sprite_encoder.h"
#include "assets/sprite_table.h"
#include "city/grid.h"
#include "render/sprite_draw.h"

namespace gw::test {

struct ArtSize {
    int Width, Height;
};

inline ArtSize TestArtSize(int base, int tileWidth, int tileHeight) {
    auto cls = [](int id) {
        int k = FootprintClass(id);
        return k > 0 ? k : 1;
    };
    if (base >= 1 && base <= 4) return {tileWidth, tileHeight + 2 * base};                 // rubble
    if (base >= 396 && base <= 399) return {tileWidth, tileHeight + 2 * (base - 395) + tileHeight};  // flames
    if (base == 492) return {tileWidth, tileHeight};                                         // flat water
    if (base == 284) return {tileWidth, tileHeight + 2};                                     // deep water
    if (base >= 291 && base <= 296) return {tileWidth, tileHeight};                          // zone markings
    if (base >= 400 && base <= 409) return {tileWidth, tileHeight};                          // road overlays
    if (base >= 29 && base <= 43) return {tileWidth, tileHeight};                            // road pieces
    if ((base >= 6 && base <= 12) || (base >= 112 && base <= 255)) {
        int n = cls(base);
        // Buildings rise above their footprint, the tallest 3 footprints high.
        return {n * tileWidth, n * tileHeight + (base % 7) * tileHeight / 2};
    }
    return {0, 0};
}

inline PixelRows TestArtPixels(int base, ArtSize size) {
    PixelRows rows(size.Height, std::vector<int>(size.Width, Clear));
    for (int r = 0; r < size.Height; ++r)
        for (int c = 0; c < size.Width; ++c) {
            // A cut top-left corner, so that later sprites do not simply cover earlier ones.
            if (r + c < size.Height / 3) continue;
            int colour = 20 + (base * 7 + r / 2 + c / 3) % 140;
            if (base >= 29 && base <= 43 && (c % 4) == 1) colour = KeyColour;
            if (base >= 400 && base <= 409) colour = (c % 3 == 0) ? 171 + (c % 8) : Clear;
            if (colour == KeyColour && !(base >= 29 && base <= 43)) colour = 160;
            rows[r][c] = colour;
        }
    return rows;
}

// Loads the stand-in art for every zoom; the bytes live until the next call.
inline void LoadTestArt() {
    static std::vector<std::vector<uint8_t>> store;
    store.clear();
    store.reserve(SpriteCount);
    const int tileWidths[3] = {8, 16, 32};
    for (int id = 0; id < SpriteCount; ++id) {
        int zoom = id / 500;
        int base = id % 500;
        ArtSize size = TestArtSize(base, tileWidths[zoom], tileWidths[zoom] / 2);
        if (size.Width == 0) continue;
        store.push_back(EncodeSprite(TestArtPixels(base, size)));
        StoreSpritePixels(id, store.back().data(), nullptr, size.Height, size.Width);
    }
}

}  // namespace gw::test
