#include "shell/presentation.h"

#include "platform/capture.h"
#include "platform/clock.h"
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

PresentationState Presentation = {true, {0, 0, 0, 0}, 0, false, 0};
std::atomic<uint32_t> ColourMoves{0};

namespace {

bool SomethingPending() {
    return Presentation.PendingWhole || !IsRectEmpty(Presentation.PendingArea) ||
           Presentation.ShownColours != ColourMoves.load();
}

// Milliseconds until the next presentation may be made; call under the FrameLock.
uint32_t TimeUntilDue(uint32_t now) {
    if (!Presentation.Presented) return 0;
    // Signed, so that the wrap of the tick count is just another millisecond.
    int32_t since = static_cast<int32_t>(now - Presentation.LastPresented);
    if (since < 0 || since >= static_cast<int32_t>(PresentationSpacing)) return 0;
    return PresentationSpacing - static_cast<uint32_t>(since);
}

// Hands what is pending to the platform; call under the FrameLock.
struct TakenColours {
    PresentColours Table;
    uint32_t Moves;  // ColourMoves as the table was copied
};

void HandOver(WindowHandle window, const TakenColours& colours, uint32_t now) {
    const PresentArea changed = {Presentation.PendingWhole, Presentation.PendingArea};
    if (PlatformPresentFrame(window, FrameViewOf(Buffers), changed, colours.Table)) {
        Presentation.PendingWhole = false;
        Presentation.PendingArea = Rect{0, 0, 0, 0};
        // Colours copied before a cycle that another thread has shown since stay pending.
        Presentation.ShownColours = colours.Moves;
    }
    Presentation.Presented = true;
    Presentation.LastPresented = now;
}

// The colours are taken first and on their own: the palette thread rewrites the table under
// the PaletteLock only, and no path may hold both locks.
TakenColours TakeColours() {
    TakenColours colours;
    PaletteLockHolder hold;
    CopyColourTable(colours.Table);
    colours.Moves = ColourMoves.load();
    return colours;
}

}  // namespace

void PresentFrame(WindowHandle window) {
    if (!FrameBufferExists()) return;
    const TakenColours colours = TakeColours();
    FrameLockHolder hold;
    Presentation.PendingWhole = true;
    HandOver(window, colours, PlatformTickCount());
}

void NoteChangedArea(const Rect& area) {
    FrameLockHolder hold;
    if (IsRectEmpty(area))
        Presentation.PendingWhole = true;
    else
        Presentation.PendingArea = UnionRect(Presentation.PendingArea, area);
}

void NoteNewColours() { ColourMoves.fetch_add(1); }

uint32_t PresentWhenDue(WindowHandle window) {
    if (!FrameBufferExists()) return 0;
    {
        FrameLockHolder hold;
        if (!SomethingPending()) return 0;
        if (uint32_t wait = TimeUntilDue(PlatformTickCount())) return wait;
    }
    const TakenColours colours = TakeColours();
    FrameLockHolder hold;
    // Another thread may have presented (and taken what was pending) since the look above.
    const uint32_t now = PlatformTickCount();
    if (!SomethingPending()) return 0;
    if (uint32_t wait = TimeUntilDue(now)) return wait;
    HandOver(window, colours, now);
    return 0;
}

}  // namespace gw
