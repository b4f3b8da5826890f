#include "platform/capture.h"

#include "assets/desktop_capture.h"
#include "assets/palette.h"
#include "platform/win32/command_line.h"
#include "platform/win32/gdi_state.h"
#include "platform/win32/host.h"

namespace gw {

namespace {

// The desktop as read for this start-up: first for its colours, then for the copy itself.
DesktopRgbPicture KeptPicture = {0, 0, {}};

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

// Copies width x height screen pixels from origin into a top-down section of 32 bits a pixel and
// from there into picture.
bool ReadScreen(HDC screen, POINT origin, int width, int height, DesktopRgbPicture& picture) {
    BITMAPINFO info = TopDownInfo32(width, height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = section ? CreateCompatibleDC(screen) : nullptr;
    bool read = false;
    if (dc && bits) {
        HGDIOBJ previous = SelectObject(dc, section);
        read = BitBlt(dc, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY) != 0;
        GdiFlush();
        if (read) {
            picture = {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
            const auto* from = static_cast<const uint8_t*>(bits);  // blue, green, red, unused
            uint8_t* to = picture.Rgb.data();
            for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i, from += 4, to += 3)
                to[0] = from[2], to[1] = from[1], to[2] = from[0];
        }
        SelectObject(dc, previous);
    }
    if (dc) DeleteDC(dc);
    if (section) DeleteObject(section);
    return read;
}

}  // namespace

bool ReadDesktopPicture(HWND window) {
    KeptPicture = {0, 0, {}};
    RECT client = {};
    if (!window || !GetClientRect(window, &client)) return false;
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    const bool read = ReadScreen(screen, CaptureOrigin(window), width, height, KeptPicture);
    ReleaseDC(nullptr, screen);
    if (!read) KeptPicture = {0, 0, {}};
    return read;
}

const DesktopRgbPicture& KeptDesktopPicture() { return KeptPicture; }

// The background's pixels are the DIB section of the background kind. A display with a
// hardware palette gives its own indices; a full-colour one is read as a picture and reduced
// to the capture colours, which were cut from that same picture.
void PlatformCaptureDesktop(WindowHandle window, const FrameView& view) {
    GdiBuffer& background = Gdi.Buffers[BackgroundBufferKind];
    const int width = view.Width, height = view.Height;
    if (!background.Bits || !view.PixelOrigin || width <= 0 || height <= 0) return;
    HWND hwnd = static_cast<HWND>(window);
    const int block = Host.PixelSize > 1 ? Host.PixelSize : 1;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    const POINT origin = CaptureOrigin(hwnd);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    if (depth == 8) {
        // Indices cannot be averaged: a block's top-left pixel stands for it.
        const int previous = SetStretchBltMode(background.Dc, COLORONCOLOR);
        StretchBlt(background.Dc, FrameOriginX, FrameOriginY, width, height, screen, origin.x, origin.y,
                   width * block, height * block, SRCCOPY);
        if (previous) SetStretchBltMode(background.Dc, previous);
        GdiFlush();
    } else if (!KeptPicture.Rgb.empty() || ReadDesktopPicture(hwnd)) {
        GdiFlush();
        ReduceDesktopPicture(KeptPicture, block, Palettes.SystemPaletteCopy.Entries, view);
    } else {
        CopyThroughScreenBitmap(screen, origin, background.Dc, width, height);
    }
    ReleaseDC(nullptr, screen);
    // Dozens of megabytes on a large desktop; the copy is all the saver keeps of it.
    KeptPicture = {0, 0, {}};
    KeptPicture.Rgb.shrink_to_fit();
}

}  // namespace gw
