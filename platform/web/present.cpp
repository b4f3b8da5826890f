// Presentation into the canvas. With the 2D canvas the changed area is converted to RGBA at
// once, and a colour cycle rewrites only the pixels whose colour moved (looking only in blocks
// that hold a cycled index); the page then puts the undrawn part of each band of rows on the
// canvas at its next animation frame. With WebGL only the area and the colour table are noted,
// and the page uploads the indices and the table itself.
#include <algorithm>
#include <cstring>

#include "assets/palette.h"
#include "platform/present.h"
#include "platform/web/web_screen.h"

namespace gw {

WebScreenState WebScreen = {};

void ResetWebScreen(int width, int height) {
    WebScreen.Width = width;
    WebScreen.Height = height;
    WebScreen.Rgba.assign(static_cast<std::size_t>(width) * height, 0xff000000u);
    WebScreen.BlocksAcross = (width + BlockSide - 1) / BlockSide;
    WebScreen.BlocksDown = (height + BlockSide - 1) / BlockSide;
    WebScreen.Lively.assign(static_cast<std::size_t>(WebScreen.BlocksAcross) * WebScreen.BlocksDown, 0);
    WebScreen.ShownValid = false;
    WebScreen.Undrawn = {0, 0, 0, 0};
    WebScreen.UndrawnBands.assign(WebScreen.BlocksDown, Rect{0, 0, 0, 0});
    WebScreen.ColoursChanged = true;
}

void MarkUndrawn(const Rect& area) {
    if (IsRectEmpty(area)) return;
    WebScreen.Undrawn = UnionRect(WebScreen.Undrawn, area);
    for (int band = area.top / BlockSide; band * BlockSide < area.bottom; ++band) {
        Rect part = {area.left, std::max(area.top, band * BlockSide), area.right,
                     std::min(area.bottom, (band + 1) * BlockSide)};
        WebScreen.UndrawnBands[band] = UnionRect(WebScreen.UndrawnBands[band], part);
    }
}

void ForgetUndrawn() {
    WebScreen.Undrawn = {0, 0, 0, 0};
    for (Rect& band : WebScreen.UndrawnBands) band = {0, 0, 0, 0};
    WebScreen.ColoursChanged = false;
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

// The blocks that area touches, in block units.
Rect BlocksOf(const Rect& area) {
    return {area.left / BlockSide, area.top / BlockSide, (area.right + BlockSide - 1) / BlockSide,
            (area.bottom + BlockSide - 1) / BlockSide};
}

Rect BlockArea(int bx, int by, const FrameView& frame) {
    return {bx * BlockSide, by * BlockSide, std::min(frame.Width, (bx + 1) * BlockSide),
            std::min(frame.Height, (by + 1) * BlockSide)};
}

// Looks again, in every block that area touches, for indices that colour cycling moves.
void MarkLivelyBlocks(const FrameView& frame, const Rect& area) {
    static bool lively[256];
    static bool known = false;
    if (!known) {
        for (int i = 0; i < 256; ++i) lively[i] = IsAnimatedIndex(i);
        known = true;
    }
    const Rect blocks = BlocksOf(area);
    for (int by = blocks.top; by < blocks.bottom; ++by)
        for (int bx = blocks.left; bx < blocks.right; ++bx) {
            const Rect r = BlockArea(bx, by, frame);
            bool found = false;
            for (int y = r.top; y < r.bottom && !found; ++y) {
                const uint8_t* in = frame.PixelOrigin + static_cast<intptr_t>(y) * frame.RowStep;
                for (int x = r.left; x < r.right; ++x) found |= lively[in[x]];
            }
            WebScreen.Lively[static_cast<std::size_t>(by) * WebScreen.BlocksAcross + bx] = found;
        }
}

// Rewrites the pixels of r whose index now shows another colour; marks them undrawn.
void ConvertMovedIn(const FrameView& frame, const uint32_t* packed, const bool* moved, const Rect& r) {
    Rect covered = {r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* in = frame.PixelOrigin + static_cast<intptr_t>(y) * frame.RowStep;
        uint32_t* out = WebScreen.Rgba.data() + static_cast<std::size_t>(y) * WebScreen.Width;
        int first = -1, last = -1;
        for (int x = r.left; x < r.right; ++x) {
            if (!moved[in[x]]) continue;
            out[x] = packed[in[x]];
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        covered.left = std::min(covered.left, first);
        covered.right = std::max(covered.right, last + 1);
        covered.top = std::min(covered.top, y);
        covered.bottom = std::max(covered.bottom, y + 1);
    }
    MarkUndrawn(covered);
}

// Rewrites every pixel whose index now shows another colour and marks them undrawn, a band at
// a time. When only the cycled indices moved, only the blocks that hold one are looked at.
void ConvertMovedColours(const FrameView& frame, const uint32_t* packed) {
    bool moved[256];
    bool any = false, onlyCycled = true;
    for (int i = 0; i < 256; ++i) {
        moved[i] = packed[i] != WebScreen.Shown[i];
        any |= moved[i];
        if (moved[i] && !IsAnimatedIndex(i)) onlyCycled = false;
    }
    if (!any) return;
    if (!onlyCycled) {
        for (int band = 0; band < WebScreen.BlocksDown; ++band)
            ConvertMovedIn(frame, packed, moved,
                           {0, band * BlockSide, frame.Width, std::min(frame.Height, (band + 1) * BlockSide)});
    } else {
        for (int by = 0; by < WebScreen.BlocksDown; ++by)
            for (int bx = 0; bx < WebScreen.BlocksAcross; ++bx)
                if (WebScreen.Lively[static_cast<std::size_t>(by) * WebScreen.BlocksAcross + bx])
                    ConvertMovedIn(frame, packed, moved, BlockArea(bx, by, frame));
    }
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
        MarkLivelyBlocks(frame, area);
        if (WebScreen.ShownValid) ConvertMovedColours(frame, packed);
        std::memcpy(WebScreen.Shown, packed, sizeof packed);
    }
    WebScreen.ShownValid = true;
    MarkUndrawn(area);
    return true;
}

}  // namespace gw
