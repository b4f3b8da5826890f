/*
 * Pins down the geometry of the staggered diamond grid and the basic writes to it. Sizes and
 * sprite offsets come from the screen and zoom, moves and footprints are built on the row stagger,
 * and the tile setters record in Changes what must be redrawn. Each test calls FreshEngine itself
 * because the expected numbers depend on the grid size, while the fixture just frees the grid
 * afterwards.
 */
#include <gtest/gtest.h>

#include "city/grid.h"
#include "tests/city/engine_fixture.h"

namespace gw {
namespace {

class GridTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseEngine(); }
};

TEST_F(GridTest, SizesFollowTheScreenAndZoom) {
    // Columns are the width over the tile width plus 2, and rows are the height over half the tile
    // height plus 2. At zoom 2 that is 640 / 32 + 2 = 22 and 480 / 8 + 2 = 62.
    struct Case { int zoom, columns, rows, tileWidth, offset; } cases[] = {
        {0, 82, 242, 8, 0}, {1, 42, 122, 16, 500}, {2, 22, 62, 32, 1000},
        {7, 22, 62, 32, 1000}, {-1, 22, 62, 32, 1000},  // a zoom that names no tile size gets large tiles
    };
    for (const Case& c : cases) {
        FreshEngine(640, 480, c.zoom);
        EXPECT_EQ(Grid.Columns, c.columns) << c.zoom;
        EXPECT_EQ(Grid.Rows, c.rows) << c.zoom;
        EXPECT_EQ(Grid.CellCount, c.columns * c.rows);
        EXPECT_EQ(Grid.TileWidth, c.tileWidth);
        EXPECT_EQ(Grid.TileHeight, c.tileWidth / 2);
        EXPECT_EQ(Grid.SpriteIdOffset, c.offset);
        ASSERT_NE(Grid.TilePlane, nullptr);
        EXPECT_EQ(NonBlankCells().size(), 0u) << "a new grid is empty";
    }
}

// The drop is (n - 1) times half a tile height, as each further cell puts the bottom corner one
// row lower. For n = 4 this gives 3 * 8 = 24 with large tiles and 3 * 2 = 6 with small ones.
TEST_F(GridTest, FootprintDropReachesTheFootprintsBottomCorner) {
    FreshEngine(640, 480, 2);
    EXPECT_EQ(Grid.FootprintDrop[1], 0);
    EXPECT_EQ(Grid.FootprintDrop[2], 8);
    EXPECT_EQ(Grid.FootprintDrop[3], 16);
    EXPECT_EQ(Grid.FootprintDrop[4], 24);
    FreshEngine(640, 480, 0);
    EXPECT_EQ(Grid.FootprintDrop[2], 2);
    EXPECT_EQ(Grid.FootprintDrop[4], 6);
}

// Odd rows are shifted half a tile to the right, so the column changes on just some diagonal
// moves: up-right from (5, 10) gives column 11, yet up-left from (1, 0) stays in column 0. From
// (2, 0) up-left would need column -1 and fails. Callers can rely on row and column being
// untouched after a failure, also for a number that is no direction.
TEST_F(GridTest, MovesAtTheEdgesFailWithoutMoving) {
    FreshEngine(640, 480, 2);
    struct Case { int direction, row, column; bool moves; int toRow, toColumn; } cases[] = {
        {UpLeft, 0, 5, false, 0, 5},   {UpRight, 0, 5, false, 0, 5}, {UpLeft, 1, 0, true, 0, 0},
        {UpLeft, 2, 0, false, 2, 0},   {UpRight, 5, 10, true, 4, 11}, {DownLeft, 4, 11, true, 5, 10},
        {DownRight, 61, 3, false, 61, 3}, {UpRight, 3, 21, false, 3, 21}, {4, 5, 5, false, 5, 5},
        {-1, 5, 5, false, 5, 5},
    };
    for (const Case& c : cases) {
        int row = c.row, column = c.column;
        EXPECT_EQ(MoveToNeighbour(c.direction, row, column), c.moves) << c.direction << " from " << c.row;
        EXPECT_EQ(row, c.toRow);
        EXPECT_EQ(column, c.toColumn);
    }
}

TEST_F(GridTest, OppositeMovesReturnToTheStart) {
    FreshEngine(200, 120, 1);
    for (int row = 0; row < Grid.Rows; ++row)
        for (int column = 0; column < Grid.Columns; ++column)
            for (int d = 0; d < 4; ++d) {
                int r = row, c = column;
                if (!MoveToNeighbour(d, r, c)) continue;
                // Directions are numbered in a circle, so the opposite one is two further on.
                // Visiting all cells covers both odd and even rows, whose column steps differ.
                ASSERT_TRUE(MoveToNeighbour((d + 2) % 4, r, c));
                ASSERT_EQ(r, row);
                ASSERT_EQ(c, column);
            }
}

TEST_F(GridTest, TileToScreenPlacesStaggeredRows) {
    FreshEngine(640, 480, 2);
    // At this zoom x is 32 * column - 44, plus 16 on odd rows, and y is 8 * row + 2. Cell (1, 1)
    // gives 32 - 44 + 16 = 4 and 10.
    struct Case { int row, column, x, y; } cases[] = {{1, 1, 4, 10}, {0, 0, -44, 2}, {2, 1, -12, 18}};
    for (const Case& c : cases) {
        int x, y;
        TileToScreen(c.row, c.column, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(GridTest, FootprintClassOfEveryIdClass) {
    FreshEngine(640, 480, 2);
    // The ids sit on both sides of the class borders, such as 139 and 140 or 173 and 174. A result
    // of 0 means the id has no footprint.
    struct Case { int id, n; } cases[] = {{29, 1}, {139, 1}, {140, 2}, {173, 2}, {174, 3}, {197, 3}, {198, 0},
                                          {200, 1}, {201, 4}, {245, 2}, {255, 4}, {395, 0}, {396, 1}, {492, 0},
                                          {0, 1}, {6, 1}, {248, 3}, {246, 0}};
    for (const Case& c : cases) EXPECT_EQ(FootprintClass(c.id), c.n) << c.id;
}

TEST_F(GridTest, SetTileMarksOldAndNewLooks) {
    FreshEngine(640, 480, 2);
    SetTile(29, 5, 10);
    int x, y;
    TileToScreen(5, 10, x, y);
    EXPECT_TRUE(Changes.GridChanged);
    EXPECT_FALSE(Changes.RestoreBackground) << "nothing was overwritten";
    // Without sprites a cell still marks one tile above its position.
    EXPECT_EQ(Changes.DirtyRect.left, x);
    // The position is the bottom edge of the tile, so the marked area extends upwards. Cell (5,
    // 10) lies at (292, 42) and marks 292 to 324 across and 26 to 42 down.
    EXPECT_EQ(Changes.DirtyRect.top, y - Grid.TileHeight);
    EXPECT_EQ(Changes.DirtyRect.right, x + Grid.TileWidth);
    EXPECT_EQ(Changes.DirtyRect.bottom, y);

    ClearChanges();
    FlagsAt(7, 3) = 2;  // a zoned empty lot is not blank
    SetTile(120, 7, 3);
    EXPECT_TRUE(Changes.RestoreBackground);
}

TEST_F(GridTest, ClearTileForgetsTheZone) {
    FreshEngine(640, 480, 2);
    FlagsAt(4, 4) = 4 | AnchorFlag;
    SetTile(125, 4, 4);
    ClearTile(4, 4);
    EXPECT_EQ(TileAt(4, 4), 0);
    EXPECT_EQ(FlagsAt(4, 4), 0);
}

TEST_F(GridTest, PlaceFootprintWritesTheDiamondAndKeepsZones) {
    FreshEngine(640, 480, 2);
    for (Cell c : std::vector<Cell>{{5, 10}, {5, 11}, {4, 11}, {6, 11}}) FlagsAt(c.Row, c.Column) = 6;
    PlaceFootprint(150, 2, 5, 10);
    // NonBlankCells lists cells in row order, so (4, 11) comes before the anchor.
    EXPECT_EQ(NonBlankCells(), (std::vector<Cell>{{4, 11}, {5, 10}, {5, 11}, {6, 11}}));
    EXPECT_EQ(FlagsAt(5, 10), 6 | AnchorFlag);
    for (Cell c : std::vector<Cell>{{5, 11}, {4, 11}, {6, 11}}) {
        EXPECT_EQ(TileAt(c.Row, c.Column), 150);
        EXPECT_EQ(FlagsAt(c.Row, c.Column), 6) << "zone kept, no anchor";
    }
}

// The diamond reaches three rows up and three down from its left corner, here rows 17 to 23. More
// than one anchor would make the growth code treat a single building as several.
TEST_F(GridTest, FourByFourFootprintHasSixteenCellsAndOneAnchor) {
    FreshEngine(640, 480, 2);
    PlaceFootprint(201, 4, 20, 5);
    auto cells = NonBlankCells();
    EXPECT_EQ(cells.size(), 16u);
    int anchors = 0;
    for (Cell c : cells) anchors += (FlagsAt(c.Row, c.Column) & AnchorFlag) != 0;
    EXPECT_EQ(anchors, 1);
}

TEST_F(GridTest, RectangleRules) {
    Rect empty = {0, 0, 0, 0}, a = {1, 2, 5, 6}, b = {4, 0, 9, 3};
    Rect u = UnionRect(a, b);
    EXPECT_EQ(u.left, 1); EXPECT_EQ(u.top, 0); EXPECT_EQ(u.right, 9); EXPECT_EQ(u.bottom, 6);
    // An empty rectangle adds nothing to a union. If its zeros were taken as a point, left would
    // be 0 instead of 1.
    Rect e = UnionRect(empty, a);
    EXPECT_EQ(e.left, 1); EXPECT_EQ(e.bottom, 6);
    Rect i;
    EXPECT_TRUE(IntersectRect(&i, a, b));
    EXPECT_EQ(i.left, 4); EXPECT_EQ(i.top, 2); EXPECT_EQ(i.right, 5); EXPECT_EQ(i.bottom, 3);
    EXPECT_FALSE(IntersectRect(&i, a, {10, 10, 12, 12}));
    // A failed intersection must overwrite the earlier result in i, so that stale coordinates are
    // not mistaken for an overlap.
    EXPECT_TRUE(IsRectEmpty(i));
}

}  // namespace
}  // namespace gw
