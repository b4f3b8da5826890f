/*
 * Drives fires and floods step by step and checks what they leave on the grid. A fire is set with
 * StartFire or directly with Ignite, then FireStep runs until it stops returning 1000, and EndFire
 * closes it. A flood needs its corner and wave numbers set before SetFloodFront, then FloodStep
 * runs in the same way and EndFlood removes the marks. Progress is read from the tile and flag
 * planes, where burning and flooded cells carry their own flag values.
 */
#include <gtest/gtest.h>

#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"
#include "growth/fire.h"
#include "growth/flood.h"
#include "tests/city/engine_fixture.h"

namespace gw {
namespace {

class DisasterTest : public ::testing::Test {
protected:
    void SetUp() override { FreshEngine(640, 480, 2); }
    void TearDown() override { ReleaseEngine(); }
};

// Compares the whole flag byte, not single bits, so a cell that carries a mark together with a
// zone or anchor bit is not counted.
int CountFlags(uint8_t flags) {
    int n = 0;
    for (int i = 0; i < Grid.CellCount; ++i) n += Grid.FlagPlane[i] == flags;
    return n;
}

TEST_F(DisasterTest, NothingAnchoredMeansNoFire) {
    FlagsAt(10, 10) = 2;  // zoned land does not burn
    uint32_t before = Random.State;
    EXPECT_FALSE(StartFire());
    SeedRandom(before);
    for (int i = 0; i < 16; ++i) Draw();  // four attempts of four draws
    uint32_t expected = Random.State;
    SeedRandom(before);
    StartFire();
    EXPECT_EQ(Random.State, expected);
}

// At zoom 2 these screens give grids of 4 x 2, 27 x 2 and 2 x 8 rows by columns, so one side is
// always shorter than 4. The sole anchor sits in the last cell, where a scan forward through the
// grid still reaches it.
TEST_F(DisasterTest, TinyGridsStillHaveACornerToStartFrom) {
    struct Case { int width, height; } cases[] = {{16, 16}, {16, 200}, {200, 4}};
    for (const Case& c : cases) {
        FreshEngine(c.width, c.height, 2);
        ASSERT_LT(std::min(Grid.Rows, Grid.Columns), 4);
        SetTile(30, Grid.Rows - 1, Grid.Columns - 1);
        FlagsAt(Grid.Rows - 1, Grid.Columns - 1) = AnchorFlag;
        EXPECT_TRUE(StartFire());
        EXPECT_EQ(CountFlags(BurningMark), 1);
    }
}

TEST_F(DisasterTest, AFireStartsInTheFirstAnchorAfterACornerCell) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
        FreshEngine(640, 480, 2);
        PlaceFootprint(201, 4, 40, 10);
        // An anchor in the last cell means that a forward scan from any starting cell finds
        // something to burn, so StartFire has to succeed for each seed.
        SetTile(30, Grid.Rows - 1, Grid.Columns - 1);
        FlagsAt(Grid.Rows - 1, Grid.Columns - 1) = AnchorFlag;
        SeedRandom(seed);
        ASSERT_TRUE(StartFire());
        EXPECT_NE(Crawler.Row, -1) << "the crawler waits where the fire began";
        EXPECT_TRUE(FlagsAt(Crawler.Row, Crawler.Column) == BurningMark);
    }
}

TEST_F(DisasterTest, ASpreadOntoAnyCellOfABuildingSetsAllOfItAlight) {
    struct Case { uint8_t tile; int n; } cases[] = {{150, 2}, {180, 3}, {201, 4}, {30, 1}};
    for (const Case& c : cases) {
        FreshEngine(640, 480, 2);
        PlaceFootprint(c.tile, c.n, 30, 8);
        auto cells = NonBlankCells();
        for (Cell hit : cells) {
            // The previous hit left fire tiles and burning marks behind, so the building and its
            // flags are restored before the next cell is tried. The cell list is taken once, while
            // the building is whole.
            PlaceFootprint(c.tile, c.n, 30, 8);
            for (Cell cell : cells) FlagsAt(cell.Row, cell.Column) = cell == Cell{30, 8} ? AnchorFlag : 0;
            Ignite(hit.Row, hit.Column);
            EXPECT_EQ(CountFlags(BurningMark), c.n * c.n) << int(c.tile);
            for (Cell cell : cells) {
                EXPECT_GE(TileAt(cell.Row, cell.Column), 1);
                EXPECT_LE(TileAt(cell.Row, cell.Column), 4);
            }
        }
    }
}

TEST_F(DisasterTest, SpreadsOntoBareGroundOrZonedLotsDoNothing) {
    FlagsAt(5, 5) = 4;
    Ignite(5, 5);
    Ignite(6, 6);
    EXPECT_EQ(CountFlags(BurningMark), 0);
    EXPECT_FALSE(Changes.GridChanged);
}

// Six 2 x 2 buildings stand along row 30, all zoned. The cap of 10000 steps turns a fire that
// never dies into a failed test instead of a hang. EndFire must mark the full screen plus a margin
// of 8 by 4 pixels for redrawing.
TEST_F(DisasterTest, AFireBurnsOutToBareUnzonedGround) {
    for (int c = 2; c < 18; c += 3) PlaceFootprint(150, 2, 30, c);
    for (Cell cell : NonBlankCells()) FlagsAt(cell.Row, cell.Column) |= 2;
    Ignite(30, 2);
    int steps = 0;
    while (FireStep() == 1000) ASSERT_LT(++steps, 10000);
    EXPECT_EQ(CountFlags(BurningMark), 0);
    EndFire();
    EXPECT_EQ(Changes.DirtyRect.left, 0);
    EXPECT_EQ(Changes.DirtyRect.right, 640 + 8);
    EXPECT_EQ(Changes.DirtyRect.bottom, 480 + 4);
    for (int i = 0; i < Grid.CellCount; ++i)
        if (Grid.TilePlane[i] == 0) ASSERT_EQ(Grid.FlagPlane[i], 0) << "burnt cells keep no zone";
}

// Runs a flood to its end and returns the number of steps it took.
int RunFlood() {
    // Starts at 1 because the final call, which returns something other than 1000, is a step as
    // well.
    int steps = 1;
    while (FloodStep() == 1000) ++steps;
    return steps;
}

// The front moves along diagonal lines, and a grid of 62 rows and 22 columns has 62 + 22 - 1 = 83
// of them. Four waves therefore take 332 steps.
TEST_F(DisasterTest, AFloodCrossesTheGridOncePerWave) {
    for (int corner = 0; corner < 4; ++corner)
        for (int waves = 1; waves <= 4; ++waves) {
            FreshEngine(640, 480, 2);
            Flooding.Corner = corner;
            Flooding.Waves = waves;
            Flooding.Wave = 1;
            SetFloodFront(corner);
            EXPECT_EQ(RunFlood(), waves * (Grid.Rows + Grid.Columns - 1)) << corner << " " << waves;
            EXPECT_EQ(CountFlags(FloodedMark), Grid.CellCount) << "every cell lies on some line";
        }
}

TEST_F(DisasterTest, AFloodFromCornerZeroEndsAtTheTopLeftCell) {
    Flooding.Corner = 0;
    Flooding.Waves = 1;
    Flooding.Wave = 1;
    SetFloodFront(0);
    EXPECT_EQ(Flooding.LineRow, Grid.Rows - 1);
    EXPECT_EQ(Flooding.LineColumn, Grid.Columns - 1);
    // EndFlood is not called, so the front of the last step is still there to be inspected.
    while (FloodStep() == 1000) {}
    int fronts = 0;
    for (int i = 0; i < Grid.CellCount; ++i) fronts += Grid.TilePlane[i] == 1;
    EXPECT_EQ(fronts, 1);
    EXPECT_EQ(TileAt(0, 0), 1);
}

// In each row of the table the building stands when the number of waves is smaller than its width:
// a 2 x 2 survives one wave but not two, and a 4 x 4 falls only to the fourth.
TEST_F(DisasterTest, BuildingsSurviveWeakerWaves) {
    struct Case { uint8_t tile; int n; int waves; bool survives; } cases[] = {
        {120, 1, 1, false}, {150, 2, 1, true}, {150, 2, 2, false}, {180, 3, 2, true},
        {201, 4, 3, true}, {201, 4, 4, false}, {30, 1, 1, false},
    };
    for (const Case& c : cases) {
        FreshEngine(640, 480, 2);
        PlaceFootprint(c.tile, c.n, 30, 8);
        FlagsAt(30, 8) |= 4;
        Flooding.Corner = 2;
        Flooding.Waves = c.waves;
        Flooding.Wave = 1;
        SetFloodFront(2);
        RunFlood();
        EXPECT_EQ(TileAt(30, 8) == c.tile, c.survives) << int(c.tile) << " waves " << c.waves;
        if (c.survives) EXPECT_EQ(FlagsAt(30, 8), AnchorFlag | 4) << "a survivor keeps its zone";
        EndFlood();
        EXPECT_EQ(CountFlags(FloodedMark), 0);
    }
}

}  // namespace
}  // namespace gw
