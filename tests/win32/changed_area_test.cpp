// The part of a frame that the Windows saver copies to the screen when only some pixels changed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/changed_area.h"

namespace gw {
namespace {

constexpr int Width = 13;  // not a multiple of 4: rows in the frame carry padding
constexpr int Height = 7;
constexpr int Stride = 16;

// A bottom-up frame as the saver keeps it: the top row last in memory, rows Stride apart.
struct Frame {
    std::vector<uint8_t> Memory = std::vector<uint8_t>(Stride * Height, 0);
    uint8_t* Origin() { return Memory.data() + (Height - 1) * Stride; }
    uint8_t& At(int x, int y) { return Origin()[-y * Stride + x]; }
};

struct Change {
    int X, Y;
};

struct SpanCase {
    const char* Name;
    std::vector<Change> Changes;
    ChangedSpan Expected;
};

TEST(ChangedSpan, IsTheBoundingBoxOfWhatDiffers) {
    const SpanCase cases[] = {
        {"nothing", {}, {0, 0, 0, 0}},
        {"top-left pixel", {{0, 0}}, {0, 0, 1, 1}},
        {"bottom-right pixel", {{Width - 1, Height - 1}}, {Width - 1, Height - 1, Width, Height}},
        {"two rows apart", {{5, 1}, {2, 4}}, {2, 1, 6, 5}},
        {"one row, both ends", {{0, 3}, {Width - 1, 3}}, {0, 3, Width, 4}},
        {"corners", {{0, 0}, {Width - 1, Height - 1}}, {0, 0, Width, Height}},
    };
    for (const SpanCase& c : cases) {
        Frame frame;
        std::vector<uint8_t> kept(Width * Height, 0);
        for (const Change& change : c.Changes) frame.At(change.X, change.Y) = 161;
        const ChangedSpan span = TakeChangedSpan(frame.Origin(), -Stride, Width, Height, kept.data());
        EXPECT_EQ(span.Left, c.Expected.Left) << c.Name;
        EXPECT_EQ(span.Top, c.Expected.Top) << c.Name;
        EXPECT_EQ(span.Right, c.Expected.Right) << c.Name;
        EXPECT_EQ(span.Bottom, c.Expected.Bottom) << c.Name;
    }
}

TEST(ChangedSpan, KeepsWhatWasShownSoTheSameFrameChangesNothing) {
    Frame frame;
    std::vector<uint8_t> kept(Width * Height, 0);
    frame.At(3, 2) = 7;
    frame.At(9, 5) = 8;
    TakeChangedSpan(frame.Origin(), -Stride, Width, Height, kept.data());
    EXPECT_EQ(kept[2 * Width + 3], 7);
    EXPECT_EQ(kept[5 * Width + 9], 8);
    const ChangedSpan again = TakeChangedSpan(frame.Origin(), -Stride, Width, Height, kept.data());
    EXPECT_LE(again.Right, again.Left) << "an unchanged frame must copy nothing";
    // A pixel put back to what was shown before the last copy is a change again.
    frame.At(3, 2) = 0;
    const ChangedSpan back = TakeChangedSpan(frame.Origin(), -Stride, Width, Height, kept.data());
    EXPECT_EQ(back.Left, 3);
    EXPECT_EQ(back.Top, 2);
    EXPECT_EQ(back.Right, 4);
    EXPECT_EQ(back.Bottom, 3);
}

TEST(ChangedSpan, NeverLooksAtThePaddingBetweenRows) {
    Frame frame;
    std::vector<uint8_t> kept(Width * Height, 0);
    for (int y = 0; y < Height; ++y)
        for (int x = Width; x < Stride; ++x) frame.Origin()[-y * Stride + x] = 99;
    const ChangedSpan span = TakeChangedSpan(frame.Origin(), -Stride, Width, Height, kept.data());
    EXPECT_LE(span.Right, span.Left);
}

}  // namespace
}  // namespace gw
