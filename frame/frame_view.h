// A palette-indexed frame as drawing code and presenters see it: a pixel origin and a signed
// RowStep, with the margins of the frame buffers around the visible area.
#pragma once
#include <cstdint>

#include "frame/rect.h"

namespace gw {

// The plain background used instead of the desktop copy with `Hide Desktop`.
constexpr uint8_t BackgroundColour = 124;

// Frame pixel (x, y), for 0 <= x < Width + 8 and 0 <= y < Height + 4, lies at
// PixelOrigin + (y - 2) * RowStep + (x - 4). PixelOrigin nullptr: there are no pixels.
struct FrameView {
    uint8_t* PixelOrigin;
    int32_t RowStep;
    int Width;   // the visible area, W x H
    int Height;
};

// The address of frame pixel (x, y) of a view.
inline uint8_t* ViewPixel(const FrameView& view, int x, int y) {
    return view.PixelOrigin + static_cast<intptr_t>(y - FrameOriginY) * view.RowStep + (x - FrameOriginX);
}

// Puts the background (its pixels, or the plain colour when background has none) back over
// area of frame (frame-buffer coordinates, cut to the buffer), or over the whole visible area
// when all four coordinates are 0.
void RestoreBackground(const FrameView& frame, const FrameView& background, const Rect& area);

}  // namespace gw
