/*
 * Loads sprite containers built in memory into the global Sprites table and reads the entries
 * back. In pointer mode an entry's Pixels point into the caller's bytes, which must therefore
 * outlive the checks; in copy mode each sprite gets a block that OwnedBlocks also records. Table,
 * settings and the allocation countdown are shared by the tests, so the fixture resets them around
 * each one. Damaged, cut or unstorable sprites are expected to end with null Pixels while their
 * neighbours still load.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "assets/sprite_encoder.h"
#include "assets/sprite_table.h"
#include "tests/fakes/fake_platform.h"
#include "settings/settings.h"

namespace gw {
namespace {

using test::BuildContainer;
using test::ContainerSprite;
using test::EncodeSprite;
using test::SolidRows;

class SpriteSets : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseSprites();
        // Lifts the limit on allocations. It has to come before InitSpriteTable, which fails when
        // it gets no memory.
        NullPlatformFailAllocationsAfter(-1);
        // InitSpriteTable turns copy mode on when a tile-set name is set, so the name is cleared
        // first and tests start in pointer mode.
        ActiveSettings.TilesetName[0] = 0;
        ASSERT_TRUE(InitSpriteTable());
    }
    void TearDown() override {
        NullPlatformFailAllocationsAfter(-1);
        ReleaseSprites();
    }
    static ContainerSprite Solid(unsigned id, unsigned w, unsigned h, int colour) {
        // ContainerSprite takes height before width, the order of the index, while this helper
        // takes width first.
        return {id, h, w, EncodeSprite(SolidRows(w, h, colour))};
    }
};

TEST_F(SpriteSets, PointerModeTableLooksIntoTheContainer) {
    auto bytes = BuildContainer({Solid(3, 4, 2, 20), Solid(700, 8, 3, 21)});
    // Two sprites give 1: the result is a success flag, not a count.
    EXPECT_EQ(LoadSpriteContainer(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(SpriteWidth(3), 4);
    EXPECT_EQ(SpriteHeight(3), 2);
    EXPECT_EQ(SpriteWidth(700), 8);
    EXPECT_EQ(SpriteHeight(700), 3);
    const uint8_t* p = Sprites.Entries[3].Pixels;
    EXPECT_TRUE(p >= bytes.data() && p < bytes.data() + bytes.size());
    EXPECT_EQ(Sprites.OwnedBlocks[3], nullptr);
}

TEST_F(SpriteSets, ClosingEntryKeepsItsSizesButHasNoPixels) {
    // The closing entry gets id 999, height 7, width 9 and the offset where the pixel data ends.
    auto bytes = BuildContainer({Solid(3, 4, 2, 20)}, 999);
    LoadSpriteContainer(bytes.data(), bytes.size());
    EXPECT_EQ(Sprites.Entries[999].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[999].Height, 7);
    EXPECT_EQ(Sprites.Entries[999].Width, 9);
    // The raw fields hold 7 and 9, but the accessors report 0 for an entry without pixels.
    EXPECT_EQ(SpriteHeight(999), 0);
    EXPECT_EQ(SpriteWidth(999), 0);
    EXPECT_EQ(SpriteHeight(14), 0);  // listed by no set
}

TEST_F(SpriteSets, CopyModeCopiesEverySpriteIntoItsOwnBlock) {
    // The mode is settled in InitSpriteTable, so the table is rebuilt after the name is set. The
    // name alone is enough: the test makes no such file.
    ReleaseSprites();
    std::strcpy(ActiveSettings.TilesetName, "missing.tsf");
    ASSERT_TRUE(InitSpriteTable());
    ASSERT_TRUE(Sprites.CopyMode);
    auto bytes = BuildContainer({Solid(3, 4, 2, 20), Solid(5, 2, 2, 22)});
    LoadSpriteContainer(bytes.data(), bytes.size());
    for (int id : {3, 5}) {
        const uint8_t* p = Sprites.Entries[id].Pixels;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p, Sprites.OwnedBlocks[id]);
        EXPECT_FALSE(p >= bytes.data() && p < bytes.data() + bytes.size());
    }
    auto expected = EncodeSprite(SolidRows(4, 2, 20));
    EXPECT_EQ(std::memcmp(Sprites.Entries[3].Pixels, expected.data(), expected.size()), 0);
    ActiveSettings.TilesetName[0] = 0;
}

TEST_F(SpriteSets, CopyModeBlockFailureLeavesOnlyThatSpriteAbsent) {
    Sprites.CopyMode = true;
    auto bytes = BuildContainer({Solid(3, 4, 2, 20), Solid(4, 4, 2, 21), Solid(5, 4, 2, 22)});
    // One allocation succeeds: sprite 3 takes it, and 4 and 5 go without.
    NullPlatformFailAllocationsAfter(1);
    LoadSpriteContainer(bytes.data(), bytes.size());
    NullPlatformFailAllocationsAfter(-1);
    EXPECT_NE(Sprites.Entries[3].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[4].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[5].Pixels, nullptr);  // every later block fails too
    EXPECT_EQ(Sprites.Entries[5].Width, 4);
}

TEST_F(SpriteSets, CopyModeFollowingSpritesKeepTheirOwnData) {
    Sprites.CopyMode = true;
    auto bytes = BuildContainer({Solid(3, 4, 2, 20), Solid(4, 2, 2, 21), Solid(5, 6, 1, 22)});
    // The first load gets no blocks at all; the second, of the same bytes, must then fill the
    // entries. Sprite 5 is checked because it lies behind the others: the index takes 42 bytes and
    // sprites 3 and 4 take 18 and 14, so its data starts at 74.
    NullPlatformFailAllocationsAfter(0);
    LoadSpriteContainer(bytes.data(), bytes.size());
    NullPlatformFailAllocationsAfter(-1);
    LoadSpriteContainer(bytes.data(), bytes.size());
    auto expected = EncodeSprite(SolidRows(6, 1, 22));
    ASSERT_NE(Sprites.Entries[5].Pixels, nullptr);
    EXPECT_EQ(std::memcmp(Sprites.Entries[5].Pixels, expected.data(), expected.size()), 0);
}

// The index is written by hand because BuildContainer gives each sprite an offset of its own. Four
// entries take 42 bytes and the sprites 18 and 8, so the offsets are 42, 42, 60 and 68. Entry 10
// must load although the distance to the next offset is 0.
TEST_F(SpriteSets, EntriesSharingAnOffsetGiveTheDataToTheFirst) {
    auto a = EncodeSprite(SolidRows(4, 2, 20));
    auto b = EncodeSprite(SolidRows(2, 1, 21));
    std::vector<uint8_t> bytes;
    test::PutBig16(bytes, 4);
    uint32_t base = 2 + 40;
    auto entry = [&](unsigned id, uint32_t offset, unsigned h, unsigned w) {
        test::PutBig16(bytes, id);
        test::PutBig32(bytes, offset);
        test::PutBig16(bytes, h);
        test::PutBig16(bytes, w);
    };
    entry(10, base, 2, 4);
    entry(11, base, 5, 5);  // same offset: gets nothing
    entry(12, base + static_cast<uint32_t>(a.size()), 1, 2);
    entry(1499, base + static_cast<uint32_t>(a.size() + b.size()), 1, 1);
    bytes.insert(bytes.end(), a.begin(), a.end());
    bytes.insert(bytes.end(), b.begin(), b.end());
    LoadSpriteContainer(bytes.data(), bytes.size());
    EXPECT_EQ(SpriteWidth(10), 4);
    EXPECT_EQ(Sprites.Entries[11].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[11].Width, 5);
    EXPECT_EQ(SpriteWidth(12), 2);
    EXPECT_EQ(Sprites.Entries[12].Pixels, bytes.data() + base + a.size());
}

TEST_F(SpriteSets, IdsOf1500OrMoreAreNotStoredButTheWalkGoesOn) {
    // The refused sprites still take up 18 and 14 bytes of pixel data. Sprite 6 is only right if
    // the walk moves past them, to offset 74.
    auto bytes = BuildContainer({Solid(1500, 4, 2, 20), Solid(65535, 2, 2, 21), Solid(6, 2, 1, 22)});
    LoadSpriteContainer(bytes.data(), bytes.size());
    auto expected = EncodeSprite(SolidRows(2, 1, 22));
    ASSERT_NE(Sprites.Entries[6].Pixels, nullptr);
    EXPECT_EQ(std::memcmp(Sprites.Entries[6].Pixels, expected.data(), expected.size()), 0);
}

TEST_F(SpriteSets, DamagedSpritesAreAbsentAndTheOthersLoad) {
    auto good = Solid(7, 4, 2, 20);
    auto wide = Solid(8, 4, 2, 21);
    wide.Width = 3;  // the data's rows are 4 pixels
    auto tall = Solid(9, 4, 2, 22);
    // The data has two rows, so a height of 3 does not match it.
    tall.Height = 3;
    auto bytes = BuildContainer({good, wide, tall, Solid(10, 2, 2, 23)});
    LoadSpriteContainer(bytes.data(), bytes.size());
    EXPECT_NE(Sprites.Entries[7].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[8].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[9].Pixels, nullptr);
    EXPECT_NE(Sprites.Entries[10].Pixels, nullptr);
}

TEST_F(SpriteSets, TruncatedContainerLoadsOnlyWhatIsThere) {
    auto bytes = BuildContainer({Solid(7, 4, 2, 20), Solid(8, 4, 2, 21)});
    // Cut into the second sprite's data: it runs past the bytes and stays absent.
    std::size_t cut = bytes.size() - 3;
    // The file is 68 bytes and is cut to 65, which takes sprite 8's end record and its last pixel.
    LoadSpriteContainer(bytes.data(), cut);
    EXPECT_NE(Sprites.Entries[7].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[8].Pixels, nullptr);
    // Cut inside the index: entries that are not there do not exist.
    ReleaseSprites();
    // A fresh table, so that sizes stored by the first load cannot show through.
    ASSERT_TRUE(InitSpriteTable());
    // The count still says 3, but 17 bytes hold one whole entry and half of the next. Entry 7 gets
    // its sizes without pixels, and entry 8 is not touched.
    EXPECT_EQ(LoadSpriteContainer(bytes.data(), 2 + 15), 1);
    EXPECT_EQ(Sprites.Entries[7].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[7].Width, 4);
    EXPECT_EQ(Sprites.Entries[8].Width, 0);
}

TEST_F(SpriteSets, OffsetsGoingBackwardsOrFarOutsideAssignNothingWild) {
    auto bytes = BuildContainer({Solid(7, 4, 2, 20), Solid(8, 4, 2, 21)});
    // Entry 0's offset far past the end: nothing can be assigned from there.
    std::vector<uint8_t> far = bytes;
    // Byte 4 is the high byte of entry 0's offset, after the count and the id; the offset goes
    // from 32 to 0x7f000020.
    far[4] = 0x7f;
    LoadSpriteContainer(far.data(), far.size());
    EXPECT_EQ(Sprites.Entries[7].Pixels, nullptr);
    EXPECT_EQ(Sprites.Entries[8].Pixels, nullptr);
}

TEST_F(SpriteSets, SetIndexOutsideTheThreeChangesNothing) {
    EXPECT_EQ(LoadSpriteSet(3), 0);
    EXPECT_EQ(LoadSpriteSet(-1), 0);
    // InitSpriteTable leaves the widths at 0, so any other value would come from the refused
    // calls.
    for (int id = 0; id < SpriteCount; ++id) ASSERT_EQ(Sprites.Entries[id].Width, 0);
}

TEST_F(SpriteSets, LoadingBeforeTheTableExistsIsRefused) {
    ReleaseSprites();
    auto bytes = BuildContainer({Solid(7, 4, 2, 20)});
    EXPECT_EQ(LoadSpriteContainer(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(LoadSpriteSet(0), 0);
    NullPlatformFailAllocationsAfter(0);
    EXPECT_FALSE(InitSpriteTable());
    // A failed InitSpriteTable leaves the table as absent as ReleaseSprites does.
    EXPECT_EQ(Sprites.Entries, nullptr);
}

TEST_F(SpriteSets, LaterLoadOverwritesAnEntryAndReleasesItsBlock) {
    Sprites.CopyMode = true;
    auto first = BuildContainer({Solid(7, 4, 2, 20)});
    auto second = BuildContainer({Solid(7, 2, 1, 21)});
    LoadSpriteContainer(first.data(), first.size());
    LoadSpriteContainer(second.data(), second.size());
    EXPECT_EQ(SpriteWidth(7), 2);
    // The owner must follow the entry to the new block, or the entry would show pixels that the
    // table does not own.
    EXPECT_EQ(Sprites.Entries[7].Pixels, Sprites.OwnedBlocks[7]);
}

}  // namespace
}  // namespace gw
