#include "assets/sprite_table.h"

#include "platform/memory.h"

namespace gw {

SpriteTableState Sprites = {};

void* AllocSpriteBlock(std::size_t size) { return PlatformAllocPages(size); }
void FreeSpriteBlock(void* block) {
    if (block) PlatformFreePages(block);
}

}  // namespace gw
