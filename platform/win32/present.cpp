#include "platform/present.h"

#include "platform/win32/gdi_state.h"
#include "shell/frame_buffers.h"

namespace gw {

void CopyBufferToDc(int kind, HDC target, const PresentColours& colours) {
    GdiBuffer& buffer = Gdi.Buffers[kind];
    if (!buffer.Bits || !target) return;
    // The table is set on every copy: the palette thread changes the colours, never the pixels.
    SetDIBColorTable(buffer.Dc, 0, 256, reinterpret_cast<const RGBQUAD*>(colours.Quads));
    BitBlt(target, 0, 0, Buffers.W, Buffers.H, buffer.Dc, FrameOriginX, FrameOriginY, SRCCOPY);
    // Sprites are written straight into the section's memory next: the copy must be done first.
    GdiFlush();
}

void PlatformPresentFrame(WindowHandle window, const PresentColours& colours) {
    HWND target = static_cast<HWND>(window);
    if (!target) return;
    HDC dc = GetDC(target);
    if (!dc) return;
    CopyBufferToDc(FrameBufferKind, dc, colours);
    ReleaseDC(target, dc);
}

}  // namespace gw
