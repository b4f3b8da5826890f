// What the Windows layer keeps of GDI between calls: the two buffers' device contexts and
// sections, and the palette the saver window had before the saver's own.
#pragma once
#include <windows.h>

#include <cstdint>

#include "assets/desktop_capture.h"
#include "platform/buffers.h"
#include "platform/present.h"

namespace gw {

struct PlatformPalette {
    HPALETTE Handle;
};

struct GdiBuffer {
    HDC Dc;  // a memory device context compatible with the screen; nullptr while absent
    HBITMAP Bitmap;
    HGDIOBJ PreviousBitmap;
    HPALETTE PreviousPalette;
    uint8_t* Bits;
};

struct GdiState {
    GdiBuffer Buffers[2];  // by BufferKind
    HPALETTE WindowPreviousPalette;
    bool WindowPaletteKept;
};

extern GdiState Gdi;

// The window the saver draws in (the host makes one per process), or nullptr.
HWND SaverWindow();

// Selects a palette into a buffer's device context, keeping the one it had first.
void SelectBufferPalette(GdiBuffer& buffer, HPALETTE palette);

// Copies the visible width x height area of a buffer to (0, 0) of target, in the given colours.
// The caller holds the FrameLock for the FrameBuffer.
void CopyBufferToDc(int kind, HDC target, int width, int height, const PresentColours& colours);
// Copies the frame pixels left..left + width - 1, top..top + height - 1 (visible-area
// coordinates) of a device context whose frame pixel (0, 0) lies at (sourceX, sourceY) to the
// window's, each as a block of Host.PixelSize.
void CopyFrameArea(HDC target, int left, int top, int width, int height, HDC source, int sourceX, int sourceY);
// The header of a top-down section of width x height pixels of 32 bits, rows packed.
BITMAPINFO TopDownInfo32(int width, int height);
// Reads the screen under the window's client area as a full-colour picture, kept for the
// capture that follows; false (and nothing kept) when it cannot.
bool ReadDesktopPicture(HWND window);
const DesktopRgbPicture& KeptDesktopPicture();
// The frame buffer is going: the full-colour copy of the frame goes with it, and the next
// presentation converts and copies the whole frame.
void ForgetPresentedFrame();

}  // namespace gw
