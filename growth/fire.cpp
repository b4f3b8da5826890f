#include "growth/fire.h"

#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"

namespace gw {

// The first anchored cell at or after (row, column) in row order; false at the grid's end.
static bool ScanForAnchor(int& row, int& column) {
    for (int index = CellIndex(row, column); index < Grid.CellCount; ++index)
        if (Grid.FlagPlane[index] & AnchorFlag) {
            row = index / Grid.Columns;
            column = index % Grid.Columns;
            return true;
        }
    return false;
}

bool StartFire() {
    // A grid narrower than four cells still has a corner region of one row or column.
    int rowRange = Grid.Rows / 4 > 0 ? Grid.Rows / 4 : 1;
    int columnRange = Grid.Columns / 4 > 0 ? Grid.Columns / 4 : 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        int row = Draw() % rowRange;
        int column = Draw() % columnRange;
        if (Draw() & 1) row = Grid.Rows - 1 - row;
        if (Draw() & 1) column = Grid.Columns - 1 - column;
        if (ScanForAnchor(row, column)) {
            Ignite(row, column);
            SetCrawler(row, column, Draw() & 3);
            return true;
        }
    }
    return false;
}

static bool IsAnchorOf(int row, int column, uint8_t tile) {
    return !IsOutsideGrid(row, column) && TileAt(row, column) == tile && (FlagsAt(row, column) & AnchorFlag);
}

// The anchor of the building that covers (row, column): first along the row to the left,
// then up-left along the footprint's upper edge and its mirror below.
static bool FindAnchor(int& row, int& column, uint8_t tile, int n) {
    for (int i = 0; i < n; ++i)
        if (IsAnchorOf(row, column - i, tile)) {
            column -= i;
            return true;
        }
    if (n == 1) return false;
    int r = row, c = column;
    int step = 2;
    for (int k = n - 1; k >= 1; --k, step += 2) {
        if (!MoveToNeighbour(UpLeft, r, c)) return false;
        for (int i = 0; i < k; ++i) {
            if (IsAnchorOf(r, c - i, tile)) {
                row = r;
                column = c - i;
                return true;
            }
            if (IsAnchorOf(r + step, c - i, tile)) {
                row = r + step;
                column = c - i;
                return true;
            }
        }
    }
    return false;
}

// Writes a whole-byte mark over the n x n footprint, skipping cells outside the grid.
void MarkFootprint(int row, int column, int n, uint8_t mark) {
    for (int i = 0; i < n; ++i)
        if (!IsOutsideGrid(row, column + i)) FlagsAt(row, column + i) = mark;
    int k = 2;
    for (int m = n - 1; m >= 1; --m, k += 2) {
        if (!MoveToNeighbour(UpRight, row, column)) return;
        for (int j = 0; j < m; ++j) {
            if (!IsOutsideGrid(row, column + j)) FlagsAt(row, column + j) = mark;
            if (!IsOutsideGrid(row + k, column + j)) FlagsAt(row + k, column + j) = mark;
        }
    }
}

void Ignite(int row, int column) {
    uint8_t tile = TileAt(row, column);
    int n = FootprintClass(tile);
    if (!FindAnchor(row, column, tile, n)) return;
    PlaceFootprint(static_cast<uint8_t>(1 + (Draw() & 3)), n, row, column);
    MarkFootprint(row, column, n, BurningMark);
}

static void TrySpread(int row, int column) {
    int direction = Draw() & 3;
    int r = row, c = column;
    if ((Draw() & 3) == 0) MoveToNeighbour(direction, r, c);
    if (MoveToNeighbour(direction, r, c)) Ignite(r, c);
}

int FireStep() {
    bool burning = false;
    for (int row = 0; row < Grid.Rows; ++row)
        for (int column = 0; column < Grid.Columns; ++column) {
            if (FlagsAt(row, column) != BurningMark) continue;
            burning = true;
            if (Draw() % 4 == 0) TrySpread(row, column);
            if (Draw() % 32 == 0) ClearTile(row, column);
        }
    return burning ? 1000 : 1;
}

void EndFire() {
    for (int row = 0; row < Grid.Rows; ++row)
        for (int column = 0; column < Grid.Columns; ++column)
            if (FlagsAt(row, column) == BurningMark) ClearTile(row, column);
    MarkWholeFrame();
    Changes.GridChanged = true;
    Changes.RestoreBackground = true;
}

}  // namespace gw
