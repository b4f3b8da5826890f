/*
 * Runs the record walk to its first fault or its end. Both yes-or-no and length checks rest on
 * FindSpriteFault, so they agree on what is well formed.
 */
#include "assets/sprite_check.h"

namespace gw {

SpriteRecord FindSpriteFault(SpriteCursor& cursor) {
    for (;;) {
        SpriteRecord record = NextSpriteRecord(cursor);
        if (record.Step == SpriteStep::End || record.Step == SpriteStep::Fault) return record;
    }
}

std::size_t WellFormedSpriteLength(const uint8_t* pixels, std::size_t size, int width, int height) {
    // The size limits come first, so an oversized sprite is refused without a walk.
    if (!pixels || width > MaxSpriteWidth || height > MaxSpriteHeight) return 0;
    SpriteCursor cursor = StartSpriteWalk(pixels, size, width, height);
    return FindSpriteFault(cursor).Step == SpriteStep::End ? cursor.Pos : 0;
}

bool IsWellFormedSprite(const uint8_t* pixels, std::size_t size, int width, int height) {
    return WellFormedSpriteLength(pixels, size, width, height) != 0;
}

}  // namespace gw
