// The tile-set file loader over hostile files, with memory failing at chosen points.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "assets/sprite_table.h"
#include "assets/tileset_file.h"
#include "fuzz/fuzz_frame.h"
#include "tests/fakes/fake_chunk_memory.h"
#include "tests/fakes/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gw;
    if (size < 2) return 0;
    static const std::string path = "/tmp/gridwitch-fuzz-" + std::to_string(getpid()) + ".tsf";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data + 2, 1, size - 2, file);
    std::fclose(file);

    ReleaseSprites();
    ActiveSettings.TilesetName[0] = 0;
    if (!InitSpriteTable()) return 0;
    Sprites.CopyMode = true;
    // Byte 0: failures of the chunk memory; byte 1: sprite blocks before the page memory fails.
    NullPlatformResetChunkMemory();
    NullChunkMemory.FailuresLeft = data[0] & 7;
    NullPlatformFailAllocationsAfter(data[1] == 0xff ? -1 : data[1]);
    LoadTileSetFile(path.c_str());
    NullPlatformFailAllocationsAfter(-1);
    NullPlatformResetChunkMemory();
    DrawEveryLoadedSprite();
    ReleaseSprites();
    return 0;
}
