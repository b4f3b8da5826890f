// Frame composition: brings the frame buffer up to date from the grid.
#pragma once
#include <cstdint>

#include "city/grid.h"
#include "render/frame_buffers.h"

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

// The visible area of a frame widened by one pixel on every side: no draw of a pass reaches
// beyond it.
Rect ClipLimit(const FrameView& frame);

// Brings frame up to date with the grid after a step that left changes: restores the area the
// step changed (ComposeArea) from background (a view without pixels: the plain colour) when
// something was removed, and redraws every cell over that area (the whole clip when it is empty).
// The caller holds the FrameLock when another thread may read the frame.
void ComposeFrame(const FrameView& frame, const FrameView& background, const ChangeTracking& changes);
// The same pass without skipping the rows and columns whose sprites cannot reach the clip;
// kept as the reference that the skipping pass is checked against.
void ComposeFrameUnskipped(const FrameView& frame, const FrameView& background, const ChangeTracking& changes);

}  // namespace gw
