// The built-in containers as the program links them: every sprite passes the loader's checks,
// and copy mode holds the same bytes as pointer mode.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/byte_order.h"
#include "assets/sprite_table.h"
#include "platform/resources.h"
#include "settings/settings.h"

namespace gw {
namespace {

// The ids of a container's entries that own data: a larger offset follows them.
std::vector<int> IdsWithData(const ResourceData& data) {
    std::vector<int> ids;
    int count = ReadBigU16(data.bytes);
    // Entries of 10 bytes follow the 2-byte count, with the id at +0 and the offset at +2. So
    // entry + 12 is the offset of the next entry, and the loop stops one short because the last
    // entry has no follower to measure against.
    for (int k = 0; k + 1 < count; ++k) {
        const uint8_t* entry = data.bytes + 2 + 10 * k;
        if (ReadBigU32(entry + 12) > ReadBigU32(entry + 2)) ids.push_back(ReadBigU16(entry));
    }
    return ids;
}

class BuiltInSets : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns before the table is initialised and keeps the test body from running;
        // TearDown and its ReleaseSprites still run.
        for (int set = 0; set < 3; ++set)
            if (!PlatformFindResource(SpriteSetResources[set]).bytes) GTEST_SKIP() << "no built-in sets linked";
        ReleaseSprites();
        ActiveSettings.TilesetName[0] = 0;
        ASSERT_TRUE(InitSpriteTable());
    }
    void TearDown() override { ReleaseSprites(); }
};

TEST_F(BuiltInSets, EverySpriteWithDataLoads) {
    for (int set = 0; set < 3; ++set) {
        ASSERT_EQ(LoadSpriteSet(set), 1);
        for (int id : IdsWithData(PlatformFindResource(SpriteSetResources[set])))
            EXPECT_NE(Sprites.Entries[id].Pixels, nullptr) << "set " << set << " sprite " << id;
    }
    EXPECT_EQ(SpriteHeight(999), 0) << "the closing entry of set 1 has no pixels";
    EXPECT_EQ(SpriteWidth(14), 0);
}

TEST_F(BuiltInSets, CopyModeHoldsTheSameBytesAsPointerMode) {
    for (int set = 0; set < 3; ++set) LoadSpriteSet(set);
    // The entries are copied because the release and the second load change the table. Their
    // Pixels are read again in the comparison, so they must outlive ReleaseSprites, as pointers
    // into the linked resource do.
    std::vector<SpriteEntry> pointed(Sprites.Entries, Sprites.Entries + SpriteCount);
    ReleaseSprites();
    std::strcpy(ActiveSettings.TilesetName, "/nonexistent/tiles.tsf");
    ASSERT_TRUE(InitSpriteTable());
    for (int set = 0; set < 3; ++set) LoadSpriteSet(set);
    ActiveSettings.TilesetName[0] = 0;
    for (int id = 0; id < SpriteCount; ++id) {
        const SpriteEntry& a = pointed[id];
        const SpriteEntry& b = Sprites.Entries[id];
        ASSERT_EQ(a.Pixels == nullptr, b.Pixels == nullptr) << id;
        ASSERT_EQ(a.Height, b.Height);
        ASSERT_EQ(a.Width, b.Width);
        if (!a.Pixels) continue;
        EXPECT_NE(a.Pixels, b.Pixels);
        // A length of 0 stands for a sprite that is not well formed. It is asserted first because
        // memcmp over 0 bytes reports equality and would let such a sprite pass.
        std::size_t length = WellFormedSpriteLength(b.Pixels, 1u << 20, b.Width, b.Height);
        ASSERT_GT(length, 0u) << id;
        EXPECT_EQ(std::memcmp(a.Pixels, b.Pixels, length), 0) << id;
    }
}

}  // namespace
}  // namespace gw
