#include "platform/capture.h"

#include "platform/win32/gdi_state.h"
#include "platform/win32/host.h"
#include "platform/win32/command_line.h"

namespace gw {

namespace {

// Full screen, the window lies on the virtual desktop's top-left corner, which is not (0, 0)
// when a monitor lies left of or above the primary one. A preview shows the screen's top-left.
POINT CaptureOrigin(HWND window) {
    POINT origin = {0, 0};
    if (window && Host.Mode == HostMode::FullScreen) ClientToScreen(window, &origin);
    return origin;
}

void CopyThroughScreenBitmap(HDC screen, POINT origin, HDC background, int width, int height) {
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    if (bitmap && dc) {
        HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        // GDI reduces every pixel to the nearest colour of the section's colour table.
        BitBlt(background, FrameOriginX, FrameOriginY, width, height, dc, 0, 0, SRCCOPY);
        GdiFlush();
        SelectObject(dc, previousBitmap);
    }
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
}

}  // namespace

// The background's pixels are the DIB section of the background kind, which GDI writes through
// its own device context.
void PlatformCaptureDesktop(WindowHandle window, const FrameView& view) {
    GdiBuffer& background = Gdi.Buffers[BackgroundBufferKind];
    const int width = view.Width, height = view.Height;
    if (!background.Bits || !view.PixelOrigin || width <= 0 || height <= 0) return;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    const POINT origin = CaptureOrigin(static_cast<HWND>(window));
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    if (depth == 8) {
        BitBlt(background.Dc, FrameOriginX, FrameOriginY, width, height, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
    } else {
        CopyThroughScreenBitmap(screen, origin, background.Dc, width, height);
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace gw
