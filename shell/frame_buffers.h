// The FrameBuffer and the BackgroundBuffer: (W + 8) x (H + 4) palette indices each, rows
// stored bottom-up and padded to 4 bytes, addressed from the pixel origin (frame pixel (4, 2))
// by a signed RowStep.
#pragma once
#include <cstdint>

#include "city/grid.h"

namespace gw {

// The plain background used instead of the desktop copy with `Hide Desktop`.
constexpr uint8_t BackgroundColour = 124;

struct PixelBuffer {
    uint8_t* Memory;       // the bottom row first; nullptr while the buffer is absent
    uint8_t* PixelOrigin;  // frame pixel (4, 2)
    int32_t RowStep;       // minus the row stride: the row below lies at a lower address
    int32_t Stride;        // W + 8 rounded up to a multiple of 4
};

struct FrameBuffersState {
    int W;  // the visible area; both 0 while no buffers exist
    int H;
    PixelBuffer Frame;
    PixelBuffer Background;  // absent with `Hide Desktop`
};

extern FrameBuffersState Buffers;

// Builds both buffers for a visible area of width x height (only the FrameBuffer with
// `Hide Desktop`); true when every buffer that should exist does.
bool CreateFrameBuffers(int width, int height);
void FreeFrameBuffers();
// Puts the background back over area (frame-buffer coordinates, cut to the buffer), or over
// the whole visible area when all four coordinates are 0.
void ClearToBackground(const Rect& area);

// The address of frame pixel (x, y) of a buffer.
inline uint8_t* BufferPixel(const PixelBuffer& buffer, int x, int y) {
    return buffer.PixelOrigin + static_cast<intptr_t>(y - FrameOriginY) * buffer.RowStep + (x - FrameOriginX);
}

}  // namespace gw
