/*
 * Keeps the two planes of the city and records which part of the picture each change affects.
 * SizeGrid must run before any cell is touched, since the geometry and both planes come from it.
 * Tile writes go through SetTile, which grows the DirtyRect by the old and new sprites; zone
 * markings grow only the ComposeHint. Cells lie in staggered rows, so neighbour moves and screen
 * positions both depend on whether a row is odd.
 */
#include "city/grid.h"

#include <algorithm>

#include "assets/sprite_table.h"

namespace gw {

CityGrid Grid = {};
ChangeTracking Changes = {};

// PlaceLandmark draws evenly from these entries and FootprintClass looks sizes up here. Keep
// LandmarkCount equal to the list: a shorter list would leave zero entries at the end.
const LandmarkEntry LandmarkCatalogue[LandmarkCount] = {
    {6, 1},   {7, 1},   {8, 1},   {9, 1},   {10, 1},  {11, 1},  {12, 1},  {200, 1}, {201, 4},
    {202, 4}, {203, 4}, {204, 4}, {205, 4}, {206, 4}, {207, 4}, {208, 3}, {209, 3}, {210, 3},
    {211, 3}, {212, 3}, {213, 3}, {214, 3}, {215, 4}, {216, 4}, {217, 4}, {218, 4}, {219, 1},
    {220, 1}, {235, 2}, {238, 2}, {239, 2}, {243, 2}, {244, 2}, {245, 2}, {248, 3}, {249, 3},
    {251, 4}, {252, 4}, {253, 4}, {254, 4}, {255, 4},
};

int ZoomFactor() {
    switch (Grid.ZoomLevel) {
        case 0: return 4;
        case 1: return 2;
        default: return 1;
    }
}

void SizeGrid(int zoomLevel, int screenWidth, int screenHeight) {
    // A stored zoom that names no tile size gets the large tiles, the default.
    if (zoomLevel < 0 || zoomLevel > 2) zoomLevel = 2;
    // Must come before CellCount changes and the new planes replace the old pointers.
    FreeGrid();  // sizing again never leaks the old planes
    static const int widths[3] = {8, 16, 32};
    static const int offsets[3] = {0, 500, 1000};
    Grid.ZoomLevel = zoomLevel;
    Grid.TileWidth = widths[zoomLevel];
    Grid.TileHeight = widths[zoomLevel] / 2;
    Grid.SpriteIdOffset = offsets[zoomLevel];
    Grid.FootprintDrop[0] = 0;
    // Half a tile height for each step beyond class 1: with 16-pixel-high tiles, classes 1 to 4
    // drop 0, 8, 16 and 24.
    for (int k = 1; k <= 4; ++k) Grid.FootprintDrop[k] = ((k - 1) * Grid.TileHeight) >> 1;
    Grid.ScreenWidth = screenWidth;
    Grid.ScreenHeight = screenHeight;
    // The two extra columns and rows let the staggered tiles overlap the screen edges. At zoom 2,
    // 1920 x 1080 gives 1920 / 32 + 2 = 62 columns and 2160 / 16 + 2 = 137 rows, as rows lie half
    // a tile height apart.
    Grid.Columns = screenWidth / Grid.TileWidth + 2;
    Grid.Rows = 2 * screenHeight / Grid.TileHeight + 2;
    Grid.CellCount = Grid.Columns * Grid.Rows;
    Grid.TilePlane = static_cast<uint8_t*>(AllocSpriteBlock(Grid.CellCount));
    Grid.FlagPlane = static_cast<uint8_t*>(AllocSpriteBlock(Grid.CellCount));
}

// Clearing the pointers makes a repeated call harmless. The dimensions stay, so IsOutsideGrid
// still accepts cells although there are no planes to read.
void FreeGrid() {
    if (Grid.FlagPlane) FreeSpriteBlock(Grid.FlagPlane);
    Grid.FlagPlane = nullptr;
    if (Grid.TilePlane) FreeSpriteBlock(Grid.TilePlane);
    Grid.TilePlane = nullptr;
}

void ClearChanges() {
    Changes.DirtyRect = {0, 0, 0, 0};
    Changes.GridChanged = false;
    Changes.RestoreBackground = false;
    Changes.ComposeHint = {0, 0, 0, 0};
    Changes.HintComplete = false;
}

void MarkWholeFrame() {
    Changes.DirtyRect = {0, 0, Grid.ScreenWidth + 2 * FrameOriginX, Grid.ScreenHeight + 2 * FrameOriginY};
}

// Works from the flags as they stand at the call, so call it before clearing a burning or flooded
// mark whose picture must be covered. Burning wins over flooded: a burning tile 1 is measured as
// sprite 396, plus the zoom's offset.
void MarkTileChanged(int row, int column, int tileId) {
    uint8_t flags = FlagsAt(row, column);
    int baseId = tileId;
    if (flags & BurningMark)
        baseId = tileId + 395;
    else if (flags & FloodedMark)
        baseId = 492;
    int x, y;
    TileToScreen(row, column, x, y);
    int spriteId = baseId + Grid.SpriteIdOffset;
    int h = SpriteHeight(spriteId);
    int w = SpriteWidth(spriteId);
    // Class 0 (a burning empty cell, any flooded cell) draws at y itself: no drop.
    int drop = Grid.FootprintDrop[FootprintClass(baseId)];
    Rect area = {x, y - Grid.TileHeight - h, x + Grid.TileWidth + w, y + drop};
    Changes.DirtyRect = UnionRect(Changes.DirtyRect, area);
    Changes.GridChanged = true;
}

// The zone must already be in the flags, because the sprite is derived from them: zone 4 at zoom 2
// is 290 + 4 + 1000 = 1294.
void HintZoneMarked(int row, int column) {
    int x, y;
    TileToScreen(row, column, x, y);
    // A zone marking (290 + zone) draws at y - h with no drop; the same margins as a tile's.
    int spriteId = 290 + (FlagsAt(row, column) & ZoneMask) + Grid.SpriteIdOffset;
    Rect area = {x, y - Grid.TileHeight - SpriteHeight(spriteId), x + Grid.TileWidth + SpriteWidth(spriteId), y};
    Changes.ComposeHint = UnionRect(Changes.ComposeHint, area);
    Changes.HintComplete = true;
}

void SetTile(uint8_t tileId, int row, int column) {
    int index = CellIndex(row, column);
    uint8_t old = Grid.TilePlane[index];
    // The old tile is marked before it is overwritten, since a taller old sprite may reach beyond
    // the new one. Restoring the background then removes what the new sprite does not cover.
    if (old != 0 || Grid.FlagPlane[index] != 0) {
        MarkTileChanged(row, column, old);
        Changes.RestoreBackground = true;
    }
    Grid.TilePlane[index] = tileId;
    MarkTileChanged(row, column, tileId);
    Changes.GridChanged = true;
}

void ClearTile(int row, int column) {
    // The flags are zeroed last so that SetTile still sees them and marks the area of a burning or
    // flooded picture.
    SetTile(0, row, column);
    FlagsAt(row, column) = 0;
}

static void SetAnchor(int row, int column, bool anchored) {
    uint8_t& flags = FlagsAt(row, column);
    flags = anchored ? (flags | AnchorFlag) : (flags & ~AnchorFlag);
}

// Fills a diamond of n * n cells whose left corner is (row, column), the one cell that gets the
// AnchorFlag. The middle row comes first, then pairs of ever shorter rows above and below it: n =
// 3 gives 3 + 2 * 2 + 2 * 1 = 9 cells.
void PlaceFootprint(uint8_t tileId, int n, int row, int column) {
    for (int i = 0; i < n; ++i) {
        SetTile(tileId, row, column + i);
        SetAnchor(row, column + i, i == 0);
    }
    // The position climbs one row per pass, so the mirrored lower row is 2, then 4, then 6 rows
    // beneath it. Both rows have the same parity and therefore start at the same column.
    int k = 2;
    for (int m = n - 1; m >= 1; --m, k += 2) {
        // The caller guarantees the footprint lies inside the grid.
        MoveToNeighbour(UpRight, row, column);
        for (int j = 0; j < m; ++j) {
            SetTile(tileId, row, column + j);
            SetAnchor(row, column + j, false);
            SetTile(tileId, row + k, column + j);
            SetAnchor(row + k, column + j, false);
        }
    }
}

// Odd rows sit half a tile to the right of even ones, so a diagonal step changes the column only
// for one parity: UpRight from (4, 5) gives (3, 5), and from there (2, 6). Row and column stay
// untouched when the result is false.
bool MoveToNeighbour(int direction, int& row, int& column) {
    int newRow, newColumn;
    switch (direction) {
        case UpLeft:
            newRow = row - 1;
            newColumn = (newRow & 1) ? column - 1 : column;
            break;
        case UpRight:
            newRow = row - 1;
            newColumn = (newRow & 1) ? column : column + 1;
            break;
        case DownRight:
            newRow = row + 1;
            newColumn = (newRow & 1) ? column : column + 1;
            break;
        case DownLeft:
            newRow = row + 1;
            newColumn = (newRow & 1) ? column - 1 : column;
            break;
        default:
            return false;
    }
    if (IsOutsideGrid(newRow, newColumn)) return false;
    row = newRow;
    column = newColumn;
    return true;
}

void TileToScreen(int row, int column, int& x, int& y) {
    // Column 0 starts a full tile left of the visible area, and even rows another half tile. At
    // zoom 2, cell (1, 1) lands at x = 4, y = 10 and cell (0, 1) at x = -12, y = 2.
    x = (column - 1) * Grid.TileWidth + FrameOriginX;
    if ((row & 1) == 0) x -= Grid.TileWidth >> 1;
    y = ((row * Grid.TileHeight) >> 1) + FrameOriginY;
}

// Takes ids without the zoom's SpriteIdOffset. The ranges are tested in ascending order, so each
// starts where the one before ends: 139 is class 1, 140 is class 2.
int FootprintClass(int id) {
    if (IsRoad(id)) return 1;
    if (id <= 139) return 1;
    if (id <= 173) return 2;
    if (id <= 197) return 3;
    if (id >= 396 && id <= 399) return 1;
    for (const LandmarkEntry& entry : LandmarkCatalogue)
        if (entry.TileId == id) return entry.FootprintClass;
    return 0;
}

}  // namespace gw
