// Which part of a frame differs from the frame last shown, and where the colour-cycled indices
// lie in it. Free of Windows headers so that it can be tested anywhere.
#pragma once
#include <cstdint>

namespace gw {

struct ChangedSpan {
    int Left, Top, Right, Bottom;  // right and bottom exclusive; empty when Right <= Left
};

// Compares the width x height pixels at origin (each row rowStep bytes below the one before,
// negative for bottom-up memory) with kept (width x height, top row first), copies what differs
// into kept, and gives the bounding box of the differences.
ChangedSpan TakeChangedSpan(const uint8_t* origin, int32_t rowStep, int width, int height, uint8_t* kept);

// Rows of the frame that share one mask of the cycled indices they show.
constexpr int CycledBandRows = 16;
// The bit of a colour-cycled index in a band mask; 0 for any other index.
uint64_t CycledIndexBit(uint8_t index);
// The same comparison inside box only. When bandMasks is given (one mask for each band of
// CycledBandRows rows), the cycled indices copied into kept are added to their bands' masks.
ChangedSpan TakeChangedSpanIn(const uint8_t* origin, int32_t rowStep, int width, const ChangedSpan& box,
                              uint8_t* kept, uint64_t* bandMasks);
// Sets each band's mask to the cycled indices that kept shows in it.
void FindCycledBands(const uint8_t* kept, int width, int height, uint64_t* bandMasks);
// The full-width span of the bands that show any of the indices in moved; empty when none does.
ChangedSpan BandsShowing(const uint64_t* bandMasks, int width, int height, uint64_t moved);
// The smallest span holding both; an empty one contributes nothing.
ChangedSpan UnionSpan(const ChangedSpan& a, const ChangedSpan& b);

}  // namespace gw
