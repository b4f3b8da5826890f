/*
 * Checks where zone blocks and landmarks are put and what they write into the grid. Both searches
 * are random and may find no room, so the tests go through many seeds and tell a success by the
 * cells that are no longer blank or by ZoneBlockCount going up. Zoning shows in the flag plane
 * alone, while a landmark writes its tile number to each cell and marks one of them as the anchor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "city/grid.h"
#include "city/random.h"
#include "city/zoning.h"
#include "tests/city/engine_fixture.h"

namespace gw {
namespace {

class ZoningTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseEngine(); }
};

// The block dimensions ZoneBlock chooses for a count, from the bounding of what it zoned;
// measured on an empty grid where every block fits.
TEST_F(ZoningTest, BlockSizesShrinkAsTheCountGrows) {
    // Each pair of limits bounds the block's two sides, and the test checks their product: at zoom
    // 1 a count of 50 allows 4 * 4 = 16 to 9 * 11 = 99 cells, while 51 allows exactly 4. The
    // counts sit on both sides of each change of size.
    struct Case { int zoom, count, lowL, highL, lowK, highK; } cases[] = {
        {1, 0, 3, 10, 3, 12}, {1, 1, 3, 3, 3, 3}, {1, 50, 4, 9, 4, 11}, {1, 51, 2, 2, 2, 2},
        {1, 200, 4, 7, 4, 9}, {1, 201, 1, 1, 1, 1}, {1, 400, 2, 3, 2, 3}, {1, 401, 2, 3, 2, 3},
        {2, 24, 3, 10, 3, 12}, {2, 25, 2, 7, 2, 9}, {2, 200, 1, 2, 1, 2},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed < 60; ++seed) {
            FreshEngine(1280, 960, c.zoom, false, seed);
            Zoning.ZoneBlockCount = c.count;
            ZoneBlock();
            auto cells = NonBlankCells();
            if (cells.empty()) continue;  // no room found this time
            ASSERT_EQ(Zoning.ZoneBlockCount, c.count + 1);
            int count = static_cast<int>(cells.size());
            EXPECT_GE(count, c.lowL * c.lowK) << c.count;
            EXPECT_LE(count, c.highL * c.highK) << c.count;
            for (Cell cell : cells) {
                EXPECT_EQ(TileAt(cell.Row, cell.Column), 0);
                int zone = FlagsAt(cell.Row, cell.Column);
                EXPECT_TRUE(zone == 2 || zone == 4 || zone == 6) << zone;
            }
        }
    }
}

TEST_F(ZoningTest, ASquareBlockZonesExactlyItsFootprint) {
    // An odd count early on asks for a 3 x 3 block, the cells of a 3 x 3 footprint.
    FreshEngine(640, 480, 2);
    PlaceFootprint(9, 3, 5, 10);
    std::vector<Cell> footprint = NonBlankCells();
    ASSERT_EQ(footprint.size(), 9u);
    bool zoned = false;
    for (uint32_t seed = 1; seed < 5000 && !zoned; ++seed) {
        // Tile 6 fills the grid and only the nine footprint cells are blank, so a 3 x 3 block fits
        // in one place. The loop tries seeds until the random search comes upon it.
        for (int i = 0; i < Grid.CellCount; ++i) Grid.TilePlane[i] = 6, Grid.FlagPlane[i] = 0;
        for (Cell c : footprint) Grid.TilePlane[CellIndex(c.Row, c.Column)] = 0;
        SeedRandom(seed);
        Zoning.ZoneBlockCount = 1;
        ZoneBlock();
        zoned = Zoning.ZoneBlockCount == 2;
    }
    ASSERT_TRUE(zoned);
    int zone = FlagsAt(5, 10);
    EXPECT_TRUE(zone == 2 || zone == 4 || zone == 6);
    for (Cell c : footprint) EXPECT_EQ(FlagsAt(c.Row, c.Column), zone);
    for (int i = 0; i < Grid.CellCount; ++i)
        if (Grid.TilePlane[i] != 0) EXPECT_EQ(Grid.FlagPlane[i], 0);
}

TEST_F(ZoningTest, AFailedSearchKeepsTheCount) {
    FreshEngine(640, 480, 2);
    for (int i = 0; i < Grid.CellCount; ++i) Grid.FlagPlane[i] = 2;
    Zoning.ZoneBlockCount = 9;
    // Clears what earlier work recorded, so that GridChanged can come only from ZoneBlock.
    ClearChanges();
    ZoneBlock();
    EXPECT_EQ(Zoning.ZoneBlockCount, 9);
    EXPECT_FALSE(Changes.GridChanged);
}

TEST_F(ZoningTest, LandmarksLandWholeOnFreeGround) {
    int placed = 0;
    for (uint32_t seed = 1; seed < 300; ++seed) {
        FreshEngine(640, 480, 2, false, seed);
        SeedRandom(seed);
        int index = Draw() % LandmarkCount;
        // Seeding again rewinds the generator, so the first draw inside PlaceLandmark is the one
        // index was worked out from.
        SeedRandom(seed);
        PlaceLandmark();
        auto cells = NonBlankCells();
        const LandmarkEntry& entry = LandmarkCatalogue[index];
        if (cells.empty()) continue;  // a slide into the corner can leave no room for a large one
        ++placed;
        // A footprint of class n covers n * n cells, so a smaller count means that part of the
        // landmark was lost.
        ASSERT_EQ(static_cast<int>(cells.size()), entry.FootprintClass * entry.FootprintClass) << seed;
        int anchors = 0;
        for (Cell c : cells) {
            EXPECT_EQ(TileAt(c.Row, c.Column), entry.TileId);
            anchors += FlagsAt(c.Row, c.Column) == AnchorFlag;
        }
        EXPECT_EQ(anchors, 1);
    }
    // More than half of the 299 seeds must place a landmark, or the skipped ones would leave
    // little tested.
    EXPECT_GT(placed, 150);
}

}  // namespace
}  // namespace gw
