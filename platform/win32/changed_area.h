// Which part of a frame differs from the frame last shown. Free of Windows headers so that it
// can be tested anywhere.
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

}  // namespace gw
