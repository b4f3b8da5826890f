#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "assets/palette.h"
#include "platform/x11/capture_palette.h"
#include "platform/x11/desktop_picture.h"
#include "settings/settings.h"
#include "shell/frame_buffers.h"

namespace gw {
namespace {

uint32_t Weighted(int r, int g, int b, const PaletteEntry& e) {
    return (b - e.Blue) * (b - e.Blue) + 4 * (g - e.Green) * (g - e.Green) + 2 * (r - e.Red) * (r - e.Red);
}

TEST(CapturePalette, KeepsTheFixedColoursAndCoversTheCube) {
    PaletteEntry entries[256];
    BuildCapturePalette(entries);
    // The display's usual fixed colours stay where the program palette expects them.
    EXPECT_EQ(entries[0].Red + entries[0].Green + entries[0].Blue, 0);
    EXPECT_EQ(entries[255].Red & entries[255].Green & entries[255].Blue, 255);
    EXPECT_EQ(entries[249].Red, 255);
    EXPECT_EQ(entries[249].Green, 0);
    std::vector<uint8_t> nearest = BuildReductionTable(entries);
    // Every colour of the 15-bit space lands on an entry no farther than a cube step allows.
    uint32_t worst = 0;
    for (int key = 0; key < 32768; ++key) {
        int r = ((key >> 10) & 31) * 8 + 4, g = ((key >> 5) & 31) * 8 + 4, b = (key & 31) * 8 + 4;
        worst = std::max(worst, Weighted(r, g, b, entries[nearest[key]]));
    }
    EXPECT_LE(worst, 7u * 26 * 26);  // half a cube step (25.5) in each channel, weighted
}

struct ReduceCase {
    const char* name;
    uint8_t red, green, blue;
};

class ReductionTest : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(ReductionTest, AColourOfTheCapturePaletteIsKept) {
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
    ASSERT_TRUE(CreateFrameBuffers(6, 4));
    DesktopPicture = {4, 3, std::vector<uint8_t>(4 * 3 * 3)};
    for (int i = 0; i < 12; ++i) {  // a row of red, green, blue and white, three times
        static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int c = 0; c < 3; ++c) DesktopPicture.Rgb[i * 3 + c] = colours[i % 4][c];
    }
    ReduceDesktopIntoBackground();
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
