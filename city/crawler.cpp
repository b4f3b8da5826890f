/*
 * Lays roads on the city grid with a single crawler that moves one cell per step. CrawlerStart
 * sets it on a free cell away from other roads, and CrawlStep moves it on, laying a straight piece
 * or joining the road it meets. FixRoadPiece then chooses the shapes of both cells from their
 * neighbours. All of them share Crawler, where a Row of -1 means that there is none.
 */
#include "city/crawler.h"

#include "city/free_block.h"
#include "city/grid.h"
#include "city/random.h"

namespace gw {

RoadCrawler Crawler = {-1, -1, -1, -1};

void ResetCrawler() { Crawler = {-1, -1, -1, -1}; }

void SetCrawler(int row, int column, int direction) {
    Crawler.Row = row;
    Crawler.Column = column;
    Crawler.Direction = direction;
}

// Bit d of the mask stands for a road in direction d. Mask 5, directions 0 and 2, gives the
// straight piece 30; mask 3 gives 38 and mask 15 gives 43.
int RoadPieceByMask(int mask) {
    static const int pieces[16] = {0, 30, 29, 38, 30, 30, 35, 39, 29, 37, 29, 42, 36, 41, 40, 43};
    return pieces[mask & 15];
}

static uint8_t StraightPiece(int direction) { return (direction & 1) ? 29 : 30; }

static bool TouchesRoad(int row, int column) {
    for (int d = 0; d < 4; ++d) {
        int r = row, c = column;
        if (MoveToNeighbour(d, r, c) && IsRoad(TileAt(r, c))) return true;
    }
    return false;
}

// One try at a start cell: free, away from every road, with room ahead.
static bool TryCrawlerStart() {
    if (!FindFreeBlock(1, 1, false, Crawler.Row, Crawler.Column)) return false;
    Crawler.Direction = Draw() % 4;
    if (TouchesRoad(Crawler.Row, Crawler.Column)) return false;
    int r = Crawler.Row, c = Crawler.Column;
    return MoveToNeighbour(Crawler.Direction, r, c);
}

void CrawlerStart() {
    // A crawler under way is replaced on about one call in 12. Without one, Draw is not called
    // here.
    if (Crawler.Row != -1 && Draw() % 12 != 0) return;
    Crawler.Row = -1;
    Crawler.Column = -1;
    bool started = false;
    for (int i = 0; i < 4 && !started; ++i) started = TryCrawlerStart();
    // Marks the crawler as fresh: its first step makes no random turn and no turn back. A failed
    // try may have left a position behind, hence the reset below.
    Crawler.LastDirection = -1;
    if (!started) {
        Crawler.Row = -1;
        Crawler.Column = -1;
        return;
    }
    SetTile(StraightPiece(Crawler.Direction), Crawler.Row, Crawler.Column);
    FlagsAt(Crawler.Row, Crawler.Column) |= AnchorFlag;
}

static bool Accepts(int row, int column) {
    uint8_t tile = TileAt(row, column);
    return (tile == 0 || IsRoad(tile)) && (FlagsAt(row, column) & ZoneMask) == 0;
}

// Tries both sides, then straight on, then back: a last direction of 2 gives 3, 1, 2, 0.
static int RetryDirection(int last, int k) {
    static const int turns[4] = {1, 3, 0, 2};
    return (last + turns[k]) % 4;
}

// Tries to move on; false when every retry is used up and no cell was accepted.
static bool MoveOn(int row0, int column0, uint8_t tile0, bool fresh) {
    int last = Crawler.LastDirection;
    int k = 0;
    for (;;) {
        if (MoveToNeighbour(Crawler.Direction, Crawler.Row, Crawler.Column)) {
            if (Accepts(Crawler.Row, Crawler.Column)) return true;
            // Draw stands last so that a number is used up only when the other conditions hold.
            bool turnBack = ((Crawler.Row + Crawler.Column) & 1) && k == 0 && IsRoad(tile0) && !fresh &&
                            (Draw() & 1);
            if (turnBack) {
                Crawler.Direction = (last + 2) % 4;
                k = 1;
                // MoveToNeighbour has already changed the position, so each new try starts again
                // from the old cell.
                Crawler.Row = row0;
                Crawler.Column = column0;
                continue;
            }
        }
        if (k == 4) return false;
        Crawler.Direction = RetryDirection(last, k);
        ++k;
        Crawler.Row = row0;
        Crawler.Column = column0;
    }
}

void CrawlStep() {
    if (Crawler.Row == -1 || Crawler.Column == -1) return;
    int row0 = Crawler.Row, column0 = Crawler.Column;
    uint8_t tile0 = TileAt(row0, column0);
    bool fresh = Crawler.LastDirection == -1;
    // Stored before the random turn, so that MoveOn's retries are relative to the direction of
    // arrival.
    Crawler.LastDirection = Crawler.Direction;

    if (Draw() % 96 == 0 && (row0 & 1) && (column0 & 1) && !fresh)
        Crawler.Direction = (Draw() & 1) ? (Crawler.Direction + 1) % 4 : (Crawler.Direction + 3) % 4;

    if (!MoveOn(row0, column0, tile0, fresh)) return;

    int row = Crawler.Row, column = Crawler.Column;
    if (IsRoad(TileAt(row, column))) {
        FixRoadPiece(row, column);
    } else {
        SetTile(StraightPiece(Crawler.Direction), row, column);
        FlagsAt(row, column) |= AnchorFlag;
    }
    // The old cell comes second, because its shape depends on the road just laid in the new one.
    if (IsRoad(TileAt(row0, column0))) FixRoadPiece(row0, column0);
}

void FixRoadPiece(int row, int column) {
    int heading = Crawler.Direction;
    bool alongUpRight = heading == UpRight || heading == DownLeft;
    bool alongUpLeft = heading == UpLeft || heading == DownRight;
    int mask = 0;
    for (int d = 0; d < 4; ++d) {
        int r = row, c = column;
        if (!MoveToNeighbour(d, r, c)) continue;
        uint8_t t = TileAt(r, c);
        if (!IsRoad(t)) continue;
        // A straight road running beside the crawler's path is parallel to it, not a join.
        bool crossAxisUpLeft = d == UpLeft || d == DownRight;
        if (crossAxisUpLeft && alongUpRight && t == 29) continue;
        if (!crossAxisUpLeft && alongUpLeft && t == 30) continue;
        mask |= 1 << d;
    }
    // With no joins the straight piece stays; entry 0 of the table would erase the road.
    if (mask == 0) return;
    int piece = RoadPieceByMask(mask);
    if (piece != TileAt(row, column)) {
        SetTile(static_cast<uint8_t>(piece), row, column);
        FlagsAt(row, column) |= AnchorFlag;
    }
}

}  // namespace gw
