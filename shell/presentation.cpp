#include "shell/presentation.h"

#include "city/grid.h"
#include "platform/capture.h"
#include "platform/present.h"
#include "shell/frame_buffers.h"
#include "shell/locks.h"
#include "shell/saver_parts.h"

namespace gw {

void CaptureDesktop(WindowHandle window) {
    PlatformCaptureDesktop(window);
    FitCapturedDesktop();
    ClearToBackground(Rect{0, 0, 0, 0});
    PresentFrame(window);
}

void PresentFrame(WindowHandle window) {
    if (!FrameBufferExists()) return;
    // The colours are taken first and on their own: the palette thread rewrites the table under
    // the PaletteLock only, and no path may hold both locks.
    PresentColours colours;
    EnterPaletteLock();
    CopyColourTable(colours);
    LeavePaletteLock();
    EnterFrameLock();
    PlatformPresentFrame(window, colours);
    LeaveFrameLock();
}

}  // namespace gw
