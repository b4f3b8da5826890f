/*
 * Copies background pixels, or fills with one colour, row by row over part of a frame. Both views
 * are addressed with the same coordinates, so a background must cover the area asked for. Going
 * through ViewPixel for each row lets the two have different RowSteps, even negative ones.
 */
#include "frame/frame_view.h"

#include <cstring>

namespace gw {

void RestoreBackground(const FrameView& frame, const FrameView& background, const Rect& area) {
    if (!frame.PixelOrigin) return;
    bool whole = area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0;
    Rect wanted = whole ? Rect{FrameOriginX, FrameOriginY, FrameOriginX + frame.Width, FrameOriginY + frame.Height}
                        : area;
    Rect inside;
    // The limit includes the margins, while an all-zero area covers only the visible part.
    if (!IntersectRect(&inside, wanted, Rect{0, 0, frame.Width + 8, frame.Height + 4})) return;
    std::size_t width = static_cast<std::size_t>(inside.right - inside.left);
    for (int y = inside.top; y < inside.bottom; ++y) {
        uint8_t* to = ViewPixel(frame, inside.left, y);
        if (background.PixelOrigin)
            std::memcpy(to, ViewPixel(background, inside.left, y), width);
        else
            std::memset(to, BackgroundColour, width);
    }
}

}  // namespace gw
