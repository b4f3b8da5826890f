// The SpriteTable: 1500 sprites by id, filled from the built-in sets and tile-set files.
#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/sprite_check.h"

namespace gw {

constexpr int SpriteCount = 1500;

struct SpriteEntry {
    const uint8_t* Pixels;  // run-length data; nullptr when the sprite is absent
    uint16_t Height;
    uint16_t Width;
};

struct SpriteTableState {
    SpriteEntry* Entries;  // nullptr while no table exists
    bool CopyMode;         // pixels live in blocks of their own (a tile-set file was named)
    uint8_t* OwnedBlocks[SpriteCount];  // per-sprite blocks in copy mode
};

extern SpriteTableState Sprites;

inline int SpriteHeight(int id) {
    if (!Sprites.Entries || id < 0 || id >= SpriteCount || !Sprites.Entries[id].Pixels) return 0;
    return Sprites.Entries[id].Height;
}
inline int SpriteWidth(int id) {
    if (!Sprites.Entries || id < 0 || id >= SpriteCount || !Sprites.Entries[id].Pixels) return 0;
    return Sprites.Entries[id].Width;
}

// Zero-filled page blocks for sprite data and the grid planes.
void* AllocSpriteBlock(std::size_t size);
void FreeSpriteBlock(void* block);

// The built-in containers by set index 0, 1, 2.
constexpr int SpriteSetResources[3] = {102, 104, 105};

// Allocates an empty table; false (and no table) when memory is short. The pixels of every
// later load are copied into blocks of their own when the active `Tileset Name` is not empty.
bool InitSpriteTable();
// Loads built-in set 0, 1 or 2; 0 for any other index, a missing resource or no table.
int LoadSpriteSet(int setIndex);
// The same loader over a container's bytes. In pointer mode the table points into them, so
// the caller keeps them alive until ReleaseSprites.
int LoadSpriteContainer(const uint8_t* bytes, std::size_t size);
// Puts pixels into an entry: the old block of the entry is released first in copy mode.
// A null pixels pointer makes the entry absent but keeps the given sizes.
void StoreSpritePixels(int id, const uint8_t* pixels, uint8_t* ownedBlock, int height, int width);
// Releases every owned block and the table itself.
void ReleaseSprites();

}  // namespace gw
