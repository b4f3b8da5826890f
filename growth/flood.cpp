/*
 * Sweeps a line of water over the grid, one line per FloodStep. StartFlood must come first, since
 * it picks the corner and wave count and places the line. Each step stills the old front, floods
 * the current line and moves its start; FloodedMark in the flags lets EndFlood find the cells to
 * clear.
 */
#include "growth/flood.h"

#include "city/grid.h"
#include "city/random.h"
#include "growth/fire.h"

namespace gw {

FloodState Flooding = {};

void StartFlood() {
    Flooding.Corner = Draw() & 3;
    int w = Draw() & 15;
    // Of the 16 values, 0..6 give one wave, 7..11 two, 12..14 three and 15 four.
    Flooding.Waves = w <= 6 ? 1 : w <= 11 ? 2 : w <= 14 ? 3 : 4;
    Flooding.Wave = 1;
    SetFloodFront(Flooding.Corner);
}

void SetFloodFront(int corner) {
    switch (corner) {
        case 0: Flooding.Direction = UpRight; Flooding.LineRow = Grid.Rows - 1; Flooding.LineColumn = Grid.Columns - 1; break;
        case 1: Flooding.Direction = DownRight; Flooding.LineRow = Grid.Rows - 1; Flooding.LineColumn = 0; break;
        case 2: Flooding.Direction = DownLeft; Flooding.LineRow = 0; Flooding.LineColumn = 0; break;
        default: Flooding.Direction = UpLeft; Flooding.LineRow = 0; Flooding.LineColumn = Grid.Columns - 1; break;
    }
}

// The previous front becomes still water.
static void StillPreviousFront() {
    for (int index = 0; index < Grid.CellCount; ++index)
        if (Grid.FlagPlane[index] == FloodedMark && Grid.TilePlane[index] == 1)
            SetTile(0, index / Grid.Columns, index % Grid.Columns);
}

// The start follows two grid edges, for corner 0 left along the bottom and then up the left side.
// Stepping off the grid ends the wave.
static void AdvanceLineStart() {
    int& row = Flooding.LineRow;
    int& column = Flooding.LineColumn;
    switch (Flooding.Corner) {
        case 0: if (column > 0) --column; else --row; break;
        case 1: if (row > 0) --row; else ++column; break;
        case 2: if (column < Grid.Columns - 1) ++column; else ++row; break;
        default: if (row < Grid.Rows - 1) ++row; else --column; break;
    }
}

int FloodStep() {
    StillPreviousFront();
    int row = Flooding.LineRow, column = Flooding.LineColumn;
    FloodCell(row, column);
    while (MoveToNeighbour(Flooding.Direction, row, column)) FloodCell(row, column);
    AdvanceLineStart();
    if (!IsOutsideGrid(Flooding.LineRow, Flooding.LineColumn)) return 1000;
    ++Flooding.Wave;
    if (Flooding.Wave > Flooding.Waves) return 1;
    SetFloodFront(Flooding.Corner);
    return 1000;
}

// Tile 0 includes water stilled earlier, so a later wave can run over it again. A building goes
// under only at its anchor and once Wave reaches its footprint size: a 3 x 3 one survives waves 1
// and 2.
void FloodCell(int row, int column) {
    uint8_t tile = TileAt(row, column);
    if (tile == 0) {
        SetTile(1, row, column);
        FlagsAt(row, column) = FloodedMark;
        return;
    }
    if (!(FlagsAt(row, column) & AnchorFlag)) return;
    int n = FootprintClass(tile);
    if (Flooding.Wave < n) return;
    PlaceFootprint(1, n, row, column);
    MarkFootprint(row, column, n, FloodedMark);
}

void EndFlood() {
    for (int index = 0; index < Grid.CellCount; ++index)
        if (Grid.FlagPlane[index] == FloodedMark) ClearTile(index / Grid.Columns, index % Grid.Columns);
    MarkWholeFrame();
    Changes.GridChanged = true;
    Changes.RestoreBackground = true;
}

}  // namespace gw
