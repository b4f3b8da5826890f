/*
 * Checks the memory behind the frame: its shape, how pixels map to addresses, clearing to the
 * background, and what is left after freeing or a failed creation. The tests share the global
 * Buffers and ActiveSettings, so the fixture frees the buffers and puts the settings back after
 * each one. To see what a clear has written, both buffers are first filled with different bytes
 * and the frame is then read pixel by pixel.
 */
#include "render/frame_buffers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/fakes/fake_platform.h"
#include "platform/null/null_display.h"
#include "settings/settings.h"

namespace gw {
namespace {

class FrameBuffers : public ::testing::Test {
protected:
    void TearDown() override {
        FreeFrameBuffers();
        ActiveSettings.HideDesktop = false;
        // Ends the forced failure, which would otherwise reach into the tests that follow.
        NullPlatformFailBufferMemory(0);
    }
    // Fills every byte of both buffers, padding included, with the given values.
    static void Paint(uint8_t frame, uint8_t background) {
        // One size serves both buffers, as they are created with the same shape.
        std::size_t bytes = static_cast<std::size_t>(Buffers.H + 4) * Buffers.Frame.Stride;
        std::memset(Buffers.Frame.Memory, frame, bytes);
        if (Buffers.Background.Memory) std::memset(Buffers.Background.Memory, background, bytes);
    }
    static int Px(int x, int y) { return *BufferPixel(Buffers.Frame, x, y); }
};

TEST_F(FrameBuffers, ShapeOriginAndRowStepFollowTheBottomUpLayout) {
    for (int width : {20, 21, 22, 23}) {
        ASSERT_TRUE(CreateFrameBuffers(width, 10, !ActiveSettings.HideDesktop));
        // The width plus 8 margin pixels, rounded up to a multiple of 4: 20 gives 28, while 21, 22
        // and 23 all give 32.
        int stride = (width + 8 + 3) / 4 * 4;
        EXPECT_EQ(Buffers.W, width);
        EXPECT_EQ(Buffers.H, 10);
        EXPECT_EQ(Buffers.Frame.Stride, stride);
        EXPECT_EQ(Buffers.Frame.RowStep, -stride);
        // The memory holds row H + 3 first; pixel (4, 2) lies H + 1 strides and 4 bytes in.
        EXPECT_EQ(Buffers.Frame.PixelOrigin, Buffers.Frame.Memory + 11 * stride + 4);
        // Row 13 is the last of 10 + 4 and comes first in memory; the top row, 0, lies 13 strides
        // in.
        EXPECT_EQ(BufferPixel(Buffers.Frame, 0, 13), Buffers.Frame.Memory);
        EXPECT_EQ(BufferPixel(Buffers.Frame, width + 7, 0), Buffers.Frame.Memory + 13 * stride + width + 7);
        EXPECT_EQ(Buffers.Background.RowStep, -stride);
        ASSERT_NE(Buffers.Background.Memory, nullptr);
    }
}

TEST_F(FrameBuffers, HideDesktopMakesNoBackgroundAndClearsTo124) {
    ActiveSettings.HideDesktop = true;
    ASSERT_TRUE(CreateFrameBuffers(16, 8, !ActiveSettings.HideDesktop));
    EXPECT_EQ(Buffers.Background.Memory, nullptr);
    // There is no background buffer here, so the second value goes unused.
    Paint(7, 0);
    ClearToBackground({0, 0, 0, 0});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) {
            // The margins must keep their 7, since the all-zero area means only the visible 16 x 8
            // pixels from (4, 2).
            bool visible = x >= 4 && x < 20 && y >= 2 && y < 10;
            ASSERT_EQ(Px(x, y), visible ? BackgroundColour : 7) << x << "," << y;
        }
}

TEST_F(FrameBuffers, ClearCopiesTheBackgroundOnlyInsideTheBuffer) {
    ASSERT_TRUE(CreateFrameBuffers(13, 6, !ActiveSettings.HideDesktop));  // rows of 21 pixels padded to 24
    struct Case {
        Rect Area;
        Rect Expected;  // the part inside the buffer
    } cases[] = {
        {{-5, -3, 6, 4}, {0, 0, 6, 4}},
        {{15, 7, 40, 30}, {15, 7, 21, 10}},
        {{3, 1, 9, 2}, {3, 1, 9, 2}},
        {{10, 5, 10, 9}, {0, 0, 0, 0}},   // empty but not all zero: nothing
        {{30, 2, 40, 5}, {0, 0, 0, 0}},   // wholly outside
        {{0, 0, 0, 0}, {4, 2, 17, 8}},    // all zero: the visible area
    };
    for (const Case& c : cases) {
        // Frame 1, background 2: afterwards a 2 marks a copied pixel and a 1 an untouched one.
        Paint(1, 2);
        ClearToBackground(c.Area);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 21; ++x) {
                bool inside = x >= c.Expected.left && x < c.Expected.right && y >= c.Expected.top && y < c.Expected.bottom;
                ASSERT_EQ(Px(x, y), inside ? 2 : 1) << c.Area.left << " at " << x << "," << y;
            }
        // The padding bytes at the end of each row are never touched.
        for (int row = 0; row < 10; ++row)
            for (int pad = 21; pad < 24; ++pad) ASSERT_EQ(Buffers.Frame.Memory[row * 24 + pad], 1);
    }
}

TEST_F(FrameBuffers, FreeingForgetsEverything) {
    ASSERT_TRUE(CreateFrameBuffers(32, 16, !ActiveSettings.HideDesktop));
    FreeFrameBuffers();
    EXPECT_EQ(Buffers.W, 0);
    EXPECT_EQ(Buffers.H, 0);
    EXPECT_EQ(Buffers.Frame.Memory, nullptr);
    EXPECT_EQ(Buffers.Background.PixelOrigin, nullptr);
    // Without buffers this must return before it works out any pixel address. The second free
    // below checks that freeing twice does no harm either.
    ClearToBackground({0, 0, 0, 0});  // nothing to clear: no harm
    FreeFrameBuffers();
}

TEST_F(FrameBuffers, MissingBufferIsReported) {
    NullPlatformFailBufferMemory(1);
    EXPECT_FALSE(CreateFrameBuffers(32, 16, !ActiveSettings.HideDesktop));
    // The background is still made when the frame's memory fails, so the caller gets false with
    // one buffer present and has to free it, as TearDown does.
    EXPECT_EQ(Buffers.Frame.Memory, nullptr);
    EXPECT_NE(Buffers.Background.Memory, nullptr);
    EXPECT_FALSE(CreateFrameBuffers(-1, 16, !ActiveSettings.HideDesktop));
}

}  // namespace
}  // namespace gw
