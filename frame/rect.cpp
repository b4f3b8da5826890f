/*
 * Combines frame rectangles, using IsRectEmpty to settle empty inputs in a union and disjoint
 * inputs in an intersection.
 */
#include "frame/rect.h"

#include <algorithm>

namespace gw {

Rect UnionRect(const Rect& a, const Rect& b) {
    bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) return {0, 0, 0, 0};
    if (aEmpty) return b;
    if (bEmpty) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool IntersectRect(Rect* out, const Rect& a, const Rect& b) {
    // Built in a local before out is written, so out may point at a or b.
    Rect r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    if (IsRectEmpty(r)) {
        *out = {0, 0, 0, 0};
        return false;
    }
    *out = r;
    return true;
}

}  // namespace gw
