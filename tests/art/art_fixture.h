// Shared helpers of the art tests: the generated sets, read back through their index.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "tools/artgen/files.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sets.h"

namespace gw::test {

// Reads the generated containers back through their own index, so that a test can ask for a sprite
// by id. Sprite looks in the map of GeneratedSprites, which is decoded on first use from the bytes
// of GeneratedSets. Data points into those bytes and owns nothing; it stays valid because the sets
// are static and constant.
struct StoredSprite {
    int Set = -1;
    int Width = 0, Height = 0;
    const uint8_t* Data = nullptr;
    std::size_t Length = 0;
    art::Picture Pic;
};

inline uint32_t ReadBigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// The three generated containers, built once for all tests.
inline const std::vector<std::vector<uint8_t>>& GeneratedSets() {
    static const std::vector<std::vector<uint8_t>> sets = {art::BuildSpriteSet(0), art::BuildSpriteSet(1),
                                                           art::BuildSpriteSet(2)};
    return sets;
}

// Every sprite with pixel data in the generated sets, decoded, by sprite id.
inline const std::map<int, StoredSprite>& GeneratedSprites() {
    static const std::map<int, StoredSprite> sprites = [] {
        std::map<int, StoredSprite> out;
        const auto& sets = GeneratedSets();
        for (int s = 0; s < 3; ++s) {
            const uint8_t* c = sets[s].data();
            int count = static_cast<int>(ReadBigEndian(c, 2));
            // The last entry closes the index and only lends its offset as an end: with a count of
            // 3, k takes 0 and 1.
            for (int k = 0; k + 1 < count; ++k) {
                const uint8_t* e = c + 2 + 10 * k;
                StoredSprite sp;
                sp.Set = s;
                // An entry is ten bytes with its offset at byte 2, so e + 12 is the offset of the
                // following entry.
                uint32_t off = ReadBigEndian(e + 2, 4), next = ReadBigEndian(e + 12, 4);
                sp.Height = static_cast<int>(ReadBigEndian(e + 6, 2));
                sp.Width = static_cast<int>(ReadBigEndian(e + 8, 2));
                sp.Data = c + off;
                sp.Length = next - off;
                art::DecodeSprite(sp.Data, sp.Length, sp.Width, sp.Height, sp.Pic);
                out[static_cast<int>(ReadBigEndian(e, 2))] = sp;
            }
        }
        return out;
    }();
    return sprites;
}

// How light a palette colour looks: the luma of its red, green and blue, 0..255.
inline double Luma(int index) {
    const uint32_t rgb = art::ProgramColours[index];
    return 0.299 * (rgb >> 16 & 0xFF) + 0.587 * (rgb >> 8 & 0xFF) + 0.114 * (rgb & 0xFF);
}

inline const StoredSprite* Sprite(int id) {
    auto it = GeneratedSprites().find(id);
    return it == GeneratedSprites().end() ? nullptr : &it->second;
}

}  // namespace gw::test
