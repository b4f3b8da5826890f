// The FrameBuffer and the BackgroundBuffer: (W + 8) x (H + 4) palette indices each, rows
// stored bottom-up and padded to 4 bytes, addressed from the pixel origin (frame pixel (4, 2))
// by a signed RowStep. What draws into a frame is handed a FrameView of one.
#pragma once
#include <cstdint>

#include "frame/frame_view.h"

namespace gw {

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

inline FrameView ViewOf(const PixelBuffer& buffer, int width, int height) {
    return {buffer.PixelOrigin, buffer.RowStep, width, height};
}
inline FrameView FrameViewOf(const FrameBuffersState& buffers) { return ViewOf(buffers.Frame, buffers.W, buffers.H); }
inline FrameView BackgroundViewOf(const FrameBuffersState& buffers) {
    return ViewOf(buffers.Background, buffers.W, buffers.H);
}

// Builds both buffers for a visible area of width x height (only the FrameBuffer without
// withBackground); true when every buffer that should exist does. The caller holds the
// FrameLock when other threads may draw.
bool CreateFrameBuffers(int width, int height, bool withBackground);
void FreeFrameBuffers();

// Puts the background back over area of the frame buffer (see RestoreBackground).
void ClearToBackground(const Rect& area);

// The address of frame pixel (x, y) of a buffer.
inline uint8_t* BufferPixel(const PixelBuffer& buffer, int x, int y) {
    return buffer.PixelOrigin + static_cast<intptr_t>(y - FrameOriginY) * buffer.RowStep + (x - FrameOriginX);
}

}  // namespace gw
