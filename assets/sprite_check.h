// Whether a sprite's run-length pixel data can be decoded safely by the draws.
#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/sprite_format.h"

namespace gw {

// The largest sprite any draw can use: the largest built-in one is 128 x 184, and no tile of
// any zoom is near this. Larger ones only come from damaged or hostile files, whose pictures
// would take gigabytes.
constexpr int MaxSpriteWidth = 1024;
constexpr int MaxSpriteHeight = 1024;
// A TILE chunk of the most sprites of the largest size; the built-in sets hold under 600 KB.
constexpr uint32_t MaxTileChunkSize = 64u << 20;

// True when the size bytes at pixels are well formed for a sprite of width x height:
// it is at most MaxSpriteWidth x MaxSpriteHeight, they begin with a RowStart, every RowStart's count is even, at most 253 and exactly the
// bytes of its row, no row passes the width, there are exactly height rows, NoOp records
// carry count 0, no unknown opcode appears, and the data ends with the EndOfSprite
// record 0, 2 inside the size bytes. The draws trust data that passes this check.
bool IsWellFormedSprite(const uint8_t* pixels, std::size_t size, int width, int height);

// The number of bytes up to and including the EndOfSprite record of well-formed data,
// or 0 when the data is not well formed.
std::size_t WellFormedSpriteLength(const uint8_t* pixels, std::size_t size, int width, int height);

// The first record of the data that breaks the format (its Step a Fault), or the sprite's
// End record when the data is well formed; the cursor is left where the walk stopped.
SpriteRecord FindSpriteFault(SpriteCursor& cursor);

}  // namespace gw
