/*
 * Turns a sprite id into a finished picture. The id carries both size and tile, which DrawLook
 * separates before handing the tile to the drawing function of its category. DrawSpriteById then
 * fits the result to the height listed for that id, adding or removing rows at the top so that the
 * drawing keeps its place at the bottom.
 */
#include "tools/artgen/art.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tools/artgen/heights.h"
#include "tools/artgen/sets.h"

namespace gw::art {

int TileWidthOf(int spriteId) { return spriteId < 500 ? 8 : (spriteId < 1000 ? 16 : 32); }

// Expects a tile id without its size base. The limits are tested in rising order, so 150 passes
// 139 and stops at 173 with 2, while 650 would fall through to 1.
int FootprintOf(int t) {
    if (t >= 29 && t <= 43) return 1;
    if (t <= 139) return 1;
    if (t <= 173) return 2;
    if (t <= 197) return 3;
    if (t >= 396 && t <= 399) return 1;
    switch (t) {
        case 201: case 202: case 203: case 204: case 205: case 206: case 207:
        case 215: case 216: case 217: case 218:
        case 251: case 252: case 253: case 254: case 255:
            return 4;
        case 208: case 209: case 210: case 211: case 212: case 213: case 214: case 248: case 249:
            return 3;
        case 235: case 238: case 239: case 243: case 244: case 245:
            return 2;
        case 250:
            return 4;  // kept beside the medium four-cell landmarks
        default:
            return 1;
    }
}

namespace {

Picture DrawLook(int spriteId) {
    const int tileW = TileWidthOf(spriteId);
    const int t = spriteId % 500;
    // Has to come before the ranges below, which would otherwise draw a hidden id as if it were
    // shown.
    if (!IsShownTile(t)) return DrawPlainLot(tileW, FootprintOf(t));
    if (t >= 1 && t <= 4) return DrawRubble(tileW, t);
    if (t >= 6 && t <= 12) return DrawForest(tileW, t - 5);
    if (t >= 29 && t <= 43) return DrawRoad(tileW, RoadMask(t));
    if (t >= 112 && t <= 197) return DrawBuilding(tileW, t);
    if (t == 284) return DrawDeepWater(tileW);
    if (t >= 291 && t <= 296) return DrawZoneLot(tileW, t - 290);
    if (t >= 396 && t <= 399) return DrawFlames(tileW, t - 395);
    if (t >= 400 && t <= 409) return DrawRoadOverlay(tileW, t - 399);
    if (t == 492) return DrawFlatWater(tileW);
    return DrawLandmark(tileW, t);
}

}  // namespace

Picture DrawSpriteById(int spriteId) {
    Picture pic = DrawLook(spriteId);
    // An id outside 0..1499 reads as 0, which leaves the drawing at its own height.
    const int height = spriteId >= 0 && spriteId < 1500 ? SpriteHeights[spriteId] : 0;
    if (height == 0 || pic.Height == height) return pic;
    // Rows above the drawing are transparent; a drawing that grew past its height would be
    // cut by every redraw of its cell, so it is refused.
    for (int y = 0; y < pic.Height - height; ++y)
        for (int x = 0; x < pic.Width; ++x)
            if (pic.At(x, y) != TransparentPixel)
                throw std::runtime_error("sprite " + std::to_string(spriteId) + " is drawn " +
                                         std::to_string(pic.Height) + " rows high, more than its " +
                                         std::to_string(height));
    Picture out;
    out.Width = pic.Width;
    out.Height = height;
    out.Pixels.assign(static_cast<std::size_t>(out.Width) * height, TransparentPixel);
    // Positive pads above, negative trims: 20 rows into 16 gives -4, so copying starts at row 4,
    // which lands on row 0.
    const int shift = height - pic.Height;
    for (int y = std::max(0, -shift); y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) out.At(x, y + shift) = pic.At(x, y);
    return out;
}

}  // namespace gw::art
