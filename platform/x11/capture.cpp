#include "platform/capture.h"
#include "platform/x11/desktop_picture.h"
#include "platform/x11/x11_window.h"

namespace gw {

// The picture was read before the saver's window covered the screen; every start-up, also the
// one after a resize, grows the city over that same picture, shrunk to the frame's pixels.
void PlatformCaptureDesktop(WindowHandle window, const FrameView& background) {
    const int pixelSize = window ? static_cast<X11Window*>(window)->PixelSize : 1;
    ReduceDesktopIntoBackground(background, pixelSize);
}

}  // namespace gw
