#include "platform/present.h"

#include <cstring>
#include <vector>

#include "platform/win32/changed_area.h"
#include "platform/win32/gdi_state.h"

namespace gw {

namespace {

// What the window was last given by PlatformPresentFrame: its pixels and colours. A frame whose
// colours are unchanged needs only the area whose pixels differ; a city step changes a few cells,
// and converting the whole screen from 8 bits for each step would cost more than the step.
struct PresentedFrame {
    std::vector<uint8_t> Pixels;  // W x H, top row first
    uint8_t Colours[256][4];
    int W;
    int H;
    bool Valid;
};

PresentedFrame Presented = {};

// Brings the record up to the frame and gives the bounding box of what changed: everything when
// the colours changed or nothing was shown before.
ChangedSpan TakeChangedArea(const FrameView& frame, const PresentColours& colours) {
    const int w = frame.Width;
    const int h = frame.Height;
    const uint8_t* origin = frame.PixelOrigin;
    const bool sameColours = std::memcmp(Presented.Colours, colours.Quads, sizeof Presented.Colours) == 0;
    if (Presented.Valid && Presented.W == w && Presented.H == h && sameColours)
        return TakeChangedSpan(origin, frame.RowStep, w, h, Presented.Pixels.data());
    Presented.Pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&Presented.Pixels[static_cast<size_t>(y) * w], origin + static_cast<intptr_t>(y) * frame.RowStep,
                    static_cast<size_t>(w));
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
}

// The window shows the frame as a whole copy would leave it. Paint requests (damage by other
// windows, an erase of the desktop copy) copy the whole frame on their own.
// The changed area is not needed: the record of what was shown finds it.
bool PlatformPresentFrame(WindowHandle window, const FrameView& frame, const PresentArea&,
                          const PresentColours& colours) {
    HWND target = static_cast<HWND>(window);
    GdiBuffer& buffer = Gdi.Buffers[FrameBufferKind];
    if (!target || !buffer.Bits || !frame.PixelOrigin || frame.Width <= 0 || frame.Height <= 0) return true;
    const ChangedSpan changed = TakeChangedArea(frame, colours);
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
