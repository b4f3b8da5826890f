// Getting the desktop into the BackgroundBuffer and the frame onto the window.
#pragma once

#include "frame/rect.h"
#include "platform/window.h"

namespace gw {

// What may have changed in the FrameBuffer since the last presentation that the platform took,
// under the FrameLock. Outside it the window still shows the right indices, if perhaps in older
// colours.
struct PresentationState {
    bool PendingWhole;
    Rect PendingArea;  // frame-buffer coordinates; empty: nothing beyond PendingWhole
};
extern PresentationState Presentation;

// Reads the desktop into the BackgroundBuffer, has it fitted into the program's colours, clears
// the frame to the background and presents it. Once per start-up, before the workers exist.
void CaptureDesktop(WindowHandle window);
// Copies the visible area of the FrameBuffer to the window, in the ColourTable's colours as they
// are at this moment.
void PresentFrame(WindowHandle window);
// The same after a city step that changed only the given area (empty: the whole frame).
void PresentChangedArea(WindowHandle window, const Rect& area);
// The same after a colour cycle, which changed no pixel.
void PresentNewColours(WindowHandle window);

}  // namespace gw
