// The built-in sprite containers: a big-endian index of (id, offset, height, width) entries
// followed by the sprites' pixel data in index order.
#include <cstring>

#include "assets/byte_order.h"
#include "assets/sprite_table.h"
#include "platform/resources.h"

namespace gw {

namespace {

constexpr std::size_t IndexEntrySize = 10;

struct IndexEntry {
    int Id;
    uint32_t Offset;
    int Height;
    int Width;
};

IndexEntry ReadIndexEntry(const uint8_t* bytes, int k) {
    const uint8_t* p = bytes + 2 + IndexEntrySize * static_cast<std::size_t>(k);
    return {ReadBigU16(p), ReadBigU32(p + 2), ReadBigU16(p + 6), ReadBigU16(p + 8)};
}

// Hands the pending sprite its data when that data lies inside the container and passes the
// format check; anything else leaves the entry absent, so a damaged container can change
// which sprites are drawn but never make a draw read or write outside them.
void AssignPixels(const IndexEntry& entry, const uint8_t* bytes, std::size_t size, int64_t cursor,
                  int64_t length) {
    if (entry.Id >= SpriteCount) return;
    if (cursor < 0 || cursor > static_cast<int64_t>(size) || length > static_cast<int64_t>(size) - cursor) return;
    const uint8_t* data = bytes + cursor;
    std::size_t bytesHeld = static_cast<std::size_t>(length);
    if (!IsWellFormedSprite(data, bytesHeld, entry.Width, entry.Height)) return;
    if (!Sprites.CopyMode) {
        StoreSpritePixels(entry.Id, data, nullptr, entry.Height, entry.Width);
        return;
    }
    auto* block = static_cast<uint8_t*>(AllocSpriteBlock(bytesHeld));
    if (!block) return;
    std::memcpy(block, data, bytesHeld);
    StoreSpritePixels(entry.Id, block, block, entry.Height, entry.Width);
}

}  // namespace

int LoadSpriteContainer(const uint8_t* bytes, std::size_t size) {
    if (!Sprites.Entries || !bytes || size < 2) return 0;
    int count = static_cast<int16_t>(ReadBigU16(bytes));
    // Entries past the end of the bytes do not exist; the walk stops where they stop.
    int64_t present = static_cast<int64_t>((size - 2) / IndexEntrySize);
    if (count > present) count = static_cast<int>(present);
    if (count <= 0) return 1;

    for (int k = 0; k < count; ++k) {
        IndexEntry entry = ReadIndexEntry(bytes, k);
        if (entry.Id < SpriteCount) StoreSpritePixels(entry.Id, nullptr, nullptr, entry.Height, entry.Width);
    }

    IndexEntry pending = ReadIndexEntry(bytes, 0);
    int64_t cursor = pending.Offset;
    for (int k = 0; k + 1 < count; ++k) {
        IndexEntry here = ReadIndexEntry(bytes, k);
        IndexEntry next = ReadIndexEntry(bytes, k + 1);
        int64_t length = static_cast<int32_t>(next.Offset - here.Offset);
        if (length <= 0) continue;
        AssignPixels(pending, bytes, size, cursor, length);
        cursor += length;
        pending = next;
    }
    return 1;
}

int LoadSpriteSet(int setIndex) {
    if (setIndex < 0 || setIndex > 2 || !Sprites.Entries) return 0;
    int resource = SpriteSetResources[setIndex];
    ResourceData data = PlatformFindResource(resource);
    if (!data.bytes) return 0;
    LoadSpriteContainer(data.bytes, data.size);
    if (Sprites.CopyMode) PlatformReleaseResource(resource);
    return 1;
}

}  // namespace gw
