/*
 * Keeps two pixel buffers, each a memory DC holding an 8-bit DIB section whose pixels the caller
 * reaches through the returned pointer. Creating one first frees the old buffer of that kind, so
 * earlier pointers to it become invalid. A creation that fails part way is undone by the same
 * freeing function, which copes with missing pieces.
 */
#include "platform/buffers.h"

#include "assets/palette.h"
#include "platform/win32/gdi_state.h"
#include "platform/win32/host.h"

namespace gw {

namespace {

struct BufferInfo {
    BITMAPINFOHEADER Header;
    RGBQUAD Colours[256];
};

// The section starts in the colours the desktop is captured in.
void FillHeader(BufferInfo& info, int width, int height) {
    info = {};
    info.Header.biSize = sizeof(BITMAPINFOHEADER);
    info.Header.biWidth = width;
    info.Header.biHeight = height;  // positive: bottom-up rows
    info.Header.biPlanes = 1;
    info.Header.biBitCount = 8;
    info.Header.biCompression = BI_RGB;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = Palettes.SystemPaletteCopy.Entries[i];
        info.Colours[i] = {entry.Blue, entry.Green, entry.Red, 0};
    }
}

}  // namespace

HWND SaverWindow() { return Host.Window; }

uint8_t* PlatformCreateBufferMemory(int kind, int width, int height, int stride) {
    // The stride must be GDI's own, padded to four bytes: a width of 5 needs 8. Any other would
    // put the caller's rows out of step with the section's.
    if (kind < 0 || kind > 1 || width <= 0 || height <= 0 || stride != ((width + 3) & ~3)) return nullptr;
    PlatformFreeBufferMemory(kind);
    GdiBuffer& buffer = Gdi.Buffers[kind];
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    buffer.Dc = CreateCompatibleDC(screen);
    if (buffer.Dc) {
        BufferInfo info;
        FillHeader(info, width, height);
        void* bits = nullptr;
        buffer.Bitmap = CreateDIBSection(buffer.Dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                         nullptr, 0);
        if (buffer.Bitmap && bits) {
            buffer.Bits = static_cast<uint8_t*>(bits);
            buffer.PreviousBitmap = SelectObject(buffer.Dc, buffer.Bitmap);
            if (Palettes.SystemPaletteCopy.Object)
                SelectBufferPalette(buffer, Palettes.SystemPaletteCopy.Object->Handle);
        }
    }
    ReleaseDC(nullptr, screen);
    if (!buffer.Bits) PlatformFreeBufferMemory(kind);
    return buffer.Bits;
}

void PlatformFreeBufferMemory(int kind) {
    if (kind < 0 || kind > 1) return;
    GdiBuffer& buffer = Gdi.Buffers[kind];
    // GDI may still have batched drawing for these pixels; it has to finish before the section
    // goes.
    GdiFlush();
    if (kind == FrameBufferKind) ForgetPresentedFrame();
    if (buffer.Dc) {
        if (buffer.Bitmap) {
            // A bitmap cannot be deleted while selected, so the DC's first one goes back in.
            if (buffer.PreviousBitmap) SelectObject(buffer.Dc, buffer.PreviousBitmap);
            DeleteObject(buffer.Bitmap);
        }
        if (buffer.PreviousPalette) SelectPalette(buffer.Dc, buffer.PreviousPalette, FALSE);
        DeleteDC(buffer.Dc);
    }
    buffer = {};
}

}  // namespace gw
