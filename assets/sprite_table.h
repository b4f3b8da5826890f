// The SpriteTable: 1500 sprites by id, filled from the built-in sets and tile-set files.
#pragma once
#include <cstddef>
#include <cstdint>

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

}  // namespace gw
