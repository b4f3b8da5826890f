// The built-in sprites: what each tile id looks like at each size.
#pragma once
#include "tools/artgen/scene.h"

namespace gw::art {

// The drawing of sprite id (tile id + 0, 500 or 1000): every id the containers hold.
Picture DrawSpriteById(int spriteId);

// Footprint n of a tile id's n x n sprite (1 for ids that have no footprint class).
int FootprintOf(int tileId);

// Tile sizes by sprite id.
int TileWidthOf(int spriteId);

// The road connection mask (1 UpLeft, 2 UpRight, 4 DownRight, 8 DownLeft) of road pieces
// 29..43; the unlaid pieces 31..34 are dead ends.
int RoadMask(int tileId);

// Pieces drawn by category, used by DrawSpriteById.
Picture DrawRoad(int tileW, int mask);
Picture DrawRoadOverlay(int tileW, int overlay);
Picture DrawRubble(int tileW, int stage);
Picture DrawFlames(int tileW, int stage);
Picture DrawFlatWater(int tileW);
Picture DrawDeepWater(int tileW);
Picture DrawZoneLot(int tileW, int zone);
Picture DrawPlainLot(int tileW, int cells);
Picture DrawForest(int tileW, int density);
Picture DrawBuilding(int tileW, int tileId);
Picture DrawLandmark(int tileW, int tileId);

}  // namespace gw::art
