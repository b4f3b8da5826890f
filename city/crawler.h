// The road crawler: a single walker that lays roads and joins them into corners and crossings.
#pragma once

namespace gw {

struct RoadCrawler {
    int Row;     // -1: no crawler
    int Column;  // -1: no crawler
    int Direction;      // of travel, 0..3; -1 after a reset
    int LastDirection;  // D as the latest step began; -1 for a fresh crawler that has not stepped
};

extern RoadCrawler Crawler;

// Resets the crawler record to its program-start values (no crawler, L = -1).
void ResetCrawler();
void SetCrawler(int row, int column, int direction);
void CrawlerStart();
void CrawlStep();
void FixRoadPiece(int row, int column);
int RoadPieceByMask(int mask);

}  // namespace gw
