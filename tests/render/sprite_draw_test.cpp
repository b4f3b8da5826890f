/*
 * Checks sprite drawing by comparing the whole frame after a draw with a frame worked out by
 * simple rules. The usual path is to store a sprite, fill the frame, set the clip, copy the frame,
 * draw, and let Expected apply the rules to that copy. The copy has to come after the fill and
 * before the draw, or the prediction would start from the wrong pixels. Because whole frames are
 * compared, a stray write outside the sprite or the clip fails a test as surely as a wrong pixel
 * inside.
 */
#include "render/sprite_draw.h"

#include <gtest/gtest.h>

#include "draw_fixture.h"

namespace gw {
namespace {

using test::Clear;
using test::FrameCopy;
using test::PixelRows;

// Rows with odd and even runs, a row with nothing in it, gaps and trailing transparency.
const PixelRows Sample = {
    {Clear, 5, 6, 7, Clear, Clear, Clear},
    {1, 2, 3, 4, 5, 6, 7},
    {Clear, Clear, Clear, Clear, Clear, Clear, Clear},
    {8, Clear, 9, Clear, 10, Clear, 11},
    {Clear, Clear, Clear, Clear, Clear, 12, 13},
};
constexpr int SampleId = 42;

// What a draw must leave: the sprite's literal pixels inside the clip (over the KeyColour
// only, when keyed), everything else as it was.
FrameCopy Expected(FrameCopy frame, const PixelRows& rows, int x, int y, const Rect& clip, bool keyed, bool mirrored) {
    // Row 0 sets the width for all rows. The others need at least as many entries, and extra ones
    // are ignored.
    int width = static_cast<int>(rows[0].size());
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int s = 0; s < width; ++s) {
            if (rows[r][s] == Clear) continue;
            // Mirroring swaps columns within the same box: at x = 10 with width 7, column 0 lands
            // on 16 and column 6 on 10.
            int c = mirrored ? x + width - 1 - s : x + s;
            int row = y + r;
            // Right and bottom are exclusive. The test comes before the frame is read, since a
            // sprite hanging over an edge gives coordinates outside the buffer.
            if (c < clip.left || c >= clip.right || row < clip.top || row >= clip.bottom) continue;
            if (keyed && frame.At(c, row) != KeyColour) continue;
            frame.At(c, row) = static_cast<uint8_t>(rows[r][s]);
        }
    return frame;
}

class SpriteDraw : public test::DrawFixture {};

const Rect WholeLimit = {3, 1, 45, 33};

TEST_F(SpriteDraw, FastPathDrawsLiteralPixelsAndKeepsTheRest) {
    // The same picture is stored under two encodings, and both must leave the same frame.
    for (test::EncodeOptions options : {test::EncodeOptions{}, test::EncodeOptions{true, true, 0xee}}) {
        Store(SampleId, Sample, options);
        Fill(99);
        Target(WholeLimit);
        FrameCopy before = test::CopyFrame();
        EXPECT_EQ(DrawSprite(SampleId, 10, 12), 1);
        FrameCopy want = Expected(before, Sample, 10, 12, WholeLimit, false, false);
        EXPECT_EQ(test::CopyFrame(), want) << test::FirstDifference(test::CopyFrame(), want);
    }
}

// Clips against which the sprite at (10, 12) (7 x 5) is drawn: touching every edge,
// cut on every side, and a clip inside the sprite.
const Rect Clips[] = {
    {10, 12, 17, 17}, {10, 3, 40, 30}, {3, 12, 40, 30}, {3, 1, 17, 30}, {3, 1, 40, 17},
    {12, 1, 40, 30},  {3, 14, 40, 30}, {3, 1, 15, 30},  {3, 1, 40, 15}, {12, 13, 15, 16},
    {11, 13, 16, 16}, {13, 12, 14, 17}, {3, 16, 40, 17}, {16, 1, 17, 30},
};

// The clip {12, 13, 15, 16} leaves columns 2 to 4 of rows 1 to 3: 3, 4, 5 from the first, nothing
// from the empty row, then 9 and 10 with a gap between them. Every clip in the list overlaps the
// sprite's box, so each draw returns 1.
TEST_F(SpriteDraw, ClippedPathEqualsTheFastPathRestrictedToTheClip) {
    Store(SampleId, Sample, {true, true, 0});
    for (const Rect& clip : Clips) {
        Fill(99);
        Target(clip);
        FrameCopy before = test::CopyFrame();
        EXPECT_EQ(DrawSprite(SampleId, 10, 12), 1);
        FrameCopy want = Expected(before, Sample, 10, 12, clip, false, false);
        EXPECT_EQ(test::CopyFrame(), want) << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom
                                           << ": " << test::FirstDifference(test::CopyFrame(), want);
    }
}

TEST_F(SpriteDraw, SpritesPartlyOutsideTheBufferAreCutAtTheClip) {
    Store(SampleId, Sample);
    const int positions[][2] = {{-3, 10}, {40, 10}, {20, -2}, {20, 30}, {-5, -3}, {42, 31}};
    for (const auto& p : positions) {
        Fill(99);
        Target(WholeLimit);
        FrameCopy before = test::CopyFrame();
        // The return value is not checked, because one position misses the clip: at x = -5 the
        // sprite ends at column 1, left of the clip's edge at 3. At x = -3 just its last column
        // shows.
        DrawSprite(SampleId, p[0], p[1]);
        FrameCopy want = Expected(before, Sample, p[0], p[1], WholeLimit, false, false);
        EXPECT_EQ(test::CopyFrame(), want) << p[0] << "," << p[1];
    }
}

TEST_F(SpriteDraw, RejectsAbsentAndOutsideSpritesWithoutTouchingTheFrame) {
    Store(SampleId, Sample);
    StoreSpritePixels(43, nullptr, nullptr, 5, 7);  // sizes but no pixels
    Fill(99);
    FrameCopy before = test::CopyFrame();
    // The clip is exactly the sprite's box at (10, 12), so a shift by the full 7 columns or 5 rows
    // leaves no overlap at all.
    Target({10, 12, 17, 17});
    EXPECT_EQ(DrawSprite(43, 10, 12), 0);
    EXPECT_EQ(DrawSprite(SampleId, 17, 12), 0);  // left edge on the clip's right
    EXPECT_EQ(DrawSprite(SampleId, 3, 12), 0);   // right edge on the clip's left
    EXPECT_EQ(DrawSprite(SampleId, 10, 17), 0);
    EXPECT_EQ(DrawSprite(SampleId, 10, 7), 0);
    EXPECT_EQ(DrawSprite(-1, 10, 12), 0);
    EXPECT_EQ(DrawSprite(SpriteCount, 10, 12), 0);
    DrawSpriteKeyed(43, 10, 12, true);
    // The same call would draw under the clip set above; after the reset it must draw nothing.
    ResetClip();
    EXPECT_EQ(DrawSprite(SampleId, 10, 12), 0);
    EXPECT_EQ(test::CopyFrame(), before);
    // Sizes were stored for 43, yet without pixels it has to report 0 for both.
    EXPECT_EQ(SpriteHeight(43), 0);
    EXPECT_EQ(SpriteWidth(43), 0);
}

TEST_F(SpriteDraw, KeyedDrawWritesOnlyOverTheKeyColour) {
    Store(SampleId, Sample, {false, true, 0});
    Target(WholeLimit);
    // All KeyColour: exactly what DrawSprite leaves.
    Fill(KeyColour);
    // No Expected is needed here: over a frame full of KeyColour, the plain draw serves as the
    // yardstick for the keyed one.
    DrawSpriteKeyed(SampleId, 10, 12, false);
    FrameCopy keyed = test::CopyFrame();
    Fill(KeyColour);
    DrawSprite(SampleId, 10, 12);
    EXPECT_EQ(keyed, test::CopyFrame());
    // No KeyColour anywhere: nothing changes.
    Fill(98);
    FrameCopy plain = test::CopyFrame();
    DrawSpriteKeyed(SampleId, 10, 12, false);
    EXPECT_EQ(test::CopyFrame(), plain);
}

TEST_F(SpriteDraw, KeyedAndMirroredDrawsOnBothPathsMatchTheRule) {
    Store(SampleId, Sample, {true, true, 0});
    std::vector<Rect> clips(std::begin(Clips), std::end(Clips));
    // Adds a clip that holds the whole sprite, so the uncut draw is compared too.
    clips.push_back(WholeLimit);
    for (bool mirrored : {false, true})
        for (const Rect& clip : clips) {
            // A checkerboard of KeyColour and another colour.
            Fill(97);
            // Covers the margins as well. Even rows get KeyColour at 0, 2, 4 and odd rows at 1, 3,
            // 5, so runs of pixels meet both colours in turn.
            for (int y = 0; y < FrameH + 4; ++y)
                for (int x = (y & 1); x < FrameW + 8; x += 2) *BufferPixel(Buffers.Frame, x, y) = KeyColour;
            Target(clip);
            FrameCopy before = test::CopyFrame();
            DrawSpriteKeyed(SampleId, 10, 12, mirrored);
            FrameCopy want = Expected(before, Sample, 10, 12, clip, true, mirrored);
            EXPECT_EQ(test::CopyFrame(), want) << "mirrored " << mirrored << " clip " << clip.left << "," << clip.top << ","
                                               << clip.right << "," << clip.bottom;
        }
}

TEST_F(SpriteDraw, MirroringMovesALeftHandRowToTheRight) {
    // With width 6 at x = 20, column s lands on 25 - s: 1 goes to 25, 2 to 24, and the 3 in the
    // last column to 20. The numbers are written out below so that they do not rest on the formula
    // in Expected.
    Store(SampleId, {{1, 2, Clear, Clear, Clear, Clear}, {Clear, Clear, Clear, Clear, Clear, 3}});
    Fill(KeyColour);
    Target(WholeLimit);
    DrawSpriteKeyed(SampleId, 20, 10, true);
    FrameCopy f = test::CopyFrame();
    EXPECT_EQ(f.At(25, 10), 1);
    EXPECT_EQ(f.At(24, 10), 2);
    EXPECT_EQ(f.At(20, 10), KeyColour);
    EXPECT_EQ(f.At(20, 11), 3);
    EXPECT_EQ(f.At(25, 11), KeyColour);
}

TEST_F(SpriteDraw, RunsOfEveryLengthCopyExactlyTheirPixels) {
    // Runs of 1..255 pixels cover every size class of the block copies, on both paths; the
    // frame on either side of a run must keep its colour.
    FreeFrameBuffers();
    // Wide enough for the longest run, which drawn at 20 ends before column 275.
    ASSERT_TRUE(CreateFrameBuffers(300, 12, !ActiveSettings.HideDesktop));
    const Rect limit = {3, 1, 305, 15};
    // Runs of up to 180 pixels fit between 20 and 200; longer ones are cut on the right, so 255
    // keeps its first 180.
    const Rect cut = {9, 1, 200, 15};
    for (int n = 1; n <= 255; ++n) {
        PixelRows rows = {std::vector<int>(n), std::vector<int>(n, Clear)};
        // Neighbouring pixels always differ, so a copy that is off by one place shows up.
        for (int i = 0; i < n; ++i) rows[0][i] = 20 + (i * 7) % 130;
        rows[1].push_back(Clear);
        // A lone pixel in an otherwise clear row, at column 0 for n = 1 and column 127 for n =
        // 255.
        rows[1][n / 2] = 5;
        Store(SampleId, rows, {false, false, 0x5a});
        for (const Rect& clip : {limit, cut}) {
            Fill(99);
            Target(clip);
            FrameCopy before = test::CopyFrame();
            DrawSprite(SampleId, 20, 5);
            FrameCopy want = Expected(before, rows, 20, 5, clip, false, false);
            ASSERT_EQ(test::CopyFrame(), want) << n << ": " << test::FirstDifference(test::CopyFrame(), want);
        }
    }
}

}  // namespace
}  // namespace gw
