#include <gtest/gtest.h>

#include "city/crawler.h"
#include "city/grid.h"
#include "city/random.h"
#include "tests/city/engine_fixture.h"

namespace gw {
namespace {

class CrawlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(640, 480, 2);
        // Draws of 1 are never multiples of 96 or 12 and always odd: no random turn, no stay test.
    }
    void TearDown() override { ReleaseEngine(); }
    // Places a crawler that has already stepped once (not fresh).
    void Walker(int row, int column, int direction) {
        SetCrawler(row, column, direction);
        Crawler.LastDirection = direction;
    }
    // A seed whose first draw is not a multiple of 96: no random turn on the next step.
    void NoTurn() {
        SeedRandom(FindSeed([] { return Draw() % 96 != 0; }));
    }
};

TEST_F(CrawlerTest, WithoutACrawlerAStepChangesNothing) {
    SetCrawler(-1, -1, 2);
    uint32_t before = Random.State;
    CrawlStep();
    EXPECT_EQ(NonBlankCells().size(), 0u);
    EXPECT_EQ(Random.State, before);
}

TEST_F(CrawlerTest, StraightRoadUpRightLays29) {
    SetTile(29, 40, 10);
    FlagsAt(40, 10) = AnchorFlag;
    Walker(40, 10, UpRight);
    for (int i = 0; i < 5; ++i) {
        NoTurn();
        CrawlStep();
    }
    int row = 40, column = 10;
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(TileAt(row, column), 29) << i;
        EXPECT_TRUE(FlagsAt(row, column) & AnchorFlag);
        MoveToNeighbour(UpRight, row, column);
    }
    EXPECT_EQ(Crawler.Row, 35);
}

TEST_F(CrawlerTest, TurningDownRightLeavesACorner) {
    SetTile(29, 41, 10);
    FlagsAt(41, 10) = AnchorFlag;
    Walker(41, 10, UpRight);
    NoTurn();
    CrawlStep();  // onto the turning cell, heading UpRight
    int turnRow = Crawler.Row, turnColumn = Crawler.Column;
    Crawler.Direction = DownRight;
    NoTurn();
    CrawlStep();
    EXPECT_EQ(TileAt(turnRow, turnColumn), 36) << "DownLeft behind, DownRight ahead";
}

TEST_F(CrawlerTest, CrossingARoadMakesAJunctionThenACrossing) {
    // A road of 30 pieces running UpLeft-DownRight through (30, 10).
    int row = 30, column = 10;
    for (int i = 0; i < 3; ++i) MoveToNeighbour(UpLeft, row, column);
    LayRoad(row, column, DownRight, 7, 30);
    // The crawler comes from below-left, heading UpRight.
    int startRow = 30, startColumn = 10;
    MoveToNeighbour(DownLeft, startRow, startColumn);
    SetTile(29, startRow, startColumn);
    FlagsAt(startRow, startColumn) = AnchorFlag;
    Walker(startRow, startColumn, UpRight);
    NoTurn();
    CrawlStep();
    EXPECT_EQ(Crawler.Row, 30);
    EXPECT_EQ(Crawler.Column, 10);
    EXPECT_EQ(TileAt(30, 10), 41) << "DownLeft behind, UpLeft and DownRight along the old road";
    NoTurn();
    CrawlStep();
    EXPECT_EQ(TileAt(30, 10), 43);
}

TEST_F(CrawlerTest, AParallelRoadAlongsideIsNotJoined) {
    // A 29 road one cell UpLeft of the crawler's path.
    int row = 40, column = 10;
    MoveToNeighbour(UpLeft, row, column);
    LayRoad(row, column, UpRight, 6, 29);
    SetTile(29, 40, 10);
    FlagsAt(40, 10) = AnchorFlag;
    Walker(40, 10, UpRight);
    for (int i = 0; i < 4; ++i) {
        NoTurn();
        CrawlStep();
    }
    int r = 40, c = 10;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TileAt(r, c), 29);
        MoveToNeighbour(UpRight, r, c);
    }
}

TEST_F(CrawlerTest, BoxedInOnTheTopRowTriesEveryTurnAndStandsOnTheLast) {
    // On row 0 heading UpLeft: UpLeft and UpRight leave the grid, DownLeft and DownRight are zoned.
    int row = 0, column = 10;
    int dl = row, dlc = column, dr = row, drc = column;
    MoveToNeighbour(DownLeft, dl, dlc);
    MoveToNeighbour(DownRight, dr, drc);
    FlagsAt(dl, dlc) = 2;
    FlagsAt(dr, drc) = 2;
    Walker(row, column, UpLeft);
    NoTurn();
    CrawlStep();
    EXPECT_EQ(Crawler.Direction, DownRight);
    EXPECT_EQ(Crawler.Row, dr);
    EXPECT_EQ(Crawler.Column, drc);
    EXPECT_EQ(NonBlankCells().size(), 2u) << "no road laid";
}

TEST_F(CrawlerTest, AFreshCrawlerNeverTurnsOnItsFirstStep) {
    // Seeds whose first draw is a multiple of 96 would turn a crawler that has stepped before.
    uint32_t seed = FindSeed([] { return Draw() % 96 == 0; });
    SetTile(29, 41, 11);
    FlagsAt(41, 11) = AnchorFlag;
    SetCrawler(41, 11, UpRight);
    Crawler.LastDirection = -1;
    SeedRandom(seed);
    CrawlStep();
    EXPECT_EQ(Crawler.Direction, UpRight);
    EXPECT_EQ(Crawler.Row, 40);
}

TEST_F(CrawlerTest, StartKeepsAnExistingCrawlerUnlessTheDrawIsAMultipleOf12) {
    SetCrawler(20, 5, DownLeft);
    Crawler.LastDirection = DownLeft;
    SeedRandom(FindSeed([] { return Draw() % 12 != 0; }));
    CrawlerStart();
    EXPECT_EQ(Crawler.Row, 20);
    EXPECT_EQ(Crawler.Column, 5);
    EXPECT_EQ(Crawler.LastDirection, DownLeft);
}

TEST_F(CrawlerTest, AStartCellNeverTouchesARoad) {
    // Roads everywhere on even rows leave no odd-row cell without a road neighbour.
    for (int row = 0; row < Grid.Rows; row += 2)
        for (int c = 0; c < Grid.Columns; ++c) {
            Grid.TilePlane[CellIndex(row, c)] = 30;
            FlagsAt(row, c) = AnchorFlag;
        }
    SetCrawler(-1, -1, -1);
    CrawlerStart();
    EXPECT_EQ(Crawler.Row, -1);
    EXPECT_EQ(Crawler.Column, -1);
    EXPECT_EQ(Crawler.LastDirection, -1);
}

TEST_F(CrawlerTest, AFreshStartLaysTheStraightPieceOfItsDirection) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
        FreshEngine(640, 480, 2, false, seed);
        CrawlerStart();
        ASSERT_NE(Crawler.Row, -1);
        EXPECT_EQ(TileAt(Crawler.Row, Crawler.Column), (Crawler.Direction & 1) ? 29 : 30);
        EXPECT_EQ(Crawler.LastDirection, -1);
    }
}

TEST(RoadPieces, MaskTable) {
    int expected[16] = {0, 30, 29, 38, 30, 30, 35, 39, 29, 37, 29, 42, 36, 41, 40, 43};
    for (int mask = 1; mask < 16; ++mask) EXPECT_EQ(RoadPieceByMask(mask), expected[mask]) << mask;
}

}  // namespace
}  // namespace gw
