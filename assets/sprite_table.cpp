#include "assets/sprite_table.h"

#include <cstring>

#include "platform/memory.h"
#include "settings/settings.h"

namespace gw {

SpriteTableState Sprites = {};

void* AllocSpriteBlock(std::size_t size) { return PlatformAllocPages(size); }
void FreeSpriteBlock(void* block) {
    if (block) PlatformFreePages(block);
}

bool InitSpriteTable() {
    if (Sprites.Entries) return true;
    void* block = AllocSpriteBlock(sizeof(SpriteEntry) * SpriteCount);
    if (!block) return false;
    Sprites.Entries = static_cast<SpriteEntry*>(block);
    std::memset(Sprites.OwnedBlocks, 0, sizeof Sprites.OwnedBlocks);
    // A named file, even one that later turns out unusable, means every sprite must be
    // replaceable one at a time, so none may point into the read-only resources.
    Sprites.CopyMode = ActiveSettings.TilesetName[0] != 0;
    return true;
}

void StoreSpritePixels(int id, const uint8_t* pixels, uint8_t* ownedBlock, int height, int width) {
    if (!Sprites.Entries || id < 0 || id >= SpriteCount) return;
    // Only blocks of our own are released: in pointer mode an entry points into a resource.
    if (Sprites.OwnedBlocks[id]) FreeSpriteBlock(Sprites.OwnedBlocks[id]);
    Sprites.OwnedBlocks[id] = ownedBlock;
    SpriteEntry& entry = Sprites.Entries[id];
    entry.Pixels = pixels;
    entry.Height = static_cast<uint16_t>(height);
    entry.Width = static_cast<uint16_t>(width);
}

void ReleaseSprites() {
    if (!Sprites.Entries) return;
    for (int id = 0; id < SpriteCount; ++id) {
        FreeSpriteBlock(Sprites.OwnedBlocks[id]);
        Sprites.OwnedBlocks[id] = nullptr;
        Sprites.Entries[id].Pixels = nullptr;
    }
    FreeSpriteBlock(Sprites.Entries);
    Sprites.Entries = nullptr;
    Sprites.CopyMode = false;
}

}  // namespace gw
