/*
 * Fills the sprite table from the built-in sets, or from container files on disk when sprite 1001
 * is still absent.
 */
#include "bench_sprites.h"

#include <fstream>
#include <iterator>
#include <string>

#include "assets/sprite_table.h"
#include "settings/settings.h"

namespace gw {

namespace {
// In pointer mode the table's entries point into these bytes, so they must outlive it.
std::vector<std::vector<unsigned char>> containers;
}

bool LoadBenchSprites() {
    // InitSpriteTable returns early on an existing table, which would keep its old CopyMode.
    ReleaseSprites();
    ActiveSettings.TilesetName[0] = 0;
    if (!InitSpriteTable()) return false;
    int loaded = 0;
    for (int set = 0; set < 3; ++set) loaded += LoadSpriteSet(set);
    if (SpriteWidth(1001) == 0) {
        containers.assign(3, {});
        for (int set = 0; set < 3; ++set) {
            std::ifstream in(std::string(GRIDWITCH_RESOURCE_DIR) + "/spriteset" + std::to_string(set) + ".bin", std::ios::binary);
            containers[set].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            loaded += LoadSpriteContainer(containers[set].data(), containers[set].size());
        }
    }
    return SpriteWidth(1001) != 0;
}

}  // namespace gw
