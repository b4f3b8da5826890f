#include "platform/present.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/changed_area.h"
#include "platform/win32/gdi_state.h"

namespace gw {

namespace {

// What the window was last given by PlatformPresentFrame: its pixels and colours. A frame whose
// colours are unchanged needs only the area whose pixels differ; a city step changes a few cells,
// and converting the whole screen from 8 bits for each step would cost more than the step. A
// colour cycle needs only the bands of rows that show an index whose colour moved.
struct PresentedFrame {
    std::vector<uint8_t> Pixels;  // W x H, top row first
    std::vector<uint64_t> CycledBands;  // the cycled indices each band of rows shows, or once showed
    uint8_t Colours[256][4];
    int W;
    int H;
    bool Valid;
};

PresentedFrame Presented = {};

// The cycled indices whose colour differs between the record and colours; all ones when another
// colour differs too.
uint64_t MovedColours(const PresentColours& colours) {
    uint64_t moved = 0;
    for (int i = 0; i < 256; ++i) {
        if (std::memcmp(Presented.Colours[i], colours.Quads[i], 4) == 0) continue;
        uint64_t bit = CycledIndexBit(static_cast<uint8_t>(i));
        if (!bit) return ~uint64_t{0};
        moved |= bit;
    }
    return moved;
}

// The part of the visible area that changed may hold new pixels (all of it when not known).
ChangedSpan PendingSpan(const PresentArea& changed, int w, int h) {
    if (changed.Whole) return {0, 0, w, h};
    ChangedSpan span = {std::clamp(changed.Area.left - FrameOriginX, 0, w), std::clamp(changed.Area.top - FrameOriginY, 0, h),
                        std::clamp(changed.Area.right - FrameOriginX, 0, w),
                        std::clamp(changed.Area.bottom - FrameOriginY, 0, h)};
    if (span.Right <= span.Left || span.Bottom <= span.Top) return {0, 0, 0, 0};
    return span;
}

// Brings the record up to the frame and gives the bounding box of what must be copied again:
// everything when a colour other than the cycled ones changed or nothing was shown before.
ChangedSpan TakeChangedArea(const FrameView& frame, const PresentArea& pending, const PresentColours& colours) {
    const int w = frame.Width;
    const int h = frame.Height;
    const uint8_t* origin = frame.PixelOrigin;
    if (Presented.Valid && Presented.W == w && Presented.H == h) {
        const uint64_t moved = MovedColours(colours);
        if (moved != ~uint64_t{0}) {
            std::memcpy(Presented.Colours, colours.Quads, sizeof Presented.Colours);
            const ChangedSpan changed = TakeChangedSpanIn(origin, frame.RowStep, w, PendingSpan(pending, w, h),
                                                          Presented.Pixels.data(), Presented.CycledBands.data());
            return moved ? UnionSpan(changed, BandsShowing(Presented.CycledBands.data(), w, h, moved)) : changed;
        }
    }
    Presented.Pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&Presented.Pixels[static_cast<size_t>(y) * w], origin + static_cast<intptr_t>(y) * frame.RowStep,
                    static_cast<size_t>(w));
    Presented.CycledBands.resize(static_cast<size_t>(h + CycledBandRows - 1) / CycledBandRows);
    FindCycledBands(Presented.Pixels.data(), w, h, Presented.CycledBands.data());
    Presented.W = w;
    Presented.H = h;
    std::memcpy(Presented.Colours, colours.Quads, sizeof Presented.Colours);
    Presented.Valid = true;
    return {0, 0, w, h};
}

void CopyArea(HDC target, const ChangedSpan& area) {
    GdiBuffer& buffer = Gdi.Buffers[FrameBufferKind];
    CopyFrameArea(target, area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top, buffer.Dc);
    GdiFlush();
}

}  // namespace

void CopyBufferToDc(int kind, HDC target, int width, int height, const PresentColours& colours) {
    GdiBuffer& buffer = Gdi.Buffers[kind];
    if (!buffer.Bits || !target) return;
    // The table is set on every copy: the palette thread changes the colours, never the pixels.
    SetDIBColorTable(buffer.Dc, 0, 256, reinterpret_cast<const RGBQUAD*>(colours.Quads));
    CopyFrameArea(target, 0, 0, width, height, buffer.Dc);
    // Sprites are written straight into the section's memory next: the copy must be done first.
    GdiFlush();
}

void ForgetPresentedFrame() {
    Presented.Valid = false;
    Presented.Pixels.clear();
    Presented.Pixels.shrink_to_fit();
    Presented.CycledBands.clear();
}

// The window shows the frame as a whole copy would leave it. Paint requests (damage by other
// windows, an erase of the desktop copy) copy the whole frame on their own.
// Inside the changed area, the record of what was shown finds the pixels that differ.
bool PlatformPresentFrame(WindowHandle window, const FrameView& frame, const PresentArea& pending,
                          const PresentColours& colours) {
    HWND target = static_cast<HWND>(window);
    GdiBuffer& buffer = Gdi.Buffers[FrameBufferKind];
    if (!target || !buffer.Bits || !frame.PixelOrigin || frame.Width <= 0 || frame.Height <= 0) return true;
    const ChangedSpan changed = TakeChangedArea(frame, pending, colours);
    if (changed.Right <= changed.Left) return true;
    HDC dc = GetDC(target);
    if (!dc) {
        Presented.Valid = false;  // nothing reached the window
        return true;
    }
    SetDIBColorTable(buffer.Dc, 0, 256, reinterpret_cast<const RGBQUAD*>(colours.Quads));
    CopyArea(dc, changed);
    ReleaseDC(target, dc);
    return true;
}

}  // namespace gw
