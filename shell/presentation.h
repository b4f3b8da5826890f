// Getting the desktop into the BackgroundBuffer and the frame onto the window.
#pragma once

#include "platform/window.h"

namespace gw {

// Reads the desktop into the BackgroundBuffer, has it fitted into the program's colours, clears
// the frame to the background and presents it. Once per start-up, before the workers exist.
void CaptureDesktop(WindowHandle window);
// Copies the visible area of the FrameBuffer to the window, in the ColourTable's colours as they
// are at this moment.
void PresentFrame(WindowHandle window);

}  // namespace gw
