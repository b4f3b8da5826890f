// Putting the frame on the screen.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace gw {

// A colour table as the buffers use it: 256 entries of blue, green, red and a zero byte.
struct PresentColours {
    uint8_t Quads[256][4];
};

// Copies the visible W x H area of the FrameBuffer (Buffers, from its pixel origin and RowStep) to
// the window at (0, 0), each index shown in the colour that colours gives it. Called with the
// FrameLock held; does nothing when the window cannot be drawn into.
void PlatformPresentFrame(WindowHandle window, const PresentColours& colours);

}  // namespace gw
