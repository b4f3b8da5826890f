#include "shell/presentation.h"

#include "platform/capture.h"
#include "platform/present.h"
#include "render/frame_buffers.h"
#include "shell/locks.h"
#include "shell/saver_parts.h"

namespace gw {

void CaptureDesktop(WindowHandle window) {
    PlatformCaptureDesktop(window, BackgroundViewOf(Buffers));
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
    {
        PaletteLockHolder hold;
        CopyColourTable(colours);
    }
    FrameLockHolder hold;
    Presentation.PendingWhole = Presentation.PendingWhole || whole;
    Presentation.PendingArea = UnionRect(Presentation.PendingArea, area);
    const PresentArea changed = {Presentation.PendingWhole, Presentation.PendingArea};
    if (PlatformPresentFrame(window, FrameViewOf(Buffers), changed, colours)) {
        Presentation.PendingWhole = false;
        Presentation.PendingArea = Rect{0, 0, 0, 0};
    }
}

}  // namespace

void PresentFrame(WindowHandle window) { Present(window, true, Rect{0, 0, 0, 0}); }

void PresentChangedArea(WindowHandle window, const Rect& area) {
    Present(window, IsRectEmpty(area), area);
}

void PresentNewColours(WindowHandle window) { Present(window, false, Rect{0, 0, 0, 0}); }

}  // namespace gw
