// The run-length encoder and the container writer, read back by the loader and checker.
#include <gtest/gtest.h>

#include "assets/container_writer.h"
#include "assets/sprite_check.h"
#include "assets/sprite_table.h"
#include "tools/artgen/files.h"

namespace gw {
namespace {

// Encodes small pixel rows and checks the bytes from several sides: against an exact listing,
// through the format checker, through the art tool's decoder and through the program's own loader.
// Pixels are int16_t, row by row, with T marking a gap. The last test packs encoded sprites into a
// container and loads it into the global sprite table, which it releases before and after.
constexpr int16_t T = TransparentPixel;

TEST(SpriteEncoder, CodesTheDocumentedRowExactly) {
    std::vector<int16_t> row(32, T);
    row[15] = row[16] = 0x7b;
    std::vector<uint8_t> data = EncodeSprite(row.data(), 32, 1);
    // The first byte counts the 8 bytes of the row's codes: a skip of 15, a no-op, then a literal
    // of 2 with its pixels. The 15 transparent columns on the right are not coded at all.
    const std::vector<uint8_t> expected = {0x08, 0x01, 0x0f, 0x03, 0x00, 0x00, 0x02, 0x04, 0x7b, 0x7b, 0x00, 0x02};
    EXPECT_EQ(data, expected);
}

TEST(SpriteEncoder, RoundTripsThroughTheCheckerAndDecoder) {
    struct Case {
        const char* Name;
        int Width, Height;
        std::vector<int16_t> Pixels;
    };
    const Case cases[] = {
        {"odd literal needs a pad byte", 3, 1, {5, 6, 7}},
        {"trailing transparent pixels", 4, 2, {20, T, T, T, 21, 22, T, T}},
        {"an empty row between drawn ones", 2, 3, {30, 31, T, T, 32, 33}},
        {"nothing drawn at all", 3, 2, {T, T, T, T, T, T}},
        {"runs broken by skips", 6, 1, {T, 40, T, 41, 42, T}},
        {"index 0 and 255 are pixels", 2, 1, {0, 255}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = EncodeSprite(c.Pixels.data(), c.Width, c.Height);
        ASSERT_FALSE(data.empty()) << c.Name;
        EXPECT_EQ(data.size() % 2, 0u) << c.Name;
        EXPECT_TRUE(IsWellFormedSprite(data.data(), data.size(), c.Width, c.Height)) << c.Name;
        // The length found by walking the codes must be the whole buffer, so no stray bytes follow
        // the end.
        EXPECT_EQ(WellFormedSpriteLength(data.data(), data.size(), c.Width, c.Height), data.size()) << c.Name;
        art::Picture back;
        ASSERT_TRUE(art::DecodeSprite(data.data(), data.size(), c.Width, c.Height, back)) << c.Name;
        EXPECT_EQ(back.Pixels, c.Pixels) << c.Name;
    }
}

TEST(SpriteEncoder, BusyRowsDropTheOptionalNoOpsAndTooBusyRowsAreRefused) {
    // 120 columns alternating pixel and gap: 60 skips and 60 literals of one pixel.
    std::vector<int16_t> busy(120, T);
    for (int x = 1; x < 120; x += 2) busy[x] = 50;
    std::vector<uint8_t> data = EncodeSprite(busy.data(), 120, 1);
    // Even without no-ops a pair takes 6 bytes, and 60 pairs make 360, more than the single length
    // byte can hold; the refusal shows as an empty result.
    ASSERT_TRUE(data.empty()) << "60 skips and 60 padded literals need 480 bytes";

    std::vector<int16_t> fits(120, T);
    for (int x = 1; x < 105; x += 3) fits[x] = 50;  // 35 pairs: 280 bytes with NoOps, 210 without
    data = EncodeSprite(fits.data(), 120, 1);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0], 210);
    EXPECT_TRUE(IsWellFormedSprite(data.data(), data.size(), 120, 1));
}

TEST(ContainerWriter, LaysOutTheIndexAndLoadsBack) {
    std::vector<int16_t> a = {60, 61, 62, 63}, b = {T, 70};
    // The height comes before the width here, while EncodeSprite takes the width first.
    std::vector<ContainerSprite> sprites = {{1112, 2, 2, EncodeSprite(a.data(), 2, 2)},
                                            {1113, 1, 2, EncodeSprite(b.data(), 2, 1)}};
    std::vector<uint8_t> bytes = WriteContainer(sprites, 1000, 0, 0);
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(bytes[0] << 8 | bytes[1], 3);
    auto offset = [&](int k) {
        const uint8_t* e = bytes.data() + 2 + 10 * k + 2;
        return static_cast<std::size_t>(e[0] << 24 | e[1] << 16 | e[2] << 8 | e[3]);
    };
    // Two sprites and the closing entry make three, so pixel data starts at 2 + 3 * 10 = 32.
    EXPECT_EQ(offset(0), 32u);
    EXPECT_EQ(offset(1), 32u + sprites[0].Data.size());
    EXPECT_EQ(offset(2), bytes.size());

    ReleaseSprites();
    ASSERT_TRUE(InitSpriteTable());
    ASSERT_EQ(LoadSpriteContainer(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(SpriteWidth(1112), 2);
    EXPECT_EQ(SpriteHeight(1112), 2);
    EXPECT_EQ(SpriteHeight(1113), 1);
    EXPECT_EQ(SpriteHeight(1000), 0);  // the closing entry has no pixels
    // The table points into the caller's bytes, so they must outlive its use; hence the release
    // before the vector goes.
    EXPECT_EQ(Sprites.Entries[1113].Pixels, bytes.data() + offset(1));
    ReleaseSprites();
}

}  // namespace
}  // namespace gw
