// The earlier X11 presenter, kept as the baseline that the benchmarks measure the present one
// against.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <vector>

#include "platform/present.h"

namespace gw {
namespace rowscan {

struct RowScanWindow {
    Display* Drawing;
    Window Id;
    int Width;
    int Height;
    Visual* WindowVisual;
    int Depth;
    GC Gc;
    XImage* Image;
    XShmSegmentInfo Shm;
    bool UsingShm;
    int ImageWidth;
    int ImageHeight;
    uint32_t PixelOf[256];
    PresentColours LastColours;
    bool HaveColours;
    std::vector<uint8_t> Shown;
    std::vector<std::vector<uint16_t>> CycledAt;
    bool ImageValid;
};

bool RowScanPresent(RowScanWindow& window, const FrameView& frame, const PresentArea& changed,
                    const PresentColours& colours);
void FreeWindowImage(RowScanWindow& window);

}  // namespace rowscan
}  // namespace gw
