/*
 * Feeds the sprite checker encoder output and hand-written byte arrays, and compares its verdict
 * and the length it reports. In those arrays a record is a count byte and then an opcode byte: 0
 * NoOp, 1 RowStart, 2 end, 3 skip, 4 literal. A RowStart counts the bytes of its row's records,
 * and a literal of odd length carries a pad byte that its own count leaves out.
 */
#include "assets/sprite_check.h"

#include <gtest/gtest.h>

#include "assets/sprite_encoder.h"

namespace gw {
namespace {

using test::Clear;

TEST(SpriteCheck, AcceptsWhatTheEncoderWrites) {
    // The first row becomes {8, 1, 2, 3, 3, 4, 5, 6, 7, pad}. The second codes four pixels and
    // ends short of width 5, which is allowed.
    test::PixelRows rows = {{Clear, Clear, 5, 6, 7}, {1, 2, 3, 4, Clear}, {Clear, Clear, Clear, Clear, 9}};
    for (test::EncodeOptions options : {test::EncodeOptions{}, test::EncodeOptions{true, true, 0}}) {
        auto data = test::EncodeSprite(rows, options);
        EXPECT_TRUE(IsWellFormedSprite(data.data(), data.size(), 5, 3));
        EXPECT_EQ(WellFormedSpriteLength(data.data(), data.size(), 5, 3), data.size());
    }
}

TEST(SpriteCheck, TrailingBytesAfterTheEndAreAllowed) {
    auto data = test::EncodeSprite({{1, 2}});
    data.insert(data.end(), {0xff, 0xff, 0xff});
    EXPECT_TRUE(IsWellFormedSprite(data.data(), data.size(), 2, 1));
    // The sprite itself is {4, 1, 2, 4, 1, 2, 0, 2}, so 8 of the 11 bytes are reported.
    EXPECT_EQ(WellFormedSpriteLength(data.data(), data.size(), 2, 1), data.size() - 3);
}

// One faulty sprite with the size it is checked against; What names the broken rule in the failure
// message.
struct BadCase {
    const char* What;
    std::vector<uint8_t> Data;
    int Width;
    int Height;
};

TEST(SpriteCheck, RejectsEveryBrokenRule) {
    const BadCase cases[] = {
        {"empty", {}, 4, 1},
        {"no RowStart first", {2, 4, 1, 1, 0, 2}, 4, 1},
        {"NoOp before the first RowStart", {0, 0, 4, 1, 2, 4, 1, 1, 0, 2}, 4, 1},
        {"RowStart count too short", {2, 1, 4, 4, 1, 1, 1, 1, 0, 2}, 4, 1},
        {"RowStart count too long", {8, 1, 2, 4, 1, 1, 0, 2}, 4, 1},
        {"odd RowStart count", {3, 1, 1, 3, 0, 0, 2}, 4, 1},
        {"row wider than the sprite", {6, 1, 3, 3, 2, 4, 1, 1, 0, 2}, 4, 1},
        {"fewer rows than the height", {4, 1, 2, 4, 1, 1, 0, 2}, 2, 2},
        {"more rows than the height", {4, 1, 2, 4, 1, 1, 4, 1, 2, 4, 1, 1, 0, 2}, 2, 1},
        {"no end record", {4, 1, 2, 4, 1, 1}, 2, 1},
        {"end record with a count", {4, 1, 2, 4, 1, 1, 1, 2}, 2, 1},
        {"unknown opcode as the end", {4, 1, 2, 4, 1, 1, 0, 7}, 2, 1},
        {"unknown opcode inside a row", {2, 1, 0, 9, 0, 2}, 2, 1},
        {"NoOp with a count", {2, 1, 1, 0, 0, 2}, 2, 1},
        {"literal run past the data", {4, 1, 9, 4, 1, 1}, 9, 1},
        {"end record cut off", {4, 1, 2, 4, 1, 1, 0}, 2, 1},
        {"RowStart count past the data", {200, 1, 2, 4, 1, 1, 0, 2}, 2, 1},
        {"EndOfSprite inside a row", {4, 1, 0, 2, 0, 0, 0, 2}, 2, 1},
        {"zero height", {0, 2}, 2, 0},
    };
    for (const BadCase& c : cases)
        EXPECT_FALSE(IsWellFormedSprite(c.Data.data(), c.Data.size(), c.Width, c.Height)) << c.What;
}

TEST(SpriteCheck, RowStartCountAbove253IsRefused) {
    // 127 NoOps make a row of 254 bytes: even, exact, but longer than any stored row.
    std::vector<uint8_t> data = {254, 1};
    for (int i = 0; i < 127; ++i) data.insert(data.end(), {0, 0});
    data.insert(data.end(), {0, 2});
    EXPECT_FALSE(IsWellFormedSprite(data.data(), data.size(), 4, 1));
    // 252 is the largest even count under the limit, and a row of nothing but NoOps is well
    // formed: it just stays transparent.
    std::vector<uint8_t> fits = {252, 1};
    for (int i = 0; i < 126; ++i) fits.insert(fits.end(), {0, 0});
    fits.insert(fits.end(), {0, 2});
    EXPECT_TRUE(IsWellFormedSprite(fits.data(), fits.size(), 4, 1));
}

}  // namespace
}  // namespace gw
