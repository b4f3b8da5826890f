// The format's walker: what a checking and a trusted walk hand out of the same data, and the
// skip over rows that the clipped draws start with.
#include "assets/sprite_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sprite_encoder.h"

namespace gw {
namespace {

using test::Clear;

// The steps of a walk as text: "R0" a row, "S0+2" a skip at column 0 of 2, "L2+3:5,6,7" a
// literal run with its pixels, "E" the end, "F<n>" a fault.
std::string Steps(SpriteCursor cursor) {
    std::string out;
    for (;;) {
        SpriteRecord r = NextSpriteRecord(cursor);
        if (!out.empty()) out += ' ';
        switch (r.Step) {
            case SpriteStep::Row: out += "R" + std::to_string(cursor.Row); break;
            case SpriteStep::Skip: out += "S" + std::to_string(r.Column) + "+" + std::to_string(r.Count); break;
            case SpriteStep::Literal:
                out += "L" + std::to_string(r.Column) + "+" + std::to_string(r.Count) + ":";
                for (unsigned i = 0; i < r.Count; ++i) out += (i ? "," : "") + std::to_string(r.Pixels[i]);
                break;
            case SpriteStep::End: return out + "E";
            case SpriteStep::Fault: return out + "F" + std::to_string(static_cast<int>(r.Fault));
        }
    }
}

const test::PixelRows Rows = {
    {Clear, Clear, 5, 6, 7},
    {Clear, Clear, Clear, Clear, Clear},
    {1, Clear, 2, 3, Clear},
};

TEST(SpriteFormat, BothWalksHandOutTheRowsAndRunsAndPassTheNoOps) {
    const std::string want = "R0 S0+2 L2+3:5,6,7 R1 R2 L0+1:1 S1+1 L2+2:2,3 E";
    for (test::EncodeOptions options : {test::EncodeOptions{}, test::EncodeOptions{true, true, 0x33}}) {
        std::vector<uint8_t> data = test::EncodeSprite(Rows, options);
        EXPECT_EQ(Steps(StartSpriteWalk(data.data(), data.size(), 5, 3)), want);
        EXPECT_EQ(Steps(StartTrustedSpriteWalk(data.data(), 5, 3)), want);
    }
}

TEST(SpriteFormat, ACheckingWalkStopsAtTheFirstFault) {
    std::vector<uint8_t> data = test::EncodeSprite(Rows);
    // The first row counts its bytes; one byte more lets the next RowStart fall inside it.
    data[0] += 2;
    EXPECT_EQ(Steps(StartSpriteWalk(data.data(), data.size(), 5, 3)),
              "R0 S0+2 L2+3:5,6,7 F" + std::to_string(static_cast<int>(SpriteFault::RowStartInRow)));
}

TEST(SpriteFormat, SkippingRowsLandsBetweenRowsOrRefusesRowsTheDataLacks) {
    std::vector<uint8_t> data = test::EncodeSprite(Rows, {true, true, 0});
    for (bool trusted : {false, true}) {
        SpriteCursor cursor = trusted ? StartTrustedSpriteWalk(data.data(), 5, 3) : StartSpriteWalk(data.data(), data.size(), 5, 3);
        ASSERT_TRUE(SkipSpriteRows(cursor, 2));
        EXPECT_EQ(cursor.Row, 1);
        EXPECT_EQ(Steps(cursor), "R2 L0+1:1 S1+1 L2+2:2,3 E");
        // From the middle of the first row, the rest of it is left too.
        cursor = trusted ? StartTrustedSpriteWalk(data.data(), 5, 3) : StartSpriteWalk(data.data(), data.size(), 5, 3);
        NextSpriteRecord(cursor);
        NextSpriteRecord(cursor);
        ASSERT_TRUE(SkipSpriteRows(cursor, 1));
        EXPECT_EQ(Steps(cursor), "R2 L0+1:1 S1+1 L2+2:2,3 E");
    }
    SpriteCursor cursor = StartSpriteWalk(data.data(), data.size(), 5, 3);
    EXPECT_FALSE(SkipSpriteRows(cursor, 4));
    EXPECT_EQ(cursor.Row, -1);
    EXPECT_EQ(cursor.Pos, 0u);
}

}  // namespace
}  // namespace gw
