#include "platform/present.h"

#include <cstring>

#include "platform/win32/gdi_state.h"
#include "render/frame_buffers.h"
#include "render/shown_image.h"

namespace gw {

namespace {

// The frame in the colours the window was last given, in a 32-bit section. Copying 8 bits
// through a colour table makes GDI convert every pixel of the copied area, and a colour cycle
// moves indices all over the screen ten times a second; a copy from 32 bits to the screen's
// 32 bits converts nothing, and only the pixels that changed index or colour are written here.
struct ColourSection {
    HDC Dc;  // nullptr while there is no section
    HBITMAP Bitmap;
    HGDIOBJ PreviousBitmap;
    int W;
    int H;
    ShownImage Shown;
};

ColourSection Section = {};

void FreeSection() {
    if (Section.Dc) {
        GdiFlush();
        if (Section.Bitmap) {
            if (Section.PreviousBitmap) SelectObject(Section.Dc, Section.PreviousBitmap);
            DeleteObject(Section.Bitmap);
        }
        DeleteDC(Section.Dc);
    }
    FreeShownImage(Section.Shown);
    Section.Dc = nullptr;
    Section.Bitmap = nullptr;
    Section.PreviousBitmap = nullptr;
    Section.W = Section.H = 0;
}

// A top-down section of width x height frame pixels, rows packed: a frame position is the
// offset of its pixel in the section.
bool MakeSection(int width, int height) {
    FreeSection();
    Section.Dc = CreateCompatibleDC(nullptr);
    if (!Section.Dc) return false;
    BITMAPINFO info = TopDownInfo32(width, height);
    void* bits = nullptr;
    Section.Bitmap = CreateDIBSection(Section.Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!Section.Bitmap || !bits) {
        FreeSection();
        return false;
    }
    Section.PreviousBitmap = SelectObject(Section.Dc, Section.Bitmap);
    const ImageTarget target = {static_cast<uint8_t*>(bits), static_cast<ptrdiff_t>(width) * 4, 4, 1};
    if (!ResetShownImage(Section.Shown, target, width, height)) {
        FreeSection();
        return false;
    }
    Section.W = width;
    Section.H = height;
    return true;
}

// A 32-bit BI_RGB pixel is the colour table's blue, green, red and zero byte in memory order.
void PixelsOf(const PresentColours& colours, uint32_t (&pixels)[256]) {
    for (int i = 0; i < 256; ++i) std::memcpy(&pixels[i], colours.Quads[i], 4);
}

// Brings the section to frame in colours; false when there is none and none can be made.
bool UpdateSection(const FrameView& frame, const PresentArea& changed, const PresentColours& colours,
                   ShownArea& written) {
    if ((!Section.Dc || Section.W != frame.Width || Section.H != frame.Height) &&
        !MakeSection(frame.Width, frame.Height))
        return false;
    uint32_t pixels[256];
    PixelsOf(colours, pixels);
    return UpdateShownImage(Section.Shown, frame, changed, pixels, written);
}

void CopySectionArea(HDC target, const ShownArea& area) {
    CopyFrameArea(target, area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top, Section.Dc, 0, 0);
    // The section is written straight into next: the copy must be done first.
    GdiFlush();
}

// Every pixel of a buffer through its colour table: for the background, and for the frame
// when no section can be had.
void ConvertBufferToDc(int kind, HDC target, int width, int height, const PresentColours& colours) {
    GdiBuffer& buffer = Gdi.Buffers[kind];
    // The table is set on every copy: the palette thread changes the colours, never the pixels.
    SetDIBColorTable(buffer.Dc, 0, 256, reinterpret_cast<const RGBQUAD*>(colours.Quads));
    CopyFrameArea(target, 0, 0, width, height, buffer.Dc, FrameOriginX, FrameOriginY);
    // Sprites are written straight into the section's memory next: the copy must be done first.
    GdiFlush();
}

}  // namespace

// A paint of the frame copies all of it, from the section brought up to the frame first.
void CopyBufferToDc(int kind, HDC target, int width, int height, const PresentColours& colours) {
    GdiBuffer& buffer = Gdi.Buffers[kind];
    if (!buffer.Bits || !target) return;
    const FrameView frame = FrameViewOf(Buffers);
    if (kind == FrameBufferKind && frame.PixelOrigin && frame.Width == width && frame.Height == height) {
        ShownArea written;
        if (UpdateSection(frame, PresentArea{true, {0, 0, 0, 0}}, colours, written)) {
            ShownArea all;
            all.Add(0, 0, width, height);
            CopySectionArea(target, all);
            return;
        }
    }
    ConvertBufferToDc(kind, target, width, height, colours);
}

void ForgetPresentedFrame() { FreeSection(); }

// The window shows the frame as a whole copy would leave it. Paint requests (damage by other
// windows, an erase of the desktop copy) copy the whole frame on their own.
bool PlatformPresentFrame(WindowHandle window, const FrameView& frame, const PresentArea& pending,
                          const PresentColours& colours) {
    HWND target = static_cast<HWND>(window);
    GdiBuffer& buffer = Gdi.Buffers[FrameBufferKind];
    if (!target || !buffer.Bits || !frame.PixelOrigin || frame.Width <= 0 || frame.Height <= 0) return true;
    ShownArea written;
    const bool sectionShown = UpdateSection(frame, pending, colours, written);
    if (sectionShown && written.Empty()) return true;
    HDC dc = GetDC(target);
    if (!dc) {
        Section.Shown.Valid = false;  // nothing reached the window: the next copy is whole
        return true;
    }
    if (sectionShown)
        CopySectionArea(dc, written);
    else
        ConvertBufferToDc(FrameBufferKind, dc, frame.Width, frame.Height, colours);
    ReleaseDC(target, dc);
    return true;
}

}  // namespace gw
