#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "assets/palette.h"
#include "platform/x11/capture_palette.h"
#include "platform/x11/desktop_picture.h"
#include "settings/settings.h"
#include "render/frame_buffers.h"

namespace gw {
namespace {

uint32_t Weighted(int r, int g, int b, const PaletteEntry& e) {
    return (b - e.Blue) * (b - e.Blue) + 4 * (g - e.Green) * (g - e.Green) + 2 * (r - e.Red) * (r - e.Red);
}

TEST(CapturePalette, KeepsTheFixedColoursAndCoversTheCube) {
    DesktopPicture = {0, 0, {}};  // no desktop: the cube
    PaletteEntry entries[256];
    BuildCapturePalette(entries);
    // The display's usual fixed colours stay where the program palette expects them.
    EXPECT_EQ(entries[0].Red + entries[0].Green + entries[0].Blue, 0);
    EXPECT_EQ(entries[255].Red & entries[255].Green & entries[255].Blue, 255);
    EXPECT_EQ(entries[249].Red, 255);
    EXPECT_EQ(entries[249].Green, 0);
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    // Every colour lands on an entry no farther than a cube step allows.
    uint32_t worst = 0;
    for (int key = 0; key < ReductionKeys; ++key) {
        int r = ((key >> 12) & 63) * 4 + 2, g = ((key >> 6) & 63) * 4 + 2, b = (key & 63) * 4 + 2;
        worst = std::max(worst, Weighted(r, g, b, entries[nearest[key]]));
    }
    EXPECT_LE(worst, 7u * 26 * 26);  // half a cube step (25.5) in each channel, weighted
}

TEST(CapturePalette, TakesTheColoursOfAFlatDesktopExactly) {
    // Forty flat colours, none of them in the cube, in fields of different sizes.
    std::vector<std::array<uint8_t, 3>> colours;
    for (int i = 0; i < 40; ++i)
        colours.push_back({static_cast<uint8_t>(7 + i * 6), static_cast<uint8_t>(200 - i * 4), static_cast<uint8_t>(33 + i * 5)});
    DesktopPicture = {200, 40, std::vector<uint8_t>(200 * 40 * 3)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            for (int c = 0; c < 3; ++c) DesktopPicture.Rgb[(y * 200 + x) * 3 + c] = colours[(x * x / 200 + y) % 40][c];
    PaletteEntry entries[256];
    BuildCapturePalette(entries);
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    for (const auto& colour : colours) {
        const PaletteEntry& got = entries[nearest[ReductionKey(colour[0], colour[1], colour[2])]];
        EXPECT_EQ(Weighted(colour[0], colour[1], colour[2], got), 0u)
            << int(colour[0]) << "," << int(colour[1]) << "," << int(colour[2]);
    }
    EXPECT_EQ(entries[0].Red + entries[0].Green + entries[0].Blue, 0);  // the fixed colours stay
    DesktopPicture = {0, 0, {}};
}

struct ReduceCase {
    const char* name;
    uint8_t red, green, blue;
};

class ReductionTest : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(ReductionTest, AColourOfTheCapturePaletteIsKept) {
    DesktopPicture = {0, 0, {}};
    PaletteEntry entries[256];
    BuildCapturePalette(entries);
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    const ReduceCase& c = GetParam();
    const PaletteEntry& got = entries[nearest[ReductionKey(c.red, c.green, c.blue)]];
    EXPECT_LE(Weighted(c.red, c.green, c.blue, got), 7u * 4 * 4) << int(got.Red) << "," << int(got.Green) << ","
                                                                 << int(got.Blue);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReductionTest,
                         ::testing::Values(ReduceCase{"Black", 0, 0, 0}, ReduceCase{"White", 255, 255, 255},
                                           ReduceCase{"CubeRed", 204, 51, 0}, ReduceCase{"CubeTeal", 0, 153, 153},
                                           ReduceCase{"DarkGrey", 48, 48, 48}, ReduceCase{"Silver", 192, 192, 192}),
                         [](const ::testing::TestParamInfo<ReduceCase>& info) { return info.param.name; });

TEST(ReduceDesktop, TakesTheTopLeftOfThePictureAndBlackBeyondIt) {
    SetDefaultSettings(DialogSettings);
    ActivateSettings();
    SetUpPalettes();
    ASSERT_TRUE(CreateFrameBuffers(6, 4, !ActiveSettings.HideDesktop));
    DesktopPicture = {4, 3, std::vector<uint8_t>(4 * 3 * 3)};
    for (int i = 0; i < 12; ++i) {  // a row of red, green, blue and white, three times
        static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int c = 0; c < 3; ++c) DesktopPicture.Rgb[i * 3 + c] = colours[i % 4][c];
    }
    ReduceDesktopIntoBackground(BackgroundViewOf(Buffers));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            uint8_t index = *BufferPixel(Buffers.Background, FrameOriginX + x, FrameOriginY + y);
            const PaletteEntry& e = Palettes.SystemPaletteCopy.Entries[index];
            if (x >= 4 || y >= 3) {
                EXPECT_EQ(index, 0) << x << "," << y;
                continue;
            }
            const uint8_t* want = &DesktopPicture.Rgb[(y * 4 + x) * 3];
            EXPECT_EQ(e.Red, want[0]) << x << "," << y;
            EXPECT_EQ(e.Green, want[1]) << x << "," << y;
            EXPECT_EQ(e.Blue, want[2]) << x << "," << y;
        }
    FreeFrameBuffers();
    ReleasePalettes();
    DesktopPicture = {0, 0, {}};
}

}  // namespace
}  // namespace gw
