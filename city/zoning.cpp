/*
 * Marks random blocks of free cells with a zone and sets landmarks on free ground. FindFreeBlock
 * supplies an anchor whose whole block is known to be free, and the code here fills the same
 * cells. When no place is found the grid and the block count stay as they are.
 */
#include "city/zoning.h"

#include "city/free_block.h"
#include "city/grid.h"
#include "city/random.h"

namespace gw {

ZoningState Zoning = {0};

// Blocks start large and shrink as the city fills; every other block of the first three
// bands is a small square.
static void ChooseBlockSize(int& length, int& lines) {
    // ZoomFactor stretches the bands, since smaller tiles mean more cells: the first ends at 25
    // blocks at zoom 2 and at 100 at zoom 0.
    int n = Zoning.ZoneBlockCount;
    int z = ZoomFactor();
    bool odd = n & 1;
    if (n < 25 * z) {
        if (odd) { length = lines = 3; return; }
        length = Draw() % 8 + 3;
        lines = Draw() % 10 + 3;
    } else if (n < 100 * z) {
        if (odd) { length = lines = 2; return; }
        length = Draw() % 6 + 2 * z;
        lines = Draw() % 8 + 2 * z;
    } else if (n < 200 * z) {
        if (odd) { length = lines = 1; return; }
        length = Draw() % 4 + 2 * z;
        lines = Draw() % 6 + 2 * z;
    } else {
        length = z + Draw() % 2;
        lines = z + Draw() % 2;
    }
}

// Yields 2, 4 or 6: never 0, which would leave the cells free, and within ZoneMask.
int PickZoneKind() { return (Draw() % 3) * 2 + 2; }

static void SetZone(int row, int column, int zone) {
    uint8_t& flags = FlagsAt(row, column);
    flags = static_cast<uint8_t>((flags & ~ZoneMask) | zone);
    HintZoneMarked(row, column);
}

void ZoneBlock() {
    int length, lines;
    ChooseBlockSize(length, lines);
    int zone = PickZoneKind();
    bool slide = (Draw() & 3) != 0;
    int row, column;
    if (!FindFreeBlock(length, lines, slide, row, column)) return;
    // This walk must match BlockFits step for step; that check is why the results of
    // MoveToNeighbour can be ignored.
    int direction = UpRight;
    for (int i = 0; i < lines; ++i) {
        for (int m = 0; m < length - 1; ++m) {
            SetZone(row, column, zone);
            MoveToNeighbour(direction, row, column);
        }
        SetZone(row, column, zone);
        if (i < lines - 1) {
            MoveToNeighbour(DownRight, row, column);
            direction = (direction == UpRight) ? DownLeft : UpRight;
        }
    }
    Changes.GridChanged = true;
    ++Zoning.ZoneBlockCount;
}

void PlaceLandmark() {
    const LandmarkEntry& entry = LandmarkCatalogue[Draw() % LandmarkCount];
    bool slide = (Draw() & 1) != 0;
    int row, column;
    // An n x n block walked from its anchor covers exactly the diamond that PlaceFootprint fills.
    if (FindFreeBlock(entry.FootprintClass, entry.FootprintClass, slide, row, column))
        PlaceFootprint(entry.TileId, entry.FootprintClass, row, column);
}

}  // namespace gw
