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

PresentationState Presentation = {true, {0, 0, 0, 0}};

namespace {

void Present(WindowHandle window, bool whole, const Rect& area) {
    if (!FrameBufferExists()) return;
    // The colours are taken first and on their own: the palette thread rewrites the table under
    // the PaletteLock only, and no path may hold both locks.
    PresentColours colours;
    EnterPaletteLock();
    CopyColourTable(colours);
    LeavePaletteLock();
    EnterFrameLock();
    Presentation.PendingWhole = Presentation.PendingWhole || whole;
    Presentation.PendingArea = UnionRect(Presentation.PendingArea, area);
    PlatformPresentFrame(window, colours);
    LeaveFrameLock();
}

}  // namespace

void PresentFrame(WindowHandle window) { Present(window, true, Rect{0, 0, 0, 0}); }

void PresentChangedArea(WindowHandle window, const Rect& area) {
    Present(window, IsRectEmpty(area), area);
}

void PresentNewColours(WindowHandle window) { Present(window, false, Rect{0, 0, 0, 0}); }

}  // namespace gw
