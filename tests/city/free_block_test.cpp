#include <gtest/gtest.h>

#include "city/free_block.h"
#include "city/grid.h"
#include "city/random.h"
#include "tests/city/engine_fixture.h"

namespace gw {
namespace {

class FreeBlockTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseEngine(); }
};

TEST_F(FreeBlockTest, AFullGridFindsNothingAndKeepsTheAnchor) {
    FreshEngine(640, 480, 1);
    for (int i = 0; i < Grid.CellCount; ++i) Grid.FlagPlane[i] = 2;
    int row = 77, column = 88;
    uint32_t before = Random.State;
    EXPECT_FALSE(FindFreeBlock(1, 1, false, row, column));
    EXPECT_EQ(row, 77);
    EXPECT_EQ(column, 88);
    // T0 = 122 >> 4 = 7 attempts of 14, 12, ..., 2 probes, two draws each.
    SeedRandom(before);
    for (int i = 0; i < 2 * (14 + 12 + 10 + 8 + 6 + 4 + 2); ++i) Draw();
    uint32_t expected = Random.State;
    SeedRandom(before);
    FindFreeBlock(1, 1, false, row, column);
    EXPECT_EQ(Random.State, expected);
}

TEST_F(FreeBlockTest, WithoutSlideTheFirstFreeProbeIsTheAnchor) {
    FreshEngine(640, 480, 2);
    SeedRandom(42);
    int expectRow = Draw() % Grid.Rows, expectColumn = Draw() % Grid.Columns;
    SeedRandom(42);
    int row = -1, column = -1;
    ASSERT_TRUE(FindFreeBlock(1, 1, false, row, column));
    EXPECT_EQ(row, expectRow);
    EXPECT_EQ(column, expectColumn);
}

TEST_F(FreeBlockTest, SlidesStopAtTheEdgesOfAnEmptyGrid) {
    FreshEngine(640, 480, 2);
    int row = -1, column = -1;
    // On an empty grid a slide always ends in the top-left corner region: row 0 or column 0 reached.
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedRandom(seed);
        ASSERT_TRUE(FindFreeBlock(1, 1, true, row, column));
        EXPECT_EQ(row, 0);
        EXPECT_EQ(column, 0);
    }
}

TEST_F(FreeBlockTest, ABlockAgainstTheTopFailsEvenWhenTheProbeIsFree) {
    FreshEngine(640, 480, 2);
    // Only row 0 is free; a block of length 2 runs UpRight off the grid.
    for (int i = Grid.Columns; i < Grid.CellCount; ++i) Grid.FlagPlane[i] = 2;
    int row = -1, column = -1;
    EXPECT_FALSE(FindFreeBlock(2, 1, false, row, column));
}

TEST_F(FreeBlockTest, TheBlockIsTestedCellByCell) {
    FreshEngine(640, 480, 2);
    // Everything is taken except the six cells of the 3 x 2 block anchored at (5, 10).
    for (int i = 0; i < Grid.CellCount; ++i) Grid.FlagPlane[i] = 4;
    Cell block[] = {{5, 10}, {4, 11}, {3, 11}, {4, 12}, {5, 11}, {6, 11}};
    for (Cell c : block) FlagsAt(c.Row, c.Column) = 0;
    int row = -1, column = -1;
    bool found = false;
    for (uint32_t seed = 1; seed < 3000 && !found; ++seed) {
        SeedRandom(seed);
        found = FindFreeBlock(3, 2, false, row, column);
        if (found) EXPECT_TRUE(row == 5 && column == 10) << row << "," << column;
    }
    EXPECT_TRUE(found);
    FlagsAt(6, 11) = 4;  // the last cell of the second line taken
    for (uint32_t seed = 1; seed < 3000; ++seed) {
        SeedRandom(seed);
        ASSERT_FALSE(FindFreeBlock(3, 2, false, row, column));
    }
}

}  // namespace
}  // namespace gw
