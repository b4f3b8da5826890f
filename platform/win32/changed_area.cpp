/*
 * Works out how little of a frame of one-byte colour indices has to be drawn again.
 * TakeChangedSpanIn compares new pixels with the kept copy and brings the copy up to date, so a
 * second call with the same frame and box reports nothing. Band masks record which cycled indices
 * the copy holds: FindCycledBands rebuilds them, while TakeChangedSpanIn only adds bits.
 * BandsShowing turns moved colours into rows, and UnionSpan can join the two results.
 */
#include "platform/win32/changed_area.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace gw {

uint64_t CycledIndexBit(uint8_t index) {
    if (index >= 171 && index <= 219) return uint64_t{1} << (index - 171);
    // Follows on from the 49 bits of the first range: 219 takes bit 48, 224 bit 49 and 233 bit 58.
    if (index >= 224 && index <= 233) return uint64_t{1} << (index - 224 + 49);
    return 0;
}

ChangedSpan TakeChangedSpanIn(const uint8_t* origin, int32_t rowStep, int width, const ChangedSpan& box,
                              uint8_t* kept, uint64_t* bandMasks) {
    // Inside out, so that the first differing row sets every edge; if no row differs, Right stays
    // below Left and the result becomes empty.
    ChangedSpan changed = {box.Right, box.Bottom, box.Left, box.Top};
    if (box.Right <= box.Left) return {0, 0, 0, 0};
    for (int y = box.Top; y < box.Bottom; ++y) {
        const uint8_t* row = origin + static_cast<std::ptrdiff_t>(y) * rowStep;
        uint8_t* keptRow = kept + static_cast<std::size_t>(y) * width;
        if (std::memcmp(row + box.Left, keptRow + box.Left, static_cast<std::size_t>(box.Right - box.Left)) == 0)
            continue;
        // memcmp has found a difference between these ends, so both scans stop without a bounds
        // check.
        int first = box.Left;
        int last = box.Right - 1;
        while (row[first] == keptRow[first]) ++first;
        while (row[last] == keptRow[last]) --last;
        std::memcpy(keptRow + first, row + first, static_cast<std::size_t>(last - first + 1));
        if (bandMasks) {
            uint64_t mask = 0;
            for (int x = first; x <= last; ++x) mask |= CycledIndexBit(keptRow[x]);
            // Bits of overwritten indices stay set: a mask may name an index its band has lost
            // until FindCycledBands runs.
            bandMasks[y / CycledBandRows] |= mask;
        }
        changed.Left = std::min(changed.Left, first);
        changed.Right = std::max(changed.Right, last + 1);
        changed.Top = std::min(changed.Top, y);
        changed.Bottom = y + 1;
    }
    if (changed.Right <= changed.Left) changed = {0, 0, 0, 0};
    return changed;
}

ChangedSpan TakeChangedSpan(const uint8_t* origin, int32_t rowStep, int width, int height, uint8_t* kept) {
    return TakeChangedSpanIn(origin, rowStep, width, {0, 0, width, height}, kept, nullptr);
}

void FindCycledBands(const uint8_t* kept, int width, int height, uint64_t* bandMasks) {
    for (int band = 0; band * CycledBandRows < height; ++band) {
        uint64_t mask = 0;
        int end = std::min(height, (band + 1) * CycledBandRows);
        for (const uint8_t* p = kept + static_cast<std::size_t>(band) * CycledBandRows * width;
             p < kept + static_cast<std::size_t>(end) * width; ++p)
            mask |= CycledIndexBit(*p);
        bandMasks[band] = mask;
    }
}

ChangedSpan BandsShowing(const uint64_t* bandMasks, int width, int height, uint64_t moved) {
    int top = -1, bottom = -1;
    for (int band = 0; band * CycledBandRows < height; ++band)
        if (bandMasks[band] & moved) {
            if (top < 0) top = band * CycledBandRows;
            bottom = std::min(height, (band + 1) * CycledBandRows);
        }
    if (top < 0) return {0, 0, 0, 0};
    return {0, top, width, bottom};
}

ChangedSpan UnionSpan(const ChangedSpan& a, const ChangedSpan& b) {
    // Without this test the zeros of an empty span would pull the union to the top left corner.
    if (b.Right <= b.Left || b.Bottom <= b.Top) return a;
    if (a.Right <= a.Left || a.Bottom <= a.Top) return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

}  // namespace gw
