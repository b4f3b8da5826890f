// The three built-in sprite containers: which ids each holds and their bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace gw::art {

// The sprite ids of a set in index order, the closing entry left out.
std::vector<int> SetSpriteIds(int set);
// The id the closing entry of a set carries.
int SetClosingId(int set);
// Whether a tile id is one the city ever shows (the others are kept only so that the
// containers hold the same ids as always, and are drawn as a plain lot).
bool IsShownTile(int tileId);

std::vector<uint8_t> BuildSpriteSet(int set);

}  // namespace gw::art
