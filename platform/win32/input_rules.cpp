#include "platform/win32/input_rules.h"

namespace gw {

bool CursorMovedTooFar(int startX, int startY, int x, int y) {
    // Wide arithmetic: the virtual desktop's coordinates may be negative and far apart.
    const long long dx = static_cast<long long>(x) - startX;
    const long long dy = static_cast<long long>(y) - startY;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > MouseSlack;
}

}  // namespace gw
