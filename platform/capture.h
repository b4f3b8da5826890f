// Reading the desktop the city grows over.
#pragma once

#include "frame/frame_view.h"
#include "platform/window.h"

namespace gw {

// Fills the visible Width x Height area of background with the screen's top-left pixels of that
// size, each as the nearest colour of the SystemPaletteCopy. Leaves it as it is when the desktop
// cannot be read, and does nothing when background has no pixels.
void PlatformCaptureDesktop(WindowHandle window, const FrameView& background);

}  // namespace gw
