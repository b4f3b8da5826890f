// The shown image against a whole conversion of the frame: after any mix of steps (new indices
// inside the pending area) and colour cycles (new values for cycled indices), every image pixel
// holds the value of its frame pixel's index, and whatever was written lies inside the area the
// update reported.
#include "render/shown_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace gw {
namespace {

uint32_t Lcg(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A frame with the buffers' margins, rows bottom-up as the frame buffers keep them.
struct TestFrame {
    int W, H;
    int32_t Stride;
    std::vector<uint8_t> Memory;
    FrameView View;

    TestFrame(int w, int h) : W(w), H(h), Stride((w + 8 + 3) & ~3), Memory(static_cast<size_t>(Stride) * (h + 4), 0) {
        // Frame pixel (4, 2), the visible top-left, lies on the second row from the top.
        View = {Memory.data() + static_cast<size_t>(h + 1) * Stride + FrameOriginX, -Stride, w, h};
    }
    uint8_t& At(int x, int y) { return *ViewPixel(View, FrameOriginX + x, FrameOriginY + y); }
};

struct TestImage {
    std::vector<uint8_t> Memory;
    ImageTarget Target;

    // lineSlack: bytes past each line's pixels, as an image with padded lines has.
    TestImage(int w, int h, int bytesPerPixel, int block, int lineSlack) {
        const ptrdiff_t line = static_cast<ptrdiff_t>(w) * block * bytesPerPixel + lineSlack;
        Memory.assign(static_cast<size_t>(line) * h * block, 0xEE);
        Target = {Memory.data(), line, bytesPerPixel, block};
    }
    uint32_t At(int x, int y) const {
        const uint8_t* p = Memory.data() + static_cast<ptrdiff_t>(y) * Target.BytesPerLine + x * Target.BytesPerPixel;
        if (Target.BytesPerPixel == 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
};

uint32_t Expected(uint32_t value, int bytesPerPixel) { return bytesPerPixel == 4 ? value : value & 0xFFFF; }

// The image pixels that do not show their frame pixel's value.
int WrongPixels(const TestImage& image, TestFrame& frame, const uint32_t (&pixels)[256]) {
    const int block = image.Target.Block;
    int wrong = 0;
    for (int y = 0; y < frame.H * block; ++y)
        for (int x = 0; x < frame.W * block; ++x)
            wrong += image.At(x, y) != Expected(pixels[frame.At(x / block, y / block)], image.Target.BytesPerPixel);
    return wrong;
}

// The image pixels that differ from before and lie outside area (frame pixels).
int WrittenOutside(const TestImage& image, const std::vector<uint8_t>& before, const ShownArea& area) {
    const int block = image.Target.Block;
    int outside = 0;
    const int rows = static_cast<int>(image.Memory.size() / image.Target.BytesPerLine);
    for (int y = 0; y < rows; ++y)
        for (ptrdiff_t b = 0; b < image.Target.BytesPerLine; ++b) {
            const size_t at = static_cast<size_t>(y) * image.Target.BytesPerLine + b;
            if (image.Memory[at] == before[at]) continue;
            const int x = static_cast<int>(b / image.Target.BytesPerPixel) / block, fy = y / block;
            if (area.Empty() || x < area.Left || x >= area.Right || fy < area.Top || fy >= area.Bottom) ++outside;
        }
    return outside;
}

uint8_t RandomIndex(uint32_t& seed) {
    // Mostly cycled indices, so that the lists see many arrivals and leavers.
    static const uint8_t others[] = {0, 7, 124, 170, 220, 223, 234, 255};
    const uint32_t r = Lcg(seed);
    if (r % 4 == 0) return others[(r >> 4) % 8];
    return (r >> 4) % 3 == 0 ? static_cast<uint8_t>(224 + (r >> 8) % 10) : static_cast<uint8_t>(171 + (r >> 8) % 49);
}

PresentArea PendingOf(int left, int top, int right, int bottom) {
    return {false, {left + FrameOriginX, top + FrameOriginY, right + FrameOriginX, bottom + FrameOriginY}};
}

struct TargetCase {
    const char* Name;
    int BytesPerPixel;
    int Block;
    int LineSlack;
};

class ShownImageTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ShownImageTarget, MatchesAWholeConversionThroughRandomStepsAndCycles) {
    const TargetCase c = GetParam();
    const int w = 77, h = 53;  // neither a multiple of the rewrite's bands nor of 4
    TestFrame frame(w, h);
    TestImage image(w, h, c.BytesPerPixel, c.Block, c.LineSlack);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame.At(x, y) = RandomIndex(seed);
    uint32_t pixels[256];
    for (int i = 0; i < 256; ++i) pixels[i] = Lcg(seed) | 1u;  // never the image's fill

    ShownImage shown{};
    ASSERT_TRUE(ResetShownImage(shown, image.Target, w, h));
    ShownArea first;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, 0, 0), pixels, first));
    ASSERT_EQ(WrongPixels(image, frame, pixels), 0);
    EXPECT_EQ(first.Left, 0);
    EXPECT_EQ(first.Bottom, h);

    for (int round = 0; round < 400; ++round) {
        const std::vector<uint8_t> before = image.Memory;
        PresentArea pending = PendingOf(0, 0, 0, 0);
        const uint32_t kind = Lcg(seed) % 3;
        if (kind != 1) {  // a step: new indices in a box, handed over as the pending area
            const int left = Lcg(seed) % w, top = Lcg(seed) % h;
            const int right = left + 1 + Lcg(seed) % (w - left), bottom = top + 1 + Lcg(seed) % (h - top);
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (Lcg(seed) % 3 == 0) frame.At(x, y) = RandomIndex(seed);
            pending = round % 17 == 0 ? PresentArea{true, {0, 0, 0, 0}} : PendingOf(left, top, right, bottom);
        }
        if (kind != 0) {  // a cycle: some cycled indices take new values
            for (int n = 0; n < 12; ++n) {
                const int i = Lcg(seed) % 2 ? 171 + Lcg(seed) % 49 : 224 + Lcg(seed) % 10;
                pixels[i] = Lcg(seed) | 1u;
            }
        }
        ShownArea written;
        ASSERT_TRUE(UpdateShownImage(shown, frame.View, pending, pixels, written));
        ASSERT_EQ(WrongPixels(image, frame, pixels), 0) << c.Name << " round " << round;
        ASSERT_EQ(WrittenOutside(image, before, written), 0) << c.Name << " round " << round;
    }
    FreeShownImage(shown);
}

INSTANTIATE_TEST_SUITE_P(Targets, ShownImageTarget,
                         ::testing::Values(TargetCase{"Packed32", 4, 1, 0}, TargetCase{"Padded32", 4, 1, 12},
                                           TargetCase{"Packed16", 2, 1, 0}, TargetCase{"Padded16", 2, 1, 6},
                                           TargetCase{"Blocks2x32", 4, 2, 0}, TargetCase{"Blocks3x16", 2, 3, 4}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Pixels that leave a cycled index in numbers (so that its list is tidied) and pixels that come
// back to it (so that it lists them twice): a cycle of either index writes each pixel as it shows now.
TEST(ShownImage, PixelsThatLeftAnIndexAndCameBackFollowTheirIndexOnly) {
    const int w = 40, h = 40;
    const uint8_t a = 180, b = 226;
    TestFrame frame(w, h);
    TestImage image(w, h, 4, 1, 0);
    uint32_t pixels[256];
    for (int i = 0; i < 256; ++i) pixels[i] = 0x1000u + i;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame.At(x, y) = a;
    ShownImage shown{};
    ASSERT_TRUE(ResetShownImage(shown, image.Target, w, h));
    ShownArea written;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, 0, 0), pixels, written));

    // Everything leaves a for b; then the left half comes back to a.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame.At(x, y) = b;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, w, h), pixels, written));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) frame.At(x, y) = a;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, w / 2, h), pixels, written));
    // One pixel goes back and forth once more without a cycle between.
    frame.At(30, 5) = a;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(30, 5, 31, 6), pixels, written));
    frame.At(30, 5) = b;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(30, 5, 31, 6), pixels, written));

    for (int cycle = 0; cycle < 6; ++cycle) {
        pixels[cycle % 2 ? a : b] += 0x100;
        ShownArea cycled;
        ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, 0, 0), pixels, cycled));
        ASSERT_EQ(WrongPixels(image, frame, pixels), 0) << "cycle " << cycle;
    }
    // The right half shows b alone: a cycle of a writes none of it, whatever a's list held.
    const std::vector<uint8_t> before = image.Memory;
    pixels[a] += 0x100;
    ShownArea cycled;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, 0, 0), pixels, cycled));
    EXPECT_EQ(WrongPixels(image, frame, pixels), 0);
    EXPECT_EQ(WrittenOutside(image, before, ShownArea{0, 0, w / 2, h}), 0);
    FreeShownImage(shown);
}

// A value that moves for an index no list follows needs the whole image converted again, and
// a record that was reset forgets what the image held.
TEST(ShownImage, AMovedUncycledValueOrAResetConvertsTheWholeFrame) {
    const int w = 20, h = 10;
    TestFrame frame(w, h);
    TestImage image(w, h, 4, 1, 0);
    uint32_t pixels[256];
    for (int i = 0; i < 256; ++i) pixels[i] = 0x2000u + i;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame.At(x, y) = static_cast<uint8_t>(x + y * w);
    ShownImage shown{};
    ASSERT_TRUE(ResetShownImage(shown, image.Target, w, h));
    ShownArea written;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, 0, 0), pixels, written));

    pixels[7] = 0xABCDEF;
    ShownArea moved;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, 0, 0), pixels, moved));
    EXPECT_EQ(WrongPixels(image, frame, pixels), 0);
    EXPECT_TRUE(moved.Left == 0 && moved.Top == 0 && moved.Right == w && moved.Bottom == h);

    // Another image behind the same record: nothing it holds is trusted.
    TestImage other(w, h, 4, 1, 0);
    ASSERT_TRUE(ResetShownImage(shown, other.Target, w, h));
    ShownArea again;
    ASSERT_TRUE(UpdateShownImage(shown, frame.View, PendingOf(0, 0, 0, 0), pixels, again));
    EXPECT_EQ(WrongPixels(other, frame, pixels), 0);
    FreeShownImage(shown);
}

}  // namespace
}  // namespace gw
