#include "platform/win32/gdi_state.h"
#include "platform/win32/host.h"

namespace gw {

// Each frame pixel becomes a block of the pixel size; COLORONCOLOR repeats pixels without
// blending, so every block shows exactly the colour of its frame pixel.
void CopyFrameArea(HDC target, int left, int top, int width, int height, HDC source, int sourceX, int sourceY) {
    const int block = Host.PixelSize > 1 ? Host.PixelSize : 1;
    if (block == 1) {
        BitBlt(target, left, top, width, height, source, sourceX + left, sourceY + top, SRCCOPY);
        return;
    }
    const int previous = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, left * block, top * block, width * block, height * block, source, sourceX + left, sourceY + top,
               width, height, SRCCOPY);
    if (previous) SetStretchBltMode(target, previous);
}

BITMAPINFO TopDownInfo32(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace gw
