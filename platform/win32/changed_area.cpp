#include "platform/win32/changed_area.h"

#include <cstddef>
#include <cstring>

namespace gw {

ChangedSpan TakeChangedSpan(const uint8_t* origin, int32_t rowStep, int width, int height, uint8_t* kept) {
    ChangedSpan changed = {width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = origin + static_cast<std::ptrdiff_t>(y) * rowStep;
        uint8_t* keptRow = kept + static_cast<std::size_t>(y) * width;
        if (std::memcmp(row, keptRow, static_cast<std::size_t>(width)) == 0) continue;
        int first = 0;
        int last = width - 1;
        while (row[first] == keptRow[first]) ++first;
        while (row[last] == keptRow[last]) --last;
        std::memcpy(keptRow + first, row + first, static_cast<std::size_t>(last - first + 1));
        if (first < changed.Left) changed.Left = first;
        if (last + 1 > changed.Right) changed.Right = last + 1;
        if (y < changed.Top) changed.Top = y;
        changed.Bottom = y + 1;
    }
    if (changed.Right <= changed.Left) changed = {0, 0, 0, 0};
    return changed;
}

}  // namespace gw
