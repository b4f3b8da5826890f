// Presentation into the canvas. With the 2D canvas the changed area is converted to RGBA at
// once, and a colour cycle rewrites only the pixels whose colour moved; the page then puts the
// undrawn rectangle on the canvas at its next animation frame. With WebGL only the area and the
// colour table are noted, and the page uploads the indices and the table itself.
#include <algorithm>
#include <cstring>

#include "platform/present.h"
#include "platform/web/web_screen.h"

namespace gw {

WebScreenState WebScreen = {};

void ResetWebScreen(int width, int height) {
    WebScreen.Width = width;
    WebScreen.Height = height;
    WebScreen.Rgba.assign(static_cast<std::size_t>(width) * height, 0xff000000u);
    WebScreen.ShownValid = false;
    WebScreen.Undrawn = {0, 0, 0, 0};
    WebScreen.ColoursChanged = true;
}

namespace {

// Canvas bytes are red, green, blue, alpha: as a little-endian word, red lowest.
uint32_t PackedColour(const uint8_t* quad) {
    return static_cast<uint32_t>(quad[2]) | static_cast<uint32_t>(quad[1]) << 8 |
           static_cast<uint32_t>(quad[0]) << 16 | 0xff000000u;
}

void ConvertArea(const FrameView& frame, const uint32_t* packed, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* in = frame.PixelOrigin + static_cast<intptr_t>(y) * frame.RowStep;
        uint32_t* out = WebScreen.Rgba.data() + static_cast<std::size_t>(y) * WebScreen.Width;
        for (int x = area.left; x < area.right; ++x) out[x] = packed[in[x]];
    }
}

// Rewrites every pixel whose index now shows another colour; returns the rectangle they cover.
Rect ConvertMovedColours(const FrameView& frame, const uint32_t* packed) {
    bool moved[256];
    bool any = false;
    for (int i = 0; i < 256; ++i) any |= (moved[i] = packed[i] != WebScreen.Shown[i]);
    if (!any) return {0, 0, 0, 0};
    Rect covered = {frame.Width, frame.Height, 0, 0};
    for (int y = 0; y < frame.Height; ++y) {
        const uint8_t* in = frame.PixelOrigin + static_cast<intptr_t>(y) * frame.RowStep;
        uint32_t* out = WebScreen.Rgba.data() + static_cast<std::size_t>(y) * WebScreen.Width;
        int first = -1, last = -1;
        for (int x = 0; x < frame.Width; ++x) {
            if (!moved[in[x]]) continue;
            out[x] = packed[in[x]];
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        covered.left = std::min(covered.left, first);
        covered.right = std::max(covered.right, last + 1);
        covered.top = std::min(covered.top, y);
        covered.bottom = y + 1;
    }
    return IsRectEmpty(covered) ? Rect{0, 0, 0, 0} : covered;
}

Rect VisibleArea(const PresentArea& changed, int width, int height) {
    const Rect all = {0, 0, width, height};
    if (changed.Whole) return all;
    if (IsRectEmpty(changed.Area)) return {0, 0, 0, 0};
    Rect shifted = {changed.Area.left - FrameOriginX, changed.Area.top - FrameOriginY,
                    changed.Area.right - FrameOriginX, changed.Area.bottom - FrameOriginY};
    Rect visible;
    IntersectRect(&visible, shifted, all);
    return visible;
}

}  // namespace

bool PlatformPresentFrame(WindowHandle, const FrameView& frame, const PresentArea& changed,
                          const PresentColours& colours) {
    if (!frame.PixelOrigin || frame.Width != WebScreen.Width || frame.Height != WebScreen.Height) return false;
    PresentArea wanted = changed;
    if (!WebScreen.ShownValid) wanted.Whole = true;
    Rect area = VisibleArea(wanted, frame.Width, frame.Height);
    uint8_t table[256][4];
    for (int i = 0; i < 256; ++i) {
        table[i][0] = colours.Quads[i][2];
        table[i][1] = colours.Quads[i][1];
        table[i][2] = colours.Quads[i][0];
        table[i][3] = 255;
    }
    if (std::memcmp(table, WebScreen.Colours, sizeof table) != 0) {
        std::memcpy(WebScreen.Colours, table, sizeof table);
        WebScreen.ColoursChanged = true;
    }
    if (WebScreen.Renderer == WebCanvas2d) {
        uint32_t packed[256];
        for (int i = 0; i < 256; ++i) packed[i] = PackedColour(colours.Quads[i]);
        ConvertArea(frame, packed, area);
        if (WebScreen.ShownValid) area = UnionRect(area, ConvertMovedColours(frame, packed));
        std::memcpy(WebScreen.Shown, packed, sizeof packed);
    }
    WebScreen.ShownValid = true;
    WebScreen.Undrawn = UnionRect(WebScreen.Undrawn, area);
    return true;
}

}  // namespace gw
