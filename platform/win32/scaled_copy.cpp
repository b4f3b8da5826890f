#include "platform/win32/gdi_state.h"
#include "platform/win32/host.h"

namespace gw {

// Each frame pixel becomes a block of the pixel size; COLORONCOLOR repeats pixels without
// blending, so every block shows exactly the colour its index has in the section's table.
void CopyFrameArea(HDC target, int left, int top, int width, int height, HDC source) {
    const int block = Host.PixelSize > 1 ? Host.PixelSize : 1;
    if (block == 1) {
        BitBlt(target, left, top, width, height, source, FrameOriginX + left, FrameOriginY + top, SRCCOPY);
        return;
    }
    const int previous = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, left * block, top * block, width * block, height * block, source, FrameOriginX + left,
               FrameOriginY + top, width, height, SRCCOPY);
    if (previous) SetStretchBltMode(target, previous);
}

}  // namespace gw
