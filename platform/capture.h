// Reading the desktop the city grows over.
#pragma once

#include "platform/window.h"

namespace gw {

// Fills the visible W x H area of the BackgroundBuffer (Buffers) with the screen's top-left
// W x H pixels, each as the nearest colour of the SystemPaletteCopy. Leaves the buffer as it is
// when the desktop cannot be read, and does nothing when no BackgroundBuffer exists.
void PlatformCaptureDesktop(WindowHandle window);

}  // namespace gw
