// Frame-buffer coordinates: rectangles and where the visible area starts inside a buffer.
#pragma once
#include <cstdint>

namespace gw {

// Frame-buffer rectangle: right and bottom exclusive, empty when right <= left or bottom <= top.
struct Rect {
    int32_t left, top, right, bottom;
};

inline bool IsRectEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
// The smallest rectangle holding both; an empty one contributes nothing (empty result: all 0).
Rect UnionRect(const Rect& a, const Rect& b);
// false (and an all-0 result) when the two do not meet.
bool IntersectRect(Rect* out, const Rect& a, const Rect& b);

// Where the visible area starts inside the frame buffer: window pixel (x, y) is frame pixel
// (x + 4, y + 2). The margins let sprites of the edge cells be drawn unclipped.
constexpr int FrameOriginX = 4;
constexpr int FrameOriginY = 2;

}  // namespace gw
