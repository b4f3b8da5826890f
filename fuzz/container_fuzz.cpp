// The sprite container loader over hostile bytes, in pointer and copy mode.
#include <cstddef>
#include <cstdint>

#include "assets/sprite_table.h"
#include "fuzz/fuzz_frame.h"
#include "tests/fakes/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gw;
    if (size < 1) return 0;
    ReleaseSprites();
    ActiveSettings.TilesetName[0] = 0;
    if (!InitSpriteTable()) return 0;
    // The first byte chooses the mode and how many sprite blocks may be had.
    Sprites.CopyMode = data[0] & 1;
    NullPlatformFailAllocationsAfter((data[0] & 2) ? (data[0] >> 2) : -1);
    LoadSpriteContainer(data + 1, size - 1);
    NullPlatformFailAllocationsAfter(-1);
    DrawEveryLoadedSprite();
    ReleaseSprites();
    return 0;
}
