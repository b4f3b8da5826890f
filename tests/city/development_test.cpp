/*
 * Exercises how zoned lots turn into buildings, rise in level and fall into abandonment. A typical
 * test writes zones and buildings straight into the grid planes, sets a demand value, runs the
 * growth code on one band or footprint and reads the tiles and flags back. Demand, Random and Grid
 * are shared globals, so the fixture rebuilds the engine before each test. Where chance matters, a
 * test picks a seed, pins demand at an extreme, or compares Random.State to learn how many draws
 * were made.
 */
#include <gtest/gtest.h>

#include "city/grid.h"
#include "city/random.h"
#include "growth/development.h"
#include "tests/city/engine_fixture.h"

namespace gw {
namespace {

class DevelopmentTest : public ::testing::Test {
protected:
    void SetUp() override { FreshEngine(640, 480, 2); }
    void TearDown() override { ReleaseEngine(); }
    // Tile 9 is just a marker: PlaceFootprint spreads it over the n x n diamond, NonBlankCells
    // finds the marked cells, and each is then reset to an empty lot. Writing the flags outright
    // also drops the anchor bit. The grid must be blank beforehand, because any other cell in use
    // would be turned into a zoned lot too.
    void ZoneFootprint(int row, int column, int n, int zone) {
        PlaceFootprint(9, n, row, column);
        for (Cell c : NonBlankCells()) {
            Grid.TilePlane[CellIndex(c.Row, c.Column)] = 0;
            FlagsAt(c.Row, c.Column) = static_cast<uint8_t>(zone);
        }
    }
};

// The first draw gives the size of the drift and an odd second draw makes it negative. With a
// drift of 99, 1990 would reach 2089 and stops at 2000, while -1950 would reach -2049 and stops at
// -2000.
TEST_F(DevelopmentTest, DemandDriftIsClamped) {
    struct Case { int start, sign; int expected; } cases[] = {{1990, +1, 2000}, {-1950, -1, -2000}};
    for (const Case& c : cases) {
        // Find a drift of 99 in the wanted direction for group 0.
        uint32_t seed = FindSeed([&] { return Draw() % 100 == 99 && ((Draw() & 1) != 0) == (c.sign < 0); });
        ResetDemand();
        Demand.ZoneDemand[0] = static_cast<int16_t>(c.start);
        // FindSeed has already used up the draws it inspected, so the seed is set again to let
        // DriftDemand see the same values.
        SeedRandom(seed);
        DriftDemand();
        EXPECT_EQ(Demand.ZoneDemand[0], c.expected);
    }
}

// Level does not rise steadily with the id: 153 is level 3 but 167 is level 2 again, since each
// state has its own run of ids. A change to the catalogue must keep both lookups in step.
TEST_F(DevelopmentTest, CatalogueLevelsAndStates) {
    struct Case { int id, level, state; } cases[] = {
        {112, 1, BuildingState::Finished}, {136, 1, BuildingState::UnderConstruction},
        {139, 1, BuildingState::Abandoned}, {140, 2, BuildingState::Finished}, {152, 2, BuildingState::Finished},
        {153, 3, BuildingState::Finished}, {167, 2, BuildingState::UnderConstruction},
        {173, 3, BuildingState::Abandoned}, {187, 4, BuildingState::Finished},
        {195, 4, BuildingState::UnderConstruction}, {197, 4, BuildingState::Abandoned}};
    for (const Case& c : cases) {
        EXPECT_EQ(BuildingLevel(c.id), c.level) << c.id;
        EXPECT_EQ(BuildingStateOf(c.id), c.state) << c.id;
    }
}

TEST_F(DevelopmentTest, NewHomesAreAlwaysOfTheFourSmallHouses) {
    for (uint32_t seed = 1; seed < 100; ++seed) {
        SeedRandom(seed);
        PlaceBuilding(10, 5, 1, Kind::Residential);
        EXPECT_GE(TileAt(10, 5), 116);
        EXPECT_LE(TileAt(10, 5), 119);
    }
}

// Zone 2 is paired with demand group 0 here. On this grid of 62 rows a band holds 62 / 4 = 15
// rows, so row 20 lies in band 1, which covers rows 15 to 29.
TEST_F(DevelopmentTest, NoDemandMeansNoGrowthAndQuickAbandonment) {
    Demand.ZoneDemand[0] = -2000;
    ZoneFootprint(20, 5, 1, 2);
    for (int i = 0; i < 50; ++i) DevelopBand(1);
    EXPECT_EQ(TileAt(20, 5), 0) << "a lot with no demand never develops";

    PlaceBuilding(20, 5, 1, Kind::Abandoned);
    for (int i = 0; i < 50; ++i) DevelopBand(1);
    EXPECT_EQ(BuildingStateOf(TileAt(20, 5)), BuildingState::Abandoned) << "and never revives";
}

// Zone 4 answers to demand group 1. One pass must be enough to revive the lot, which shows that at
// demand 2000 the outcome does not depend on the draw.
TEST_F(DevelopmentTest, FullDemandRevivesAtOnceAndNeverAbandons) {
    Demand.ZoneDemand[1] = 2000;
    ZoneFootprint(20, 5, 1, 4);
    PlaceBuilding(20, 5, 1, Kind::Abandoned);
    DevelopBand(1);
    int id = TileAt(20, 5);
    EXPECT_EQ(BuildingStateOf(id), BuildingState::Finished);
    EXPECT_GE(id, 124);
    EXPECT_LE(id, 131);
    for (int i = 0; i < 200; ++i) {
        DevelopBand(1);
        ASSERT_NE(BuildingStateOf(TileAt(20, 5)), BuildingState::Abandoned);
    }
}

// The footprint of (20, 5) is (20, 5), (19, 5), (21, 5) and (20, 6), so each spoiled cell lies
// inside it. The tile 140 case shows that the last argument is a bound a tile has to stay below.
// In the two edge cases the move fails and leaves r and col at the start, which does no harm
// because those cases spoil no cell.
TEST_F(DevelopmentTest, GrowthFromLevelOneNeedsTheWholeFootprint) {
    struct Case { const char* what; int row, column; bool fits; } cases[] = {
        {"all four cells zoned alike", 20, 5, true},
        {"one cell of another zone", 20, 5, false},
        {"one cell a road", 20, 5, false},
        {"one cell holding 140", 20, 5, false},
        {"the move up-right leaves the grid", 0, 5, false},
        {"the row runs off the right edge", 21, 21, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        FreshEngine(640, 480, 2);
        for (int j = 0; j < Grid.CellCount; ++j) Grid.FlagPlane[j] = 2;
        int r = c.row, col = c.column;
        MoveToNeighbour(UpRight, r, col);
        if (i == 1) FlagsAt(r, col) = 4;
        if (i == 2) Grid.TilePlane[CellIndex(c.row, c.column + 1)] = 30;
        if (i == 3) Grid.TilePlane[CellIndex(r, col)] = 140;
        EXPECT_EQ(FootprintFits(c.row, c.column, 2, 2, 140), c.fits) << c.what;
    }
}

TEST_F(DevelopmentTest, AbandoningALevelTwoBuildingWithSplitMakesFourPieces) {
    ZoneFootprint(20, 5, 2, 2);
    PlaceFootprint(141, 2, 20, 5);
    AbandonBuilding(20, 5, 2, 1);
    auto cells = NonBlankCells();
    ASSERT_EQ(cells.size(), 4u);
    for (Cell c : cells) {
        EXPECT_EQ(BuildingLevel(TileAt(c.Row, c.Column)), 1);
        EXPECT_EQ(BuildingStateOf(TileAt(c.Row, c.Column)), BuildingState::Abandoned);
        EXPECT_EQ(FlagsAt(c.Row, c.Column), 2 | AnchorFlag) << "each piece its own anchor, zone kept";
    }
}

// Level and footprint width are different numbers: a level 4 building such as 190 is 3 cells wide,
// so the split gives 3 x 3 = 9 pieces, not 16.
TEST_F(DevelopmentTest, AbandoningALevelFourBuildingWithSplitMakesNinePieces) {
    ZoneFootprint(20, 5, 3, 6);
    PlaceFootprint(190, 3, 20, 5);
    AbandonBuilding(20, 5, 4, 1);
    auto cells = NonBlankCells();
    ASSERT_EQ(cells.size(), 9u);
    for (Cell c : cells) EXPECT_EQ(FlagsAt(c.Row, c.Column), 6 | AnchorFlag);
}

TEST_F(DevelopmentTest, ClearingAFootprintBreaksEveryBuildingAnchoredInside) {
    // A 2 x 2 building anchored inside the 3 x 3 area whose cells reach outside it.
    ZoneFootprint(20, 5, 3, 2);
    // (20, 7) is the right-hand corner of the 3 x 3 diamond anchored at (20, 5). The building
    // placed there also covers (19, 7), (21, 7) and (20, 8), which lie outside the cleared area.
    PlaceFootprint(141, 2, 20, 7);
    ClearFootprint(20, 5, 3);
    for (Cell c : NonBlankCells()) {
        EXPECT_EQ(BuildingStateOf(TileAt(c.Row, c.Column)), BuildingState::Abandoned);
        EXPECT_EQ(BuildingLevel(TileAt(c.Row, c.Column)), 1);
        EXPECT_TRUE(FlagsAt(c.Row, c.Column) & AnchorFlag);
    }
    EXPECT_EQ(NonBlankCells().size(), 12u) << "nine cells plus the three of the 2 x 2 building outside";
}

TEST_F(DevelopmentTest, LotsWithoutAZoneOrOnRoadsAreNeverEvaluated) {
    // A cell with zone 7, a zoned road and a building's non-anchor cell draw nothing.
    FlagsAt(30, 3) = 7;
    Grid.TilePlane[CellIndex(30, 6)] = 30;
    FlagsAt(30, 6) = 2 | AnchorFlag;
    Grid.TilePlane[CellIndex(30, 9)] = 150;
    FlagsAt(30, 9) = 2;
    uint32_t before = Random.State;
    // Rows / 4 is 15, so row 30 is the first row of band 2.
    DevelopBand(30 / (Grid.Rows / 4));
    EXPECT_EQ(Random.State, before);
    EXPECT_TRUE(Changes.GridChanged) << "every band ends with a frame";
}

// With 7 rows, 7 / 4 = 1 row goes to each of bands 0 to 2, and band 3 takes the remaining four.
// Leaving out the remainder would keep the bottom rows from ever growing.
TEST_F(DevelopmentTest, BandsCoverEveryRowOnce) {
    FreshEngine(640, 40, 2);  // 7 rows: the last band takes the remainder
    ASSERT_EQ(Grid.Rows, 7);
    for (int i = 0; i < Grid.CellCount; ++i) Grid.FlagPlane[i] = 2;
    Demand.ZoneDemand[0] = 2000;
    // With full demand a lot develops when r < 12000: count draws per band instead.
    int draws[4];
    for (int band = 0; band < 4; ++band) {
        uint32_t before = Random.State;
        int n = 0;
        SeedRandom(before);
        DevelopBand(band);
        uint32_t after = Random.State;
        SeedRandom(before);
        // Replays the generator from the saved state until it meets the state DevelopBand left
        // behind; the number of steps is the number of draws the band made. This works because
        // seeding with a saved Random.State resumes the sequence at that point.
        while (Random.State != after) { Draw(); ++n; }
        draws[band] = n;
    }
    EXPECT_GT(draws[0], 0);
    EXPECT_GT(draws[3], draws[0]) << "band 3 holds rows 3..6";
}

}  // namespace
}  // namespace gw
