// Frame composition: brings the frame buffer up to date from the grid.
#pragma once
#include <cstdint>

#include "city/grid.h"

namespace gw {

// What a cell shows: a sprite id before the SpriteIdOffset and how far below the usual top
// edge (y - height) its top edge lies; SpriteId -1 when nothing is drawn.
struct Appearance {
    int SpriteId;
    int Drop;
    bool RoadPiece;  // an anchored road piece, followed by its overlay
};

Appearance CellAppearance(uint8_t flags, uint8_t tile);
// The overlay number (1..10) of road piece 29..43.
int RoadOverlayIndex(int roadPiece);

// The visible area widened by one pixel on every side: no draw of a pass reaches beyond it.
Rect ClipLimit();

// Restores and redraws the dirty area (or every cell over the whole clip when the
// DirtyRect is empty) under the FrameLock.
void ComposeFrame();
// The same pass without skipping the rows and columns whose sprites cannot reach the clip;
// kept as the reference that the skipping pass is checked against.
void ComposeFrameUnskipped();

}  // namespace gw
