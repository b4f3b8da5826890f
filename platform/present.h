// Putting the frame on the screen.
#pragma once
#include <cstdint>

#include "frame/frame_view.h"
#include "platform/window.h"

namespace gw {

// A colour table as the buffers use it: 256 entries of blue, green, red and a zero byte.
struct PresentColours {
    uint8_t Quads[256][4];
};

// Where the frame may hold new indices since the last presentation that took it.
struct PresentArea {
    bool Whole;  // anywhere
    Rect Area;   // frame-buffer coordinates; empty: nothing beyond Whole
};

// Copies the visible Width x Height area of frame to the window at (0, 0), each index shown in
// the colour that colours gives it; outside changed at most the colours moved. Called with the
// FrameLock held. false when the window could not be drawn into and changed was not taken, so
// that the caller hands it over again with the next presentation.
bool PlatformPresentFrame(WindowHandle window, const FrameView& frame, const PresentArea& changed,
                          const PresentColours& colours);

}  // namespace gw
