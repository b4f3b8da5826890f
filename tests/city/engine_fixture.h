// A fresh engine for each test: an empty grid of a given size, the growth state at its start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "city/grid.h"

namespace gw {

// Screen size in pixels and zoom; no sprites are loaded, so every sprite has size 0.
void FreshEngine(int width, int height, int zoom, bool disasters = false, uint32_t seed = 1);
void ReleaseEngine();

// A seed whose next draws satisfy `accept` for the draw values; for steering random choices.
template <typename Accept>
uint32_t FindSeed(Accept accept);

struct Cell {
    int Row, Column;
    bool operator==(const Cell& other) const { return Row == other.Row && Column == other.Column; }
};

// Cells whose tile or flags are not 0, in row order.
std::vector<Cell> NonBlankCells();
// Lays a straight road along the direction, anchored cells, from (row, column) for `length` cells.
void LayRoad(int row, int column, int direction, int length, uint8_t piece);

}  // namespace gw

#include "city/random.h"

namespace gw {
template <typename Accept>
uint32_t FindSeed(Accept accept) {
    for (uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        if (accept()) return seed;
    }
}
}  // namespace gw
