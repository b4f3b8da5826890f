/*
 * Picks a random free cell, may slide it against whatever lies left and above, then walks the
 * wanted block from there to see whether it fits. FindFreeBlock drives these steps and gives up
 * after a shrinking series of rounds, so a crowded grid ends in failure, not an endless search.
 * Only Random changes here; the caller fills the cells.
 */
#include "city/free_block.h"

#include "city/grid.h"
#include "city/random.h"

namespace gw {

bool IsFreeCell(int row, int column) {
    return TileAt(row, column) == 0 && (FlagsAt(row, column) & ZoneMask) == 0;
}

static bool IsFreeInside(int row, int column) {
    return !IsOutsideGrid(row, column) && IsFreeCell(row, column);
}

// For a 1920 x 1080 screen, zoom 2 gives 137 rows >> 2 = 34 and zoom 0 gives 542 rows >> 6 = 8.
// The floor of 1 guarantees FindFreeBlock one round.
static int ProbeAllowance() {
    int t0 = Grid.Rows >> (2 * (3 - Grid.ZoomLevel));
    return t0 < 1 ? 1 : t0;
}

static bool ProbeFreeCell(int tries, int& row, int& column) {
    for (int i = 0; i < tries; ++i) {
        int r = Draw() % Grid.Rows;
        int c = Draw() % Grid.Columns;
        if (IsFreeCell(r, c)) {
            row = r;
            column = c;
            return true;
        }
    }
    return false;
}

static void SlideLeft(int row, int& column) {
    while (IsFreeInside(row, column - 1)) --column;
}

static void SlideUp(int& row, int column) {
    while (IsFreeInside(row - 1, column)) --row;
}

// Walks the block from its anchor: lines alternately UpRight and DownLeft, one DownRight
// move between them; every move must stay inside the grid and land on a free cell.
static bool BlockFits(int length, int lines, int row, int column) {
    // The anchor itself is not tested here: it must already be free, as a probed or slid cell is.
    int direction = UpRight;
    for (int i = 0; i < lines; ++i) {
        for (int m = 0; m < length - 1; ++m)
            if (!MoveToNeighbour(direction, row, column) || !IsFreeCell(row, column)) return false;
        if (i < lines - 1) {
            if (!MoveToNeighbour(DownRight, row, column) || !IsFreeCell(row, column)) return false;
            direction = (direction == UpRight) ? DownLeft : UpRight;
        }
    }
    return true;
}

bool FindFreeBlock(int length, int lines, bool slide, int& anchorRow, int& anchorColumn) {
    int t0 = ProbeAllowance();
    // With t0 = 34 the rounds allow 68, 66, ... 2 probes; a block that does not fit costs a round.
    for (int allowance = 2 * t0; allowance >= 2; allowance -= 2) {
        int row = 0, column = 0;
        if (!ProbeFreeCell(allowance, row, column)) continue;
        if (slide) {
            if (Draw() & 1) {
                SlideLeft(row, column);
                SlideUp(row, column);
            } else {
                SlideUp(row, column);
                SlideLeft(row, column);
            }
        }
        if (BlockFits(length, lines, row, column)) {
            anchorRow = row;
            anchorColumn = column;
            return true;
        }
    }
    return false;
}

}  // namespace gw
