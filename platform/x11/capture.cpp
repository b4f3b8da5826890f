#include "platform/capture.h"
#include "platform/x11/desktop_picture.h"

namespace gw {

// The picture was read before the saver's window covered the screen; every start-up, also the
// one after a resize, grows the city over that same picture.
void PlatformCaptureDesktop(WindowHandle, const FrameView& background) { ReduceDesktopIntoBackground(background); }

}  // namespace gw
