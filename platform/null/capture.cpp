#include "platform/capture.h"

namespace gw {

// There is no desktop to read: the BackgroundBuffer keeps what it holds.
void PlatformCaptureDesktop(WindowHandle, const FrameView&) {}

}  // namespace gw
