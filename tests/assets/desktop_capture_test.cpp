/*
 * Follows a desktop picture on its way to 8-bit pixels: BuildCaptureColours chooses 256 colours,
 * BuildReductionTable gives the nearest entry for each reduced colour key, and
 * ReduceDesktopPicture shrinks the picture and writes entry indices into the background buffer.
 * Results are judged by colour distance and not by index, since a colour's place in the palette is
 * not fixed. Only the last test needs global state, and it sets up settings, palettes and frame
 * buffers in that order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "assets/palette.h"
#include "assets/desktop_capture.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"

namespace gw {
namespace {

// Squared distance with weights 4 for green, 2 for red and 1 for blue; 0 means the very same
// colour. The differences are taken as int, so they may be negative before squaring, and the
// largest sum, 7 * 255 * 255 = 455175, fits.
uint32_t Weighted(int r, int g, int b, const PaletteEntry& e) {
    return (b - e.Blue) * (b - e.Blue) + 4 * (g - e.Green) * (g - e.Green) + 2 * (r - e.Red) * (r - e.Red);
}

TEST(CapturePalette, KeepsTheFixedColoursAndCoversTheCube) {
    PaletteEntry entries[256];
    BuildCaptureColours(nullptr, entries);  // no desktop: the cube
    // The display's usual fixed colours stay where the program palette expects them.
    EXPECT_EQ(entries[0].Red + entries[0].Green + entries[0].Blue, 0);
    // The AND of the three bytes is 255 only if each of them is 255, so this one test proves pure
    // white.
    EXPECT_EQ(entries[255].Red & entries[255].Green & entries[255].Blue, 255);
    EXPECT_EQ(entries[249].Red, 255);
    EXPECT_EQ(entries[249].Green, 0);
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    // Every colour lands on an entry no farther than a cube step allows.
    uint32_t worst = 0;
    // A key holds six bits per channel with red on top. Each channel is rebuilt at the middle of
    // the four values that share a key, so 0 becomes 2 and 63 becomes 254.
    for (int key = 0; key < ReductionKeys; ++key) {
        int r = ((key >> 12) & 63) * 4 + 2, g = ((key >> 6) & 63) * 4 + 2, b = (key & 63) * 4 + 2;
        worst = std::max(worst, Weighted(r, g, b, entries[nearest[key]]));
    }
    EXPECT_LE(worst, 7u * 26 * 26);  // half a cube step (25.5) in each channel, weighted
}

TEST(CapturePalette, TakesTheColoursOfAFlatDesktopExactly) {
    // Forty flat colours, none of them in the cube, in fields of different sizes.
    std::vector<std::array<uint8_t, 3>> colours;
    // All channels stay within a byte up to i = 39, which gives 241, 44, 228.
    for (int i = 0; i < 40; ++i)
        colours.push_back({static_cast<uint8_t>(7 + i * 6), static_cast<uint8_t>(200 - i * 4), static_cast<uint8_t>(33 + i * 5)});
    DesktopRgbPicture picture = {200, 40, std::vector<uint8_t>(200 * 40 * 3)};
    // Each column runs through all 40 colours once over its 40 rows, so every colour has 200
    // pixels. The bands differ in width: x * x / 200 stays 0 for x from 0 to 14 and then changes
    // ever faster.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            for (int c = 0; c < 3; ++c) picture.Rgb[(y * 200 + x) * 3 + c] = colours[(x * x / 200 + y) % 40][c];
    PaletteEntry entries[256];
    BuildCaptureColours(&picture, entries);
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    for (const auto& colour : colours) {
        // The lookup goes through the reduced key, so distance 0 requires that the key's whole
        // cell leads to the exact colour's entry.
        const PaletteEntry& got = entries[nearest[ReductionKey(colour[0], colour[1], colour[2])]];
        EXPECT_EQ(Weighted(colour[0], colour[1], colour[2], got), 0u)
            << int(colour[0]) << "," << int(colour[1]) << "," << int(colour[2]);
    }
    EXPECT_EQ(entries[0].Red + entries[0].Green + entries[0].Blue, 0);  // the fixed colours stay
}

struct ReduceCase {
    const char* name;
    uint8_t red, green, blue;
};

class ReductionTest : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(ReductionTest, AColourOfTheCapturePaletteIsKept) {
    PaletteEntry entries[256];
    // A picture without pixels, as opposed to a null pointer, must also yield a usable palette.
    DesktopRgbPicture empty = {0, 0, {}};
    BuildCaptureColours(&empty, entries);
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    const ReduceCase& c = GetParam();
    const PaletteEntry& got = entries[nearest[ReductionKey(c.red, c.green, c.blue)]];
    // The bound allows 4 levels of error in each channel, 112 in all. DarkGrey passes with the
    // cube's 51 (7 * 3 * 3 = 63), but Silver is 12 away from the cube's 204, which costs 1008, so
    // it needs an entry outside the cube.
    EXPECT_LE(Weighted(c.red, c.green, c.blue, got), 7u * 4 * 4) << int(got.Red) << "," << int(got.Green) << ","
                                                                 << int(got.Blue);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ReductionTest,
                         ::testing::Values(ReduceCase{"Black", 0, 0, 0}, ReduceCase{"White", 255, 255, 255},
                                           ReduceCase{"CubeRed", 204, 51, 0}, ReduceCase{"CubeTeal", 0, 153, 153},
                                           ReduceCase{"DarkGrey", 48, 48, 48}, ReduceCase{"Silver", 192, 192, 192}),
                         [](const ::testing::TestParamInfo<ReduceCase>& info) { return info.param.name; });

// The colour parameter is a plain function pointer, so only lambdas without captures can be
// passed; a table that one reads must be static, as quarters is below.
DesktopRgbPicture Filled(int width, int height, uint8_t (*colour)(int x, int y, int channel)) {
    DesktopRgbPicture picture = {width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) picture.Rgb[(y * width + x) * 3 + c] = colour(x, y, c);
    return picture;
}

TEST(ShrinkDesktopPicture, AveragesEachBlockAndCutsTheBlocksAtTheEdges) {
    // 5 x 3 in blocks of 2: columns 0-1, 2-3 and 4 alone; rows 0-1 and 2 alone.
    DesktopRgbPicture picture = Filled(5, 3, [](int x, int y, int c) {
        return static_cast<uint8_t>(c == 0 ? x * 50 : c == 1 ? y * 100 : 7);
    });
    DesktopRgbPicture shrunk = ShrinkDesktopPicture(picture, 2);
    ASSERT_EQ(shrunk.Width, 3);
    ASSERT_EQ(shrunk.Height, 2);
    // A block cut by the edge is divided by the pixels it really has. Red in columns 0-1 is (0 +
    // 50) / 2 = 25 and in column 4 alone 200; green in rows 0-1 is (0 + 100) / 2 = 50 and in row 2
    // alone 200.
    const struct {
        int x, y;
        uint8_t red, green;
    } cases[] = {{0, 0, 25, 50}, {1, 0, 125, 50}, {2, 0, 200, 50}, {0, 1, 25, 200}, {2, 1, 200, 200}};
    for (const auto& c : cases) {
        const uint8_t* p = &shrunk.Rgb[(c.y * 3 + c.x) * 3];
        EXPECT_EQ(p[0], c.red) << c.x << "," << c.y;
        EXPECT_EQ(p[1], c.green) << c.x << "," << c.y;
        EXPECT_EQ(p[2], 7) << c.x << "," << c.y;
    }
    // Means are rounded, not cut: 0 and 1 in one block give 1 (0.5 up).
    DesktopRgbPicture pair = Filled(2, 1, [](int x, int, int) { return static_cast<uint8_t>(x); });
    EXPECT_EQ(ShrinkDesktopPicture(pair, 2).Rgb[0], 1);
    // A size of 1 leaves the picture as it is.
    EXPECT_EQ(ShrinkDesktopPicture(picture, 1).Rgb, picture.Rgb);
}

TEST(ReduceDesktopPicture, ShowsEachBlockOnceAndBlackBeyondTheShrunkPicture) {
    // Four flat quarters of 3 x 3 pixels, shrunk by 3 into a background of 3 x 3.
    static const uint8_t quarters[4][3] = {{200, 30, 40}, {20, 180, 90}, {60, 70, 220}, {250, 250, 250}};
    DesktopRgbPicture picture = Filled(6, 6, [](int x, int y, int c) { return quarters[(y / 3) * 2 + x / 3][c]; });
    PaletteEntry entries[256];
    BuildCaptureColours(&picture, entries);
    SetDefaultSettings(DialogSettings);
    ActivateSettings();
    SetUpPalettes();
    ASSERT_TRUE(CreateFrameBuffers(3, 3, true));
    ReduceDesktopPicture(picture, 3, entries, BackgroundViewOf(Buffers));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t index = *BufferPixel(Buffers.Background, FrameOriginX + x, FrameOriginY + y);
            if (x >= 2 || y >= 2) {
                // 6 x 6 pixels in blocks of 3 give 2 x 2, so column 2 and row 2 of the background
                // have no block. They hold index 0, which the capture palette keeps black.
                EXPECT_EQ(index, 0) << x << "," << y;
                continue;
            }
            const uint8_t* want = quarters[y * 2 + x];
            EXPECT_EQ(Weighted(want[0], want[1], want[2], entries[index]), 0u) << x << "," << y;
        }
    FreeFrameBuffers();
    ReleasePalettes();
}

}  // namespace
}  // namespace gw
